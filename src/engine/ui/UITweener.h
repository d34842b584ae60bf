// Base of the tweens: components that move one value of their object from a start to an
// end over a duration, after a delay, once, looping or back and forth. A tween plays while
// enabled; one played once disables itself at the end and raises OnFinished, once per run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

enum class UITweenStyle { Once, Loop, PingPong };
enum class UITweenMethod { Linear, EaseIn, EaseOut, EaseInOut };

class UITweener : public Component {
  public:
    Event<> OnFinished;

    float Duration() const { return m_fDuration; }
    void Duration(float seconds) { m_fDuration = seconds > 0.0f ? seconds : 0.0f; }
    float Delay() const { return m_fDelay; }
    void Delay(float seconds) { m_fDelay = seconds > 0.0f ? seconds : 0.0f; }
    UITweenStyle Style() const { return m_eStyle; }
    void Style(UITweenStyle style) { m_eStyle = style; }
    UITweenMethod Method() const { return m_eMethod; }
    void Method(UITweenMethod method) { m_eMethod = method; }
    // Runs on real time, so that it also plays while the game is paused or slowed.
    bool IgnoreTimeScale() const { return m_bIgnoreTimeScale; }
    void IgnoreTimeScale(bool ignore) { m_bIgnoreTimeScale = ignore; }

    // Progress 0..1 from the start value to the end value (before easing).
    float Factor() const { return static_cast<float>(m_dFactor); }
    bool IsForward() const { return m_nDirection > 0; }

    // Back to the start of the current direction: the value is set to it and the delay
    // counts again.
    void ResetToBeginning();
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Plays on from where it is, in that direction.
    void Play(bool forward);
    // Sets the value at a progress, as the tween would.
    void Sample(float factor);

    void Update() override;

  protected:
    // Applies the eased progress (0 at the start value, 1 at the end value).
    virtual void Apply(float eased) = 0;

    // The tween of that type on the object (added when missing), set to play forward from
    // the start over that duration; the caller sets the values and calls Restart.
    template <class T>
    static T* Prepare(GameObject& object, float duration) {
        T* tween = object.GetComponent<T>();
        if (tween == nullptr) tween = object.AddComponent<T>();
        tween->Duration(duration);
        tween->m_nDirection = 1;
        return tween;
    }
    void Restart() {
        ResetToBeginning();
        Enabled(true);
    }

  private:
    float Ease(float t) const;

    float m_fDuration = 1.0f;
    float m_fDelay = 0.0f;
    UITweenStyle m_eStyle = UITweenStyle::Once;
    UITweenMethod m_eMethod = UITweenMethod::Linear;
    bool m_bIgnoreTimeScale = true;
    double m_dFactor = 0.0;
    double m_dDelayLeft = -1.0;  // negative: the delay has not started counting yet
    int m_nDirection = 1;
};

}  // namespace engine
