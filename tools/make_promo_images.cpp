// Draws the cross-promotion images of the local cloud bucket (resources/Cloud): a top strip
// (AdTop_<name>.png, 600 x 100) and a box picture (AdCenter_<name>.jpg, 700 x 400) for each
// promoted app, a coloured card with the app's name. Its output is committed; run it again
// only when the list of promoted apps changes:
//
//   g++ -std=c++20 -O2 tools/make_promo_images.cpp -o /tmp/make_promo_images \
//       $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
//   /tmp/make_promo_images resources/Cloud
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct App {
    const char* name;
    Uint32 colour;
};

// The same short names as the game's list of promoted apps; app 0 is the game itself.
constexpr App kApps[] = {{"Tekko", 0x1D3557},
                         {"HopFrog", 0x2A9D8F},
                         {"StackUp", 0xE76F51},
                         {"DriftCat", 0x8E44AD},
                         {"Orbitron", 0x264653}};
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

SDL_Surface* Card(const App& app, int width, int height, int fontSize) {
    SDL_Surface* card =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    const Uint8 r = app.colour >> 16, g = (app.colour >> 8) & 0xFF, b = app.colour & 0xFF;
    SDL_FillRect(card, nullptr, SDL_MapRGBA(card->format, r, g, b, 255));
    // A lighter band along the bottom, so the two sizes read as cards.
    SDL_Rect band{0, height * 3 / 4, width, height / 4};
    SDL_FillRect(card, &band,
                 SDL_MapRGBA(card->format, (r + 255) / 2, (g + 255) / 2, (b + 255) / 2, 255));
    TTF_Font* font = TTF_OpenFont(kFont, fontSize);
    if (font != nullptr) {
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, app.name, SDL_Color{255, 255, 255, 255});
        SDL_Rect at{(width - text->w) / 2, (height * 3 / 4 - text->h) / 2, text->w, text->h};
        SDL_BlitSurface(text, nullptr, card, &at);
        SDL_FreeSurface(text);
        TTF_CloseFont(font);
    }
    return card;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_promo_images OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "Ad_Top");
    std::filesystem::create_directories(out / "Ad_Center");
    if (TTF_Init() != 0) std::fprintf(stderr, "no fonts: cards without names\n");
    for (const App& app : kApps) {
        SDL_Surface* top = Card(app, 600, 100, 44);
        IMG_SavePNG(top, (out / "Ad_Top" / ("AdTop_" + std::string(app.name) + ".png")).c_str());
        SDL_FreeSurface(top);
        SDL_Surface* box = Card(app, 700, 400, 96);
        IMG_SaveJPG(
            box, (out / "Ad_Center" / ("AdCenter_" + std::string(app.name) + ".jpg")).c_str(), 85);
        SDL_FreeSurface(box);
    }
    TTF_Quit();
    return 0;
}
