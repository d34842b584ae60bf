// A backend that draws nothing: for --headless runs and tests. Textures keep their sizes
// so that layout still works.
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
  public:
    int Width() const override { return m_nWidth; }
    int Height() const override { return m_nHeight; }
    void Size(int width, int height) {
        m_nWidth = width;
        m_nHeight = height;
    }

    bool DrawsPixels() const override { return false; }
    void BeginFrame(const Color&) override {}
    void DrawGeometry(TextureHandle, std::span<const Vertex> vertices,
                      std::span<const int> indices) override {
        m_nTriangles += static_cast<int>(indices.size() / 3);
        (void)vertices;
    }
    void Clip(const std::optional<PixelRect>&) override {}
    void EndFrame() override {}

    TextureHandle CreateTexture(const Image& image, bool) override {
        return {m_nNextId++, image.width, image.height};
    }
    void DestroyTexture(TextureHandle) override {}
    bool SaveScreenshot(const std::string& file) override;

    // Triangles asked for since start, so tests can see that something was drawn.
    int TrianglesDrawn() const { return m_nTriangles; }

  private:
    int m_nWidth = 1280;
    int m_nHeight = 720;
    int m_nNextId = 0;
    int m_nTriangles = 0;
};

}  // namespace engine
