/*
 * Steers a race camera with two separate heights: that of a follow point easing after the
 * creature, and that of the picture, derived from it on each update. Follow moves the point, then
 * refreshes the remembered ceiling, then frames the view; Place writes the outcome to the
 * transforms.
 */
#include "modes/RaceCamera.h"

#include <algorithm>

#include "creature/Tekko.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "stage/StageManager.h"
#include "ui/game/PlayStageView.h"

RaceCamera* RaceCamera::Of(engine::Camera* camera) {
    return camera != nullptr ? camera->gameObject().GetComponent<RaceCamera>() : nullptr;
}

void RaceCamera::Carry(engine::GameObject& object) {
    m_carried = &object;
}

void RaceCamera::Reset() {
    m_vFollow = {CAMERA_LEAD_X, 0.0f, 0.0f};
    m_fViewY = 0.0f;
    m_fCeilingY.reset();
    Place();
}

void RaceCamera::Follow(const engine::GameObject* tekko, bool bRacing) {
    if (tekko == nullptr) return;
    const engine::Vector3 at = tekko->transform().Position();
    // The cap stops a long frame from overshooting: 0.1 s gives 0.5, and anything from 0.2 s on
    // lands exactly on the target.
    const float t = std::min(engine::Time::DeltaTime() * CAMERA_FOLLOW_RATE, 1.0f);
    if (bRacing) {
        engine::Vector3 target = at;
        StageManager::instance()->GetLimitPoint(target);
        target.x += CAMERA_LEAD_X;
        m_vFollow.x = engine::math::Lerp(m_vFollow.x, target.x, t);
        m_vFollow.y = engine::math::Lerp(m_vFollow.y, target.y, t);
    }
    // Assigned only when a ceiling is found, so a gap keeps the previous one and the view does not
    // drop.
    if (const auto fCeiling = CeilingOver(*tekko)) m_fCeilingY = fCeiling;
    const float fFramed = FrameY(m_vFollow.y, at.y, m_fCeilingY);
    m_fViewY = bRacing ? engine::math::Lerp(m_fViewY, fFramed, t) : fFramed;
    Place();
}

float RaceCamera::FrameY(float fFollowY, float fCreatureY, std::optional<float> fCeilingY) {
    const float fHalf = kGameViewHalfHeight;
    float y = fFollowY;
    // A ceiling at 5 asks for a centre of at least 5 + 0.8 + 4.5 minus the half height.
    if (fCeilingY) y = std::max(y, *fCeilingY + CEILING_MARGIN + TOP_BAND - fHalf);
    y = std::max(y, fCreatureY + CREATURE_MARGIN + TOP_BAND - fHalf);
    // The creature wins over the ceiling when both do not fit.
    return std::min(y, fCreatureY - CREATURE_MARGIN + fHalf);
}

std::optional<float> RaceCamera::CeilingOver(const engine::GameObject& tekko) {
    const auto* creature = tekko.GetComponent<Tekko>();
    if (creature == nullptr) return std::nullopt;
    const engine::RaycastHit2D hit = creature->AimHit();
    std::optional<float> fCeiling;
    if (hit) fCeiling = hit.point.y;
    // The rope held now shows too, where it hangs from higher than the aim would reach.
    if (const engine::GameObject* hold = creature->IsGrappling() ? creature->GrapMark() : nullptr) {
        fCeiling = std::max(fCeiling.value_or(hold->transform().Position().y),
                            hold->transform().Position().y);
    }
    return fCeiling;
}

void RaceCamera::Place() {
    transform().Position({m_vFollow.x, m_fViewY, m_vFollow.z});
    if (engine::GameObject* carried = m_carried.Get()) {
        engine::Vector3 local = carried->transform().LocalPosition();
        // Cancels the framing for a child of the camera: follow height 2 and view height 3.5 give
        // -1.5.
        local.y = m_vFollow.y - m_fViewY;
        carried->transform().LocalPosition(local);
    }
}
