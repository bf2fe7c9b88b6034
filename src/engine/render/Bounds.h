// Axis-aligned boxes in world space: what renderers occupy, what cameras test for visibility.
#pragma once

#include <algorithm>

#include "engine/Math.h"

namespace Engine {

struct Bounds {
    Vec3 center{};
    Vec3 size{};

    static Bounds FromMinMax(Vec3 min, Vec3 max) {
        return {{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f},
                {max.x - min.x, max.y - min.y, max.z - min.z}};
    }
    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }

    // Grows the box to hold the point.
    void Encapsulate(Vec3 p) {
        Vec3 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = FromMinMax(lo, hi);
    }
    // Touching boxes intersect.
    bool Intersects(const Bounds& o) const {
        const Vec3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    bool Contains(Vec3 p) const {
        const Vec3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace Engine
