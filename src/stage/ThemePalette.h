// The colours of each stage theme (1 to 5): sky, far hills, ground, its rim, and an accent
// for effects and highlights.
#pragma once

#include "engine/render/Color.h"

struct ThemePalette {
    engine::Color sky;
    engine::Color skyHorizon;
    engine::Color hills;
    engine::Color ground;
    engine::Color groundRim;
    engine::Color accent;

    // Themes outside 1..5 get theme 1's colours.
    static const ThemePalette& Of(int nThema);
};
