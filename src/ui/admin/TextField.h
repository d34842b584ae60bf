// A one-line text entry: a press on it starts typing, Enter ends it and sends the submit
// message to the receiver. What is typed shows as dots, for the secrets it is made for.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UIPointerTarget.h"

namespace engine {
class GameObject;
class UILabel;
}  // namespace engine

class TextField : public engine::UIPointerTarget {
  public:
    static constexpr std::size_t MAX_LENGTH = 32;

    static TextField* Build(engine::GameObject& parent, const std::string& name, engine::Vector2 at,
                            engine::Vector2 size, engine::GameObject& receiver,
                            const std::string& submitMethod);

    const std::string& Text() const { return m_text; }
    void Text(std::string text);
    bool IsTyping() const { return m_bTyping; }

    void Update() override;
    void OnDisable() override;

  protected:
    void OnPointerClick() override;

  private:
    void Typed(std::string_view typed);
    void Show();

    std::string m_text;
    bool m_bTyping = false;
    int m_nStartFrame = -1;  // the Enter that started the typing does not end it
    engine::Ref<engine::UILabel> m_label;
    engine::Ref<engine::GameObject> m_receiver;
    std::string m_method;
};
