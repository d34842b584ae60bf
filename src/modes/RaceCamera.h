// How the stage camera of a single-player race follows the creature: a little ahead of it,
// easing towards it, and kept within the stage's camera band and short of the finish.
#pragma once

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class RaceCamera {
  public:
    // Where the camera waits for each attempt, and how far it looks ahead of the creature.
    static constexpr float CAMERA_LEAD_X = 6.0f;
    static constexpr float CAMERA_FOLLOW_RATE = 5.0f;

    // Back to where an attempt starts.
    static void Reset(engine::Camera* camera);
    // One frame's move towards the creature.
    static void Follow(engine::Camera* camera, const engine::GameObject* tekko);
};
