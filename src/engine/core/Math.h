// Small vector types and helpers shared by the whole engine.
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares the floats exactly, with no tolerance, so two vectors reached by different
    // arithmetic can differ in the last bit and test unequal.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing, so
    // callers can get zero back as well as a unit vector.
    Vector2 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // current moved towards target by at most maxDelta, never past it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        const Vector2 delta = target - current;
        const float distance = delta.Magnitude();
        // With maxDelta at 0 or more, the first case also takes a distance of 0, so the division
        // below only sees a positive one. From (0, 0) to (3, 4) with maxDelta 2 the distance is 5,
        // the factor 0.4 and the result (1.2, 1.6).
        return distance <= maxDelta ? target : current + delta * (maxDelta / distance);
    }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float ax, float ay, float az = 0.0f) : x(ax), y(ay), z(az) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected; z keeps its default of 0.
    constexpr Vector3(Vector2 v)
        : x(v.x), y(v.y) {}  // NOLINT: widening like the engine's own vectors

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // current moved towards target by at most maxDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        const Vector3 delta = target - current;
        const float distance = delta.Magnitude();
        return distance <= maxDelta ? target : current + delta * (maxDelta / distance);
    }
    // The order of the arguments matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping
    // them flips the sign.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Unsigned angle in degrees between two directions.
    static float Angle(const Vector3& a, const Vector3& b);

    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// t is held to [0, 1], so the result does not run past either end: Lerp(10, 20, 1.5) gives 20.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp(t, 0.0f, 1.0f);
}
}  // namespace math

inline float Vector3::Angle(const Vector3& a, const Vector3& b) {
    const float denom = a.Magnitude() * b.Magnitude();
    // A zero vector has no direction; 0 is returned in place of the NaN that 0 / 0 would give.
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos gives NaN, hence the clamp. For
    // (1, 0, 0) and (0, 2, 0) it is 0 / 2 = 0, which gives 90 degrees.
    return std::acos(math::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * math::kRad2Deg;
}

}  // namespace engine
