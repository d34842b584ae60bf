// The simple shapes that the creature and effect templates are drawn with: tinted shape
// sprites and particle bursts.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

engine::SpriteRenderer& AddShapeSprite(engine::GameObject& object, engine::ShapeKind shape,
                                       engine::Vector2 size, const engine::Color& color, int order);

engine::ParticleSystem& AddParticles(engine::GameObject& object,
                                     const engine::ParticleSettings& settings, int order,
                                     engine::ShapeKind shape = engine::ShapeKind::Circle);
