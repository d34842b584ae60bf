/*
 * Measures and rasterises UTF-8 text, mixing font faces within a line. Text is split into lines
 * and each line into runs of one face: the regular or bold one, or a fallback for glyphs that one
 * lacks. Measure adds up the runs and stores the result; Render takes its image size from Measure,
 * then draws the same runs in white on a transparent image, side by side on a shared baseline.
 * Font opens faces on demand and keeps them; when it gives null, Measure returns a zero size and
 * Render a default Image.
 */
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Measured sizes kept before the store is emptied; a race clock alone prints a new text
// every frame.
constexpr std::size_t kMaxMeasured = 4096;

// Font indexes this by Face, so the order has to match kRegular, kBold and kFallback.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    // Hangul, kana and the CJK ideographs, in one weight; the collection's first face.
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

bool Provides(TTF_Font* font, char32_t codePoint) {
    return font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0;
}

// Spaces and ASCII punctuation stay with the face of the run they stand in, so that a
// sentence in another script is spaced by one face.
bool Neutral(char32_t codePoint) {
    // The range test comes first because std::isalnum takes only values that fit an unsigned char
    // (or EOF).
    return codePoint < 0x80 && !std::isalnum(static_cast<int>(codePoint));
}

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// There's at least one line, and a final line break opens another: "" gives one empty line, "a\n"
// gives "a" and an empty one. Measuring "" thus yields the height of a line, which TextMesh uses
// to pick its font size.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    if (lines.empty() || (!text.empty() && text.back() == '\n')) lines.emplace_back();
    return lines;
}

}  // namespace

TextRenderer::TextRenderer() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error("# text unavailable : {}", TTF_GetError());
        return;
    }
    m_bReady = true;
}

TextRenderer::~TextRenderer() {
    // Fonts have to be closed while SDL_ttf is still running, and before m_fontFiles goes, since
    // they read from its bytes.
    for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
    if (m_bReady) TTF_Quit();
}

TTF_Font* TextRenderer::Font(int size, Face face) {
    if (!m_bReady) return nullptr;
    size = std::clamp(size, 4, 256);
    const auto key = std::make_pair(size, face);
    if (const auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    // Once read, the file serves every size of its face. SDL_RWFromConstMem doesn't copy, so these
    // bytes must stay put and unchanged while a font made from them is open.
    std::vector<unsigned char>& file = m_fontFiles[face];
    if (file.empty()) {
        std::ifstream in(kFontFiles[face], std::ios::binary | std::ios::ate);
        const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        file.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!in) file.clear();
    }
    SDL_RWops* bytes =
        file.empty() ? nullptr : SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    TTF_Font* font = bytes != nullptr ? TTF_OpenFontRW(bytes, 1, size) : nullptr;
    if (font == nullptr) Log::Error("# font missing : {} ({})", kFontFiles[face], TTF_GetError());
    // A failure is stored as null too, so its error is logged once per size and face.
    m_fonts[key] = font;
    return font;
}

// Walks the line one code point at a time, adding to the last run while the face stays the same.
// In Hangul drawn by the fallback, a comma and a space stay in that run if the fallback has them,
// while a Latin letter that the own face has starts a new run.
std::vector<TextRenderer::Run> TextRenderer::Runs(const std::string& line, int size, bool bold) {
    TTF_Font* own = Font(size, bold ? kBold : kRegular);
    TTF_Font* fallback = nullptr;  // opened for the first character the own face lacks
    std::vector<Run> runs;
    for (std::span<const std::uint8_t> bytes = AsBytes(line); !bytes.empty();) {
        const Utf8Unit unit = DecodeUtf8(bytes);
        TTF_Font* font = own;
        if (!runs.empty() && Neutral(unit.codePoint) &&
            Provides(runs.back().font, unit.codePoint)) {
            font = runs.back().font;
        } else if (!Provides(own, unit.codePoint)) {
            if (fallback == nullptr) fallback = Font(size, kFallback);
            // What no face has is drawn by the own face, as its missing-glyph box.
            if (Provides(fallback, unit.codePoint)) font = fallback;
        }
        if (runs.empty() || runs.back().font != font) runs.push_back({{}, font});
        runs.back().text.append(reinterpret_cast<const char*>(bytes.data()), unit.length);
        bytes = bytes.subspan(unit.length);
    }
    return runs;
}

std::vector<std::vector<TextRenderer::Run>> TextRenderer::LinesOfRuns(const std::string& text,
                                                                      int size, bool bold) {
    std::vector<std::vector<Run>> lines;
    for (const std::string& line : SplitLines(text)) lines.push_back(Runs(line, size, bold));
    return lines;
}

