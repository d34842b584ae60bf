// How the stage camera of a single-player race follows the creature. A follow point moves as
// the race has always followed: a little ahead of the creature, easing towards it, kept
// within the stage's camera band and short of the finish; the stage's wind goes with it.
// The view is framed from that point: raised until the ceiling the rope would hook into sits
// below the top row of cards, and lowered after a creature that drops, so that both stay in
// sight. Framing moves only the picture: a run plays the same however it is framed.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class RaceCamera : public engine::Component {
  public:
    // Where the camera waits for each attempt, and how far it looks ahead of the creature.
    static constexpr float CAMERA_LEAD_X = 6.0f;
    static constexpr float CAMERA_FOLLOW_RATE = 5.0f;
    // World height at the top of the view under the top row of cards.
    static constexpr float TOP_BAND = 4.5f;
    // Room kept between the ceiling and the cards, and around the creature.
    static constexpr float CEILING_MARGIN = 0.8f;
    static constexpr float CREATURE_MARGIN = 3.0f;

    // The rig of a stage camera; null for a camera without one.
    static RaceCamera* Of(engine::Camera* camera);

    // Objects that stay at the follow point whatever the framing (the wind).
    void Carry(engine::GameObject& object);
    // Back to where an attempt starts.
    void Reset();
    // One frame: the follow point moves towards the creature only while racing; the view is
    // framed every frame, at once before the race and easing during it.
    void Follow(const engine::GameObject* tekko, bool bRacing);

    engine::Vector3 FollowPoint() const { return m_vFollow; }
    // The height of the view's centre that frames the creature and, room allowing, the
    // ceiling above it, starting from the follow point's height.
    static float FrameY(float fFollowY, float fCreatureY, std::optional<float> fCeilingY);

  private:
    // The height of the ceiling over the creature: where its rope would fasten now, or
    // where the rope it holds hangs from, whichever is higher; none with nothing to hook.
    static std::optional<float> CeilingOver(const engine::GameObject& tekko);
    void Place();

    engine::Vector3 m_vFollow{CAMERA_LEAD_X, 0.0f, 0.0f};
    float m_fViewY = 0.0f;
    // The last ceiling seen, held over gaps in it.
    std::optional<float> m_fCeilingY;
    engine::Ref<engine::GameObject> m_carried;
};
