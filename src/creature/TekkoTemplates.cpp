#include "creature/TekkoTemplates.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/SoundManager.h"
#include "creature/AimPreview.h"
#include "creature/CharLook.h"
#include "creature/EffectArt.h"
#include "creature/EffectPlayer.h"
#include "creature/RopeDebris.h"
#include "creature/Tekko.h"
#include "creature/TekkoAlone.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UIGrid.h"
#include "tables/TableManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The ragdoll, in the creature's own space: its place is the feet of a character of standing
// height 0 (a taller one has longer legs), the main body above them.
constexpr Vector2 kBodyCentre{0.0f, 0.75f};
constexpr float kBodyRadius = 0.42f;
constexpr Vector2 kNeck{0.0f, 1.12f};
constexpr float kHeadRadius = 0.3f;
constexpr float kShoulderX = 0.3f;
constexpr float kShoulderY = 0.97f;
constexpr float kArmLength = 0.42f;
constexpr float kArmWidth = 0.14f;
constexpr float kHandRadius = 0.11f;
constexpr float kHipX = 0.17f;
constexpr float kHipY = 0.42f;
constexpr float kLegLength = 0.44f;
constexpr float kLegWidth = 0.17f;

// Masses sum to 4.7: the standard pull (85) is 1.8 times the creature's weight, so that a
// long rope is felt at full force and a strong character pulls harder on it, while gravity
// still bends every flight into an arc.
constexpr float kBodyMass = 2.5f;
constexpr float kHeadMass = 0.6f;
constexpr float kArmMass = 0.25f;
constexpr float kHandMass = 0.2f;
constexpr float kLegMass = 0.35f;
// Light air drag: it takes the edge off the fastest swings without making flights float.
// The parts' spin is damped so that the limbs trail rather than whirl.
constexpr float kBodyDrag = 0.1f;
constexpr float kPartDrag = 0.1f;
constexpr float kBodyAngularDrag = 1.0f;
constexpr float kPartAngularDrag = 0.6f;
// The hand's spring, stiffness k = hand mass x (2 pi f)^2 = 6.4: it pulls at the full force
// beyond about 13 units from the hold and softer inside, where the creature would hang 7
// units under the hold. A shot at rest from the ground then throws the creature forward
// under the hold and up to about two thirds of the ceiling's height, not into it. Light
// damping keeps the swing lively.
constexpr float kSpringFrequency = 0.9f;
constexpr float kSpringDamping = 0.3f;

// The drawing is larger than the bodies it follows, so that the creature reads at a glance
// in the stage's wide view (about 50 pixels tall on the 1280 x 720 screen); the bodies keep
// their size. Each outline ring is kInkWidth wide.
constexpr float kDrawScale = 1.4f;
constexpr float kInkWidth = 0.08f;

// Solid and over three pixels wide on the reference screen.
constexpr float kRopeWidth = 0.16f;
constexpr Color kRopeColor = Color::Rgb(0xFFE9B0);
constexpr float kAimWidth = 0.07f;

// Drawn over the stage; the outlines behind the whole creature, the far limbs behind the
// body, the near ones in front.
constexpr int kOrderHalo = 5;
constexpr int kOrderInk = 6;
constexpr int kOrderRope = 8;
constexpr int kOrderFar = 9;
constexpr int kOrderBody = 10;
constexpr int kOrderNear = 12;

// The creature's own layer, on which its parts do not collide with one another.
int TekkoLayer() {
    return std::max(engine::Layers::NameToLayer(TEKKO_LAYER), 0);
}

struct LimbPose {
    Vector3 position;
    float rotation;
};

// A limb hanging from its joint, turned by `degrees` about it (0: straight down).
LimbPose Hang(Vector2 joint, float length, float degrees) {
    const float r = degrees * engine::math::kDeg2Rad;
    const Vector2 along{std::sin(r), -std::cos(r)};
    const Vector2 centre = joint + along * (0.5f * length);
    return {{centre.x, centre.y, 0.0f}, degrees};
}

Vector3 HandAt(Vector2 shoulder, float degrees) {
    const float r = degrees * engine::math::kDeg2Rad;
    const Vector2 p = shoulder + Vector2{std::sin(r), -std::cos(r)} * kArmLength;
    return {p.x, p.y, 0.0f};
}

