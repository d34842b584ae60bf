// A handler named by method, as the game's screens wire their buttons: "call OnClickRank on
// this object with that argument". A destroyed target or an unknown name calls nothing.
#pragma once

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class UIMessage {
  public:
    UIMessage() = default;
    UIMessage(GameObject* target, std::string method, std::any argument = {})
        : m_target(target), m_strMethod(std::move(method)), m_argument(std::move(argument)) {}

    GameObject* Target() const { return m_target.Get(); }
    const std::string& Method() const { return m_strMethod; }
    const std::any& Argument() const { return m_argument; }
    bool Empty() const { return !m_target || m_strMethod.empty(); }

    void Send() const;

  private:
    Ref<GameObject> m_target;
    std::string m_strMethod;
    std::any m_argument;
};

}  // namespace engine
