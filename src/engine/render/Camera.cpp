/*
 * Converts points between world, viewport and screen pixels, with the viewport as the middle step
 * through which the world-to-screen pair is chained. The eye position is read from the transform
 * on each call, and rotation plays no part. Cameras are listed in RenderWorld for their whole
 * lifetime, and Main searches that list. The two FrameContext methods at the end map sizes and
 * rectangles to window pixels.
 */
#include "engine/render/Camera.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/render/FrameContext.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera::Camera() {
    RenderWorld::Get().Add(this);
}
Camera::~Camera() {
    RenderWorld::Get().Remove(this);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 eye = const_cast<Camera*>(this)->transform().Position();
    // With size 5 the view is 10 units high, so a point 5 above the eye gets y = 5 / 10 + 0.5 = 1,
    // the top edge.
    const float height = 2.0f * m_fOrthographicSize;
    return {(world.x - eye.x) / (height * kAspect) + 0.5f, (world.y - eye.y) / height + 0.5f,
            world.z - eye.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector3 eye = const_cast<Camera*>(this)->transform().Position();
    const float height = 2.0f * m_fOrthographicSize;
    return {eye.x + (viewport.x - 0.5f) * height * kAspect, eye.y + (viewport.y - 0.5f) * height,
            eye.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const PixelRect area = RenderWorld::GameArea(Screen::Width(), Screen::Height());
    // Screen y grows upwards from the window's bottom edge.
    const float bottom = static_cast<float>(Screen::Height() - area.y - area.height);
    // In a window 1000 high, an area with y = 100 and height 700 has its bottom at 200, so
    // viewport y = 1 lands on 900.
    return {area.x + viewport.x * area.width, bottom + viewport.y * area.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const PixelRect area = RenderWorld::GameArea(Screen::Width(), Screen::Height());
    const float bottom = static_cast<float>(Screen::Height() - area.y - area.height);
    return {(screen.x - area.x) / static_cast<float>(area.width),
            (screen.y - bottom) / static_cast<float>(area.height), screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : RenderWorld::Get().Cameras()) {
        if (!camera->IsActiveAndEnabled()) continue;
        // A tagged camera wins even after an untagged one was remembered, so the search can't stop
        // at the first enabled camera.
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

float FrameContext::WorldScale() const {
    // At scale 1 and size 5 this is 720 / 10 = 72 pixels per unit.
    return camera != nullptr ? scale * kReferenceHeight / (2.0f * camera->OrthographicSize())
                             : 0.0f;
}

PixelRect FrameContext::ReferenceRectToWindow(Vector2 min, Vector2 max) const {
    // Window y runs downwards, so the top-left corner comes from min.x with max.y.
    const Vector2 a = ReferenceToWindow({min.x, max.y});
    const Vector2 b = ReferenceToWindow({max.x, min.y});
    // The corner is truncated, while the size is rounded to the nearest pixel: a width of 10.6
    // becomes 11.
    return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x + 0.5f),
            static_cast<int>(b.y - a.y + 0.5f)};
}

}  // namespace engine
