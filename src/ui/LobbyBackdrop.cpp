/*
 * Draws the lobby scene from generated meshes and simple shapes, then keeps one figure swinging in
 * it. Awake makes the camera, then the landscape, the swinger and the title, all below this
 * object. Building the swinger leaves references to the figure and its rope; Update moves both
 * from m_fSwingTime, and BodyColor recolours parts of the figure. Both methods return early while
 * the references they need are empty. Sorting orders, from -30 for the sky band to 26 for the
 * pupil, decide what covers what.
 */
#include "ui/LobbyBackdrop.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "app/Define.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "stage/ThemePalette.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// The ring is drawn here and Update swings the figure around the same point, so one change moves
// both.
constexpr Vector2 kHook{2.0f, 5.2f};
// Distance from the hook to the hand. Hanging straight down, the hand is at y 5.2 - 5.0 = 0.2.
constexpr float kRopeLength = 5.0f;

// A band from x0 to x1 whose top follows gentle waves, down to the given bottom.
std::shared_ptr<engine::Mesh> Hills(float x0, float x1, float bottom, float top, float wave,
                                    float phase, const Color& topColor, const Color& bottomColor) {
    // Each step adds a top and a bottom vertex, 49 pairs for 48 strips, so step i owns the indices
    // 2i and 2i + 1. A wave of 0 gives a flat edge, as the sky band uses.
    auto mesh = std::make_shared<engine::Mesh>();
    const int columns = 48;
    for (int i = 0; i <= columns; ++i) {
        const float x = x0 + (x1 - x0) * i / columns;
        // The second, shorter sine breaks up the regular crests. Together they stray from top by
        // at most 1.4 times wave, which is 1.26 for the far hills' 0.9.
        const float y = top + wave * std::sin(x * 0.45f + phase) + 0.4f * wave * std::sin(x * 1.3f);
        mesh->vertices.push_back({x, y});
        mesh->vertices.push_back({x, bottom});
        mesh->colors.push_back(topColor);
        mesh->colors.push_back(bottomColor);
        mesh->uv.push_back({x, y});
        mesh->uv.push_back({x, bottom});
        if (i > 0) {
            // The previous step's top vertex. For i = 1 the triangles are 0, 2, 1 and 1, 2, 3:
            // they share the edge from 1 to 2 and wind the same way.
            const int b = 2 * (i - 1);
            mesh->triangles.insert(mesh->triangles.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
        }
    }
    return mesh;
}

engine::GameObject& Layer(const char* name, std::shared_ptr<engine::Mesh> mesh, int order,
                          engine::GameObject* parent) {
    engine::GameObject& object = engine::NewObject(name, parent);
    object.AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SortingOrder(order);
    return object;
}

// The shape is requested at 64 by 64 whatever the size, and Size sets the drawn extent, so unequal
// sides turn a circle into an ellipse. The position is relative to parent.
engine::SpriteRenderer* Blob(engine::GameObject& parent, const char* name, engine::ShapeKind kind,
                             Vector2 at, Vector2 size, const Color& color, int order) {
    engine::GameObject& object = engine::NewObject(name, &parent);
    object.transform().LocalPosition(at);
    auto* sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite->Sprite(engine::RenderWorld::Get().Shape(kind, 64, 64));
    sprite->Size(size);
    sprite->Color(color);
    sprite->SortingOrder(order);
    return sprite;
}

}  // namespace

void LobbyBackdrop::Awake() {
    engine::GameObject& cameraObject = engine::NewObject("Main Camera", &gameObject());
    cameraObject.Tag("MainCamera");
    cameraObject.transform().LocalPosition({0, 0, -10});
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    // Half the height of the view: y runs from -7.2 to 7.2, so the landscape's bottom edge at -8
    // stays out of the picture.
    camera->OrthographicSize(7.2f);
    // The sky band starts at y 3 with this same colour, so its upper edge does not show against
    // the background.
    camera->BackgroundColor(ThemePalette::Of(m_nThema).sky);
    BuildLandscape();
    BuildSwinger();
    BuildTitle();
}