engine::Rigidbody2D* Body(GameObject& object, float mass, float drag, float angularDrag) {
    auto* body = object.AddComponent<engine::Rigidbody2D>();
    body->Simulated(false);
    body->Mass(mass);
    body->Drag(drag);
    body->AngularDrag(angularDrag);
    return body;
}

void Hinge(GameObject& object, engine::Rigidbody2D* to, Vector2 anchor, float lower, float upper) {
    auto* hinge = object.AddComponent<engine::HingeJoint2D>();
    hinge->ConnectedBody(to);
    hinge->Anchor(anchor);
    if (lower < upper) {
        hinge->UseLimits(true);
        hinge->Limits(lower, upper);
    }
}

GameObject& Part(GameObject& root, const std::string& name, Vector3 position, float rotation) {
    GameObject& part = engine::NewObject(name, &root);
    part.Tag("Player");
    part.Layer(TekkoLayer());
    part.transform().LocalPosition(position);
    part.transform().LocalRotation(rotation);
    return part;
}

// A part's picture, drawn kDrawScale times its body's size, with its two outline rings.
void DrawPart(GameObject& part, engine::ShapeKind shape, Vector2 size, const Color& fill,
              int order) {
    const Vector2 drawn = size * kDrawScale;
    AddShapeSprite(part, shape, drawn, fill, order);
    const Vector2 ring{2.0f * kInkWidth, 2.0f * kInkWidth};
    AddShapeSprite(engine::NewObject("Ink", &part), shape, drawn + ring, CharLook::kInk, kOrderInk);
    AddShapeSprite(engine::NewObject("Halo", &part), shape, drawn + ring * 2.0f, CharLook::kHalo,
                   kOrderHalo);
}

// A detail on a part (eye, belly, mark), at a place and size in body units.
void DrawDetail(GameObject& part, const char* name, engine::ShapeKind shape, Vector2 at,
                Vector2 size, const Color& color, int order) {
    GameObject& detail = engine::NewObject(name, &part);
    detail.transform().LocalPosition({at.x * kDrawScale, at.y * kDrawScale, 0.0f});
    AddShapeSprite(detail, shape, size * kDrawScale, color, order);
}

GameObject& Fx(GameObject& root, const std::string& name, Vector3 at,
               const engine::ParticleSettings& settings, float rotation = 0.0f) {
    GameObject& fx = engine::NewObject(name, &root);
    fx.transform().LocalPosition(at);
    fx.transform().LocalRotation(rotation);
    AddParticles(fx, settings, kOrderNear + 2);
    fx.AddComponent<EffectPlayer>();
    return fx;
}

// The poses the animator holds while the creature is not flying, one key per part.
struct Pose {
    const char* name;
    float armFar, armNear, legFar, legNear;  // degrees about each joint
};

constexpr Pose kStand{"Stand", -8.0f, 8.0f, 0.0f, 0.0f};
// Sitting in a cart: legs forward, hands on the rim.
constexpr Pose kCartRide{"CartRide", 55.0f, 70.0f, 80.0f, 85.0f};
// Hanging from a rope seat: both hands up on the rope.
constexpr Pose kGrapRope{"GrapRope", 170.0f, 190.0f, 10.0f, -10.0f};

engine::AnimatorState PoseState(const Pose& pose, float fHeight) {
    const Vector2 shoulderFar{-kShoulderX, kShoulderY};
    const Vector2 shoulderNear{kShoulderX, kShoulderY};
    const float legLength = kLegLength + fHeight;
    engine::AnimatorState state{pose.name, 1.0f, {}};
    auto key = [&](const char* path, LimbPose p) {
        state.pose.push_back({path, p.position, p.rotation, {1.0f, 1.0f}});
    };
    key("Head", {{kNeck.x, kNeck.y + kHeadRadius - 0.04f, 0.0f}, 0.0f});
    key("Arm_0", Hang(shoulderFar, kArmLength, pose.armFar));
    key("Arm_1", Hang(shoulderNear, kArmLength, pose.armNear));
    key("Hand_0", {HandAt(shoulderFar, pose.armFar), pose.armFar});
    key("Hand_1", {HandAt(shoulderNear, pose.armNear), pose.armNear});
    key("Leg_0", Hang({-kHipX, kHipY}, legLength, pose.legFar));
    key("Leg_1", Hang({kHipX, kHipY}, legLength, pose.legNear));
    return state;
}

