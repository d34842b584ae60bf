/*
 * Turns label text with bracket tags into runs of one style, in a single pass from left to right.
 * Parse keeps a stack of colours and a bold flag; a recognised tag first flushes the plain text
 * before it through Append, then changes the style. Strip goes through the same parse, so both
 * agree on what counts as a tag.
 */
#include "engine/ui/UIMarkup.h"

#include <optional>

namespace engine {

namespace {

// Eight digits just fill the 32 bits; ParseColor checks the length first, so nothing overflows.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    std::uint32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The colour of a tag body of six or eight hex digits.
std::optional<Color> ParseColor(std::string_view body) {
    if (body.size() != 6 && body.size() != 8) return std::nullopt;
    const auto value = ParseHex(body);
    if (!value) return std::nullopt;
    if (body.size() == 6) return Color::Rgb(*value);
    // The low byte is alpha: "ff000080" gives colour ff0000 at 128/255, about 0.5.
    return Color::Rgb(*value >> 8, static_cast<float>(*value & 0xFF) / 255.0f);
}

void Append(std::vector<UITextRun>& runs, std::string_view text, const Color& color, bool bold) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color && runs.back().bold == bold) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), color, bold});
}

}  // namespace

std::vector<UITextRun> UIMarkup::Parse(std::string_view text) {
    std::vector<UITextRun> runs;
    // The white at the bottom is never popped, so back() is valid throughout.
    std::vector<Color> colors{Color::White()};
    bool bold = false;
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '[') {
            ++i;
            continue;
        }
        const std::size_t close = text.find(']', i + 1);
        if (close == std::string_view::npos) break;  // the rest is plain text
        const std::string_view body = text.substr(i + 1, close - i - 1);
        const std::optional<Color> color = ParseColor(body);
        const bool known = color || body == "-" || body == "b" || body == "/b";
        if (!known) {
            // Steps over the bracket alone, so in "[x[b]" the inner tag is still found and "[x"
            // stays text.
            ++i;
            continue;
        }
        Append(runs, text.substr(plainStart, i - plainStart), colors.back(), bold);
        if (color) {
            colors.push_back(*color);
        } else if (body == "-") {
            // Undoing more than was set is harmless: the text stays white.
            if (colors.size() > 1) colors.pop_back();
        } else {
            bold = body == "b";
        }
        i = close + 1;
        plainStart = i;
    }
    Append(runs, text.substr(plainStart), colors.back(), bold);
    return runs;
}

std::string UIMarkup::Strip(std::string_view text) {
    std::string plain;
    for (const UITextRun& run : Parse(text)) plain += run.text;
    return plain;
}

}  // namespace engine