void LobbyBackdrop::BuildTitle() {
    engine::GameObject& root = engine::NewObject("TitleRoot", &gameObject());
    root.AddComponent<engine::UIRoot>();

    engine::GameObject& title = engine::NewObject("labelTitle", &root);
    title.transform().LocalPosition({-330, 170});
    auto* label = title.AddComponent<engine::UILabel>();
    label->Text(Define::GAME_NAME);
    label->FontSize(120);
    label->Bold(true);
    label->Color(engine::Color::White());
    label->Effect(engine::UITextEffect::Outline);
    label->EffectColor(engine::Color::Rgb(0x1D3557));
    label->EffectDistance(4.0f);

    // Two decimal digits each for the last two parts: 10203 gives 10203 / 10000 = 1, 102 % 100 = 2
    // and 3, shown as v1.2.3.
    const int nVersion = Define::BUNDLE_VERSION;
    engine::GameObject& version = engine::NewObject("labelVersion", &root);
    version.transform().LocalPosition({560, -330});
    auto* small = version.AddComponent<engine::UILabel>();
    small->Text(fmt::format("v{}.{}.{}", nVersion / 10000, nVersion / 100 % 100, nVersion % 100));
    small->FontSize(22);
    small->Color(engine::Color::White().WithAlpha(0.85f));
    small->Effect(engine::UITextEffect::Shadow);
}

void LobbyBackdrop::BuildLandscape() {
    const ThemePalette& palette = ThemePalette::Of(m_nThema);
    // The sky fades towards the horizon; far hills are lighter than near ones.
    Layer("Horizon", Hills(-16, 16, -8, 3.0f, 0.0f, 0, palette.sky, palette.skyHorizon), -30,
          &gameObject());
    Layer(
        "FarHills",
        Hills(-16, 16, -8, -1.5f, 0.9f, 1.7f, Color::Lerp(palette.hills, palette.skyHorizon, 0.45f),
              Color::Lerp(palette.hills, palette.skyHorizon, 0.25f)),
        -20, &gameObject());
    Layer("Hills",
          Hills(-16, 16, -8, -3.2f, 0.7f, 0.3f, palette.hills,
                Color::Lerp(palette.hills, palette.ground, 0.5f)),
          -10, &gameObject());
    Layer("Ground", Hills(-16, 16, -8, -5.0f, 0.15f, 2.0f, palette.groundRim, palette.ground), 0,
          &gameObject());

    // Position and width of each cloud. The puffs scale with w: for 3.4 the middle one is 1.87 by
    // 1.53, and the side ones sit 1.02 to the left and 1.09 to the right. Order -25 puts them
    // between the sky band and the far hills.
    for (const auto& [x, y, w] : {std::tuple{-9.0f, 4.6f, 3.4f}, std::tuple{-2.5f, 5.8f, 2.4f},
                                  std::tuple{8.5f, 4.0f, 3.0f}}) {
        engine::GameObject& cloud = engine::NewObject("Cloud", &gameObject());
        cloud.transform().LocalPosition({x, y});
        const Color white = Color::White().WithAlpha(0.92f);
        Blob(cloud, "Puff", engine::ShapeKind::Circle, {0, 0}, {w * 0.55f, w * 0.45f}, white, -25);
        Blob(cloud, "Puff", engine::ShapeKind::Circle, {-w * 0.3f, -0.15f}, {w * 0.4f, w * 0.3f},
             white, -25);
        Blob(cloud, "Puff", engine::ShapeKind::Circle, {w * 0.32f, -0.1f}, {w * 0.42f, w * 0.32f},
             white, -25);
    }
}

