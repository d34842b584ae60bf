/*
 * Registers a loader for each drawing component under the name used in templates. A loader adds
 * its component to the object, reads the shared renderer fields where it has them, then its own.
 * The component's current value is usually the fallback, so an absent field keeps the default set
 * in the class. Bad values found here are reported through the FieldReader, and the loader still
 * returns the component. The Animator loader parses all its lists before it hands any of them
 * over.
 */
#include "engine/render/RenderComponents.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

namespace {

// Names are matched exactly, including case. ReadShape's error text repeats this list, so a new
// shape has to be added in both places.
constexpr std::pair<std::string_view, ShapeKind> kShapes[] = {
    {"Box", ShapeKind::Box},         {"RoundedBox", ShapeKind::RoundedBox},
    {"Circle", ShapeKind::Circle},   {"Triangle", ShapeKind::Triangle},
    {"Diamond", ShapeKind::Diamond}, {"Star", ShapeKind::Star},
};

// An absent field and an unknown name both give nullopt, but only the unknown name reports an
// error. Loaders therefore carry on as if no shape had been asked for.
std::optional<ShapeKind> ReadShape(const FieldReader& fields, std::string_view field) {
    const auto text = fields.Text(field);
    if (!text) return std::nullopt;
    for (const auto& [name, kind] : kShapes) {
        if (*text == name) return kind;
    }
    fields.Error(
        fmt::format("{} = \"{}\" is not a shape (Box, RoundedBox, Circle, Triangle, "
                    "Diamond, Star)",
                    field, *text));
    return std::nullopt;
}

// The fallback is used whenever the reader yields no colour, so callers can chain calls to let one
// field stand in for another.
Color ReadColor(const FieldReader& fields, std::string_view field, const Color& fallback) {
    if (const auto rgba = fields.Rgba(field))
        return {(*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]};
    return fallback;
}

// One or two numbers: "a" stands for "a a".
std::optional<std::pair<float, float>> ReadPair(const FieldReader& fields, std::string_view field) {
    // Absence is silent and leaves the caller's defaults alone. A present field with no numbers or
    // more than two is an error, and also changes nothing.
    if (!fields.Has(field)) return std::nullopt;
    const std::vector<float> values = fields.Floats(field);
    if (values.size() == 1) return std::pair{values[0], values[0]};
    if (values.size() == 2) return std::pair{values[0], values[1]};
    fields.Error(fmt::format("{} takes one or two numbers", field));
    return std::nullopt;
}

// Items separated by ";", each split at spaces.
std::vector<std::vector<std::string_view>> Items(std::string_view text) {
    // "Idle 1; Hit 0.4" gives {Idle, 1} and {Hit, 0.4}. The words are views into the given text,
    // which must outlive the result.
    std::vector<std::vector<std::string_view>> items;
    while (!text.empty()) {
        const auto semicolon = text.find(';');
        // Without a semicolon the position is npos, and substr then takes the whole rest as the
        // last item.
        std::string_view item = text.substr(0, semicolon);
        text =
            semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon + 1);
        std::vector<std::string_view> words;
        while (!item.empty()) {
            const auto start = item.find_first_not_of(" \t\r\n");
            if (start == std::string_view::npos) break;
            item.remove_prefix(start);
            const auto end = item.find_first_of(" \t\r\n");
            words.push_back(item.substr(0, end));
            item = end == std::string_view::npos ? std::string_view{} : item.substr(end);
        }
        // Blank items are dropped, so a trailing ";" is harmless and each returned item has at
        // least one word. LoadAnimator relies on that when it reads words[0].
        if (!words.empty()) items.push_back(std::move(words));
    }
    return items;
}

// Shared by the loaders of components derived from Renderer. The layer is set only when named, and
// the order falls back to the one the renderer already has.
void LoadRendererFields(Renderer& renderer, const FieldReader& fields) {
    if (fields.Has("sortingLayer")) renderer.SortingLayerName(fields.String("sortingLayer"));
    renderer.SortingOrder(fields.Int("sortingOrder", renderer.SortingOrder()));
}

Component* LoadMeshRenderer(GameObject& object, FieldReader& fields) {
    auto* renderer = object.AddComponent<MeshRenderer>();
    LoadRendererFields(*renderer, fields);
    renderer->Color(ReadColor(fields, "color", renderer->Color()));
    // Goes through the sprite cache of the current engine's RenderWorld, so mesh renderers naming
    // the same texture share it.
    if (fields.Has("texture"))
        renderer->Texture(RenderWorld::Get().LoadSprite(fields.String("texture")));
    return renderer;
}

