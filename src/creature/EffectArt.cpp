/*
 * Each helper adds one drawing component to an object, sets it up and returns it for further
 * changes. The shape comes from RenderWorld, which must therefore be available when a template is
 * built.
 */
#include "creature/EffectArt.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

engine::SpriteRenderer& AddShapeSprite(engine::GameObject& object, engine::ShapeKind shape,
                                       engine::Vector2 size, const engine::Color& color,
                                       int order) {
    auto* sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite->Sprite(engine::RenderWorld::Get().Shape(shape));
    sprite->Size(size);
    sprite->Color(color);
    sprite->SortingOrder(order);
    // The component belongs to the object, so the reference must not be kept longer than the
    // object lives.
    return *sprite;
}

engine::ParticleSystem& AddParticles(engine::GameObject& object,
                                     const engine::ParticleSettings& settings, int order,
                                     engine::ShapeKind shape) {
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    particles->Settings(settings);
    particles->SpriteShape(engine::RenderWorld::Get().Shape(shape));
    particles->SortingOrder(order);
    return *particles;
}
