// The configured fields of one component in a template, as text by field name, read into
// values. A value that does not parse, or holds a number that is not finite or lies outside
// [-kMaxNumber, kMaxNumber], is logged (with the template and object it belongs to) and the
// default is kept, so a bad template never crashes the game nor breaks its physics.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class FieldReader {
  public:
    // where: names the template and object for error lines ("Prefabs/Tekko:Body/Hand_L").
    FieldReader(std::map<std::string, std::string, std::less<>> fields, std::string where);

    bool Has(std::string_view field) const;
    std::optional<std::string_view> Text(std::string_view field) const;

    std::string String(std::string_view field, std::string_view fallback = {}) const;
    int Int(std::string_view field, int fallback = 0) const;
    float Float(std::string_view field, float fallback = 0.0f) const;
    // "true"/"false" or "1"/"0".
    bool Bool(std::string_view field, bool fallback = false) const;
    // "x y" (or "x,y").
    Vector2 Vec2(std::string_view field, Vector2 fallback = {}) const;
    // "x y z"; a missing z is 0.
    Vector3 Vec3(std::string_view field, Vector3 fallback = {}) const;
    // Points separated by ";": "0 0; 1 0; 1 1"; at most kMaxPoints of them.
    std::vector<Vector2> Points(std::string_view field) const;
    // Numbers separated by spaces or commas.
    std::vector<float> Floats(std::string_view field) const;
    // "#RRGGBB" or "#RRGGBBAA" as r, g, b, a in 0..1.
    std::optional<std::array<float, 4>> Rgba(std::string_view field) const;
    // Which of the names the field holds, by name or by its place in the list ("Lift" or
    // "2"); nothing when the field is absent, and nothing, with the problem logged, when it
    // is neither.
    std::optional<std::size_t> Choice(std::string_view field,
                                      std::span<const std::string_view> names) const;
    // One number of a field that a component splits into words itself (the animator's
    // poses); nothing, with the problem logged, when it is not a usable number.
    std::optional<float> Number(std::string_view field, std::string_view word) const;

    // The largest magnitude of any number in a template. The shipped ones stay under 700;
    // far beyond it floats lose the precision that collisions and drawing need.
    static constexpr double kMaxNumber = 1e4;
    // The longest point list. The shipped outlines have 4 points; a shape's triangulation
    // takes time growing with the square of its points, so that a file of a few MiB would
    // hang the game for hours.
    static constexpr std::size_t kMaxPoints = 1024;

    // A reference to another object of the same template by path relative to the template's
    // root ("Body/Hand_L"; "." is the root). It is resolved once the whole tree exists; an
    // unknown path is logged and the assignment is not made.
    void Reference(std::string_view field, std::function<void(GameObject&)> assign);
    // References separated by ";" ("Traps/Saw; Traps/Spike"), resolved like Reference; assign
    // gets each object with its place in the list. Returns how many paths the list names, so
    // that the caller can size its array (a slot whose path is unknown stays empty).
    std::size_t ReferenceList(std::string_view field,
                              std::function<void(std::size_t index, GameObject&)> assign);

    // A reference to an object of the template that carries a T, resolved like Reference;
    // an object without one is logged with typeName and the field is left alone.
    template <class T>
    void ComponentReference(std::string_view field, Ref<T>& target, std::string_view typeName);

    // Logs a problem with this component's fields.
    void Error(std::string_view message) const;

    struct PendingReference {
        std::string path;
        std::string field;
        std::function<void(GameObject&)> assign;
    };
    std::vector<PendingReference> TakeReferences() { return std::move(m_references); }
    const std::string& Where() const { return m_strWhere; }

  private:
    static void MissingComponent(const std::string& where, std::string_view field,
                                 const GameObject& object, std::string_view typeName);
    // why: "is not a number", "is out of range [-10000, 10000]", ...
    void BadValue(std::string_view field, std::string_view value, std::string_view why) const;
    // The numbers of a field's text (or of one item of a list) when there are minCount to
    // maxCount of them and each is usable; else nothing, with the problem logged.
    std::optional<std::vector<float>> Numbers(std::string_view field, std::string_view text,
                                              std::size_t minCount, std::size_t maxCount,
                                              std::string_view expected) const;
    // False, with the problem logged, when a number is not finite or out of range.
    bool Usable(std::string_view field, double value) const;

    std::map<std::string, std::string, std::less<>> m_fields;
    std::string m_strWhere;
    std::vector<PendingReference> m_references;
};

template <class T>
void FieldReader::ComponentReference(std::string_view field, Ref<T>& target,
                                     std::string_view typeName) {
    Reference(field, [&target, where = m_strWhere, name = std::string(field),
                      type = std::string(typeName)](GameObject& object) {
        if (T* component = object.GetComponent<T>()) {
            target = component;
        } else {
            MissingComponent(where, name, object, type);
        }
    });
}

}  // namespace engine