void LobbyBackdrop::BuildSwinger() {
    const ThemePalette& palette = ThemePalette::Of(m_nThema);
    engine::GameObject& hook = engine::NewObject("Hook", &gameObject());
    hook.transform().LocalPosition(Vector3(kHook));
    Blob(hook, "Ring", engine::ShapeKind::Circle, {0, 0}, {0.45f, 0.45f}, Color::Rgb(0x39424E), 20);
    auto* sparkle = hook.AddComponent<engine::ParticleSystem>();
    sparkle->SpriteShape(engine::RenderWorld::Get().Shape(engine::ShapeKind::Diamond, 16, 16));
    sparkle->Settings().startColor = palette.accent;
    sparkle->Settings().endColor = palette.accent.WithAlpha(0.0f);
    sparkle->Settings().emissionRate = 6.0f;
    sparkle->Settings().lifetime = 1.2f;
    sparkle->Settings().speedMin = 0.3f;
    sparkle->Settings().speedMax = 0.9f;
    sparkle->Settings().startSize = 0.22f;
    sparkle->SortingOrder(21);
    sparkle->Play();

    engine::GameObject& rope = engine::NewObject("Rope", &gameObject());
    auto* line = rope.AddComponent<engine::LineRenderer>();
    line->PositionCount(2);
    line->Width(0.09f, 0.06f);
    line->Colors(Color::Rgb(0x6B4A2B), Color::Rgb(0x8C6A43));
    // Below the ring's 20 and the arm's 22, so both ends of the rope are tucked behind what they
    // are tied to.
    line->SortingOrder(18);
    m_rope = line;

    engine::GameObject& tekko = engine::NewObject("Tekko", &gameObject());
    const Color body = Color::Rgb(0xFF7A3D), dark = Color::Rgb(0x2B2B36);
    Blob(tekko, "Leg", engine::ShapeKind::RoundedBox, {-0.22f, -0.95f}, {0.22f, 0.6f}, dark, 22);
    Blob(tekko, "Leg", engine::ShapeKind::RoundedBox, {0.22f, -0.95f}, {0.22f, 0.6f}, dark, 22);
    Blob(tekko, "Body", engine::ShapeKind::Circle, {0, -0.35f}, {1.0f, 1.05f}, body, 23);
    // The arm reaches up to 0.35 + 0.375 = 0.725, and Update ties the rope at 0.72. Moving or
    // resizing the arm means changing that point too.
    Blob(tekko, "Arm", engine::ShapeKind::RoundedBox, {0.0f, 0.35f}, {0.2f, 0.75f}, dark, 22);
    Blob(tekko, "Head", engine::ShapeKind::Circle, {0.05f, 0.5f}, {0.8f, 0.8f}, body, 24);
    Blob(tekko, "Eye", engine::ShapeKind::Circle, {0.25f, 0.58f}, {0.2f, 0.24f}, Color::White(),
         25);
    Blob(tekko, "Pupil", engine::ShapeKind::Circle, {0.29f, 0.57f}, {0.1f, 0.12f}, dark, 26);
    m_swinger = &tekko;
    // Poses the figure and rope before the first frame. Both references must be set by now, or
    // Update would return without placing anything.
    Update();
}

void LobbyBackdrop::BodyColor(const Color& color) {
    engine::GameObject* tekko = m_swinger.Get();
    // A colour given before the swinger is built is dropped, not kept for later.
    if (tekko == nullptr) return;
    // These names must match the ones given in BuildSwinger; limbs and eyes keep their own
    // colours.
    for (const char* part : {"Body", "Head"}) {
        if (engine::GameObject* object = tekko->Find(part)) {
            object->GetComponent<engine::SpriteRenderer>()->Color(color);
        }
    }
}

void LobbyBackdrop::Update() {
    engine::GameObject* tekko = m_swinger.Get();
    engine::LineRenderer* rope = m_rope.Get();
    if (tekko == nullptr || rope == nullptr) return;
    m_fSwingTime += engine::Time::DeltaTime();
    // A pendulum's swing: about 1.2 s either way, 35 degrees out.
    const float angle = 35.0f * engine::math::kDeg2Rad * std::sin(m_fSwingTime * 2.6f);
    // At the full 35 degrees the hand is at about (2 + 2.87, 5.2 - 4.10), that is (4.87, 1.10).
    const Vector2 hand = kHook + Vector2{std::sin(angle), -std::cos(angle)} * kRopeLength;
    tekko->transform().LocalPosition(Vector3(hand - Vector2{0, 0.75f}));
    // The figure turns by only 0.6 of the rope's angle, at most 21 degrees.
    tekko->transform().LocalRotation(angle * engine::math::kRad2Deg * 0.6f);
    rope->SetPosition(0, Vector3(kHook));
    // Taken from the figure after it has been moved and turned, not from hand, because the smaller
    // turn shifts the arm's end. Set any earlier, the rope would trail the arm by a frame.
    rope->SetPosition(1, tekko->transform().TransformPoint({0.0f, 0.72f}));
}
