/*
 * Moves a networked object on the peers without authority over it, and reports its motion from the
 * peer that has it. Receive only records the latest target; Update eases the transform towards it
 * frame by frame, while LateUpdate hands the current pose to the manager. Both test HasAuthority,
 * in opposite senses, so a peer either follows an object or sends it.
 */
#include "engine/net/NetworkTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"

namespace engine::net {

void NetworkTransform::Receive(Vector2 position, float rotation) {
    m_vTarget = position;
    m_fTargetRotation = rotation;
    m_bHasTarget = true;
}

void NetworkTransform::Update() {
    const NetworkIdentity* identity = GetComponent<NetworkIdentity>();
    if (!m_bHasTarget || identity == nullptr || identity->HasAuthority()) return;
    // Covers the distance in about one send interval, so that a steady stream of updates
    // reads as steady motion.
    const float t = std::clamp(Time::DeltaTime() / std::max(m_fSendInterval, 0.001f), 0.0f, 1.0f);
    // With the default interval of 0.05 s and a frame of 0.02 s, t is 0.4, so 40% of the remaining
    // gap is closed. z keeps its local value because only x and y travel.
    const Vector3 now = transform().Position();
    transform().Position(
        {now.x + (m_vTarget.x - now.x) * t, now.y + (m_vTarget.y - now.y) * t, now.z});
    const float rotation = transform().Rotation();
    transform().Rotation(rotation + (m_fTargetRotation - rotation) * t);
}

void NetworkTransform::LateUpdate() {
    NetworkIdentity* identity = GetComponent<NetworkIdentity>();
    NetworkManager* manager = NetworkManager::Singleton();
    if (identity == nullptr || manager == nullptr || identity->NetId() == 0 ||
        !identity->HasAuthority())
        return;
    m_fSinceSend += Time::DeltaTime();
    if (m_fSinceSend < m_fSendInterval) return;
    const Vector3 position = transform().Position();
    const Vector2 now{position.x, position.y};
    const float rotation = transform().Rotation();
    // Returns without clearing m_fSinceSend, so an object that has rested is sent on the first
    // frame it moves.
    if (m_bSentOnce && now == m_vSent && rotation == m_fSentRotation) return;
    m_fSinceSend = 0.0f;
    m_bSentOnce = true;
    m_vSent = now;
    m_fSentRotation = rotation;
    manager->SendTransform(*identity, now, rotation);
}

}  // namespace engine::net
