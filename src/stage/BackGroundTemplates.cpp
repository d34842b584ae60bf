#include "stage/BackGroundTemplates.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "stage/BackGround.h"
#include "stage/ThemePalette.h"

namespace {

BackGroundLayer Layer(engine::Vector2 size, engine::Color color, int order, float px, float py,
                      float dx = 0.0f, float dy = 0.0f) {
    BackGroundLayer layer;
    layer.size = size;
    layer.color = color;
    layer.orderInLayer = order;
    layer.parallaxSpeedX = px;
    layer.parallaxSpeedY = py;
    layer.backGroundSpeedX = dx;
    layer.backGroundSpeedY = dy;
    return layer;
}

void Build(engine::GameObject& root, int nThema) {
    root.Name(fmt::format("BackGround_{}", nThema));
    const ThemePalette& palette = ThemePalette::Of(nThema);
    auto* background = root.AddComponent<BackGround>();
    std::vector<BackGroundLayer>& layers = background->paramBackGround;
    // The sky keeps to the screen; the hills and the near row lag behind more and less.
    layers.push_back(Layer({90, 60}, palette.sky, -100, 1.0f, 1.0f));
    layers.push_back(Layer({70, 14}, palette.hills.WithAlpha(0.6f), -90, 0.8f, 0.9f));
    layers.push_back(Layer({50, 8}, palette.hills, -80, 0.5f, 0.7f));
    if (nThema == 4) {
        layers.push_back(Layer({30, 40}, palette.accent.WithAlpha(0.15f), -85, 0.9f, 0.9f, 0.0f,
                               0.4f));  // rising water light
    } else if (nThema != 3) {
        layers.push_back(Layer({45, 6}, palette.skyHorizon.WithAlpha(0.7f), -95, 0.9f, 0.95f,
                               -0.6f));  // clouds
    }
    background->nineImage = nThema == 4;
    background->CreateBackGround();
}

}  // namespace

void RegisterBackGroundTemplates(engine::TemplateRegistry& templates) {
    for (int nThema = 1; nThema <= 5; ++nThema) {
        templates.Register(fmt::format("BackGround_{}", nThema),
                           [nThema](engine::GameObject& root) { Build(root, nThema); });
    }
}
