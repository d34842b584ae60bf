/*
 * Registers one loader per tween type under the name templates use. Each loader adds the
 * component, reads the fields common to all tweens, then reads from and to with the reader given
 * for that type. The tween's own current values serve as fallbacks throughout, so the defaults
 * stay in the tween classes.
 */
#include "engine/ui/TweenComponents.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/TweenWidth.h"

namespace engine {

namespace {

// Names must match exactly, so "once" is reported as an error. A missing field or an unknown name
// leaves value as the caller set it; names is just the list shown in the error.
template <class E, std::size_t N>
void ReadChoice(const FieldReader& fields, std::string_view field,
                const std::pair<std::string_view, E> (&choices)[N], std::string_view names,
                E& value) {
    const auto text = fields.Text(field);
    if (!text) return;
    for (const auto& [name, choice] : choices) {
        if (*text == name) {
            value = choice;
            return;
        }
    }
    fields.Error(fmt::format("{} = \"{}\" is not one of {}", field, *text, names));
}

void LoadTweenFields(UITweener& tween, const FieldReader& fields) {
    static constexpr std::pair<std::string_view, UITweenStyle> kStyles[] = {
        {"Once", UITweenStyle::Once},
        {"Loop", UITweenStyle::Loop},
        {"PingPong", UITweenStyle::PingPong},
    };
    static constexpr std::pair<std::string_view, UITweenMethod> kMethods[] = {
        {"Linear", UITweenMethod::Linear},
        {"EaseIn", UITweenMethod::EaseIn},
        {"EaseOut", UITweenMethod::EaseOut},
        {"EaseInOut", UITweenMethod::EaseInOut},
    };
    tween.Duration(fields.Float("duration", tween.Duration()));
    tween.Delay(fields.Float("delay", tween.Delay()));
    // Starts from the tween's present style, because ReadChoice writes nothing unless a name
    // matches.
    UITweenStyle style = tween.Style();
    ReadChoice(fields, "style", kStyles, "Once, Loop, PingPong", style);
    tween.Style(style);
    UITweenMethod method = tween.Method();
    ReadChoice(fields, "method", kMethods, "Linear, EaseIn, EaseOut, EaseInOut", method);
    tween.Method(method);
    tween.IgnoreTimeScale(fields.Bool("ignoreTimeScale", tween.IgnoreTimeScale()));
}

// A tween whose from and to read with the same reader: (fields, name, fallback) -> value.
template <class T, class Read>
void RegisterTween(ComponentRegistry& registry, std::string name, Read read) {
    // The reader is captured by copy, so the loader does not depend on this call's locals.
    registry.Register(std::move(name), [read](GameObject& object, FieldReader& fields) {
        T* tween = object.AddComponent<T>();
        LoadTweenFields(*tween, fields);
        // The fallback is what the new tween holds: a TweenWidth without a from field starts at
        // 100, a TweenScale at 1, 1.
        tween->From(read(fields, "from", tween->From()));
        tween->To(read(fields, "to", tween->To()));
        return static_cast<Component*>(tween);
    });
}

}  // namespace

void RegisterTweenComponents(ComponentRegistry& registry) {
    // Shared by the three tweens whose from and to are single numbers.
    const auto floats = [](const FieldReader& f, std::string_view n, float v) {
        return f.Float(n, v);
    };
    RegisterTween<TweenPosition>(
        registry, "TweenPosition",
        [](const FieldReader& f, std::string_view n, Vector3 v) { return f.Vec3(n, v); });
    RegisterTween<TweenScale>(
        registry, "TweenScale",
        [](const FieldReader& f, std::string_view n, Vector2 v) { return f.Vec2(n, v); });
    RegisterTween<TweenRotation>(registry, "TweenRotation", floats);
    RegisterTween<TweenAlpha>(registry, "TweenAlpha", floats);
    RegisterTween<TweenWidth>(registry, "TweenWidth", floats);
    RegisterTween<TweenColor>(
        registry, "TweenColor", [](const FieldReader& f, std::string_view n, const Color& v) {
            // Rgba takes no fallback, so the tween's own colour is put in here when it yields
            // nothing.
            const auto rgba = f.Rgba(n);
            return rgba ? Color{(*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]} : v;
        });
}

}  // namespace engine
