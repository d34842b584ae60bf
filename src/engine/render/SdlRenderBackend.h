// Draws through an SDL renderer (the desktop window's).
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

// Declared here so that users of this header needn't include SDL's.
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderBackend final : public RenderBackend {
  public:
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;

    int Width() const override;
    int Height() const override;

    void BeginFrame(const Color& clear) override;
    void DrawGeometry(TextureHandle texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void Clip(const std::optional<PixelRect>& rect) override;
    void EndFrame() override;

    TextureHandle CreateTexture(const Image& image, bool repeat) override;
    void DestroyTexture(TextureHandle texture) override;
    bool SaveScreenshot(const std::string& file) override;

  private:
    // Borrowed: the destructor doesn't destroy it, and it has to outlive this object.
    SDL_Renderer* m_pRenderer;
    // Keyed by TextureHandle::id; a texture is owned here until DestroyTexture or the destructor
    // frees it.
    std::unordered_map<int, SDL_Texture*> m_textures;
    int m_nNextId = 0;
    std::vector<unsigned char> m_lastFrame;  // RGBA of the last presented frame
    // The output size when m_lastFrame was read, which a later window resize doesn't change.
    int m_nLastWidth = 0, m_nLastHeight = 0;
};

}  // namespace engine
