// The keyboard's and game pad's way through the UI: the arrows (or the pad's cross and stick)
// move a focus between the buttons and toggles that can be seen and pressed, Enter (or the
// pad's south button) presses the focused one; a list scrolls to keep the focus in view and
// to bring the next row in. Nothing is focused until a key asks for it,
// so the mouse and touch never see a focus they did not make; the first key focuses the
// button highest up (the leftmost of a row).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIPointerTarget;
class UIRoot;
class UIScrollView;

class UIFocus {
  public:
    // Reads this frame's keys against the UI below those roots.
    void Update(std::span<UIRoot* const> roots);
    // The focused target, while it can still be seen and pressed.
    UIPointerTarget* Focused() const { return m_focused.Get(); }
    // Its place in reference coordinates, for the ring drawn round it.
    std::optional<UIRect> FocusedRect() const;
    void Clear() { m_focused.Reset(); }

  private:
    struct Candidate {
        UIPointerTarget* target;
        UIRect rect;  // what can be seen of it
        UIRect full;  // all of it, in a list partly out of view
    };
    // The enabled, focusable targets of those roots not covered by anything at their centre.
    static std::vector<Candidate> Candidates(std::span<UIRoot* const> roots);
    static const Candidate* Find(const std::vector<Candidate>& candidates,
                                 const UIPointerTarget* target);
    // The nearest candidate from `from` in direction `way`, or nullptr.
    static const Candidate* Next(const std::vector<Candidate>& candidates, Vector2 from,
                                 Vector2 way);
    // The list a target scrolls in, if any.
    static UIScrollView* ListOf(const UIPointerTarget& target);
    // Scrolls the list just far enough for that rectangle to be in view.
    static void Reveal(UIScrollView& list, const UIRect& rect);
    void Move(std::span<UIRoot* const> roots, std::vector<Candidate> candidates,
              const Candidate& from, Vector2 way);

    Ref<UIPointerTarget> m_focused;
    UIRect m_rect;
};

}  // namespace engine
