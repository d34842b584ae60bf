// An on/off switch flipped by a click, with a checkmark widget shown while it is on. Toggles
// of the same group (a number other than 0) are exclusive: switching one on switches the
// others off, and clicking the one that is on leaves it on.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIButtonColors.h"
#include "engine/ui/UIMessage.h"
#include "engine/ui/UIPointerTarget.h"

namespace engine {

class UIWidget;

class UIToggle : public UIPointerTarget {
  public:
    // Raised with the new value on every change, by a click or by code.
    Event<bool> OnChange;

    bool Value() const { return m_bValue; }
    void Value(bool on);
    int Group() const { return m_nGroup; }
    void Group(int group) { m_nGroup = group; }
    // The method called by name on every change, after OnChange.
    void ChangeMessage(GameObject* target, std::string method, std::any argument = {}) {
        m_changeMessage = UIMessage(target, std::move(method), std::move(argument));
    }
    UIWidget* Checkmark() const { return m_checkmark.Get(); }
    void Checkmark(UIWidget* widget);
    // The widget that catches the pointer and shows the press (the one on this object
    // unless another is given).
    UIWidget* TintTarget() const { return m_tintTarget.Get(); }
    void TintTarget(UIWidget* widget);
    const UIButtonColors& Colors() const { return m_colors; }
    void Colors(const UIButtonColors& colors) { m_colors = colors; }

    void Awake() override;
    void Start() override;

  protected:
    void OnPointerHover(bool over) override;
    void OnPointerPress(bool down) override;
    void OnPointerClick() override;

  private:
    void ShowState();

    bool m_bValue = false;
    int m_nGroup = 0;
    UIMessage m_changeMessage;
    Ref<UIWidget> m_checkmark;
    Ref<UIWidget> m_tintTarget;
    UIButtonColors m_colors;
};

}  // namespace engine
