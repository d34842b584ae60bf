// A pressable widget: raises OnClick and sends its click message by name when the pointer is
// pressed and released over it. Its widget (the one on the same object unless another is
// given) darkens while pressed and dims while the button is disabled.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIButtonColors.h"
#include "engine/ui/UIMessage.h"
#include "engine/ui/UIPointerTarget.h"

namespace engine {

class UIWidget;

class UIButton : public UIPointerTarget {
  public:
    Event<> OnClick;

    // The method called by name on every click, after OnClick.
    const UIMessage& ClickMessage() const { return m_clickMessage; }
    void ClickMessage(UIMessage message) { m_clickMessage = std::move(message); }
    void ClickMessage(GameObject* target, std::string method, std::any argument = {}) {
        m_clickMessage = UIMessage(target, std::move(method), std::move(argument));
    }

    // A disabled button still catches the pointer but ignores clicks.
    bool IsEnabled() const { return m_bIsEnabled; }
    void IsEnabled(bool enabled);
    // The widget that shows the state; it becomes a raycast target.
    UIWidget* TintTarget() const { return m_tintTarget.Get(); }
    void TintTarget(UIWidget* widget);
    const UIButtonColors& Colors() const { return m_colors; }
    void Colors(const UIButtonColors& colors);
    UIButtonState State() const;

    void Awake() override;
    void Start() override;

  protected:
    void OnPointerHover(bool over) override;
    void OnPointerPress(bool down) override;
    void OnPointerClick() override;

  private:
    void ShowState();

    UIMessage m_clickMessage;
    bool m_bIsEnabled = true;
    Ref<UIWidget> m_tintTarget;
    UIButtonColors m_colors;
};

}  // namespace engine
