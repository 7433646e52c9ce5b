#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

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
