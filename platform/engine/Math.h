#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Positions and sizes as whole pixels. A layout may scale an object far beyond any screen, or
// to infinity; converting such a number to int as it is is undefined. It is held to +-2^28,
// far outside every screen and far from where sums and differences of a few of them overflow
// an int; NaN is 0.
inline constexpr double kMostPixels = 1 << 28;
inline int wholePixels(double v) { return v == v ? static_cast<int>(std::clamp(v, -kMostPixels, kMostPixels)) : 0; }
inline int floorPixels(double v) { return wholePixels(std::floor(v)); }
inline int ceilPixels(double v) { return wholePixels(std::ceil(v)); }
inline int roundPixels(double v) { return wholePixels(std::round(v)); }

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

// Positions are in screen pixels of the design resolution: x to the right, y downwards.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

// An 8-bit colour; tints multiply the picture's colour and alpha.
struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color a, Color b) = default;
};

// Rotates (x, y) by `degrees`, counter-clockwise as seen on the screen.
inline Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    // y points down, so a visual counter-clockwise turn uses -s on x.
    return {static_cast<float>(c * v.x + s * v.y), static_cast<float>(-s * v.x + c * v.y)};
}

}  // namespace engine
