// Text through SDL_ttf with DejaVu Sans: the printed size of a text, and its pixels. Works
// without a window, so headless runs measure text exactly as the window does.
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

  private:
    TTF_Font* Font(int size, bool bold);

    bool m_bReady = false;
    // The font files read once: fonts opened over these bytes shape text without going
    // back to the disk for every glyph. Declared before the fonts, which read them.
    std::array<std::vector<unsigned char>, 2> m_fontFiles;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    // Sizes already measured: labels re-set to a text they have shown (a speed, a score)
    // are laid out again without shaping it again.
    std::map<std::tuple<std::string, int, bool>, Vector2> m_measured;
};

}  // namespace engine
