/*
 * Fills pixel buffers either from image files or from signed distances to simple shapes. Load
 * converts whatever was decoded to one four-byte layout, and Pack builds the same layout for
 * computed colours. Shape asks Distance about each pixel centre and turns the answer into alpha,
 * with stars passed on to StarDistance. ShapeRow draws one shape and copies it side by side.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

std::uint32_t Image::Pack(const Color& c) {
    // Red takes the lowest byte, so opaque red packs to 0xFF0000FF.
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
    // The converted surface is a separate one, so the source is freed before the result is checked
    // and neither path leaks it.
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
        // Rows are copied one at a time because the surface's pitch may include padding beyond
        // width * 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * rgba->w], row,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

namespace {

// Signed distance from a point to a five-pointed star filling a w x h box, point up, its
// inner corners at 0.4 of the outer radius.
float StarDistance(float x, float y, float w, float h) {
    const float cx = w * 0.5f, cy = h * 0.5f;
    const float radius = std::min(cx, cy);
    std::array<Vector2, 10> corners;
    for (int i = 0; i < 10; ++i) {
        // Corners lie 36 degrees apart, starting at the top, outer and inner in turn. In a 100 x
        // 100 box corner 0 is at (50, 0) and the inner ones are 20 from the centre.
        const float angle = math::kPi * 0.5f + math::kPi * static_cast<float>(i) / 5.0f;
        const float r = (i % 2 == 0 ? radius : radius * 0.4f);
        // Image rows run downwards: the top point has the smallest y.
        corners[i] = {cx + r * std::cos(angle), cy - r * std::sin(angle)};
    }
    float nearest = 1e9f;
    bool inside = false;
    // j starts at the last corner, so the first edge closes the outline.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vector2 a = corners[j], b = corners[i];
        const Vector2 ab = b - a, ap = Vector2{x, y} - a;
        // Clamping t keeps the nearest point on the edge itself, not on its extension.
        const float t =
            math::Clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        const Vector2 d = ap - ab * t;
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y));
        // Each edge crossed to the right of the point flips inside, so an odd count means inside.
        // The first test also rules out ab.y being zero before the division.
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ab.x / ab.y) inside = !inside;
    }
    return inside ? -nearest : nearest;
}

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
            // Negative only in the core between the corner centres. At the middle of a 100 x 40
            // box the radius is 10 and this is -10, so the result is -20, the distance to the long
            // sides.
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
            // The slanted sides are measured along the row, not at right angles to the edge.
            return std::max(dx - halfWidth, std::fabs(y - cy) - cy);
        }
        case ShapeKind::Diamond:
            // 0.7071 is about 1 / sqrt(2), which turns the summed axis offsets into the
            // perpendicular distance when the box is square.
            return (dx / cx + dy / cy - 1.0f) * std::min(cx, cy) * 0.7071f;
        case ShapeKind::Star:
            return StarDistance(x, y, w, h);
    }
    return 0.0f;
}

}  // namespace

Image Image::Shape(ShapeKind kind, int width, int height) {
    Image image;
    // At least one pixel each way, so that Distance never divides by a zero width or height.
    image.width = std::max(1, width);
    image.height = std::max(1, height);
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float d = Distance(kind, x + 0.5f, y + 0.5f, static_cast<float>(image.width),
                                     static_cast<float>(image.height));
            // The edge fades over one pixel: half a pixel inside is opaque, on the edge is 0.5,
            // half a pixel outside is clear.
            const float coverage = math::Clamp(0.5f - d, 0.0f, 1.0f);
            image.At(x, y) = Pack(Color::White().WithAlpha(coverage));
        }
    }
    return image;
}

Image Image::ShapeRow(ShapeKind kind, int count, int size) {
    const Image one = Shape(kind, size, size);
    Image row;
    row.width = one.width * std::max(1, count);
    row.height = one.height;
    row.pixels.assign(static_cast<std::size_t>(row.width) * row.height, 0);
    // A count below 1 still yields one shape, matching the width set above.
    for (int i = 0; i < std::max(1, count); ++i) {
        for (int y = 0; y < one.height; ++y) {
            for (int x = 0; x < one.width; ++x) row.At(i * one.width + x, y) = one.At(x, y);
        }
    }
    return row;
}

}  // namespace engine
