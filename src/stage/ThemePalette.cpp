/*
 * Keeps one constant row of colours per stage theme and lends rows out by reference, so a lookup
 * copies nothing.
 */
#include "stage/ThemePalette.h"

#include <array>

namespace {

using engine::Color;

// Each row fills ThemePalette by position, so its colours must follow the member order.
const std::array<ThemePalette, 5> kPalettes = {{
    // 1: meadow
    {Color::Rgb(0x5EB8F2), Color::Rgb(0xBFE6FF), Color::Rgb(0x7CC36B), Color::Rgb(0x4E9A3D),
     Color::Rgb(0x9BE07A), Color::Rgb(0xFFD23F)},
    // 2: canyon at dusk
    {Color::Rgb(0xF08A4B), Color::Rgb(0xFFD59A), Color::Rgb(0xC8683A), Color::Rgb(0x9C4A2A),
     Color::Rgb(0xE8A05A), Color::Rgb(0xFFF2B0)},
    // 3: factory at night, live rails
    {Color::Rgb(0x1E2A4A), Color::Rgb(0x3B4D7A), Color::Rgb(0x2C3656), Color::Rgb(0x4A4F63),
     Color::Rgb(0x8A91A8), Color::Rgb(0xFFE84A)},
    // 4: under water
    {Color::Rgb(0x0E6E86), Color::Rgb(0x3FB5C9), Color::Rgb(0x0B5566), Color::Rgb(0xC9B27A),
     Color::Rgb(0xE6D49C), Color::Rgb(0xA8FFF4)},
    // 5: snowfield
    {Color::Rgb(0x9CC8E8), Color::Rgb(0xEAF6FF), Color::Rgb(0xC9DDEB), Color::Rgb(0xF4F8FB),
     Color::Rgb(0xFFFFFF), Color::Rgb(0xFF6F91)},
}};

}  // namespace

const ThemePalette& ThemePalette::Of(int nThema) {
    // Theme 3 reads index 2, while 0, 6 or a negative number reads index 0 and stays inside the
    // array.
    return nThema >= 1 && nThema <= 5 ? kPalettes[nThema - 1] : kPalettes[0];
}
