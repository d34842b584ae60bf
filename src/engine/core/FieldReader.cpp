/*
 * Turns the text of a component's template fields into typed values. A getter looks its field up
 * through Text, parses it with the local helpers and falls back to the caller's default, or to an
 * empty result, when the field is absent or unusable. Decimal numbers are read as double or long
 * long and pass Usable before they are narrowed to float or int. References are not followed here:
 * a path and a callback are queued until TakeReferences hands them over. An absent field is
 * silent, while an unusable value is logged with m_strWhere.
 */
#include "engine/core/FieldReader.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The trimmed, non-empty items of a list separated by ";".
std::vector<std::string_view> ListItems(std::string_view text) {
    // The items are views into text, so the string behind it must outlive them. Empty items vanish
    // and do not count: "a; ;b" gives two items, "a" and "b".
    std::vector<std::string_view> items;
    while (!text.empty()) {
        const auto semicolon = text.find(';');
        const std::string_view item = Trim(text.substr(0, semicolon));
        // With no semicolon left, the item above was the whole rest, and emptying text ends the
        // loop.
        text =
            semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon + 1);
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// Accepts the text only when all of it is one number: "2.5" read as long long stops at the point
// and gives nothing.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars does not take a leading plus, so it is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Numbers separated by spaces or commas; nothing when one of them is not a number. Read in
// double, so that a number too large for a float is told out of range, not unreadable.
std::optional<std::vector<double>> ParseList(std::string_view text) {
    std::vector<double> values;
    std::size_t i = 0;
    // Each round skips separators, then takes one word. Runs of separators count as one, so "1, 2"
    // gives two numbers, and text with no words gives an empty list rather than a failure.
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != ',' && text[j] != '\t') ++j;
        if (j > i) {
            const auto value = ParseNumber<double>(text.substr(i, j - i));
            if (!value) return std::nullopt;
            values.push_back(*value);
        }
        i = j;
    }
    return values;
}

}  // namespace

FieldReader::FieldReader(std::map<std::string, std::string, std::less<>> fields, std::string where)
    : m_fields(std::move(fields)), m_strWhere(std::move(where)) {}

bool FieldReader::Has(std::string_view field) const {
    return m_fields.contains(field);
}

// The view points into m_fields and is valid only as long as the reader. A field that is present
// but empty gives an empty view, which differs from the nullopt of an absent one.
std::optional<std::string_view> FieldReader::Text(std::string_view field) const {
    const auto it = m_fields.find(field);
    if (it == m_fields.end()) return std::nullopt;
    return std::string_view(it->second);
}

std::string FieldReader::String(std::string_view field, std::string_view fallback) const {
    return std::string(Text(field).value_or(fallback));
}

int FieldReader::Int(std::string_view field, int fallback) const {
    const auto text = Text(field);
    if (!text) return fallback;
    // Read wider than int, so that 99999999999 still parses and is reported as out of range
    // instead of as no whole number. The cast to int below then only sees values within
    // kMaxNumber.
    const auto value = ParseNumber<long long>(*text);
    if (!value) {
        BadValue(field, *text, "is not a whole number");
        return fallback;
    }
    return Usable(field, static_cast<double>(*value)) ? static_cast<int>(*value) : fallback;
}

float FieldReader::Float(std::string_view field, float fallback) const {
    const auto text = Text(field);
    if (!text) return fallback;
    return Number(field, *text).value_or(fallback);
}

// The word "inf" parses as a double, so it passes the first test and is turned down by Usable with
// its own message.
std::optional<float> FieldReader::Number(std::string_view field, std::string_view word) const {
    const auto value = ParseNumber<double>(word);
    if (!value) {
        BadValue(field, word, "is not a number");
        return std::nullopt;
    }
    if (!Usable(field, *value)) return std::nullopt;
    return static_cast<float>(*value);
}

bool FieldReader::Bool(std::string_view field, bool fallback) const {
    const auto text = Text(field);
    if (!text) return fallback;
    // Trimmed but compared exactly, so "True" is logged and gives the fallback.
    const std::string_view t = Trim(*text);
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    BadValue(field, *text, "is not true or false");
    return fallback;
}

Vector2 FieldReader::Vec2(std::string_view field, Vector2 fallback) const {
    const auto text = Text(field);
    if (!text) return fallback;
    // Exactly two are needed: "1 2 3" is logged and the whole fallback is kept, not a mix of both.
    const auto values = Numbers(field, *text, 2, 2, "is not two numbers");
    return values ? Vector2{(*values)[0], (*values)[1]} : fallback;
}

Vector3 FieldReader::Vec3(std::string_view field, Vector3 fallback) const {
    const auto text = Text(field);
    if (!text) return fallback;
    const auto values = Numbers(field, *text, 2, 3, "is not two or three numbers");
    if (!values) return fallback;
    return {(*values)[0], (*values)[1], values->size() == 3 ? (*values)[2] : 0.0f};
}

std::vector<Vector2> FieldReader::Points(std::string_view field) const {
    std::vector<Vector2> points;
    const auto text = Text(field);
    if (!text) return points;
    const std::vector<std::string_view> items = ListItems(*text);
    // Checked before any item is parsed, so an overlong list costs no more than the split.
    if (items.size() > kMaxPoints) {
        Error(
            fmt::format("field {} holds {} points, more than {}", field, items.size(), kMaxPoints));
        return {};
    }
    for (const std::string_view item : items) {
        const auto values = Numbers(field, item, 2, 2, "is not points as \"x y; x y; ...\"");
        // One bad point drops the whole list, since leaving out a single point would give a
        // different shape.
        if (!values) return {};
        points.push_back({(*values)[0], (*values)[1]});
    }
    return points;
}

