// What drawing needs of a graphics device: textured, coloured triangles in window pixels,
// a clip rectangle, textures made from images, and a screenshot of the last frame.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace engine {

struct TextureHandle {
    int id = -1;
    int width = 0;
    int height = 0;
    bool Valid() const { return id >= 0; }
};

struct Vertex {
    Vector2 position;  // window pixels, y down
    Color color;
    Vector2 uv;  // 0..1 over the texture; repeats outside
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // The drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // False when nothing drawn is ever seen (no window, no screenshot): then only how much
    // is drawn counts, and callers may pass triangles without vertices and textures
    // without pixels.
    virtual bool DrawsPixels() const { return true; }

    virtual void BeginFrame(const Color& clear) = 0;
    // Triangles by index; an invalid texture draws plain colour.
    virtual void DrawGeometry(TextureHandle texture, std::span<const Vertex> vertices,
                              std::span<const int> indices) = 0;
    virtual void Clip(const std::optional<PixelRect>& rect) = 0;
    virtual void EndFrame() = 0;

    virtual TextureHandle CreateTexture(const Image& image, bool repeat) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;

    // Saves the last drawn frame as PNG; false, with an error line, when it cannot.
    virtual bool SaveScreenshot(const std::string& file) = 0;
};

}  // namespace engine
