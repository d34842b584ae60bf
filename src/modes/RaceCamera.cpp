#include "modes/RaceCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "stage/StageManager.h"

void RaceCamera::Reset(engine::Camera* camera) {
    if (camera != nullptr) camera->transform().Position({CAMERA_LEAD_X, 0.0f, 0.0f});
}

void RaceCamera::Follow(engine::Camera* camera, const engine::GameObject* tekko) {
    if (tekko == nullptr || camera == nullptr) return;
    engine::Vector3 target = tekko->transform().Position();
    StageManager::instance()->GetLimitPoint(target);
    target.x += CAMERA_LEAD_X;
    engine::Vector3 at = camera->transform().Position();
    const float t = std::min(engine::Time::DeltaTime() * CAMERA_FOLLOW_RATE, 1.0f);
    at.x = engine::math::Lerp(at.x, target.x, t);
    at.y = engine::math::Lerp(at.y, target.y, t);
    camera->transform().Position(at);
}
