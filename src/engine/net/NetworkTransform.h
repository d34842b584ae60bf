// Keeps an object's position and rotation the same on every peer: the peer with authority
// (the owning client, or the server for an object without owner) sends them every
// SendInterval seconds while they change, the others move towards the last received ones.
// Disabling the component stops both (the end of a race freezes the ghosts where they are).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::net {

class NetworkTransform : public Component {
  public:
    float SendInterval() const { return m_fSendInterval; }
    void SendInterval(float seconds) { m_fSendInterval = seconds; }

    // A position that arrived from the authority.
    void Receive(Vector2 position, float rotation);

    void Update() override;
    void LateUpdate() override;

  private:
    float m_fSendInterval = 0.05f;
    float m_fSinceSend = 0.0f;
    bool m_bSentOnce = false;
    Vector2 m_vSent;
    float m_fSentRotation = 0.0f;
    bool m_bHasTarget = false;
    Vector2 m_vTarget;
    float m_fTargetRotation = 0.0f;
};

}  // namespace engine::net
