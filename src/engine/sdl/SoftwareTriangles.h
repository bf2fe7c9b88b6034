// Triangles for SDL's software renderer, shaped around the 32-bit sums of its rasteriser (SDL 2.26):
//  - for each textured triangle it multiplies a texel coordinate by the triangle's doubled area in
//    half pixels (8 x its area in pixels) in an int. Past 2^31 (a picture some 1,600 texels wide
//    over half a 720p view, as the match's track under a moving camera) the product wraps, the
//    texels read land outside the picture, and the program crashes or draws garbage. Textured
//    quads are split here until every piece keeps that product under half the limit;
//  - it walks only the visible part of a triangle but sums over all of it: every quad is cut to
//    the clip first, so no corner lies far enough off the view to overflow the area itself, and
//    a large picture needs no more pieces than the view can show.
#pragma once

#include <SDL.h>

#include <vector>

namespace Engine::Sdl {

// Appends the triangles of `quad` (corners in order round it, positions in output pixels, texture
// coordinates in 0..1) that lie inside `clip` to a batch for SDL_RenderGeometry. `textureWidth` and
// `textureHeight` are the texture's size in texels, 0 for an untextured quad. Corners that are not
// finite draw nothing.
void AppendSoftwareQuad(const SDL_Vertex (&quad)[4], const SDL_Rect& clip, int textureWidth,
                        int textureHeight, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

} // namespace Engine::Sdl
