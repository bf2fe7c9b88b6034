// Small value types shared by every layer: vectors, colours, rectangles.
#pragma once

#include <cmath>

namespace Engine {

// Starts at the origin, and equality below is exact on each float, so values that differ only by
// rounding compare unequal.
struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Starts as opaque white, unlike the vectors, which start at zero.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color p, Color q) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(Rect p, Rect q) = default;
    // All four edges count as inside: a rect at 0, 0 of size 10 by 10 contains the point 10, 10,
    // so two rects that touch both contain the points on their shared edge. A negative width or
    // height contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// Does not clamp t: from 0 to 10, a t of 1.5 gives 15.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
// Alpha blends like the other channels and does not weight them: halfway from White to Clear is
// 0.5 in all four.
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

} // namespace Engine
