#include "stage/BackGroundTemplates.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderWorld.h"
#include "stage/BackGround.h"
#include "stage/BackdropArt.h"

namespace {

using Art = BackdropArt::eLayer;

// Pixels a world unit of the painted layers: soft scenery far behind the stage.
constexpr float kPixelsPerUnit = 16.0f;

BackGroundLayer Layer(int nThema, Art art, engine::Vector2 size, int order, float px, float py,
                      float dx = 0.0f, float dy = 0.0f) {
    BackGroundLayer layer;
    const int width = static_cast<int>(size.x * kPixelsPerUnit);
    const int height = static_cast<int>(size.y * kPixelsPerUnit);
    layer.mySprite = engine::RenderWorld::Get().Painted(
        fmt::format("BackGround_{}_{}", nThema, static_cast<int>(art)), width, height,
        kPixelsPerUnit,
        [nThema, art](engine::Image& image) { BackdropArt::Paint(image, nThema, art); });
    layer.size = size;
    layer.orderInLayer = order;
    layer.parallaxSpeedX = px;
    layer.parallaxSpeedY = py;
    layer.backGroundSpeedX = dx;
    layer.backGroundSpeedY = dy;
    return layer;
}

void Build(engine::GameObject& root, int nThema) {
    root.Name(fmt::format("BackGround_{}", nThema));
    auto* background = root.AddComponent<BackGround>();
    std::vector<BackGroundLayer>& layers = background->paramBackGround;
    // The sky keeps to the screen; the light layer (clouds, stars, the sea's light) drifts
    // slowly by, the far and the near scenery lag behind more and less.
    layers.push_back(Layer(nThema, Art::Sky, {90, 60}, -100, 1.0f, 1.0f));
    layers.push_back(
        Layer(nThema, Art::Light, {90, 24}, -95, 0.95f, 0.95f, nThema == 3 ? 0.0f : -0.4f));
    layers.push_back(Layer(nThema, Art::Far, {72, 20}, -90, 0.8f, 0.9f));
    layers.push_back(Layer(nThema, Art::Near, {56, 16}, -80, 0.5f, 0.7f));
    background->CreateBackGround();
}

}  // namespace

void RegisterBackGroundTemplates(engine::TemplateRegistry& templates) {
    for (int nThema = 1; nThema <= 5; ++nThema) {
        templates.Register(fmt::format("BackGround_{}", nThema),
                           [nThema](engine::GameObject& root) { Build(root, nThema); });
    }
}
