// The pictures behind each theme's stages, painted by code: a sky, far and near silhouettes
// (hills and trees, mesas and buttes, a city and its factory, reef and kelp, peaks and pines)
// and a light layer (clouds, stars, light from the surface). Each silhouette's left and right
// edges meet, so that a row of them shows no seam.
#pragma once

#include "engine/render/Image.h"
#include "stage/ThemePalette.h"

class BackdropArt {
  public:
    enum class eLayer { Sky, Far, Near, Light };

    // Paints the layer of a theme (1 to 5) over the whole image.
    static void Paint(engine::Image& image, int nThema, eLayer layer);
};
