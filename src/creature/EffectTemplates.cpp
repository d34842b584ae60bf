#include "creature/EffectTemplates.h"

#include "creature/EffectManager.h"
#include "creature/EffectPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"

namespace {

using engine::Color;
using engine::GameObject;

// Over the creature and the stage.
constexpr int kOrderEffect = 20;

engine::ParticleSettings Burst(int count, float lifetime, float speedMin, float speedMax,
                               float spread, float startSize, float endSize, Color start, Color end,
                               float gravity) {
    engine::ParticleSettings s;
    s.burstCount = count;
    s.lifetime = lifetime;
    s.speedMin = speedMin;
    s.speedMax = speedMax;
    s.spreadDegrees = spread;
    s.startSize = startSize;
    s.endSize = endSize;
    s.startColor = start;
    s.endColor = end;
    s.gravity = gravity;
    return s;
}

void Particles(GameObject& object, const engine::ParticleSettings& settings,
               engine::ShapeKind shape = engine::ShapeKind::Circle) {
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    particles->Settings(settings);
    particles->SpriteShape(engine::RenderWorld::Get().Shape(shape));
    particles->SortingOrder(kOrderEffect);
}

// A shape that swells from `from` to `to` times its size each time the effect plays.
void Swell(GameObject& object, engine::ShapeKind shape, float size, const Color& color, float from,
           float to, float seconds) {
    auto* sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite->Sprite(engine::RenderWorld::Get().Shape(shape));
    sprite->Size({size, size});
    sprite->Color(color);
    sprite->SortingOrder(kOrderEffect - 1);
    auto* tween = object.AddComponent<engine::TweenScale>();
    tween->From({from, from});
    tween->To({to, to});
    tween->Duration(seconds);
    tween->Method(engine::UITweenMethod::EaseOut);
    tween->IgnoreTimeScale(false);
    tween->Enabled(false);
}

void BuildCrash(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    Particles(root, Burst(10, 0.4f, 1.5f, 3.5f, 360.0f, 0.35f, 0.05f,
                          Color::White().WithAlpha(0.8f), Color::Rgb(0xD8D0C0, 0.0f), 2.0f));
    GameObject& ring = engine::NewObject("Ring", &root);
    Swell(ring, engine::ShapeKind::Circle, 0.9f, Color::White().WithAlpha(0.35f), 0.3f, 1.2f,
          0.25f);
}

void BuildWaterSplash(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    Particles(root, Burst(12, 0.6f, 2.0f, 4.5f, 70.0f, 0.18f, 0.06f, Color::Rgb(0xBFEFFF),
                          Color::Rgb(0x5AB4E6, 0.0f), 9.0f));
}

void BuildCoin(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    Particles(root,
              Burst(14, 0.5f, 1.0f, 3.0f, 360.0f, 0.2f, 0.0f, Color::Rgb(0xFFE066),
                    Color::Rgb(0xFFA500, 0.0f), 0.0f),
              engine::ShapeKind::Diamond);
    GameObject& text = engine::NewObject("Text", &root);
    auto* label = text.AddComponent<engine::TextMesh>();
    label->CharacterSize(0.6f);
    label->Color(Color::Rgb(0xFFE066));
    label->SortingOrder(kOrderEffect + 1);
    // The count rises off the coin.
    auto* rise = text.AddComponent<engine::TweenPosition>();
    rise->From({0.0f, 0.3f, 0.0f});
    rise->To({0.0f, 1.3f, 0.0f});
    rise->Duration(0.8f);
    rise->Method(engine::UITweenMethod::EaseOut);
    rise->IgnoreTimeScale(false);
    rise->Enabled(false);
}

void BuildItem(GameObject& root) {
    root.AddComponent<EffectPlayer>();
    Particles(root, Burst(16, 0.6f, 1.5f, 3.5f, 360.0f, 0.22f, 0.0f, Color::Rgb(0xB8FFB0),
                          Color::Rgb(0x40D070, 0.0f), 0.0f));
    GameObject& ring = engine::NewObject("Ring", &root);
    Swell(ring, engine::ShapeKind::Circle, 1.2f, Color::Rgb(0x9CF5A0, 0.4f), 0.2f, 1.4f, 0.35f);
}

// The revival flash: a pink glow that swells over the creature, with hearts of light.
void BuildUseHp(GameObject& object) {
    object.SetActive(false);
    object.AddComponent<EffectPlayer>();
    Swell(object, engine::ShapeKind::Circle, 2.0f, Color::Rgb(0xFF8FB8, 0.45f), 0.4f, 1.6f, 0.6f);
    GameObject& sparks = engine::NewObject("Sparks", &object);
    Particles(sparks, Burst(20, 0.8f, 1.0f, 2.5f, 360.0f, 0.25f, 0.05f, Color::Rgb(0xFFD0E0),
                            Color::Rgb(0xFF5090, 0.0f), -1.0f));
}

// The quest-complete marker, flown by the manager to its place on the overlay.
void BuildQuestOk(GameObject& object) {
    object.SetActive(false);
    auto* sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite->Sprite(engine::RenderWorld::Get().Shape(engine::ShapeKind::Diamond));
    sprite->Size({0.8f, 0.8f});
    sprite->Color(Color::Rgb(0xFFD23F));
    sprite->SortingOrder(kOrderEffect + 2);
    auto* flight = object.AddComponent<engine::TweenPosition>();
    flight->Duration(0.8f);
    flight->Method(engine::UITweenMethod::EaseInOut);
    flight->Enabled(false);
}

void BuildEffectManager(GameObject& root) {
    auto* manager = root.AddComponent<EffectManager>();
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

void RegisterEffectTemplates(engine::TemplateRegistry& templates) {
    templates.Register("Effect_Crash", BuildCrash);
    templates.Register("Effect_WaterSplash", BuildWaterSplash);
    templates.Register("Effect_Coin", BuildCoin);
    templates.Register("Effect_Item", BuildItem);
    templates.Register("EffectManager", BuildEffectManager);
}
