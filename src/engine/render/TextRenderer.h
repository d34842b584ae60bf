// Text through SDL_ttf with DejaVu Sans, and a fallback face for the Hangul, kana and kanji
// that DejaVu lacks (WenQuanYi Micro Hei): the printed size of a text, and its pixels. Each
// line is drawn in runs, each run by the first face that has its characters. Works without a
// window, so headless runs measure text exactly as the window does.
#pragma once

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextRenderer {
  public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The size in pixels of the text printed at that font size; "\n" starts a new line.
    Vector2 Measure(const std::string& text, int size, bool bold = false);
    // White text on transparent pixels, lines centred or left-aligned.
    Image Render(const std::string& text, int size, bool bold = false, bool centred = true);
    bool Available() const { return m_bReady; }
    // The characters of the text that none of the faces can draw (line breaks aside).
    std::vector<char32_t> MissingGlyphs(const std::string& text, bool bold = false);

  private:
    enum Face { kRegular, kBold, kFallback, kFaceCount };
    // A stretch of a line that one face draws.
    struct Run {
        std::string text;
        TTF_Font* font;
    };
    // How the lines of a text stack: the distance between baselines and the height above
    // them, over the faces the text uses.
    struct LineMetrics {
        int lineSkip = 0;
        int ascent = 0;
    };

    TTF_Font* Font(int size, Face face);
    // The line cut where the face drawing it changes.
    std::vector<Run> Runs(const std::string& line, int size, bool bold);
    LineMetrics Metrics(const std::vector<std::vector<Run>>& lines, int size, bool bold);
    std::vector<std::vector<Run>> LinesOfRuns(const std::string& text, int size, bool bold);

    bool m_bReady = false;
    // The font files read once: fonts opened over these bytes shape text without going
    // back to the disk for every glyph. Declared before the fonts, which read them.
    std::array<std::vector<unsigned char>, kFaceCount> m_fontFiles;
    std::map<std::pair<int, Face>, TTF_Font*> m_fonts;
    // Sizes already measured: labels re-set to a text they have shown (a speed, a score)
    // are laid out again without shaping it again.
    std::map<std::tuple<std::string, int, bool>, Vector2> m_measured;
};

}  // namespace engine
