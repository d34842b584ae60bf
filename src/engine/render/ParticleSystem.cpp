/*
 * Simulates and draws short-lived particles. Emit adds them at the object's position, Update ages,
 * moves and removes them before emitting new ones, and Render turns the living ones into one batch
 * of quads. Positions are in world space, so particles already in flight do not follow the object
 * when it moves.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Particles scatter by a stream of their own: an effect shown or not (a crash puff, a
// splash) must never move the game's random numbers, on which a seeded run's catapults
// and rewards depend.
float Scatter(float min, float max) {
    // One stream serves all particle systems. Its fixed seed makes the scatter repeat when the
    // draws come in the same order.
    static std::minstd_rand stream(20261226u);
    // The distribution needs ordered bounds, so equal or reversed ones give min without drawing a
    // number.
    if (!(min < max)) return min;
    return std::uniform_real_distribution<float>(min, max)(stream);
}

}  // namespace

void ParticleSystem::Play() {
    Emit(m_settings.burstCount);
    m_bEmitting = m_settings.loop || m_settings.emissionRate > 0.0f;
}

void ParticleSystem::Stop() {
    m_bEmitting = false;
}

void ParticleSystem::Clear() {
    // Leaves the emitting flag alone: a system that is still playing goes on emitting.
    m_particles.clear();
    m_fEmitCarry = 0.0f;
}

void ParticleSystem::Emit(int count) {
    const Vector2 origin = transform().Position().XY();
    // Rotation 0 points up, at 90 degrees. A spread of 60 then gives angles from 60 to 120.
    const float up = transform().Rotation() + 90.0f;
    for (int i = 0; i < count; ++i) {
        const float angle = (up + Scatter(-0.5f, 0.5f) * m_settings.spreadDegrees) * math::kDeg2Rad;
        const float speed = Scatter(m_settings.speedMin, m_settings.speedMax);
        m_particles.push_back({origin, {std::cos(angle) * speed, std::sin(angle) * speed}, 0.0f});
    }
}

void ParticleSystem::Update() {
    const float dt = Time::DeltaTime();
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= m_settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Survivors are younger than their lifetime, which keeps the blend in Render below 1.
    std::erase_if(m_particles, [this](const Particle& p) { return p.age >= m_settings.lifetime; });
    if (m_bEmitting && m_settings.emissionRate > 0.0f) {
        // The fraction is carried over so that low rates still emit. At 20 a second and 0.016 s a
        // frame, the carry reaches 1.28 on the fourth frame: one particle comes out and 0.28
        // stays.
        m_fEmitCarry += m_settings.emissionRate * dt;
        const int whole = static_cast<int>(m_fEmitCarry);
        m_fEmitCarry -= static_cast<float>(whole);
        Emit(whole);
    }
}

void ParticleSystem::Render(FrameContext& frame) {
    if (m_particles.empty()) return;
    const float pixels = frame.WorldScale();
    m_vertices.clear();
    m_indices.clear();
    for (const Particle& p : m_particles) {
        // With a lifetime of 0 a particle emitted after the removal step can still get here, so
        // the division is guarded.
        const float t = m_settings.lifetime > 0.0f ? p.age / m_settings.lifetime : 1.0f;
        const float half = 0.5f * pixels *
                           (m_settings.startSize + (m_settings.endSize - m_settings.startSize) * t);
        const Color c = Color::Lerp(m_settings.startColor, m_settings.endColor, t);
        const Vector2 at = frame.WorldToWindow(p.position);
        const int b = static_cast<int>(m_vertices.size());
        m_vertices.push_back({{at.x - half, at.y - half}, c, {0, 0}});
        m_vertices.push_back({{at.x + half, at.y - half}, c, {1, 0}});
        m_vertices.push_back({{at.x + half, at.y + half}, c, {1, 1}});
        m_vertices.push_back({{at.x - half, at.y + half}, c, {0, 1}});
        m_indices.insert(m_indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    frame.backend.DrawGeometry(m_sprite.texture, m_vertices, m_indices);
}

}  // namespace engine