Component* LoadSpriteRenderer(GameObject& object, FieldReader& fields) {
    auto* renderer = object.AddComponent<SpriteRenderer>();
    LoadRendererFields(*renderer, fields);
    RenderWorld& world = RenderWorld::Get();
    const std::optional<ShapeKind> shape = ReadShape(fields, "shape");
    if (fields.Has("sprite")) {
        const std::string path = fields.String("sprite");
        // With both fields given, the shape stands in for a picture that cannot be loaded. With
        // only a sprite, a missing file is logged and leaves an invalid sprite.
        renderer->Sprite(shape ? world.LoadSpriteOr(path, *shape) : world.LoadSprite(path));
    } else if (shape) {
        renderer->Sprite(world.Shape(*shape));
    }
    renderer->Color(ReadColor(fields, "color", renderer->Color()));
    // Without this field no size is set at all, instead of passing a zero one.
    if (fields.Has("size")) renderer->Size(fields.Vec2("size"));
    renderer->FlipX(fields.Bool("flipX", renderer->FlipX()));
    return renderer;
}

Component* LoadLineRenderer(GameObject& object, FieldReader& fields) {
    auto* line = object.AddComponent<LineRenderer>();
    LoadRendererFields(*line, fields);
    std::vector<Vector3> points;
    // Configured points have two coordinates, while the line stores three-dimensional ones.
    for (const Vector2& p : fields.Points("points")) points.emplace_back(p);
    line->SetPositions(std::move(points));
    if (const auto widths = ReadPair(fields, "widths")) line->Width(widths->first, widths->second);
    // "color" sets both ends, and "startColor" or "endColor" overrides one of them. With color red
    // and endColor blue the line runs from red to blue. With startColor alone, the end keeps its
    // own default instead of taking the start's.
    const Color color = ReadColor(fields, "color", line->StartColor());
    line->Colors(ReadColor(fields, "startColor", color),
                 ReadColor(fields, "endColor", fields.Has("color") ? color : line->EndColor()));
    line->UseWorldSpace(fields.Bool("worldSpace", line->UseWorldSpace()));
    return line;
}

Component* LoadParticleSystem(GameObject& object, FieldReader& fields) {
    auto* particles = object.AddComponent<ParticleSystem>();
    LoadRendererFields(*particles, fields);
    // A reference into the component, so each assignment below takes effect directly and nothing
    // has to be written back.
    ParticleSettings& s = particles->Settings();
    s.burstCount = fields.Int("burstCount", s.burstCount);
    s.lifetime = fields.Float("lifetime", s.lifetime);
    // A single number makes both limits equal. Scatter then returns that value, and all particles
    // start at the same speed.
    if (const auto speed = ReadPair(fields, "speed")) {
        s.speedMin = speed->first;
        s.speedMax = speed->second;
    }
    s.spreadDegrees = fields.Float("spread", s.spreadDegrees);
    // Unlike speed, this pair is no random range: the first number is the size at birth, the
    // second the size at the end of life.
    if (const auto size = ReadPair(fields, "size")) {
        s.startSize = size->first;
        s.endSize = size->second;
    }
    s.gravity = fields.Float("gravity", s.gravity);
    s.startColor = ReadColor(fields, "startColor", s.startColor);
    s.endColor = ReadColor(fields, "endColor", s.endColor);
    s.emissionRate = fields.Float("emissionRate", s.emissionRate);
    s.loop = fields.Bool("loop", s.loop);
    if (const auto shape = ReadShape(fields, "shape")) {
        particles->SpriteShape(RenderWorld::Get().Shape(*shape));
    }
    return particles;
}

// A label in the world is a word or a number; a longer text would make a picture wider than
// any texture.
constexpr std::size_t kMaxWorldText = 256;

Component* LoadTextMesh(GameObject& object, FieldReader& fields) {
    auto* text = object.AddComponent<TextMesh>();
    LoadRendererFields(*text, fields);
    std::string value = fields.String("text");
    // size() counts bytes, so text with multi-byte characters reaches the limit with fewer visible
    // letters.
    if (value.size() > kMaxWorldText) {
        fields.Error(fmt::format("text has {} characters, more than {}; it is left empty",
                                 value.size(), kMaxWorldText));
        value.clear();
    }
    text->Text(std::move(value));
    text->Color(ReadColor(fields, "color", text->Color()));
    text->CharacterSize(fields.Float("characterSize", text->CharacterSize()));
    return text;
}

