// A short shake of the stage camera when the creature dies, unless the player turned shaking
// off in the options. It moves the camera off its place for the frame's drawing only and puts
// it back before anything else moves it, so the camera's own path is never disturbed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}  // namespace engine

class CameraShake : public engine::Component {
  public:
    static constexpr float SHAKE_SECONDS = 0.35f;
    // World units at the start; it dies away to nothing.
    static constexpr float SHAKE_AMPLITUDE = 0.35f;

    // Shakes that camera (adding the component to it the first time) unless shaking is off.
    static void Start(engine::Camera* camera);
    // Ends a shake at once, the camera back where it was.
    static void Stop(engine::Camera* camera);

    bool IsShaking() const { return m_fLeft > 0.0f; }
    engine::Vector3 Offset() const { return m_vApplied; }

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Begin();
    void TakeBack();

    float m_fLeft = 0.0f;  // real seconds
    engine::Vector3 m_vApplied;
};
