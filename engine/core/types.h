#pragma once
// Value types of the engine: points, sizes, rectangles, colours and 2D affine transforms.
// Coordinates are design points with y up; angles are degrees, clockwise positive.
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    friend constexpr bool operator==(Size a, Size b) { return a.width == b.width && a.height == b.height; }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    [[nodiscard]] constexpr float min_x() const { return origin.x; }
    [[nodiscard]] constexpr float min_y() const { return origin.y; }
    [[nodiscard]] constexpr float max_x() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float max_y() const { return origin.y + size.height; }
    [[nodiscard]] constexpr bool empty() const { return !(size.width > 0.0f) || !(size.height > 0.0f); }
    // Edges count as inside; an empty rectangle (a node at scale 0) contains nothing.
    [[nodiscard]] constexpr bool contains(Vec2 p) const {
        return !empty() && p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
    }
};

struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    friend constexpr bool operator==(Color3 a, Color3 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend constexpr bool operator==(Color4 x, Color4 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * other)(p) == this(other(p))
    [[nodiscard]] constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
                b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] Affine inverse() const;
    [[nodiscard]] Rect apply(const Rect& r) const;  // axis-aligned bounds of the transformed rectangle
};

}  // namespace eng