GameObject& PlacePart(GameObject& root, const engine::AnimatorState& stand, const char* name) {
    for (const engine::PoseKey& key : stand.pose) {
        if (key.path == name) return Part(root, name, key.localPosition, key.localRotation);
    }
    return Part(root, name, {}, 0.0f);
}

void BuildRagdoll(GameObject& root, Tekko& tekko, const CharLook& look, float fHeight) {
    root.Tag("Player");
    root.Layer(TekkoLayer());
    engine::Rigidbody2D* main = Body(root, kBodyMass, kBodyDrag, kBodyAngularDrag);
    auto* torso = root.AddComponent<engine::CircleCollider2D>();
    torso->Radius(kBodyRadius);
    torso->Offset(kBodyCentre);
    GameObject& torsoLook = engine::NewObject("Look", &root);
    torsoLook.transform().LocalPosition({kBodyCentre.x, kBodyCentre.y, 0.0f});
    DrawPart(torsoLook, engine::ShapeKind::Circle, {2 * kBodyRadius, 2 * kBodyRadius}, look.body,
             kOrderBody);
    DrawDetail(torsoLook, "Belly", engine::ShapeKind::Circle, {0.04f, -0.08f}, {0.5f, 0.46f},
               look.belly, kOrderBody + 1);

    const engine::AnimatorState stand = PoseState(kStand, fHeight);

    GameObject& head = PlacePart(root, stand, "Head");
    tekko.rigidParts.emplace_back(Body(head, kHeadMass, kPartDrag, kPartAngularDrag));
    head.AddComponent<engine::CircleCollider2D>()->Radius(kHeadRadius);
    Hinge(head, main, {0.0f, kNeck.y - head.transform().LocalPosition().y}, -25.0f, 25.0f);
    DrawPart(head, engine::ShapeKind::Circle, {2 * kHeadRadius, 2 * kHeadRadius}, look.body,
             kOrderBody + 2);
    DrawDetail(head, "Eye", engine::ShapeKind::Circle, {0.12f, 0.04f}, {0.17f, 0.2f},
               Color::White(), kOrderBody + 3);
    DrawDetail(head, "Pupil", engine::ShapeKind::Circle, {0.15f, 0.03f}, {0.08f, 0.1f},
               CharLook::kDark, kOrderBody + 4);
    if (look.mark) {
        DrawDetail(head, "Mark", *look.mark, {0.0f, kHeadRadius}, {0.22f, 0.22f}, look.markColor,
                   kOrderBody + 1);
    }

    for (int i = 0; i < 2; ++i) {
        const int order = i == 0 ? kOrderFar : kOrderNear;
        GameObject& arm = PlacePart(root, stand, i == 0 ? "Arm_0" : "Arm_1");
        engine::Rigidbody2D* armBody = Body(arm, kArmMass, kPartDrag, kPartAngularDrag);
        tekko.rigidParts.emplace_back(armBody);
        arm.AddComponent<engine::BoxCollider2D>()->Size({kArmWidth, kArmLength});
        Hinge(arm, main, {0.0f, 0.5f * kArmLength}, 0.0f, 0.0f);
        DrawPart(arm, engine::ShapeKind::RoundedBox, {kArmWidth, kArmLength}, CharLook::kDark,
                 order);

        GameObject& hand = PlacePart(root, stand, i == 0 ? "Hand_0" : "Hand_1");
        tekko.rigidParts.emplace_back(Body(hand, kHandMass, kPartDrag, kPartAngularDrag));
        hand.AddComponent<engine::CircleCollider2D>()->Radius(kHandRadius);
        Hinge(hand, armBody, {0.0f, 0.0f}, 0.0f, 0.0f);
        auto* pull = hand.AddComponent<engine::TargetJoint2D>();
        pull->Frequency(kSpringFrequency);
        pull->DampingRatio(kSpringDamping);
        pull->Enabled(false);
        DrawPart(hand, engine::ShapeKind::Circle, {2 * kHandRadius, 2 * kHandRadius}, look.belly,
                 order + 1);
        tekko.transHands[i] = &hand;

        const float legLength = kLegLength + fHeight;
        GameObject& leg = PlacePart(root, stand, i == 0 ? "Leg_0" : "Leg_1");
        tekko.rigidParts.emplace_back(Body(leg, kLegMass, kPartDrag, kPartAngularDrag));
        leg.AddComponent<engine::BoxCollider2D>()->Size({kLegWidth, legLength});
        Hinge(leg, main, {0.0f, 0.5f * legLength}, -60.0f, 100.0f);
        DrawPart(leg, engine::ShapeKind::RoundedBox, {kLegWidth, legLength}, CharLook::kDark,
                 order);
    }

    auto* animator = root.AddComponent<engine::Animator>();
    animator->AddState(stand);
    animator->AddState(PoseState(kCartRide, fHeight));
    animator->AddState(PoseState(kGrapRope, fHeight));
    animator->AddTransition({"CartRide", "", "CartRide"});
    animator->AddTransition({"GrapRope", "", "GrapRope"});
}

