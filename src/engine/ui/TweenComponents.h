// The tweens templates can name, with their field loaders.
#pragma once

namespace engine {

class ComponentRegistry;

// TweenPosition, TweenScale, TweenRotation, TweenAlpha, TweenColor, TweenWidth. Every tween
// takes duration, delay, style (Once, Loop, PingPong), method (Linear, EaseIn, EaseOut,
// EaseInOut), ignoreTimeScale, and its own from and to.
void RegisterTweenComponents(ComponentRegistry& registry);

}  // namespace engine
