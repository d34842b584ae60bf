#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

std::uint32_t Image::Pack(const Color& c) {
    return static_cast<std::uint32_t>(c.R8()) | (static_cast<std::uint32_t>(c.G8()) << 8) |
           (static_cast<std::uint32_t>(c.B8()) << 16) | (static_cast<std::uint32_t>(c.A8()) << 24);
}

std::optional<Image> Image::Load(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        Log::Error("# image unreadable : {} ({})", file, IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        Log::Error("# image unreadable : {} ({})", file, SDL_GetError());
        return std::nullopt;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * rgba->w], row,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

namespace {

// Signed distance (in pixels, negative inside) from a pixel centre to the shape's edge.
float Distance(ShapeKind kind, float x, float y, float w, float h) {
    const float cx = w * 0.5f, cy = h * 0.5f;
    const float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
    switch (kind) {
        case ShapeKind::Box:
            return std::max(dx - cx, dy - cy);
        case ShapeKind::RoundedBox: {
            const float radius = std::min(w, h) * 0.25f;
            const float qx = std::max(dx - (cx - radius), 0.0f);
            const float qy = std::max(dy - (cy - radius), 0.0f);
            const float outside = std::sqrt(qx * qx + qy * qy);
            const float inside = std::min(std::max(dx - (cx - radius), dy - (cy - radius)), 0.0f);
            return outside + inside - radius;
        }
        case ShapeKind::Circle: {
            // An ellipse filling the box, measured in the shorter axis' pixels.
            const float nx = dx / cx, ny = dy / cy;
            return (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(cx, cy);
        }
        case ShapeKind::Triangle: {
            // Point up: apex at the top centre, base along the bottom.
            const float t = y / h;  // 0 at the top row
            const float halfWidth = cx * t;
            return std::max(dx - halfWidth, std::fabs(y - cy) - cy);
        }
        case ShapeKind::Diamond:
            return (dx / cx + dy / cy - 1.0f) * std::min(cx, cy) * 0.7071f;
    }
    return 0.0f;
}

}  // namespace

Image Image::Shape(ShapeKind kind, int width, int height) {
    Image image;
    image.width = std::max(1, width);
    image.height = std::max(1, height);
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float d = Distance(kind, x + 0.5f, y + 0.5f, static_cast<float>(image.width),
                                     static_cast<float>(image.height));
            const float coverage = math::Clamp(0.5f - d, 0.0f, 1.0f);
            image.At(x, y) = Pack(Color::White().WithAlpha(coverage));
        }
    }
    return image;
}

}  // namespace engine
