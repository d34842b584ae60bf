// Replays an effect's tweens and sprite animation from their start each time its object is
// shown, and hides the object again after AutoDisableTime seconds when that is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldReader;
class TweenAlpha;
class TweenColor;
class TweenPosition;
class TweenRotation;
class TweenScale;
class TweenWidth;
class UISpriteAnimation;
class UITweener;
}  // namespace engine

class TweenReset : public engine::Component {
  public:
    engine::Ref<engine::TweenPosition> _tweenPosition;
    engine::Ref<engine::TweenScale> _tweenScale;
    engine::Ref<engine::TweenRotation> _tweenRotation;
    engine::Ref<engine::TweenAlpha> _tweenAlpha;
    engine::Ref<engine::TweenColor> _tweenColor;
    engine::Ref<engine::TweenWidth> _tweenWidth;
    engine::Ref<engine::UISpriteAnimation> _spriteAnimation;
    // Seconds; 0 stays shown.
    float AutoDisableTime = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

    // Template fields: the six tweens and _spriteAnimation (objects of the template carrying
    // them), AutoDisableTime.
    void Load(engine::FieldReader& fields);

  private:
    engine::Coroutine coAutoDisable();

    engine::CoroutineId m_nDisableId = 0;
    bool m_bDisablePending = false;
};
