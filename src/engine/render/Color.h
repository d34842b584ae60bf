// An RGBA colour with components in 0..1.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Holds a colour as four floats and does its arithmetic on them unclamped, so a component may
// leave 0..1 until one of the byte accessors converts it for drawing. Multiplying tints one colour
// by another, with opaque white as the neutral value. Equality compares the floats exactly.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float ar, float ag, float ab, float aa = 1.0f) : r(ar), g(ag), b(ab), a(aa) {}
    // From 0xRRGGBB or 0xRRGGBBAA written as bytes.
    static constexpr Color Rgb(std::uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        // Clamping t keeps the blend between the two ends: t = 1.5 counts as 1.
        const float k = math::Clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * k, x.g + (y.g - x.g) * k, x.b + (y.b - x.b) * k,
                x.a + (y.a - x.a) * k};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Bytes for drawing, clamped.
    std::uint8_t R8() const { return Byte(r); }
    std::uint8_t G8() const { return Byte(g); }
    std::uint8_t B8() const { return Byte(b); }
    std::uint8_t A8() const { return Byte(a); }

  private:
    static std::uint8_t Byte(float v) {
        // Clamping first keeps the cast within a byte, and adding 0.5 makes it round instead of
        // truncate: 0.5 gives 127.5 + 0.5 = 128.
        return static_cast<std::uint8_t>(math::Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

}  // namespace engine
