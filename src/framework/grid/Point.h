// An integer grid point; Y grows upwards (North is +1).
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace BW {

struct Point {
    int X = 0;
    int Y = 0;

    constexpr Point() = default;
    constexpr Point(int x, int y) : X(x), Y(y) {}
    // Each coordinate truncated toward zero.
    explicit Point(Engine::Vec2 v) : X(static_cast<int>(v.x)), Y(static_cast<int>(v.y)) {}

    static const Point North, South, East, West, Infinity;

    // "3 -2"
    std::string ToString() const { return std::to_string(X) + " " + std::to_string(Y); }
    // The text before the first blank and the text from that blank on. A text that is not two
    // integers gives nothing (and a warning) instead of throwing.
    static std::optional<Point> FromString(std::string_view text);

    float Distance(Point p) const {
        const double dx = static_cast<double>(X) - p.X, dy = static_cast<double>(Y) - p.Y;
        return static_cast<float>(std::sqrt(dx * dx + dy * dy));
    }
    int DeltaXY(Point p) const { return std::abs(X - p.X) + std::abs(Y - p.Y); }

    // X + Y, as the grids' own hash; containers use PointHash, which spreads better.
    int GetHashCode() const { return static_cast<int>(static_cast<unsigned>(X) + static_cast<unsigned>(Y)); }
    bool Equals(Point p) const { return *this == p; }

    // Wraps instead of overflowing, so a neighbour of Infinity is defined (and simply off any grid).
    friend constexpr Point operator+(Point a, Point b) {
        return {static_cast<int>(static_cast<unsigned>(a.X) + static_cast<unsigned>(b.X)),
                static_cast<int>(static_cast<unsigned>(a.Y) + static_cast<unsigned>(b.Y))};
    }
    friend constexpr bool operator==(Point a, Point b) = default;
};

inline constexpr Point Point::North{0, 1};
inline constexpr Point Point::South{0, -1};
inline constexpr Point Point::East{1, 0};
inline constexpr Point Point::West{-1, 0};
inline constexpr Point Point::Infinity{2147483647, 2147483647};

struct PointHash {
    std::size_t operator()(Point p) const noexcept {
        std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.X)) << 32) ^
                          static_cast<std::uint32_t>(p.Y);
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<std::size_t>(k);
    }
};

} // namespace BW

template <> struct std::hash<BW::Point> : BW::PointHash {};
