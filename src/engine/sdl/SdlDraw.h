// Draws a frame of the engine's render models with an SDL renderer: for each camera (in depth
// order) its background and the world items of CollectDrawList back to front, its particle
// bursts and highlight outlines; then the canvases' UI items; the black-and-white weight applies
// to everything drawn. Text is drawn glyph by glyph from atlases (see SdlFonts.h), placed by the
// engine's own layout, so the visible-character limit, per-character scales, colours and marks
// cost nothing extra and a typing text never makes a texture per frame.
//
//   Affine        a local-to-pixel mapping (a transform seen through a camera, or a UI rectangle)
//   FrameDrawer   the frame; DrawString for labels the back end draws itself (cards, frame rate)
#pragma once

#include <SDL.h>

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace Engine {
class Camera;
class HighlightEffect;
class ParticleEffect;
class Text;
class Transform;
} // namespace Engine

namespace Engine::Sdl {

class FontLibrary;
class ImageLibrary;

// pixel = origin + x * local.x + y * local.y, in output pixels with y down.
struct Affine {
    Vec2 origin{}, x{1, 0}, y{0, -1};
    Vec2 operator()(float lx, float ly) const {
        return {origin.x + x.x * lx + y.x * ly, origin.y + x.y * lx + y.y * ly};
    }
    // Output pixels per local unit, vertically (what a glyph's pixel size follows).
    float PixelsPerUnit() const { return y.Length(); }
};

class FrameDrawer {
  public:
    FrameDrawer(SDL_Renderer* renderer, ImageLibrary& images, FontLibrary& fonts);

    // The whole frame into the renderer's current viewport of `width` x `height` output pixels.
    void Draw(int width, int height);

    // A single line of plain text centred on `center` (local units of `map`), `fontSize` local
    // units high. Used for the placeholder cards' labels and the frame-rate readout.
    void DrawString(std::string_view text, const Affine& map, Vec2 center, float fontSize, Color color);
    // A rich text (its layout, visible limit, colours, marks and character scales) through `map`;
    // `multiply` tints every character (UI tint and group alpha).
    void DrawText(const Text& text, const Affine& map, Color multiply);

    struct Stats {
        int worldItems = 0, uiItems = 0, glyphs = 0, cards = 0, particles = 0, batches = 0;
    };
    const Stats& LastStats() const { return stats_; }

    // Pushes what is batched (before anything draws around the batcher, e.g. the GUI).
    void Flush();
    // Axis-aligned quads as rectangle copies rather than triangles: what SDL's software renderer
    // draws several times faster (hardware renderers prefer the batched triangles).
    void SetDirectRects(bool on) { directRects_ = on; }

  private:
    void DrawCamera(const Camera& camera, bool withUi);
    void DrawWorldItem(const DrawItem& item, const Camera& camera);
    void DrawUiItem(const DrawItem& item);
    void DrawSprite(const Affine& map, Vec2 size, std::string_view image, Color color, bool flipX, bool flipY,
                    std::string_view label, int tilesX, int tilesY);
    void DrawCard(const Affine& map, Vec2 size, std::string_view id, Color color, std::string_view label);
    void DrawParticles(const Camera& camera);
    void DrawHighlights(const Camera& camera);
    void FillScreenRect(const Rect& screen, Color color);

    // Batching: quads share one SDL_RenderGeometry call while their texture stays the same.
    void Quad(SDL_Texture* texture, const Vec2 (&corners)[4], float u0, float v0, float u1, float v1,
              Color color);
    void DirectRect(SDL_Texture* texture, const Vec2 (&corners)[4], float u0, float v0, float u1, float v1,
                    Color color);
    SDL_Color ToSdl(Color c) const;
    Color Desaturate(Color c) const;

    SDL_Renderer* renderer_;
    ImageLibrary& images_;
    FontLibrary& fonts_;
    int width_ = 1, height_ = 1;
    SDL_Rect clip_{0, 0, 1, 1}; // the drawing camera's clip, in the frame's pixels
    float grey_ = 0;            // black-and-white weight of this frame
    float time_ = 0;            // presentation seconds (pulses)
    std::vector<DrawItem> items_;
    // What the frame's cameras draw from, found once a frame.
    std::vector<Renderer*> renderers_;
    std::vector<ParticleEffect*> particles_;
    std::vector<HighlightEffect*> highlights_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    int batchTextureWidth_ = 0, batchTextureHeight_ = 0;
    bool directRects_ = false;
    Stats stats_;
    // Seconds a stopped particle effect has been letting its last particles fade, by object.
    std::unordered_map<std::uint64_t, float> lingering_;
    std::uint64_t lastFrameCount_ = 0;
};

// Local-to-pixel mapping of a transform seen through a camera, in a viewport `height` pixels high;
// false when the object is behind a perspective camera.
bool WorldAffine(const Transform& transform, const Camera& camera, int height, Affine& out);

} // namespace Engine::Sdl
