/*
 * Delivers a stored call to its target, looked up afresh at each send.
 */
#include "engine/ui/UIMessage.h"

namespace engine {

void UIMessage::Send() const {
    if (GameObject* target = m_target.Get(); target != nullptr && !m_strMethod.empty()) {
        target->SendMessage(m_strMethod, m_argument);
    }
}

}  // namespace engine
