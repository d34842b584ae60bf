#include "autopilot/RaceBot.h"

#include <utility>

#include "creature/Tekko.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// Frames the hand stays free after a release before the next shot: the rope's pull has to
// let go and the creature to fly before a new swing can add to it.
constexpr int kMinFreeFrames = 4;
// Frames a shot that caught nothing stays pressed: the rope is out by then or never will be.
constexpr int kPressLagFrames = 3;
// A shot is fired once the creature falls (vertical speed below this, world units a second),
// where a swing turns the fall into forward speed...
constexpr float kPressFallSpeed = 0.0f;
// ...or when it has all but stopped, on the ground or against a wall.
constexpr float kSlowSpeed = 3.0f;
// The rope is let go once the creature has swung this far past its anchor (world units)
// while still moving forward: holding on longer pulls it back.
constexpr float kPastAnchor = 0.5f;

}  // namespace

RaceBot::RaceBot(engine::Engine& engine, engine::ScriptedInput& input,
                 std::function<Tekko*()> creature)
    : m_engine(engine), m_input(input), m_creature(std::move(creature)) {
    engine.AddSystem(*this);
}

RaceBot::~RaceBot() {
    m_engine.RemoveSystem(*this);
}

int RaceBot::Frame() const {
    return m_engine.TimeNow().frameCount;
}

void RaceBot::BeginFrame() {
    const Tekko* tekko = m_creature ? m_creature() : nullptr;
    if (tekko == nullptr || !tekko->IS_ACTIVE() || tekko->MainBody() == nullptr) {
        if (m_bHeld) Release();
        return;
    }
    if (!tekko->FlyStarted()) {
        if (!m_bHeld) Press();
        return;
    }
    if (m_bHeld) {
        if (WantsRelease(*tekko)) Release();
    } else if (WantsPress(*tekko)) {
        Press();
    }
}

bool RaceBot::WantsPress(const Tekko& tekko) const {
    if (Frame() - m_nReleaseFrame < kMinFreeFrames) return false;
    const engine::RaycastHit2D hit = tekko.AimHit();
    if (!hit) return false;
    const engine::Vector2 v = tekko.MainBody()->Velocity();
    return v.y < kPressFallSpeed || v.Magnitude() < kSlowSpeed;
}

bool RaceBot::WantsRelease(const Tekko& tekko) const {
    const int nHeld = Frame() - m_nPressFrame;
    if (nHeld >= HOLD_LIMIT_FRAMES) return true;
    if (!tekko.IsGrappling()) return nHeld >= kPressLagFrames;
    const engine::GameObject* mark = tekko.GrapMark();
    if (mark == nullptr) return false;
    const engine::Vector2 anchor = mark->transform().Position().XY();
    const engine::Vector2 p = tekko.MainBody()->Position();
    const engine::Vector2 v = tekko.MainBody()->Velocity();
    return p.x > anchor.x + kPastAnchor && v.x > 0.0f;
}

void RaceBot::Press() {
    m_bHeld = true;
    m_nPressFrame = Frame();
    m_input.Press(m_nPressFrame);
}

void RaceBot::Release() {
    m_bHeld = false;
    m_nReleaseFrame = Frame();
    m_input.Release(m_nReleaseFrame);
}