void BuildRope(GameObject& root, Tekko& tekko) {
    GameObject& rope = engine::NewObject("Rope", &root);
    auto* line = rope.AddComponent<engine::LineRenderer>();
    line->PositionCount(2);
    line->Width(kRopeWidth, kRopeWidth);
    line->Colors(kRopeColor, kRopeColor);
    line->SortingOrder(kOrderRope);
    line->Enabled(false);
    tekko.m_Rope.lineRope = line;
    tekko.m_Rope.pfGrapMark = "GrapMark";
    tekko.m_Rope.pfGrapRope = "GrapRope";
    tekko.m_Audio.audioGrap = engine::AudioClip::Load(SoundManager::GRAP_CLIP_PATH);
}

// A stream of particles while shown.
engine::ParticleSettings Stream(engine::ParticleSettings settings, float fPerSecond) {
    settings.burstCount = 0;
    settings.emissionRate = fPerSecond;
    settings.loop = true;
    return settings;
}

void BuildEffects(GameObject& root, Tekko& tekko, const CharLook& look) {
    const Vector3 centre{kBodyCentre.x, kBodyCentre.y, 0.0f};
    // Streaks left behind, pointing backwards.
    tekko.m_Fx.objSpeed = &Fx(root, "FxSpeed", centre,
                              Stream({.lifetime = 0.25f,
                                      .speedMin = 0.3f,
                                      .speedMax = 0.8f,
                                      .spreadDegrees = 30.0f,
                                      .startSize = 0.14f,
                                      .endSize = 0.02f,
                                      .startColor = Color::White().WithAlpha(0.7f),
                                      .endColor = Color::White().WithAlpha(0.0f)},
                                     40.0f),
                              90.0f);
    tekko.m_Fx.objElectric = &Fx(root, "FxElectric", centre,
                                 Stream({.lifetime = 0.2f,
                                         .speedMin = 2.0f,
                                         .speedMax = 4.0f,
                                         .startSize = 0.16f,
                                         .endSize = 0.04f,
                                         .startColor = Color::Rgb(0xFFF35C),
                                         .endColor = Color::Rgb(0x7FE0FF, 0.0f)},
                                        40.0f));
    tekko.m_Fx.objBubble = &Fx(root, "FxBubble", {0.1f, 1.2f, 0.0f},
                               Stream({.lifetime = 1.2f,
                                       .speedMin = 0.4f,
                                       .speedMax = 0.9f,
                                       .spreadDegrees = 40.0f,
                                       .startSize = 0.1f,
                                       .endSize = 0.22f,
                                       .gravity = -0.6f,  // they rise
                                       .startColor = Color::Rgb(0xCFF3FF, 0.8f),
                                       .endColor = Color::Rgb(0xCFF3FF, 0.0f)},
                                      4.0f));
    tekko.m_Fx.objDead = &Fx(root, "FxDead", centre,
                             {.burstCount = 24,
                              .lifetime = 0.7f,
                              .speedMin = 2.0f,
                              .speedMax = 5.0f,
                              .startSize = 0.3f,
                              .endSize = 0.05f,
                              .gravity = 4.0f,
                              .startColor = look.body,
                              .endColor = look.belly.WithAlpha(0.0f)});
}

