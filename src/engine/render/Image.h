// Pixels in memory (RGBA, 8 bits a channel, rows top to bottom): loaded from files, made
// from simple shapes where a picture is missing, and turned into textures by a backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

enum class ShapeKind { Box, RoundedBox, Circle, Triangle, Diamond, Star };

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAABBGGRR in memory order R, G, B, A

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // A PNG (or any format the image library reads); nothing, with an error line, on failure.
    static std::optional<Image> Load(const std::string& file);
    // A white shape with soft edges, to be tinted when drawn.
    static Image Shape(ShapeKind kind, int width, int height);
    // count shapes of size x size side by side (a row of rating stars).
    static Image ShapeRow(ShapeKind kind, int count, int size);
    static std::uint32_t Pack(const Color& c);
};

}  // namespace engine
