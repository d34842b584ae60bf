// A world-space text: one quad of its glyphs, centred on its object, as tall as its
// character size, in its colour.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextMesh.h"
#include "support/HeadlessGame.h"

namespace {

// Keeps the quads drawn with a texture, and the textures made.
class QuadBackend : public engine::NullRenderBackend {
  public:
    std::vector<std::vector<engine::Vertex>> quads;
    int nTextures = 0;
    int nLastTextureHeight = 0;
    bool DrawsPixels() const override { return true; }
    void DrawGeometry(engine::TextureHandle texture, std::span<const engine::Vertex> vertices,
                      std::span<const int>) override {
        if (texture.Valid()) quads.emplace_back(vertices.begin(), vertices.end());
    }
    engine::TextureHandle CreateTexture(const engine::Image& image, bool repeat) override {
        ++nTextures;
        nLastTextureHeight = image.height;
        return NullRenderBackend::CreateTexture(image, repeat);
    }
};

// Draws through a QuadBackend under a main camera at the origin that shows 100 reference
// pixels a unit.
QuadBackend* WatchedWorld() {
    auto owned = std::make_unique<QuadBackend>();
    QuadBackend* backend = owned.get();
    engine::RenderWorld::Get().Backend(std::move(owned));
    engine::GameObject& eye = engine::NewObject("Main Camera");
    eye.Tag("MainCamera");
    eye.transform().LocalPosition({0.0f, 0.0f, -10.0f});
    eye.AddComponent<engine::Camera>()->OrthographicSize(3.6f);
    return backend;
}

}  // namespace

TEST(TextMesh, DrawsItsTextAsOneQuadOfItsHeightAtItsPlace) {
    testing_support::HeadlessGame game;
    QuadBackend* backend = WatchedWorld();

    engine::GameObject& object = engine::NewObject("Count");
    object.transform().Position({1.0f, -0.5f, 0.0f});
    auto* text = object.AddComponent<engine::TextMesh>();
    text->CharacterSize(0.6f);
    text->Color(engine::Color::Rgb(0xFFE066));
    engine::RenderWorld::Get().DrawFrame();
    EXPECT_TRUE(backend->quads.empty());  // no text yet

    text->Text("+5");
    engine::RenderWorld::Get().DrawFrame();
    ASSERT_EQ(backend->quads.size(), 1u);
    const std::vector<engine::Vertex>& quad = backend->quads[0];
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_NEAR(std::fabs(quad[0].position.y - quad[3].position.y), 60.0f, 0.5f);
    EXPECT_GT(std::fabs(quad[1].position.x - quad[0].position.x), 0.0f);
    EXPECT_NEAR((quad[0].position.x + quad[1].position.x) * 0.5f, 640.0f + 100.0f, 0.5f);
    EXPECT_NEAR((quad[0].position.y + quad[3].position.y) * 0.5f, 360.0f + 50.0f, 0.5f);
    EXPECT_EQ(quad[0].color, engine::Color::Rgb(0xFFE066));

    const int nTextures = backend->nTextures;
    engine::RenderWorld::Get().DrawFrame();
    EXPECT_EQ(backend->nTextures, nTextures);  // made again only for a new text
    text->Text("+12");
    engine::RenderWorld::Get().DrawFrame();
    EXPECT_EQ(backend->nTextures, nTextures + 1);
}

TEST(TextMesh, GlyphsAreMadeAtTheSizeTheTextShowsInTheWindow) {
    testing_support::HeadlessGame game;
    QuadBackend* backend = WatchedWorld();
    auto* text = engine::NewObject("Count").AddComponent<engine::TextMesh>();
    text->CharacterSize(0.6f);
    text->Text("+5");
    for (const auto& [width, height] : {std::pair{1280, 720}, {2560, 1440}, {640, 360}}) {
        backend->Size(width, height);
        backend->quads.clear();
        engine::RenderWorld::Get().DrawFrame();
        ASSERT_EQ(backend->quads.size(), 1u);
        const auto& quad = backend->quads[0];
        const float shown = std::fabs(quad[0].position.y - quad[3].position.y);
        // One texel a window pixel, give or take the font's rounding.
        EXPECT_NEAR(backend->nLastTextureHeight, shown, shown * 0.06f + 1.0f) << width;
    }
}