// Faint and dark beside the light rope, so that it reads as "would go there", not as a rope,
// on sky and on ground.
void BuildAimPreview(GameObject& root) {
    auto* preview = root.AddComponent<AimPreview>();
    GameObject& aim = engine::NewObject("AimLine", &root);
    auto* line = aim.AddComponent<engine::LineRenderer>();
    line->PositionCount(2);
    line->Width(kAimWidth, kAimWidth);
    line->Colors(CharLook::kInk.WithAlpha(0.15f), CharLook::kInk.WithAlpha(0.45f));
    line->SortingOrder(kOrderRope);
    line->Enabled(false);
    preview->lineAim = line;
    GameObject& mark = engine::NewObject("AimMark", &root);
    AddShapeSprite(mark, engine::ShapeKind::Circle, {0.36f, 0.36f}, CharLook::kInk.WithAlpha(0.55f),
                   kOrderRope);
    AddShapeSprite(engine::NewObject("Dot", &mark), engine::ShapeKind::Circle, {0.18f, 0.18f},
                   kRopeColor.WithAlpha(0.8f), kOrderRope + 1);
    mark.SetActive(false);
    preview->objMark = &mark;
}

// Where the rope holds: a light dot in a dark ring, findable on any ground or sky.
void BuildGrapMark(GameObject& root) {
    AddShapeSprite(root, engine::ShapeKind::Circle, {0.62f, 0.62f}, CharLook::kInk, kOrderRope);
    AddShapeSprite(engine::NewObject("Dot", &root), engine::ShapeKind::Circle, {0.38f, 0.38f},
                   kRopeColor, kOrderRope + 1);
    AddParticles(root,
                 {.burstCount = 10,
                  .lifetime = 0.35f,
                  .speedMin = 1.5f,
                  .speedMax = 3.0f,
                  .startSize = 0.15f,
                  .endSize = 0.0f,
                  .startColor = Color::Rgb(0xFFF6C0),
                  .endColor = Color::Rgb(0xFFB040, 0.0f)},
                 kOrderRope + 2);
}

void BuildGrapRope(GameObject& root) {
    auto* debris = root.AddComponent<RopeDebris>();
    auto* line = root.AddComponent<engine::LineRenderer>();
    line->Width(kRopeWidth, kRopeWidth * 0.6f);
    line->SortingOrder(kOrderRope);
    debris->line = line;
    auto* grid = root.AddComponent<engine::UIGrid>();
    grid->Arrangement(engine::UIGridArrangement::Horizontal);
    debris->gridJoint = grid;
    engine::Rigidbody2D* previous = nullptr;
    for (int i = 0; i < RopeDebris::LINK_COUNT; ++i) {
        GameObject& link = engine::NewObject(fmt::format("Link_{}", i), &root);
        auto* body = link.AddComponent<engine::Rigidbody2D>();
        body->Mass(RopeDebris::LINK_MASS);
        body->Drag(RopeDebris::LINK_DRAG);
        auto* hinge = link.AddComponent<engine::HingeJoint2D>();
        // The first link hangs from the hold itself until it breaks.
        if (previous != nullptr) {
            hinge->ConnectedBody(previous);
        } else {
            debris->hingeBroken = hinge;
        }
        debris->transJoints.emplace_back(&link);
        previous = body;
    }
}

}  // namespace

void BuildTekkoBody(GameObject& root, int nCharNo) {
    const auto pChar = TableManager::instance()->GetTbChar(nCharNo);
    const CharLook look = CharLook::Of(pChar ? pChar->szImage : std::string{});
    // The legs follow the character's standing height, read once the tables are in.
    const float fHeight = TableManager::instance()->GetTbCharHeight(nCharNo);
    auto* tekko = root.AddComponent<Tekko>();
    BuildRagdoll(root, *tekko, look, fHeight);
    BuildRope(root, *tekko);
    BuildEffects(root, *tekko, look);
    BuildAimPreview(root);
}

void RegisterTekkoTemplates(engine::TemplateRegistry& templates) {
    for (int nChar = 1; nChar <= TEKKO_CHAR_COUNT; ++nChar) {
        templates.Register(fmt::format("Tekko_{}", nChar), [nChar](GameObject& root) {
            BuildTekkoBody(root, nChar);
            root.AddComponent<TekkoAlone>();
        });
    }
    templates.Register("GrapMark", BuildGrapMark);
    templates.Register("GrapRope", BuildGrapRope);
}