std::vector<float> FieldReader::Floats(std::string_view field) const {
    const auto text = Text(field);
    if (!text) return {};
    // A minimum of 0 lets an empty field through as an empty list without a log line.
    return Numbers(field, *text, 0, std::numeric_limits<std::size_t>::max(), "is not numbers")
        .value_or(std::vector<float>{});
}

std::optional<std::array<float, 4>> FieldReader::Rgba(std::string_view field) const {
    const auto text = Text(field);
    if (!text) return std::nullopt;
    const std::string_view t = Trim(*text);
    // The length counts the "#": 7 for six hex digits, 9 for eight. Eight digits fill 32 bits at
    // most, so the value cannot overflow.
    const bool shaped = (t.size() == 7 || t.size() == 9) && t.front() == '#';
    unsigned value = 0;
    if (shaped) {
        const auto [ptr, ec] = std::from_chars(t.data() + 1, t.data() + t.size(), value, 16);
        // The end check refuses text such as "#12G456", where reading stops early at the G.
        if (ec == std::errc() && ptr == t.data() + t.size()) {
            // Without alpha the colour is moved up a byte and made opaque, so both forms share the
            // unpacking: "#FF8000" becomes 0xFF8000FF, which gives 1, about 0.502, 0 and 1.
            if (t.size() == 7) value = (value << 8) | 0xFFu;
            return std::array<float, 4>{((value >> 24) & 0xFF) / 255.0f,
                                        ((value >> 16) & 0xFF) / 255.0f,
                                        ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
        }
    }
    BadValue(field, *text, "is not a colour as #RRGGBB or #RRGGBBAA");
    return std::nullopt;
}

std::optional<std::size_t> FieldReader::Choice(std::string_view field,
                                               std::span<const std::string_view> names) const {
    const auto text = Text(field);
    // Empty names must leave here, because the error text below uses names.front() and
    // names.size() - 1.
    if (!text || names.empty()) return std::nullopt;
    const std::string_view t = Trim(*text);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The place is compared as text, so "2" matches the third name but "02" does not. The
        // earliest entry that matches by either way wins.
        if (t == names[i] || t == std::to_string(i)) return i;
    }
    std::string list(names.front());
    for (std::size_t i = 1; i < names.size(); ++i) {
        // Joins the names as a sentence: for A, B and C the list reads "A, B or C", followed by (0
        // to 2).
        list += fmt::format("{}{}", i + 1 == names.size() ? " or " : ", ", names[i]);
    }
    Error(fmt::format("{} = \"{}\" is not {} (0 to {})", field, *text, list, names.size() - 1));
    return std::nullopt;
}

void FieldReader::Reference(std::string_view field, std::function<void(GameObject&)> assign) {
    const auto text = Text(field);
    if (!text) return;
    // The path and field name are copied, so the queued entry does not depend on the views passed
    // in. Whatever assign captures must still be alive when the callback runs.
    m_references.push_back({std::string(Trim(*text)), std::string(field), std::move(assign)});
}

std::size_t FieldReader::ReferenceList(std::string_view field,
                                       std::function<void(std::size_t index, GameObject&)> assign) {
    const auto text = Text(field);
    if (!text) return 0;
    std::size_t count = 0;
    for (const std::string_view item : ListItems(*text)) {
        // The place counts only non-empty items, so "A;;B" numbers A as 0 and B as 1, in line with
        // the count returned. Each queued callback holds its own copy of assign and its index.
        const std::size_t index = count++;
        m_references.push_back({std::string(item), std::string(field),
                                [assign, index](GameObject& object) { assign(index, object); }});
    }
    return count;
}

void FieldReader::Error(std::string_view message) const {
    Log::Error("# template {} : {}", m_strWhere, message);
}

// Static, with the place passed in, because the callback made by ComponentReference holds copies
// of its texts and no pointer to the reader.
void FieldReader::MissingComponent(const std::string& where, std::string_view field,
                                   const GameObject& object, std::string_view typeName) {
    Log::Error("# template {} : {} names {}, which has no {}", where, field, object.Name(),
               typeName);
}

void FieldReader::BadValue(std::string_view field, std::string_view value,
                           std::string_view why) const {
    Log::Error("# template {} : field {} = \"{}\" {}", m_strWhere, field, value, why);
}

std::optional<std::vector<float>> FieldReader::Numbers(std::string_view field,
                                                       std::string_view text, std::size_t minCount,
                                                       std::size_t maxCount,
                                                       std::string_view expected) const {
    const auto values = ParseList(text);
    // An unreadable word and a wrong count give the same message, so expected has to describe the
    // whole form wanted.
    if (!values || values->size() < minCount || values->size() > maxCount) {
        BadValue(field, text, expected);
        return std::nullopt;
    }
    std::vector<float> numbers;
    numbers.reserve(values->size());
    for (const double value : *values) {
        // A single unusable number discards the rest too; Usable has already logged which one.
        if (!Usable(field, value)) return std::nullopt;
        numbers.push_back(static_cast<float>(value));
    }
    return numbers;
}

bool FieldReader::Usable(std::string_view field, double value) const {
    // Must come before the range test: every comparison with NaN is false, so NaN would pass as in
    // range.
    if (!std::isfinite(value)) {
        Log::Error("# template {} : field {}: {} is not finite", m_strWhere, field, value);
        return false;
    }
    // The limits themselves are allowed: 10000 passes and 10000.5 does not.
    if (std::fabs(value) > kMaxNumber) {
        Log::Error("# template {} : field {}: {} is out of range [{}, {}]", m_strWhere, field,
                   value, -kMaxNumber, kMaxNumber);
        return false;
    }
    return true;
}

}  // namespace engine
