#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Measured sizes kept before the store is emptied; a race clock alone prints a new text
// every frame.
constexpr std::size_t kMaxMeasured = 4096;

constexpr const char* kFontFiles[2] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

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
    for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
    if (m_bReady) TTF_Quit();
}

TTF_Font* TextRenderer::Font(int size, bool bold) {
    if (!m_bReady) return nullptr;
    size = std::clamp(size, 4, 256);
    const auto key = std::make_pair(size, bold);
    if (const auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    std::vector<unsigned char>& file = m_fontFiles[bold ? 1 : 0];
    if (file.empty()) {
        std::ifstream in(kFontFiles[bold ? 1 : 0], std::ios::binary | std::ios::ate);
        const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        file.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!in) file.clear();
    }
    SDL_RWops* bytes =
        file.empty() ? nullptr : SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    TTF_Font* font = bytes != nullptr ? TTF_OpenFontRW(bytes, 1, size) : nullptr;
    if (font == nullptr) {
        Log::Error("# font missing : {} ({})", kFontFiles[bold ? 1 : 0], TTF_GetError());
    }
    m_fonts[key] = font;
    return font;
}

Vector2 TextRenderer::Measure(const std::string& text, int size, bool bold) {
    TTF_Font* font = Font(size, bold);
    if (font == nullptr) return {};
    auto key = std::make_tuple(text, std::clamp(size, 4, 256), bold);
    if (const auto it = m_measured.find(key); it != m_measured.end()) return it->second;
    int width = 0;
    const auto lines = SplitLines(text);
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            width = std::max(width, w);
    }
    const int height = TTF_FontLineSkip(font) * static_cast<int>(lines.size());
    const Vector2 measured{static_cast<float>(width), static_cast<float>(height)};
    if (m_measured.size() >= kMaxMeasured) m_measured.clear();
    m_measured.emplace(std::move(key), measured);
    return measured;
}

Image TextRenderer::Render(const std::string& text, int size, bool bold, bool centred) {
    TTF_Font* font = Font(size, bold);
    Image image;
    if (font == nullptr) return image;
    const Vector2 measured = Measure(text, size, bold);
    image.width = std::max(1, static_cast<int>(measured.x));
    image.height = std::max(1, static_cast<int>(measured.y));
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);

    const int lineSkip = TTF_FontLineSkip(font);
    int top = 0;
    for (const std::string& line : SplitLines(text)) {
        if (!line.empty()) {
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
            SDL_Surface* rgba = glyphs != nullptr
                                    ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0)
                                    : nullptr;
            if (rgba != nullptr) {
                const int left = centred ? (image.width - rgba->w) / 2 : 0;
                for (int y = 0; y < rgba->h && top + y < image.height; ++y) {
                    const auto* row =
                        static_cast<const std::uint32_t*>(rgba->pixels) + y * (rgba->pitch / 4);
                    for (int x = 0; x < rgba->w && left + x < image.width; ++x) {
                        if (left + x >= 0) image.At(left + x, top + y) = row[x];
                    }
                }
                SDL_FreeSurface(rgba);
            }
            if (glyphs != nullptr) SDL_FreeSurface(glyphs);
        }
        top += lineSkip;
    }
    return image;
}

}  // namespace engine