// Takes the largest line skip and ascent among the own face and the runs of all lines, so that the
// lines are evenly spaced. The own face must be open; Measure and Render check that first.
TextRenderer::LineMetrics TextRenderer::Metrics(const std::vector<std::vector<Run>>& lines,
                                                int size, bool bold) {
    TTF_Font* own = Font(size, bold ? kBold : kRegular);
    LineMetrics metrics{TTF_FontLineSkip(own), TTF_FontAscent(own)};
    for (const auto& line : lines) {
        for (const Run& run : line) {
            metrics.lineSkip = std::max(metrics.lineSkip, TTF_FontLineSkip(run.font));
            metrics.ascent = std::max(metrics.ascent, TTF_FontAscent(run.font));
        }
    }
    return metrics;
}

// A character is listed as often as it occurs. Bytes that don't decode are listed too, and with no
// font open so is everything but line breaks.
std::vector<char32_t> TextRenderer::MissingGlyphs(const std::string& text, bool bold) {
    std::vector<char32_t> missing;
    const int size = 24;  // which glyphs a face has does not depend on the size
    TTF_Font* own = Font(size, bold ? kBold : kRegular);
    TTF_Font* fallback = Font(size, kFallback);
    for (std::span<const std::uint8_t> bytes = AsBytes(text); !bytes.empty();) {
        const Utf8Unit unit = DecodeUtf8(bytes);
        bytes = bytes.subspan(unit.length);
        if (unit.codePoint == '\n') continue;
        if (!unit.valid ||
            (!Provides(own, unit.codePoint) && !Provides(fallback, unit.codePoint))) {
            missing.push_back(unit.codePoint);
        }
    }
    return missing;
}

Vector2 TextRenderer::Measure(const std::string& text, int size, bool bold) {
    if (Font(size, bold ? kBold : kRegular) == nullptr) return {};
    // Clamped as in Font, so that sizes 2 and 4, which open the same font, share an entry.
    auto key = std::make_tuple(text, std::clamp(size, 4, 256), bold);
    if (const auto it = m_measured.find(key); it != m_measured.end()) return it->second;
    const auto lines = LinesOfRuns(text, size, bold);
    int width = 0;
    for (const auto& line : lines) {
        int lineWidth = 0;
        for (const Run& run : line) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) lineWidth += w;
        }
        width = std::max(width, lineWidth);
    }
    const int height = Metrics(lines, size, bold).lineSkip * static_cast<int>(lines.size());
    const Vector2 measured{static_cast<float>(width), static_cast<float>(height)};
    if (m_measured.size() >= kMaxMeasured) m_measured.clear();
    m_measured.emplace(std::move(key), measured);
    return measured;
}

Image TextRenderer::Render(const std::string& text, int size, bool bold, bool centred) {
    Image image;
    if (Font(size, bold ? kBold : kRegular) == nullptr) return image;
    const Vector2 measured = Measure(text, size, bold);
    image.width = std::max(1, static_cast<int>(measured.x));
    image.height = std::max(1, static_cast<int>(measured.y));
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);

    const auto lines = LinesOfRuns(text, size, bold);
    // With ascents of 30 and 26 in the text, pieces in the second face start 4 pixels lower.
    const LineMetrics metrics = Metrics(lines, size, bold);
    int top = 0;
    for (const auto& line : lines) {
        // The line's pieces are all made before one is copied, because centring needs the full
        // width: a 120-pixel line in a 200-pixel image starts at 40.
        std::vector<SDL_Surface*> pieces;
        int lineWidth = 0;
        for (const Run& run : line) {
            // White, so that the colour the quad is drawn with tints it.
            SDL_Surface* glyphs =
                TTF_RenderUTF8_Blended(run.font, run.text.c_str(), {255, 255, 255, 255});
            SDL_Surface* rgba = glyphs != nullptr
                                    ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0)
                                    : nullptr;
            if (glyphs != nullptr) SDL_FreeSurface(glyphs);
            pieces.push_back(rgba);
            if (rgba != nullptr) lineWidth += rgba->w;
        }
        int left = centred ? (image.width - lineWidth) / 2 : 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SDL_Surface* rgba = pieces[i];
            if (rgba == nullptr) continue;
            // Runs of different faces share the line's baseline.
            const int y0 = top + metrics.ascent - TTF_FontAscent(line[i].font);
            for (int y = 0; y < rgba->h; ++y) {
                if (y0 + y < 0 || y0 + y >= image.height) continue;
                // The pitch is in bytes and may exceed the row's pixels; divided by 4 it steps in
                // whole pixels.
                const auto* row =
                    static_cast<const std::uint32_t*>(rgba->pixels) + y * (rgba->pitch / 4);
                for (int x = 0; x < rgba->w && left + x < image.width; ++x) {
                    if (left + x >= 0) image.At(left + x, y0 + y) = row[x];
                }
            }
            left += rgba->w;
            SDL_FreeSurface(rgba);
        }
        top += metrics.lineSkip;
    }
    return image;
}

}  // namespace engine
