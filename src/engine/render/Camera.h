// An orthographic camera: what part of the world the screen shows, and conversions between
// world, viewport (0..1 over the game area) and screen pixels (origin bottom-left).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    // Half the visible height in world units.
    float OrthographicSize() const { return m_fOrthographicSize; }
    void OrthographicSize(float size) { m_fOrthographicSize = size > 0.01f ? size : 0.01f; }
    float Aspect() const { return kAspect; }
    float NearClipPlane() const { return m_fNear; }
    float FarClipPlane() const { return m_fFar; }
    void ClipPlanes(float nearPlane, float farPlane) {
        m_fNear = nearPlane;
        m_fFar = farPlane;
    }
    const Color& BackgroundColor() const { return m_background; }
    void BackgroundColor(const Color& color) { m_background = color; }

    // z of a viewport point is the depth in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    // The camera tagged "MainCamera", else the first enabled one; nullptr when none.
    static Camera* Main();

    static constexpr float kAspect = 16.0f / 9.0f;

  private:
    float m_fOrthographicSize = 5.0f;
    float m_fNear = 0.3f;
    float m_fFar = 1000.0f;
    Color m_background = Color::Rgb(0x70BAE8);
};

}  // namespace engine
