// The triangles handed to SDL's software renderer, checked the way its rasteriser (SDL 2.26) takes
// them: corners truncated to whole pixels and held in half pixels, texel coordinates truncated to
// whole texels, and each textured triangle's texel x doubled-area product formed in 32 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/sdl/SoftwareTriangles.h"

namespace {

using Engine::Sdl::AppendSoftwareQuad;

struct Triangles {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// A quad round `centre`, `width` x `height` pixels, turned by `degrees`, textured 0..1.
Triangles Draw(float cx, float cy, float width, float height, float degrees, const SDL_Rect& clip, int tw,
               int th) {
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    const float xs[4] = {-width / 2, -width / 2, width / 2, width / 2};
    const float ys[4] = {height / 2, -height / 2, -height / 2, height / 2};
    const float us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 0, 1};
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {
            {cx + xs[i] * c - ys[i] * s, cy + xs[i] * s + ys[i] * c}, {255, 255, 255, 255}, {us[i], vs[i]}};
    Triangles t;
    AppendSoftwareQuad(quad, clip, tw, th, t.vertices, t.indices);
    return t;
}

double Area(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
    return ((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
            (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x)) /
           2;
}

// What SDL multiplies in 32 bits for a triangle: the third corner's texel coordinates by the
// cross product of the corners in half pixels (after its own one-texel pull-in at the maximum).
std::int64_t LargestProduct(const SDL_Vertex* v[3], int tw, int th) {
    std::int64_t d[3][2], s[3][2];
    for (int i = 0; i < 3; ++i) {
        d[i][0] = static_cast<std::int64_t>(static_cast<int>(v[i]->position.x)) * 2;
        d[i][1] = static_cast<std::int64_t>(static_cast<int>(v[i]->position.y)) * 2;
        s[i][0] = static_cast<int>(v[i]->tex_coord.x * static_cast<float>(tw));
        s[i][1] = static_cast<int>(v[i]->tex_coord.y * static_cast<float>(th));
    }
    for (int axis = 0; axis < 2; ++axis) {
        const std::int64_t top = std::max({s[0][axis], s[1][axis], s[2][axis]});
        const std::int64_t low = std::min({s[0][axis], s[1][axis], s[2][axis]});
        if (top > low)
            for (auto& p : s)
                if (p[axis] == top) --p[axis];
    }
    const std::int64_t area =
        std::llabs((d[1][0] - d[0][0]) * (d[2][1] - d[0][1]) - (d[1][1] - d[0][1]) * (d[2][0] - d[0][0]));
    return std::max(std::llabs(s[2][0] * area), std::llabs(s[2][1] * area));
}

TEST(SoftwareTriangles, LargePicturesAreSplitUntilTheRasterisersSumsFitAndStillCoverTheirPart) {
    struct Case {
        const char* what;
        float cx, cy, width, height, degrees;
        int tw, th;
    };
    const SDL_Rect view{0, 0, 1280, 720};
    const Case cases[] = {
        // The benchmark's crash: the 1632 x 772 track over most of the view, turned a hair.
        {"the track, a hair off square", 646, 322, 1094, 514, 0.6f, 1632, 772},
        {"a square picture turned inside the view", 640, 360, 560, 560, 10, 2048, 2048},
        {"a wide picture far past every edge", 640, 360, 20000, 9000, 30, 4096, 1024},
        {"a glyph page's cell, small", 300, 200, 40, 60, 10, 512, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Triangles t = Draw(c.cx, c.cy, c.width, c.height, c.degrees, view, c.tw, c.th);
        const float a = c.degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
        ASSERT_EQ(t.indices.size() % 3, 0u);
        ASSERT_FALSE(t.indices.empty());
        double covered = 0;
        for (std::size_t i = 0; i < t.indices.size(); i += 3) {
            const SDL_Vertex* v[3] = {&t.vertices[static_cast<std::size_t>(t.indices[i])],
                                      &t.vertices[static_cast<std::size_t>(t.indices[i + 1])],
                                      &t.vertices[static_cast<std::size_t>(t.indices[i + 2])]};
            EXPECT_LE(LargestProduct(v, c.tw, c.th), std::numeric_limits<std::int32_t>::max())
                << "triangle " << i / 3;
            for (const SDL_Vertex* p : v) {
                EXPECT_GE(p->position.x, 0);
                EXPECT_LE(p->position.x, 1280);
                EXPECT_GE(p->position.y, 0);
                EXPECT_LE(p->position.y, 720);
                // Each corner shows the picture's own texel there, to within half a texel, as SDL
                // truncates it.
                const float dx = p->position.x - c.cx, dy = p->position.y - c.cy;
                const float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
                const float tw = static_cast<float>(c.tw), th = static_cast<float>(c.th);
                // SDL refuses a whole batch for one coordinate outside 0..1.
                EXPECT_TRUE(p->tex_coord.x >= 0 && p->tex_coord.x <= 1 && p->tex_coord.y >= 0 &&
                            p->tex_coord.y <= 1);
                EXPECT_NEAR(std::floor(p->tex_coord.x * tw), (lx / c.width + 0.5f) * tw, 0.55f);
                EXPECT_NEAR(std::floor(p->tex_coord.y * th), (ly / c.height + 0.5f) * th, 0.55f);
            }
            covered += std::fabs(Area(v[0]->position, v[1]->position, v[2]->position));
        }
        // The pieces cover what the view shows of the quad: all of it, or the whole view.
        const double whole = std::min(static_cast<double>(c.width) * c.height, 1280.0 * 720.0);
        EXPECT_NEAR(covered, whole, whole * 1e-3);
    }
}

} // namespace
