/*
 * Computes smooth noise by hashing the four grid corners around a point to gradients, evaluating
 * each at the point's offset from its corner and blending the results. The hash table is built on
 * first use from a fixed start value, so equal coordinates give equal results in every run.
 */
#include "framework/toolkit/PerlinNoise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace BW {

namespace {
// A fixed permutation of 0..255 (built once from a small LCG), doubled to avoid wrapping.
const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i)
            p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        std::uint32_t state = 0x2545F491u;
        // A downward Fisher-Yates shuffle, which keeps every value exactly once. The shift
        // discards the generator's low bits, which repeat after short periods.
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            const auto j = static_cast<std::size_t>((state >> 8) % static_cast<std::uint32_t>(i + 1));
            std::swap(p[static_cast<std::size_t>(i)], p[j]);
        }
        // The largest index used below is 255 + 255 + 1 = 511, which just fits.
        std::array<std::uint8_t, 512> doubled{};
        for (std::size_t i = 0; i < 512; ++i)
            doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

float Fade(float t) {
    // Maps 0 to 0 and 1 to 1 with zero slope at both ends, so neighbouring cells join without a
    // visible crease.
    return t * t * t * (t * (t * 6 - 15) + 10);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float Gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}
} // namespace

float PerlinNoise(float x, float y) {
    // Infinity and NaN cannot be converted to an integer cell, so they get the middle value.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // The mask wraps negative cells too, so -1 becomes 255, and the pattern repeats every 256
    // units.
    const auto xi = static_cast<std::size_t>(static_cast<long long>(fx) & 255);
    const auto yi = static_cast<std::size_t>(static_cast<long long>(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const std::uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    const std::uint8_t ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const float n = Lerp(Lerp(Gradient(aa, dx, dy), Gradient(ba, dx - 1, dy), u),
                         Lerp(Gradient(ab, dx, dy - 1), Gradient(bb, dx - 1, dy - 1), u), v);
    // n lies in about -1..1.
    return (n + 1) * 0.5f;
}

} // namespace BW
