/*
 * Builds the objects behind the effect names that EffectManager's pools ask for, and the manager
 * itself with its flash and marker. A pooled effect has an EffectPlayer at its root, which
 * restarts the particles and tweens below it whenever a copy is shown. The tweens are therefore
 * built switched off, and each effect must end within the time after which the manager takes it
 * back. Drawing orders are set around kOrderEffect, so that rings lie under the sparks and text
 * lies over them.
 */
#include "creature/EffectTemplates.h"

#include <cstdint>

#include "creature/EffectArt.h"
#include "creature/EffectManager.h"
#include "creature/EffectPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"

namespace {

using engine::Color;
using engine::GameObject;

// Over the creature and the stage.
constexpr int kOrderEffect = 20;

// A shape that swells from `from` to `to` times its size each time the effect plays.
void Swell(GameObject& object, engine::ShapeKind shape, float size, const Color& color, float from,
           float to, float seconds) {
    // One order below the particles, so that the shape never covers them.
    AddShapeSprite(object, shape, {size, size}, color, kOrderEffect - 1);
    auto* tween = object.AddComponent<engine::TweenScale>();
    // These are scales on top of the size: the crash ring, 0.9 wide, goes from 0.27 to 1.08.
    tween->From({from, from});
    tween->To({to, to});
    tween->Duration(seconds);
    tween->Method(engine::UITweenMethod::EaseOut);
    // Runs on game time like the manager's timer, so that slowed or paused play holds both alike.
    tween->IgnoreTimeScale(false);
    // Stays off until EffectPlayer calls PlayForward.
    tween->Enabled(false);
}

void BuildCrash(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    // The end colour has alpha 0, so the dust fades out as it shrinks instead of vanishing at the
    // end of its life.
    AddParticles(root,
                 {.burstCount = 10,
                  .lifetime = 0.4f,
                  .speedMin = 1.5f,
                  .speedMax = 3.5f,
                  .startSize = 0.35f,
                  .endSize = 0.05f,
                  .gravity = 2.0f,
                  .startColor = Color::White().WithAlpha(0.8f),
                  .endColor = Color::Rgb(0xD8D0C0, 0.0f)},
                 kOrderEffect);
    // A child of its own, because the tween changes its object's scale and the root should keep
    // its size.
    GameObject& ring = engine::NewObject("Ring", &root);
    Swell(ring, engine::ShapeKind::Circle, 0.9f, Color::White().WithAlpha(0.35f), 0.3f, 1.2f,
          0.25f);
}

void BuildWaterSplash(GameObject& root) {
    // Particles alone make up this effect; EffectPlayer has no tween to restart here.
    root.AddComponent<EffectPlayer>();
    // Drops thrown up and falling back.
    AddParticles(root,
                 {.burstCount = 12,
                  .lifetime = 0.6f,
                  .speedMin = 2.0f,
                  .speedMax = 4.5f,
                  .spreadDegrees = 70.0f,
                  .startSize = 0.18f,
                  .endSize = 0.06f,
                  .gravity = 9.0f,
                  .startColor = Color::Rgb(0xBFEFFF),
                  .endColor = Color::Rgb(0x5AB4E6, 0.0f)},
                 kOrderEffect);
}

void BuildCoin(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    // Diamonds that shrink to nothing while turning from yellow to a transparent orange.
    AddParticles(root,
                 {.burstCount = 14,
                  .lifetime = 0.5f,
                  .speedMin = 1.0f,
                  .speedMax = 3.0f,
                  .startSize = 0.2f,
                  .endSize = 0.0f,
                  .startColor = Color::Rgb(0xFFE066),
                  .endColor = Color::Rgb(0xFFA500, 0.0f)},
                 kOrderEffect, engine::ShapeKind::Diamond);
    // CoinAcquire finds this child by the name "Text" and writes the count into it, so the name
    // must stay the same in both places.
    GameObject& text = engine::NewObject("Text", &root);
    auto* label = text.AddComponent<engine::TextMesh>();
    label->CharacterSize(0.6f);
    label->Color(Color::Rgb(0xFFE066));
    // Over the sparks, which would otherwise cover the number.
    label->SortingOrder(kOrderEffect + 1);
    // The count rises off the coin.
    auto* rise = text.AddComponent<engine::TweenPosition>();
    // Local to the coin: the text starts 0.3 above its centre and climbs 1.0 in 0.8 seconds, which
    // leaves 0.2 seconds at the top before the copy is taken back.
    rise->From({0.0f, 0.3f, 0.0f});
    rise->To({0.0f, 1.3f, 0.0f});
    rise->Duration(0.8f);
    rise->Method(engine::UITweenMethod::EaseOut);
    rise->IgnoreTimeScale(false);
    rise->Enabled(false);
}

void BuildItem(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    AddParticles(root,
                 {.burstCount = 16,
                  .lifetime = 0.6f,
                  .speedMin = 1.5f,
                  .speedMax = 3.5f,
                  .startSize = 0.22f,
                  .endSize = 0.0f,
                  .startColor = Color::Rgb(0xB8FFB0),
                  .endColor = Color::Rgb(0x40D070, 0.0f)},
                 kOrderEffect);
    GameObject& ring = engine::NewObject("Ring", &root);
    // The ring grows from 0.24 to 1.68 across in 0.35 seconds and is fully open while the sparks,
    // which live 0.6, are still flying.
    Swell(ring, engine::ShapeKind::Circle, 1.2f, Color::Rgb(0x9CF5A0, 0.4f), 0.2f, 1.4f, 0.35f);
}

// Sparks where the rope bites, thrown back off the surface it fastened to.
void BuildFasten(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    // Turns the flash below as well, which does not show because it is a circle.
    root.transform().Rotation(180.0f);  // the sparks fly down, away from the ceiling
    AddParticles(root,
                 {.burstCount = 10,
                  .lifetime = 0.3f,
                  .speedMin = 2.5f,
                  .speedMax = 5.5f,
                  .spreadDegrees = 150.0f,
                  .startSize = 0.16f,
                  .endSize = 0.02f,
                  .gravity = 6.0f,
                  .startColor = Color::Rgb(0xFFF4C2),
                  .endColor = Color::Rgb(0xFFB347, 0.0f)},
                 kOrderEffect, engine::ShapeKind::Diamond);
    GameObject& flash = engine::NewObject("Flash", &root);
    // Over in 0.15 seconds, half the life of the sparks, and at most 0.66 across, so it marks the
    // point of contact without hiding it.
    Swell(flash, engine::ShapeKind::Circle, 0.6f, Color::Rgb(0xFFF4C2, 0.6f), 0.4f, 1.1f, 0.15f);
}

// A bounce pad's spring: a ring that rings out and a spray of its green.
void BuildBounce(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    // The spray starts in the same light green as the ring, so the two read as one effect.
    AddParticles(root,
                 {.burstCount = 14,
                  .lifetime = 0.45f,
                  .speedMin = 3.0f,
                  .speedMax = 6.0f,
                  .spreadDegrees = 120.0f,
                  .startSize = 0.22f,
                  .endSize = 0.04f,
                  .gravity = 4.0f,
                  .startColor = Color::Rgb(0xC8FF8A),
                  .endColor = Color::Rgb(0x4CC94C, 0.0f)},
                 kOrderEffect);
    GameObject& ring = engine::NewObject("Ring", &root);
    // The widest ring of the pooled effects: it opens from 0.28 to 2.24 across in 0.3 seconds.
    Swell(ring, engine::ShapeKind::Circle, 1.4f, Color::Rgb(0xC8FF8A, 0.45f), 0.2f, 1.6f, 0.3f);
}

// A hard landing kicks up dust along the ground.
void BuildLand(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    // Unlike the other bursts, the dust grows, from 0.3 to 0.5, while it thins out, and its
    // gravity is negative, so it drifts up instead of falling.
    AddParticles(root,
                 {.burstCount = 12,
                  .lifetime = 0.5f,
                  .speedMin = 0.8f,
                  .speedMax = 2.6f,
                  .spreadDegrees = 170.0f,
                  .startSize = 0.3f,
                  .endSize = 0.5f,
                  .gravity = -0.5f,
                  .startColor = Color::Rgb(0xE6DCC8, 0.75f),
                  .endColor = Color::Rgb(0xB8AC96, 0.0f)},
                 kOrderEffect);
}

// A new record: bursts of paper in five colours that tumble down over the finish.
void BuildConfetti(GameObject& root) {
    // One player on the root restarts all five bursts together, since it also reaches the particle
    // systems of the children.
    root.AddComponent<EffectPlayer>();
    static constexpr std::uint32_t kPaper[] = {0xFF4F6D, 0xFFD23F, 0x3FA7FF, 0x5BE37D, 0xC77DFF};
    // A particle system takes one start colour, so each paper colour needs its own: five bursts of
    // 14 make 70 pieces.
    for (const std::uint32_t paper : kPaper) {
        GameObject& burst = engine::NewObject("Paper", &root);
        // Start and end share the colour and differ only in alpha, so the paper fades without
        // changing its hue. A life of 1.8 seconds is why this effect needs CONFETTI_TIME.
        AddParticles(burst,
                     {.burstCount = 14,
                      .lifetime = 1.8f,
                      .speedMin = 5.0f,
                      .speedMax = 10.0f,
                      .spreadDegrees = 100.0f,
                      .startSize = 0.28f,
                      .endSize = 0.2f,
                      .gravity = 7.0f,
                      .startColor = Color::Rgb(paper),
                      .endColor = Color::Rgb(paper, 0.0f)},
                     kOrderEffect + 1, engine::ShapeKind::Box);
    }
}

// The revival flash: a pink glow that swells over the creature, with sparks of light.
void BuildUseHp(GameObject& object) {
    // Switched off before anything is added, so the flash does not play when the scene starts;
    // ItemUseRevival switches it on.
    object.SetActive(false);
    object.AddComponent<EffectPlayer>();
    // The glow sits on the object itself and swells from 0.8 to 3.2 across.
    Swell(object, engine::ShapeKind::Circle, 2.0f, Color::Rgb(0xFF8FB8, 0.45f), 0.4f, 1.6f, 0.6f);
    GameObject& sparks = engine::NewObject("Sparks", &object);
    // Negative gravity lets the sparks rise. They live 0.8 seconds, a little longer than the
    // glow's 0.6.
    AddParticles(sparks,
                 {.burstCount = 20,
                  .lifetime = 0.8f,
                  .speedMin = 1.0f,
                  .speedMax = 2.5f,
                  .startSize = 0.25f,
                  .endSize = 0.05f,
                  .gravity = -1.0f,
                  .startColor = Color::Rgb(0xFFD0E0),
                  .endColor = Color::Rgb(0xFF5090, 0.0f)},
                 kOrderEffect);
}

// The quest-complete marker, flown by the manager to its place on the overlay.
void BuildQuestOk(GameObject& object) {
    // Hidden until QuestOk shows it. It has no EffectPlayer, because the manager restarts the
    // flight itself.
    object.SetActive(false);
    AddShapeSprite(object, engine::ShapeKind::Diamond, {0.8f, 0.8f}, Color::Rgb(0xFFD23F),
                   kOrderEffect + 2);
    // Only the pace is set here; QuestOk fills in both ends before each flight, as they depend on
    // where the creature is.
    auto* flight = object.AddComponent<engine::TweenPosition>();
    flight->Duration(0.8f);
    flight->Method(engine::UITweenMethod::EaseInOut);
    flight->Enabled(false);
}

// Awake reads transCloneRoot and objQuestOk, so both must be set before it runs. Without the
// marker it would not subscribe to the end of the flight, and the marker would stay on screen
// after landing.
void BuildEffectManager(GameObject& root) {
    auto* manager = root.AddComponent<EffectManager>();
    // Holds the pooled copies apart from the flash and the marker; effect positions are local to
    // it.
    GameObject& effects = engine::NewObject("Effects", &root);
    manager->transCloneRoot = &effects;
    GameObject& useHp = engine::NewObject("UseHp", &root);
    BuildUseHp(useHp);
    manager->objUseHp = &useHp;
    GameObject& questOk = engine::NewObject("QuestOk", &root);
    BuildQuestOk(questOk);
    manager->objQuestOk = &questOk;
}

}  // namespace

// The names must match the prefab defaults in EffectManager, whose Awake hands them to its pools.
// They therefore have to be registered before the first manager wakes.
void RegisterEffectTemplates(engine::TemplateRegistry& templates) {
    templates.Register("Effect_Crash", BuildCrash);
    templates.Register("Effect_WaterSplash", BuildWaterSplash);
    templates.Register("Effect_Coin", BuildCoin);
    templates.Register("Effect_Item", BuildItem);
    templates.Register("Effect_Fasten", BuildFasten);
    templates.Register("Effect_Bounce", BuildBounce);
    templates.Register("Effect_Land", BuildLand);
    templates.Register("Effect_Confetti", BuildConfetti);
    templates.Register("EffectManager", BuildEffectManager);
}
