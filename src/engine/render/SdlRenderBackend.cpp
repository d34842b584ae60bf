/*
 * Turns the engine's handles, vertices and clip rectangles into SDL renderer calls. CreateTexture
 * stores an SDL texture under a new id, and DrawGeometry looks it up again by the id in the
 * handle. A frame runs from BeginFrame through the draws and clips to EndFrame, which copies the
 * pixels into m_lastFrame before presenting; SaveScreenshot writes that copy, so it can be called
 * between frames.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : m_pRenderer(renderer) {
    SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_BLEND);
}

// Textures belong to the SDL renderer that made them, so this has to run while that renderer still
// exists.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, texture] : m_textures) SDL_DestroyTexture(texture);
}

int SdlRenderBackend::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_pRenderer, &w, &h);
    return w;
}

int SdlRenderBackend::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_pRenderer, &w, &h);
    return h;
}

void SdlRenderBackend::BeginFrame(const Color& clear) {
    // A clip left on by the last frame would otherwise cut this one's drawing.
    SDL_RenderSetClipRect(m_pRenderer, nullptr);
    SDL_SetRenderDrawColor(m_pRenderer, clear.R8(), clear.G8(), clear.B8(), 255);
    SDL_RenderClear(m_pRenderer);
}

void SdlRenderBackend::DrawGeometry(TextureHandle texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    // Stays null for an invalid or already destroyed handle, and SDL then fills the triangles with
    // the vertex colours alone.
    SDL_Texture* sdlTexture = nullptr;
    if (texture.Valid()) {
        const auto it = m_textures.find(texture.id);
        if (it != m_textures.end()) sdlTexture = it->second;
    }
    std::vector<SDL_Vertex> sdl(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        sdl[i].position = {v.position.x, v.position.y};
        sdl[i].color = {v.color.R8(), v.color.G8(), v.color.B8(), v.color.A8()};
        sdl[i].tex_coord = {v.uv.x, v.uv.y};
    }
    SDL_RenderGeometry(m_pRenderer, sdlTexture, sdl.data(), static_cast<int>(sdl.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderBackend::Clip(const std::optional<PixelRect>& rect) {
    if (!rect) {
        SDL_RenderSetClipRect(m_pRenderer, nullptr);
        return;
    }
    const SDL_Rect r{rect->x, rect->y, rect->width, rect->height};
    SDL_RenderSetClipRect(m_pRenderer, &r);
}

void SdlRenderBackend::EndFrame() {
    // Keep the frame's pixels before presenting: after a present the back buffer is undefined.
    m_nLastWidth = Width();
    m_nLastHeight = Height();
    // Four bytes a pixel: 1280 x 720 needs 3,686,400. The cast comes first so that the product
    // isn't worked out in int.
    m_lastFrame.resize(static_cast<std::size_t>(m_nLastWidth) * m_nLastHeight * 4);
    if (SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, m_lastFrame.data(),
                             m_nLastWidth * 4) != 0) {
        // An empty buffer is how SaveScreenshot knows there's no frame to write.
        m_lastFrame.clear();
    }
    SDL_RenderPresent(m_pRenderer);
}

TextureHandle SdlRenderBackend::CreateTexture(const Image& image, bool repeat) {
    (void)repeat;  // tiling is done by splitting geometry at texture edges
    if (image.Empty()) return {};
    SDL_Texture* texture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture == nullptr) {
        Log::Error("# cannot make a texture : {}", SDL_GetError());
        return {};
    }
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Ids only count up, so a handle kept after DestroyTexture can't reach a newer texture.
    const int id = m_nNextId++;
    m_textures[id] = texture;
    return {id, image.width, image.height};
}

void SdlRenderBackend::DestroyTexture(TextureHandle texture) {
    const auto it = m_textures.find(texture.id);
    // An unknown id, such as one destroyed before, is left alone.
    if (it == m_textures.end()) return;
    SDL_DestroyTexture(it->second);
    m_textures.erase(it);
}

bool SdlRenderBackend::SaveScreenshot(const std::string& file) {
    if (m_lastFrame.empty()) {
        Log::Error("# no frame to save : {}", file);
        return false;
    }
    // The surface borrows m_lastFrame's pixels rather than copying them; freeing it leaves the
    // buffer for another screenshot.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(m_lastFrame.data(), m_nLastWidth, m_nLastHeight, 32,
                                           m_nLastWidth * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface != nullptr && IMG_SavePNG(surface, file.c_str()) == 0;
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (!saved) Log::Error("# cannot save the screenshot {} : {}", file, IMG_GetError());
    return saved;
}

}  // namespace engine