// states="Idle 1; Hit 0.4" (name and length in seconds), poses="Idle Arm 0 1 0 90 1 1; ..."
// (state, child path or "." for the object, position x y z, rotation, scale x y) and
// transitions="Hit * Hit; Reset Hit Idle" (trigger, from state or "*" for any, to state).
Component* LoadAnimator(GameObject& object, FieldReader& fields) {
    // Added before parsing, so each early return below leaves an animator without states or
    // transitions: both are handed over only after all three lists have been read.
    auto* animator = object.AddComponent<Animator>();
    // The lists are views into these texts.
    const std::string stateText = fields.String("states");
    const std::string poseText = fields.String("poses");
    const std::string transitionText = fields.String("transitions");
    std::vector<AnimatorState> states;
    for (const auto& words : Items(stateText)) {
        // An item without exactly two words gets length 0 and so falls into the error below. A
        // word that yields no number leaves at once.
        const auto length = words.size() == 2 ? fields.Number("states", words[1]) : 0.0f;
        if (!length) return animator;
        if (*length <= 0.0f) {
            fields.Error("states takes \"name length; ...\" with lengths above 0");
            return animator;
        }
        states.push_back({std::string(words[0]), *length, {}});
    }
    for (const auto& words : Items(poseText)) {
        AnimatorState* state = nullptr;
        // The state list no longer grows here, so the pointer stays valid while the pose is added.
        // If a name is listed twice, the poses go to the later state.
        for (AnimatorState& s : states) {
            if (s.name == words[0]) state = &s;
        }
        if (words.size() != 8 || state == nullptr) {
            fields.Error(
                "poses takes \"state path x y z rotation scaleX scaleY; ...\" of "
                "listed states");
            return animator;
        }
        std::array<float, 6> numbers{};
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            // The first two words are state and path, so the numbers start at word 2: words 2 to 4
            // are the position, 5 the rotation, 6 and 7 the scale.
            const auto n = fields.Number("poses", words[i + 2]);
            if (!n) return animator;
            numbers[i] = *n;
        }
        // An empty path stands for the object itself.
        const std::string path = words[1] == "." ? std::string() : std::string(words[1]);
        state->pose.push_back(
            {path, {numbers[0], numbers[1], numbers[2]}, numbers[3], {numbers[4], numbers[5]}});
    }
    std::vector<AnimatorTransition> transitions;
    for (const auto& words : Items(transitionText)) {
        if (words.size() != 3) {
            fields.Error("transitions takes \"trigger from to; ...\" (from * for any state)");
            return animator;
        }
        // An empty from-state stands for "any", so "Hit * Hit" is stored as trigger Hit, from
        // nothing, to Hit.
        transitions.push_back({std::string(words[0]),
                               words[1] == "*" ? std::string() : std::string(words[1]),
                               std::string(words[2])});
    }
    const std::string start = fields.String("state");
    // Must be checked before the states are moved into the animator below, because their names can
    // no longer be relied on afterwards.
    const bool startKnown = std::any_of(states.begin(), states.end(),
                                        [&](const AnimatorState& s) { return s.name == start; });
    for (AnimatorState& state : states) animator->AddState(std::move(state));
    for (AnimatorTransition& transition : transitions)
        animator->AddTransition(std::move(transition));
    // Play comes after the states have been added, and only with a listed name. Without a "state"
    // field nothing is started here.
    if (startKnown) {
        animator->Play(start);
    } else if (fields.Has("state")) {
        fields.Error(fmt::format("state \"{}\" is not one of the listed states", start));
    }
    return animator;
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
    // Takes no fields. The filter starts without a mesh, and MeshRenderer draws nothing until
    // SetMesh has supplied one with triangles.
    registry.Register("MeshFilter", [](GameObject& object, FieldReader&) -> Component* {
        return object.AddComponent<MeshFilter>();
    });
    registry.Register("MeshRenderer", LoadMeshRenderer);
    registry.Register("SpriteRenderer", LoadSpriteRenderer);
    registry.Register("LineRenderer", LoadLineRenderer);
    registry.Register("TextMesh", LoadTextMesh);
    registry.Register("ParticleSystem", LoadParticleSystem);
    registry.Register("Animator", LoadAnimator);
}

}  // namespace engine
