// Bursts of small coloured particles: each lives for a while, flies out at a speed, falls
// with gravity and fades through its colour over life.
#pragma once

#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

struct ParticleSettings {
    int burstCount = 12;    // particles emitted by Play()
    float lifetime = 0.6f;  // seconds
    float speedMin = 1.0f;  // world units a second
    float speedMax = 3.0f;
    float spreadDegrees = 360.0f;  // around the object's up direction
    float startSize = 0.2f;        // world units
    float endSize = 0.05f;
    float gravity = 0.0f;  // world units a second squared, downwards
    Color startColor;
    Color endColor = Color::White().WithAlpha(0.0f);
    float emissionRate = 0.0f;  // particles a second while playing; 0: bursts only
    bool loop = false;
};

class ParticleSystem : public Renderer {
  public:
    ParticleSettings& Settings() { return m_settings; }
    void Settings(const ParticleSettings& settings) { m_settings = settings; }
    void SpriteShape(const Sprite& sprite) { m_sprite = sprite; }

    void Play();
    void Stop();  // stops emitting; live particles finish their lives
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return m_bEmitting || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }

    void Update() override;
    void Render(FrameContext& frame) override;

  private:
    struct Particle {
        Vector2 position;  // world
        Vector2 velocity;
        float age = 0.0f;
    };

    ParticleSettings m_settings;
    Sprite m_sprite;
    std::vector<Particle> m_particles;
    bool m_bEmitting = false;
    float m_fEmitCarry = 0.0f;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace engine
