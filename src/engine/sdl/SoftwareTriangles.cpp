// Cutting quads to the clip and splitting large textured ones for SDL's software renderer (see
// SoftwareTriangles.h for the faults this keeps clear of).
#include "engine/sdl/SoftwareTriangles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Sdl {
namespace {

// Half of what a 32-bit int holds: SDL snaps corners to whole pixels, which moves the area a little.
constexpr double kProductLimit = 1u << 30;
// Each split quarters a piece; six are enough for a 16,384-texel picture over a 4K view.
constexpr int kMaxSplits = 6;

double PolygonArea(const SDL_Vertex* v, int n) {
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint& a = v[i].position;
        const SDL_FPoint& b = v[(i + 1) % n].position;
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) / 2;
}

// How many times to quarter each triangle of a quad so that SDL's texel x doubled-area product
// stays under the limit. The area is the quad's, capped by the clip's (what any visible piece can
// cover), not the visible part's: quads of one size then split alike, and pieces meet at the same
// corners along their shared edges.
int Splits(const SDL_Vertex (&quad)[4], const SDL_Rect& clip, int textureWidth, int textureHeight) {
    if (textureWidth <= 0 || textureHeight <= 0) return 0;
    double texels = 0;
    for (const SDL_Vertex& v : quad)
        texels = std::max({texels, std::fabs(static_cast<double>(v.tex_coord.x) * textureWidth),
                           std::fabs(static_cast<double>(v.tex_coord.y) * textureHeight)});
    const double area = std::min(PolygonArea(quad, 4), static_cast<double>(clip.w) * clip.h);
    double product = 8 * area * (texels + 1);
    int splits = 0;
    for (; product > kProductLimit && splits < kMaxSplits; ++splits)
        product /= 4;
    return splits;
}

SDL_Vertex Middle(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m = a;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    return m;
}

// Where the batch goes, and the texture's size (0 x 0: none).
struct Batch {
    std::vector<SDL_Vertex>& vertices;
    std::vector<int>& indices;
    int textureWidth, textureHeight;

    // SDL truncates each corner's texel coordinate to a whole texel; a corner made here (on the
    // clip, or in a split) is set on the nearest one instead, so the pieces of a picture shown
    // large stay within half a texel of each other rather than one. Kept inside 0..1: SDL drops
    // the whole batch for one coordinate a rounding error past either end.
    void Push(SDL_Vertex v) {
        if (textureWidth > 0 && textureHeight > 0) {
            const auto w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
            v.tex_coord.x = std::clamp((std::round(v.tex_coord.x * w) + 0.25f) / w, 0.0f, 1.0f);
            v.tex_coord.y = std::clamp((std::round(v.tex_coord.y * h) + 0.25f) / h, 0.0f, 1.0f);
        }
        vertices.push_back(v);
    }
};

// Quarters through the edges' middles, so two triangles sharing an edge split it at the same points.
void AppendTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int splits, Batch& batch) {
    if (splits > 0) {
        const SDL_Vertex ab = Middle(a, b), bc = Middle(b, c), ca = Middle(c, a);
        AppendTriangle(a, ab, ca, splits - 1, batch);
        AppendTriangle(ab, b, bc, splits - 1, batch);
        AppendTriangle(ca, bc, c, splits - 1, batch);
        AppendTriangle(ab, bc, ca, splits - 1, batch);
        return;
    }
    const int base = static_cast<int>(batch.vertices.size());
    batch.Push(a);
    batch.Push(b);
    batch.Push(c);
    for (int k = 0; k < 3; ++k)
        batch.indices.push_back(base + k);
}

// Sutherland-Hodgman against the clip's four edges; a quad comes out with at most eight corners.
int ClipToRect(const SDL_Vertex (&quad)[4], const SDL_Rect& clip, std::array<SDL_Vertex, 12>& in) {
    std::array<SDL_Vertex, 12> out{};
    std::copy(std::begin(quad), std::end(quad), in.begin());
    int n = 4;
    const float edges[4] = {static_cast<float>(clip.x), static_cast<float>(clip.y),
                            static_cast<float>(clip.x + clip.w), static_cast<float>(clip.y + clip.h)};
    for (int e = 0; e < 4 && n > 0; ++e) {
        const bool vertical = e % 2 == 0, low = e < 2;
        auto coord = [vertical](const SDL_Vertex& v) { return vertical ? v.position.x : v.position.y; };
        auto inside = [&](const SDL_Vertex& v) { return low ? coord(v) >= edges[e] : coord(v) <= edges[e]; };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_Vertex& a = in[static_cast<std::size_t>(i)];
            const SDL_Vertex& b = in[static_cast<std::size_t>((i + 1) % n)];
            if (inside(a)) out[static_cast<std::size_t>(m++)] = a;
            if (inside(a) != inside(b)) {
                const float t = (edges[e] - coord(a)) / (coord(b) - coord(a));
                SDL_Vertex v = a;
                v.position.x = a.position.x + (b.position.x - a.position.x) * t;
                v.position.y = a.position.y + (b.position.y - a.position.y) * t;
                v.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t;
                v.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t;
                out[static_cast<std::size_t>(m++)] = v;
            }
        }
        in = out;
        n = m;
    }
    return n;
}

} // namespace

void AppendSoftwareQuad(const SDL_Vertex (&quad)[4], const SDL_Rect& clip, int textureWidth,
                        int textureHeight, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    for (const SDL_Vertex& v : quad)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.tex_coord.x) ||
            !std::isfinite(v.tex_coord.y))
            return;
    const int splits = Splits(quad, clip, textureWidth, textureHeight);
    const float cx0 = static_cast<float>(clip.x), cy0 = static_cast<float>(clip.y);
    const float cx1 = cx0 + static_cast<float>(clip.w), cy1 = cy0 + static_cast<float>(clip.h);
    const bool inside = std::all_of(std::begin(quad), std::end(quad), [&](const SDL_Vertex& v) {
        return v.position.x >= cx0 && v.position.x <= cx1 && v.position.y >= cy0 && v.position.y <= cy1;
    });
    if (inside && splits == 0) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
        return;
    }
    std::array<SDL_Vertex, 12> polygon{};
    const int n = ClipToRect(quad, clip, polygon);
    if (n < 3) return;
    Batch batch{vertices, indices, textureWidth, textureHeight};
    if (splits == 0) {
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < n; ++i)
            batch.Push(polygon[static_cast<std::size_t>(i)]);
        for (int i = 1; i + 1 < n; ++i)
            for (int k : {0, i, i + 1})
                indices.push_back(base + k);
        return;
    }
    for (int i = 1; i + 1 < n; ++i)
        AppendTriangle(polygon[0], polygon[static_cast<std::size_t>(i)],
                       polygon[static_cast<std::size_t>(i + 1)], splits, batch);
}

} // namespace Engine::Sdl
