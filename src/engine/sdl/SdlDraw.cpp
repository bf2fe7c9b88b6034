#include "engine/sdl/SdlDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Images.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlImages.h"
#include "engine/sdl/SoftwareTriangles.h"
#include "engine/ui/Graphic.h"

namespace Engine::Sdl {
namespace {

// Glyph cells are given in atlas pixels and divided by this to make texture coordinates, so it
// must change together with the atlas.
constexpr float kPageSize = 512; // FontLibrary's atlas page size
constexpr int kMaxTiles = 64;    // per axis, so a tiled sprite stretched over the world stays cheap
constexpr int kParticlesPerBurst = 14;
constexpr float kBurstInterval = 0.35f; // seconds between bursts while emitting

// Channel by channel, alpha included. Nothing is clamped here; ToSdl does that at the end, so
// factors above 1 can still be brought down by a later one.
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// 32-bit FNV-1a, whose unsigned overflow is part of the hash. Reading bytes as unsigned char gives
// the same value whether plain char is signed or not.
std::uint32_t Fnv(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// A calm colour per id, so one missing image is always the same card and two differ.
Color CardColor(std::string_view id) {
    const std::uint32_t h = Fnv(id);
    // HSV to RGB with fixed saturation and value; hue runs over 0 to just under 6. With h % 360 =
    // 90, hue is 1.5, c 0.414, x 0.207 and m 0.506, so case 1 gives about (0.71, 0.92, 0.51).
    const float hue = static_cast<float>(h % 360) / 60.0f;
    const float s = 0.45f, v = 0.92f;
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    return {r + m, g + m, b + m, 1};
}

// A repeatable pseudo-random number in 0..1 for particle n of burst b.
float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t salt) {
    // The salt draws several unrelated numbers for one particle: DrawParticles uses 1 for angle, 2
    // for speed and 3 for size.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // Only 24 bits are kept because a float holds each such integer exactly; the result therefore
    // reaches 0 and 1 but never passes 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Counts code points by skipping continuation bytes (10xxxxxx): a two-byte letter counts once.
// Text made of stray continuation bytes gives 0, so callers that divide must guard.
int Utf8Count(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Screen y grows upward from the bottom while SDL rows grow downward: in a frame 720 high, y = 700
// becomes row 20. Depth is dropped.
Vec2 ToPixels(Vec3 screen, int height) {
    return {screen.x, static_cast<float>(height) - screen.y};
}

} // namespace

// Projects the local origin and the points one unit along local x and y; the differences are the
// pixel steps per unit. This is exact for an orthographic camera, while under perspective the item
// is drawn as a parallelogram without foreshortening. The height flip is already included, so an
// upright object has a negative out.y.y.
bool WorldAffine(const Transform& transform, const Camera& camera, int height, Affine& out) {
    const Vec3 s0 = camera.WorldToScreenPoint(transform.TransformPoint({0, 0, 0}));
    // Checked before anything is written: on this return `out` is left as it was. An orthographic
    // camera has no such test.
    if (!camera.orthographic && s0.z <= camera.nearClipPlane) return false;
    const Vec3 s1 = camera.WorldToScreenPoint(transform.TransformPoint({1, 0, 0}));
    const Vec3 s2 = camera.WorldToScreenPoint(transform.TransformPoint({0, 1, 0}));
    const Vec2 p0 = ToPixels(s0, height), p1 = ToPixels(s1, height), p2 = ToPixels(s2, height);
    out.origin = p0;
    out.x = p1 - p0;
    out.y = p2 - p0;
    // NaN or infinity from a degenerate transform would otherwise spread to every vertex of the
    // item; callers skip the item on false.
    return std::isfinite(out.origin.x) && std::isfinite(out.origin.y) && std::isfinite(out.x.x) &&
           std::isfinite(out.x.y) && std::isfinite(out.y.x) && std::isfinite(out.y.y);
}

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, ImageLibrary& images, FontLibrary& fonts)
    : renderer_(renderer), images_(images), fonts_(fonts) {
    // Room for 1024 quads at four vertices and six indices each. Flush clears the vectors but
    // keeps their capacity, so later frames seldom allocate.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

// Moves the colour toward its luminance by grey_. The weights add up to 1, so a grey stays as it
// is. This treats tints and fills only; the colours inside a picture are handled by the second
// pass in DrawSprite.
Color FrameDrawer::Desaturate(Color c) const {
    if (grey_ <= 0) return c;
    const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return {Lerp(c.r, l, grey_), Lerp(c.g, l, grey_), Lerp(c.b, l, grey_), c.a};
}

SDL_Color FrameDrawer::ToSdl(Color c) const {
    c = Desaturate(c);
    const auto to8 = [](float v) {
        // Non-finite values are replaced first, since clamp lets NaN through and rounding it has
        // no defined result. Infinity also becomes 0, not 255. For ordinary values, 0.5 gives 128.
        return static_cast<Uint8>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255));
    };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

// Submits the pending quads as one draw call and empties the batch. batchTexture_ is kept, so
// following quads with the same texture go on without asking for its size again.
void FrameDrawer::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        ++stats_.batches;
    }
    vertices_.clear();
    indices_.clear();
}

// Corners come as bottom-left, top-left, top-right, bottom-right as seen in local space, and (u0,
// v0) is the texture's top-left. Swapped u or v values mirror the picture. Drawing order is call
// order.
void FrameDrawer::Quad(SDL_Texture* texture, const Vec2 (&corners)[4], float u0, float v0, float u1, float v1,
                       Color color) {
    // An alpha of 0.002 is about half of one 8-bit step, so nothing visible is lost.
    if (color.a <= 0.002f) return;
    // A hardware renderer draws a plain fill as the card's white middle texel: the same pixels,
    // and cards, fills and particles then share one draw call instead of breaking the batch.
    if (!texture && !directRects_ && images_.Card()) {
        texture = images_.Card();
        u0 = u1 = v0 = v1 = ImageLibrary::kCardWhiteUv;
    }
    // A quad that is axis-aligned up to rounding is made exactly so: SDL then draws it as a
    // rectangle copy instead of two rasterised triangles (many times faster in software).
    Vec2 p[4] = {corners[0], corners[1], corners[2], corners[3]};
    constexpr float kSnap = 0.01f;
    // Corners 0 and 1 must share the left edge, 2 and 3 the right, 0 and 3 the bottom, 1 and 2 the
    // top. A mirrored quad still passes, but one turned by 90 degrees does not and is drawn as
    // triangles.
    if (std::fabs(p[0].x - p[1].x) < kSnap && std::fabs(p[2].x - p[3].x) < kSnap &&
        std::fabs(p[0].y - p[3].y) < kSnap && std::fabs(p[1].y - p[2].y) < kSnap) {
        p[1].x = p[0].x;
        p[3].x = p[2].x;
        p[3].y = p[0].y;
        p[2].y = p[1].y;
        if (directRects_) {
            DirectRect(texture, p, u0, v0, u1, v1, color);
            return;
        }
    }
    // Cull what lies wholly outside the drawing camera's clip (cheap, and spares the renderer
    // the work on all it would cut away: an inset's camera sees a small part of the frame).
    const float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
                maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    const float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
                maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    // clip_ has to match the clip rectangle set on the renderer, or quads that should show would
    // be dropped here. A quad that only touches the edge is kept.
    const float cx0 = static_cast<float>(clip_.x), cy0 = static_cast<float>(clip_.y);
    const float cx1 = cx0 + static_cast<float>(clip_.w), cy1 = cy0 + static_cast<float>(clip_.h);
    if (maxX < cx0 || maxY < cy0 || minX > cx1 || minY > cy1) return;
    // Flush must come before batchTexture_ changes, because it submits the old vertices with that
    // texture. The size is asked only on a change of batch, and only AppendSoftwareQuad needs it.
    // The vertex limit keeps a single call from growing without bound.
    if (texture != batchTexture_ || vertices_.size() > 60000) {
        Flush();
        batchTexture_ = texture;
        batchTextureWidth_ = batchTextureHeight_ = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &batchTextureWidth_, &batchTextureHeight_);
    }
    const SDL_Color c = ToSdl(color);
    // Corners: bottom-left, top-left, top-right, bottom-right (local y up).
    const SDL_Vertex quad[4] = {{{p[0].x, p[0].y}, c, {u0, v1}},
                                {{p[1].x, p[1].y}, c, {u0, v0}},
                                {{p[2].x, p[2].y}, c, {u1, v0}},
                                {{p[3].x, p[3].y}, c, {u1, v1}}};
    if (directRects_) {
        // The software renderer: cut to the clip and split where its rasteriser would overflow.
        AppendSoftwareQuad(quad, clip_, batchTextureWidth_, batchTextureHeight_, vertices_, indices_);
        return;
    }
    // Taken before the insert, so the indices point at the four new vertices. The two triangles
    // share the diagonal from bottom-left to top-right.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
    for (int k : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + k);
}

// Expects corners that Quad has already made exactly axis-aligned. Taking minimum and maximum
// loses any mirroring, which is worked out again below from the order of the corners.
void FrameDrawer::DirectRect(SDL_Texture* texture, const Vec2 (&p)[4], float u0, float v0, float u1, float v1,
                             Color color) {
    // Edges on whole pixels: the renderer would cut fractions off each rectangle on its own, and
    // neighbours (the slices of a card) would show a seam between them.
    const float minX = std::round(std::min(p[0].x, p[2].x)), maxX = std::round(std::max(p[0].x, p[2].x));
    const float minY = std::round(std::min(p[0].y, p[1].y)), maxY = std::round(std::max(p[0].y, p[1].y));
    // A rectangle can round away to nothing: from 10.1 to 10.4 both edges become 10, and it is not
    // drawn.
    if (maxX - minX <= 0 || maxY - minY <= 0) return;
    if (maxX < 0 || maxY < 0 || minX > static_cast<float>(width_) || minY > static_cast<float>(height_))
        return;
    Flush(); // keep the order with what is batched
    const SDL_Color c = ToSdl(color);
    // Cut to the clip here too: SDL's own clipping of a scaled copy is the software renderer's.
    const float cx0 = std::max(minX, static_cast<float>(clip_.x)),
                cx1 = std::min(maxX, static_cast<float>(clip_.x + clip_.w));
    const float cy0 = std::max(minY, static_cast<float>(clip_.y)),
                cy1 = std::min(maxY, static_cast<float>(clip_.y + clip_.h));
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const SDL_FRect dst{cx0, cy0, cx1 - cx0, cy1 - cy0};
    if (!texture) {
        // Set again for each fill, because DrawCamera leaves the renderer's blend mode at NONE
        // after painting a background, and a translucent fill would then overwrite the pixels.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    // Corner 0 is the local bottom-left: to the right of corner 2, or below corner 1, means a mirror.
    int flip = SDL_FLIP_NONE;
    // A mirror can come from swapped texture coordinates or from the transform. The two tests are
    // compared with != because both together cancel out.
    if ((u0 > u1) != (p[0].x > p[2].x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((v0 > v1) != (p[1].y > p[0].y)) flip |= SDL_FLIP_VERTICAL;
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // The part of the picture under what is left of the rectangle (a mirror takes the other end).
    const float left = (cx0 - minX) / (maxX - minX), right = (maxX - cx1) / (maxX - minX);
    const float top = (cy0 - minY) / (maxY - minY), bottom = (maxY - cy1) / (maxY - minY);
    const bool mirrorX = (flip & SDL_FLIP_HORIZONTAL) != 0, mirrorY = (flip & SDL_FLIP_VERTICAL) != 0;
    const float su0 = std::min(u0, u1), su1 = std::max(u0, u1), sv0 = std::min(v0, v1),
                sv1 = std::max(v0, v1);
    // Say the rectangle spans 0 to 100 and the clip starts at 25, so left is 0.25 and right is 0.
    // With u from 0 to 1, a plain copy takes 0.25 to 1; a mirrored one takes 0 to 0.75, as its
    // left edge shows the picture's right end.
    const float uFrom = su0 + (mirrorX ? right : left) * (su1 - su0),
                uTo = su1 - (mirrorX ? left : right) * (su1 - su0);
    const float vFrom = sv0 + (mirrorY ? bottom : top) * (sv1 - sv0),
                vTo = sv1 - (mirrorY ? top : bottom) * (sv1 - sv0);
    // SDL takes the source in whole texels: u from 0.25 to 0.75 of a texture 64 wide gives x 16
    // and width 32. At least one texel is kept, so a thin sliver still has something to copy.
    const SDL_Rect src{static_cast<int>(std::lround(uFrom * static_cast<float>(tw))),
                       static_cast<int>(std::lround(vFrom * static_cast<float>(th))),
                       std::max(1, static_cast<int>(std::lround((uTo - uFrom) * static_cast<float>(tw)))),
                       std::max(1, static_cast<int>(std::lround((vTo - vFrom) * static_cast<float>(th))))};
    // Colour and alpha modulation stay on the texture between calls, so both are set for each
    // copy; otherwise the tint of the last item would carry over.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats_.batches;
}

// Sets up everything the other methods read: frame size (at least 1 by 1), full clip, grey weight,
// time and fresh counters. The object lists hold plain pointers and are gathered anew on each
// call, so nothing collected in an earlier frame is used.
void FrameDrawer::Draw(int width, int height) {
    // A texture of last frame may be gone and another made at its address: sizes are asked anew.
    Flush();
    batchTexture_ = nullptr;
    batchTextureWidth_ = batchTextureHeight_ = 0;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    clip_ = {0, 0, width_, height_};
    grey_ = BlackAndWhiteEffect::CurrentWeight();
    time_ = Time::unscaledTime();
    stats_ = {};
    // Placed after the Flush, when no batched vertices refer to an atlas page, and before this
    // frame asks for its first glyph.
    fonts_.Trim();

    const std::vector<Camera*> cameras = Camera::allCameras();
    // The scene is walked once a frame, whatever the number of cameras drawing it.
    renderers_ = GameObject::FindObjectsOfType<Renderer>();
    particles_ = GameObject::FindObjectsOfType<ParticleEffect>();
    highlights_ = GameObject::FindObjectsOfType<HighlightEffect>();
    // Without a camera there is no view to place world items, particles or highlights in, so only
    // the UI path runs, over the whole frame.
    if (cameras.empty()) {
        CollectDrawList(nullptr, items_);
        for (const DrawItem& item : items_)
            DrawUiItem(item);
    }
    // Later cameras paint over earlier ones. Only the last one gets the UI, so no camera's
    // background or world can cover it and it is drawn once.
    for (std::size_t i = 0; i < cameras.size(); ++i)
        DrawCamera(*cameras[i], i + 1 == cameras.size());
    Flush();
}

void FrameDrawer::DrawCamera(const Camera& camera, bool withUi) {
    const Rect r = camera.pixelRect();
    // The camera's rectangle has its origin at the bottom, SDL's at the top: in a frame 720 high,
    // y = 360 with height 360 is the upper half, so the clip starts at row 0.
    const SDL_Rect clip{static_cast<int>(std::floor(r.x)),
                        static_cast<int>(std::floor(static_cast<float>(height_) - r.y - r.height)),
                        static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
    // A camera with a transparent background draws over the ones below it.
    if (camera.backgroundColor.a > 0) {
        // Blending is off, so even a half-transparent background replaces what was there. This
        // goes straight to SDL, which is in order only because the batch is empty here: Draw
        // flushes before the first camera, and each camera flushes its world before the next
        // begins.
        const SDL_Color bg = ToSdl(camera.backgroundColor);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &clip);
    }
    CollectDrawList(&camera, renderers_, withUi, items_);
    // The renderer's clip and clip_ are changed as a pair: SDL cuts the pixels, while Quad and
    // DirectRect use clip_ for culling and cutting.
    SDL_RenderSetClipRect(renderer_, &clip);
    clip_ = clip;
    for (const DrawItem& item : items_) {
        if (item.kind == DrawKind::UIImage || item.kind == DrawKind::UIText) continue;
        DrawWorldItem(item, camera);
    }
    DrawParticles(camera);
    DrawHighlights(camera);
    // The batch must go out while the camera's clip is still set; after the reset, its last quads
    // would spill over the rest of the frame.
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_ = {0, 0, width_, height_};
    if (!withUi) return;
    // The UI is laid out on the whole frame, so it is drawn after the clip is lifted, even when
    // the last camera is a small inset.
    for (const DrawItem& item : items_)
        if (item.kind == DrawKind::UIImage || item.kind == DrawKind::UIText) DrawUiItem(item);
}

void FrameDrawer::DrawWorldItem(const DrawItem& item, const Camera& camera) {
    ++stats_.worldItems;
    const Component& component = *item.component;
    Affine map;
    // An item that cannot be projected is skipped, though it has already been counted in
    // worldItems.
    if (!WorldAffine(component.transform(), camera, height_, map)) return;
    switch (item.kind) {
    case DrawKind::Sprite: {
        const auto& s = static_cast<const SpriteRenderer&>(component);
        Color color = item.color;
        if (const Material* m = s.CurrentMaterial()) color = Times(color, m->color);
        int tilesX = 1, tilesY = 1;
        if (s.drawMode == SpriteDrawMode::Tiled && !s.sprite.empty()) {
            const Vec2 tile = Images::WorldSize(s.sprite);
            const Vec2 size = s.DrawnSize();
            // A whole number of tiles is squeezed to fit, none is cut: width 10 with tiles of 3
            // gives 4 tiles of 2.5. The small subtraction keeps a ratio like 3.0001 from becoming
            // 4, and the lower bound on the tile size avoids dividing by zero.
            tilesX =
                std::clamp(static_cast<int>(std::ceil(std::fabs(size.x) / std::max(tile.x, 1e-4f) - 1e-3f)),
                           1, kMaxTiles);
            tilesY =
                std::clamp(static_cast<int>(std::ceil(std::fabs(size.y) / std::max(tile.y, 1e-4f) - 1e-3f)),
                           1, kMaxTiles);
        }
        DrawSprite(map, s.DrawnSize(), s.sprite, color, s.flipX, s.flipY, s.gameObject().name(), tilesX,
                   tilesY);
        break;
    }
    case DrawKind::WorldText: {
        const auto& t = static_cast<const WorldText&>(component);
        // DrawText reads the text's own colour from the component, so only the material's tint is
        // handed over.
        Color multiply = Color::White();
        if (const Material* m = t.CurrentMaterial()) multiply = m->color;
        DrawText(t, map, multiply);
        break;
    }
    case DrawKind::Mesh: {
        const auto& m = static_cast<const MeshRenderer&>(component);
        // No mesh data reaches the back end: a card the size of the mesh's box stands in for it.
        Affine shifted = map;
        // The box need not be centred on the object, while DrawCard centres on the map's origin;
        // only the origin moves, the axes stay.
        shifted.origin = map(m.localBounds.center.x, m.localBounds.center.y);
        DrawCard(shifted, {m.localBounds.size.x, m.localBounds.size.y}, m.mesh, item.color,
                 m.gameObject().name());
        break;
    }
    default:
        break;
    }
}

void FrameDrawer::DrawUiItem(const DrawItem& item) {
    ++stats_.uiItems;
    const Rect& r = item.screenRect;
    if (r.width <= 0 || r.height <= 0) {
        // Text is still drawn in an empty rectangle, since its glyphs are placed by the layout and
        // not by the rectangle's size.
        if (item.kind != DrawKind::UIText) return;
    }
    const GameObject& object = item.component->gameObject();
    Affine map;
    // The local origin is the centre of the rectangle. For images one local unit is then one
    // pixel; for text it is one layout unit, scaled below.
    map.origin = {r.x + r.width * 0.5f, static_cast<float>(height_) - (r.y + r.height * 0.5f)};
    if (item.kind == DrawKind::UIImage) {
        const auto& image = static_cast<const UIImage&>(*item.component);
        map.x = {1, 0};
        map.y = {0, -1};
        const Vec2 size{r.width, r.height};
        if (image.sprite.empty()) {
            const Vec2 corners[4] = {map(-size.x / 2, -size.y / 2), map(-size.x / 2, size.y / 2),
                                     map(size.x / 2, size.y / 2), map(size.x / 2, -size.y / 2)};
            Quad(nullptr, corners, 0, 0, 1, 1, item.color);
            return;
        }
        DrawSprite(map, size, image.sprite, item.color, false, false, object.name(), 1, 1);
        return;
    }
    const auto& text = static_cast<const UIText&>(*item.component);
    const Vec2 units = UI::RectSize(object);
    // Pixels per layout unit: a rectangle 400 pixels wide holding 200 units gives 2. An axis
    // without size borrows the other's scale, and when both lack one the root canvas's factor is
    // used, or 1 without a canvas.
    float sx = units.x > 0 ? r.width / units.x : 0;
    float sy = units.y > 0 ? r.height / units.y : 0;
    if (sx <= 0) sx = sy;
    if (sy <= 0) sy = sx;
    if (sx <= 0 || sy <= 0) {
        const Canvas* canvas = text.canvas();
        sx = sy = canvas ? const_cast<Canvas*>(canvas)->rootCanvas()->scaleFactor() : 1;
    }
    map.x = {sx, 0};
    map.y = {0, -sy};
    Color multiply = text.tint;
    multiply.a *= text.groupAlpha();
    DrawText(text, map, multiply);
}

// The size is centred on the map's origin. When there is no texture for the image, a labelled card
// is drawn in its place.
void FrameDrawer::DrawSprite(const Affine& map, Vec2 size, std::string_view image, Color color, bool flipX,
                             bool flipY, std::string_view label, int tilesX, int tilesY) {
    SDL_Texture* texture = images_.Get(image);
    if (!texture) {
        DrawCard(map, size, image, color, label);
        return;
    }
    SDL_Texture* grey = grey_ > 0 ? images_.Grey(image) : nullptr;
    const float w = size.x, h = size.y;
    const float tw = w / static_cast<float>(tilesX), th = h / static_cast<float>(tilesY);
    // The grey copy is laid over the coloured one with its alpha scaled by grey_: at 0.3 an opaque
    // pixel ends up 70% colour and 30% grey. Finishing one pass before the next also keeps tiles
    // of the same texture together in the batch.
    for (int pass = 0; pass < (grey ? 2 : 1); ++pass) {
        SDL_Texture* t = pass == 0 ? texture : grey;
        Color c = color;
        if (pass == 1) c.a *= grey_;
        for (int ty = 0; ty < tilesY; ++ty) {
            for (int tx = 0; tx < tilesX; ++tx) {
                const float x0 = -w / 2 + tw * static_cast<float>(tx),
                            y0 = -h / 2 + th * static_cast<float>(ty);
                const Vec2 corners[4] = {map(x0, y0), map(x0, y0 + th), map(x0 + tw, y0 + th),
                                         map(x0 + tw, y0)};
                float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
                // The flip is applied within each tile; the tiles themselves stay where they are.
                if (flipX) std::swap(u0, u1);
                if (flipY) std::swap(v0, v1);
                Quad(t, corners, u0, v0, u1, v1, c);
            }
        }
    }
}

void FrameDrawer::DrawCard(const Affine& map, Vec2 size, std::string_view id, Color color,
                           std::string_view label) {
    ++stats_.cards;
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    const float px = map.x.Length(), py = map.y.Length();
    // Less than a pixel in either direction shows nothing. px and py are pixels per local unit, so
    // this holds at any zoom or rotation.
    if (w * px < 1 || h * py < 1) return;
    // Nine slices, so the rounded corners and the rim keep their pixel size on any card.
    constexpr float kBorderTexels = 16, kCardTexels = 64, kBorderUv = kBorderTexels / kCardTexels;
    // Measured in pixels and never more than a third of a side, so the slices cannot cross: a card
    // of 30 by 90 pixels gets a border of 10. The next line turns it back into local units for
    // each axis.
    const float border = std::min({kBorderTexels, w * px / 3, h * py / 3});
    const float bx = border / std::max(px, 1e-6f), by = border / std::max(py, 1e-6f);
    const float xs[4] = {-w / 2, -w / 2 + bx, w / 2 - bx, w / 2};
    const float ys[4] = {-h / 2, -h / 2 + by, h / 2 - by, h / 2};
    const float us[4] = {0, kBorderUv, 1 - kBorderUv, 1};
    // No image asked for: a plain card in the sprite's own colour. A missing image gets a hue
    // of its own and its label, so it stands out.
    const Color tint = id.empty() ? color : Times(CardColor(id), color);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Vec2 q[4] = {map(xs[i], ys[j]), map(xs[i], ys[j + 1]), map(xs[i + 1], ys[j + 1]),
                               map(xs[i + 1], ys[j])};
            // Texture rows run top down while local y runs up. The middle is plain white in the
            // texture: filled without it, which the software renderer does many times faster.
            SDL_Texture* texture = i == 1 && j == 1 ? nullptr : images_.Card();
            // In the bottom row, j = 0, v goes from 0.75 at the slice's top to 1 at its bottom,
            // which are the texture's last rows.
            Quad(texture, q, us[i], 1 - us[j + 1], us[i + 1], 1 - us[j], tint);
        }
    }
    if (label.empty() || id.empty()) return;
    const int n = std::max(1, Utf8Count(label));
    // The label takes at most 28% of the height, or 85% of the width shared among n characters of
    // roughly 0.62 font sizes each. With w = 2, h = 1 and 10 characters that is min(0.28, 0.274);
    // at 100 pixels per unit the cap of 0.30 changes nothing.
    float fontSize = std::min(h * 0.28f, w * 0.85f / (static_cast<float>(n) * 0.62f));
    fontSize = std::min(fontSize, 30.0f / std::max(py, 1e-6f)); // a label, not a headline
    if (fontSize * py < 6) return; // too small to read: the card alone says enough
    DrawString(label, map, {0, 0}, fontSize, {0.12f, 0.12f, 0.14f, color.a});
}

// Draws a single unwrapped line, centred on `center`. The first loop adds up the advances to find
// where the line starts, the second places the glyphs; both must decode and measure alike or the
// text would sit off centre.
void FrameDrawer::DrawString(std::string_view text, const Affine& map, Vec2 center, float fontSize,
                             Color color) {
    if (text.empty() || fontSize <= 0) return;
    const float ppu = map.PixelsPerUnit();
    const int pixelSize = FontLibrary::QuantizePixelSize(fontSize * ppu);
    // Glyphs are rasterised at a quantised size and scaled back by k, so the size on screen
    // follows fontSize and not the rounding.
    const float k = fontSize / static_cast<float>(pixelSize); // local units per atlas pixel
    FontMetrics metrics(fonts_);
    float width = 0;
    for (std::size_t at = 0; at < text.size();) {
        int length = 1;
        width += metrics.Advance(DecodeUtf8(text, at, length), fontSize, FontStyle::Normal);
        at += static_cast<std::size_t>(length);
    }
    const float lineHeight = metrics.LineHeight(fontSize);
    float x = center.x - width / 2;
    const float top = center.y + lineHeight / 2;
    for (std::size_t at = 0; at < text.size();) {
        int length = 1;
        const char32_t c = DecodeUtf8(text, at, length);
        at += static_cast<std::size_t>(length);
        const float advance = metrics.Advance(c, fontSize, FontStyle::Normal);
        if (!IsWhiteSpace(c)) {
            if (!fonts_.HasFont()) {
                // With no font, each character becomes a bar over the middle 70% of its advance
                // and 60% of the line, which still shows the text's length and place.
                const Vec2 box[4] = {map(x + advance * 0.15f, top - lineHeight * 0.8f),
                                     map(x + advance * 0.15f, top - lineHeight * 0.2f),
                                     map(x + advance * 0.85f, top - lineHeight * 0.2f),
                                     map(x + advance * 0.85f, top - lineHeight * 0.8f)};
                Quad(nullptr, box, 0, 0, 1, 1, color);
            } else if (const GlyphCell& g = fonts_.Glyph(c, FontStyle::Normal, pixelSize); g.page) {
                // penX is the pen's column inside the cell, so the cell starts that far to the
                // left of the pen.
                const float left = x - static_cast<float>(g.penX) * k;
                const float right = left + static_cast<float>(g.width) * k;
                const float bottom = top - static_cast<float>(g.height) * k;
                const Vec2 quad[4] = {map(left, bottom), map(left, top), map(right, top), map(right, bottom)};
                Quad(g.page, quad, static_cast<float>(g.uv.x) / kPageSize,
                     static_cast<float>(g.uv.y) / kPageSize, static_cast<float>(g.uv.x + g.uv.w) / kPageSize,
                     static_cast<float>(g.uv.y + g.uv.h) / kPageSize, color);
                ++stats_.glyphs;
            }
        }
        x += advance;
    }
}

// Character positions come from the finished layout in the map's local units; nothing is laid out
// here. Lowering maxVisibleCharacters therefore hides the tail without moving the characters
// before it.
void FrameDrawer::DrawText(const Text& text, const Affine& map, Color multiply) {
    const TextLayout& layout = text.textInfo();
    const auto& chars = layout.characters();
    if (chars.empty()) return;
    const int limit = std::min(text.maxVisibleCharacters(), static_cast<int>(chars.size()));
    const float ppu = map.PixelsPerUnit();
    const Color base = text.color;

    // Marks first, so the glyphs sit on top of them; white space inside a mark is marked too.
    for (int i = 0; i < limit; ++i) {
        const TextCharInfo& c = chars[static_cast<std::size_t>(i)];
        if (!c.hasMark || c.character == '\n') continue;
        Color m = c.markColor.ToColor();
        m = Times(m, multiply);
        // The text's alpha fades its marks as well, but its red, green and blue do not tint them.
        m.a *= base.a;
        const Vec2 box[4] = {map(c.origin.x, c.origin.y), map(c.origin.x, c.origin.y + c.height),
                             map(c.origin.x + c.width, c.origin.y + c.height),
                             map(c.origin.x + c.width, c.origin.y)};
        Quad(nullptr, box, 0, 0, 1, 1, m);
    }

    for (int i = 0; i < limit; ++i) {
        const TextCharInfo& c = chars[static_cast<std::size_t>(i)];
        if (!c.visible) continue;
        Color color = base;
        if (c.hasColor) {
            // A colour tag replaces the text's own colour yet still takes its alpha, so fading the
            // whole text fades tagged parts too.
            color = c.tagColor.ToColor();
            color.a *= base.a;
        }
        color = Times(color, multiply);
        if (color.a <= 0.002f) continue;
        const float sx = c.scale.x, sy = c.scale.y;
        if (sx == 0 || sy == 0) continue;
        const float cx = c.origin.x + c.width * 0.5f, cy = c.origin.y + c.height * 0.5f;
        // Scales about the character's own centre, so a growing or mirrored character stays in its
        // place on the line.
        const auto scaled = [&](float x, float y) { return map(cx + (x - cx) * sx, cy + (y - cy) * sy); };
        if (!fonts_.HasFont()) {
            const float x0 = c.origin.x + c.width * 0.15f, x1 = c.origin.x + c.width * 0.85f;
            const float y0 = c.origin.y + c.height * 0.2f, y1 = c.origin.y + c.height * 0.8f;
            const Vec2 box[4] = {scaled(x0, y0), scaled(x0, y1), scaled(x1, y1), scaled(x1, y0)};
            Quad(nullptr, box, 0, 0, 1, 1, color);
            continue;
        }
        const float wanted = c.fontSize * ppu * std::max(std::fabs(sx), std::fabs(sy));
        if (wanted < 1.5f) continue; // under two pixels nothing readable is lost
        // The character's scale is divided out again: font size 20 at one pixel per unit and scale
        // 1.5 wants 30 pixels, but the glyph is asked for at about 20 and stretched. A changing
        // scale thus keeps using one atlas entry.
        const int pixelSize = FontLibrary::QuantizePixelSize(wanted / std::max(std::fabs(sx), std::fabs(sy)));
        // Relies on the numeric values of FontStyle: bit 1 is bold, bit 2 is italic, and 3 is
        // both.
        const auto style = static_cast<FontStyle>((c.bold ? 1 : 0) | (c.italic ? 2 : 0));
        const GlyphCell& g = fonts_.Glyph(c.character, style, pixelSize);
        if (!g.page) continue;
        const float k = c.fontSize / static_cast<float>(pixelSize);
        const float gh = static_cast<float>(g.height) * k;
        // A cell shorter than the character's box is centred in it: height 24 with a cell of 20
        // moves the top down by 2. A taller cell keeps its top at the box's top and hangs out
        // below.
        const float top = c.origin.y + c.height - std::max(0.0f, c.height - gh) * 0.5f;
        const float left = c.origin.x - static_cast<float>(g.penX) * k;
        const float right = left + static_cast<float>(g.width) * k;
        const Vec2 quad[4] = {scaled(left, top - gh), scaled(left, top), scaled(right, top),
                              scaled(right, top - gh)};
        Quad(g.page, quad, static_cast<float>(g.uv.x) / kPageSize, static_cast<float>(g.uv.y) / kPageSize,
             static_cast<float>(g.uv.x + g.uv.w) / kPageSize, static_cast<float>(g.uv.y + g.uv.h) / kPageSize,
             color);
        ++stats_.glyphs;
    }
}

// No particle is stored. Position, size and fade are computed from the burst number, the particle
// number and the time, so every camera shows the same particles. The only state kept is how long
// each effect has gone on since it stopped emitting.
void FrameDrawer::DrawParticles(const Camera& camera) {
    const float dt = Time::deltaTime();
    // This runs once per camera, but the lingering time may grow only once per frame; the second
    // camera sees the same frame count and adds nothing.
    const bool newFrame = static_cast<std::uint64_t>(Time::frameCount()) != lastFrameCount_;
    lastFrameCount_ = static_cast<std::uint64_t>(Time::frameCount());
    for (ParticleEffect* effect : particles_) {
        if (!effect->isActiveAndEnabled()) continue;
        const ObjectId oid = effect->InstanceId();
        // The generation is part of the key, so an object with the same index but another
        // generation does not take over the old lingering time.
        const std::uint64_t key = (static_cast<std::uint64_t>(oid.generation) << 32) | oid.index;
        if (!effect->isPlaying()) {
            lingering_.erase(key);
            continue;
        }
        float& linger = lingering_[key];
        if (effect->isEmitting())
            linger = 0;
        else if (newFrame)
            linger += dt;

        const float life = std::max(0.05f, effect->startLifetime);
        const float emitTime = effect->time();
        const float now = emitTime + linger;
        const Transform& t = effect->transform();
        const Vec3 origin = t.Position();
        const Vec3 scale = t.LossyScale();
        const float unit = std::max(0.05f, (std::fabs(scale.x) + std::fabs(scale.y)) * 0.5f);
        Bounds area{origin, {unit * 4, unit * 4, 1}};
        // Tested only after the lingering time is updated, so an effect out of view goes on
        // ageing.
        if (!camera.RendersLayer(effect->layer) || !camera.IsVisible(area)) continue;

        // Burst b is born at b * 0.35 seconds. With a life of 1 and both times at 2, bursts 2 to 5
        // are looked at; burst 2, born at 0.7, is already 1.3 old and the age test below drops it.
        // Once emission ends, `now` runs ahead of emitTime, so old bursts age while the lingering
        // time starts no new ones.
        const int firstBurst = std::max(0, static_cast<int>(std::floor((now - life) / kBurstInterval)));
        const int lastBurst = static_cast<int>(std::floor(emitTime / kBurstInterval));
        for (int b = firstBurst; b <= lastBurst; ++b) {
            const float age = now - static_cast<float>(b) * kBurstInterval;
            if (age < 0 || age >= life) continue;
            const float fade = 1 - age / life;
            for (int n = 0; n < kParticlesPerBurst; ++n) {
                const auto bu = static_cast<std::uint32_t>(b), nu = static_cast<std::uint32_t>(n);
                // Any direction, at 0.8 to 2.4 units per second. The size shrinks to half over the
                // particle's life, and the age squared term below bends the path downward.
                const float angle = Hash01(bu, nu, 1) * 6.2831853f;
                const float speed = unit * (0.8f + 1.6f * Hash01(bu, nu, 2));
                const float size = unit * (0.05f + 0.07f * Hash01(bu, nu, 3)) * (0.5f + 0.5f * fade);
                const Vec3 p{origin.x + std::cos(angle) * speed * age,
                             origin.y + std::sin(angle) * speed * age - 0.5f * unit * age * age, origin.z};
                const Vec2 c = ToPixels(camera.WorldToScreenPoint(p), height_);
                const Vec2 e = ToPixels(camera.WorldToScreenPoint({p.x + size, p.y, p.z}), height_);
                // The half-width in pixels is found by projecting a second point one `size` to the
                // right; the minimum of 1 keeps distant particles visible.
                const float r = std::max(1.0f, std::fabs(e.x - c.x));
                const Vec2 quad[4] = {
                    {c.x - r, c.y + r}, {c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}};
                Color color = effect->startColor;
                color.a *= fade;
                Quad(nullptr, quad, 0, 0, 1, 1, color);
                ++stats_.particles;
            }
        }
    }
    if (lingering_.size() > 256) lingering_.clear(); // effects that went away without stopping
}

// Outlines are upright boxes in pixels around what the camera sees of the object, not its
// silhouette. Glow, target pulse and hit flash are drawn in that order and can all show at once.
void FrameDrawer::DrawHighlights(const Camera& camera) {
    for (HighlightEffect* h : highlights_) {
        if (!h->isActiveAndEnabled()) continue;
        const float glow = std::clamp(h->glowAmount, 0.0f, 1.0f);
        const float hit = std::clamp(h->hitIntensity(), 0.0f, 1.0f);
        const bool target = h->isTargetEffectRunning();
        if (glow <= 0 && hit <= 0 && !target) continue;
        // The outline goes round everything the object and its children draw.
        bool any = false;
        Vec2 lo{}, hi{};
        for (Renderer* r : h->gameObject().GetComponentsInChildren<Renderer>()) {
            if (!camera.Renders(*r)) continue;
            const Bounds b = r->bounds();
            for (int k = 0; k < 4; ++k) {
                // The bits of k pick the corner: k = 2 is the smallest x with the largest y. All
                // four are taken at the centre's depth.
                const Vec3 corner{(k & 1) ? b.max().x : b.min().x, (k & 2) ? b.max().y : b.min().y,
                                  b.center.z};
                const Vec2 p = ToPixels(camera.WorldToScreenPoint(corner), height_);
                // lo and hi mean nothing until the first corner; starting from their zero values
                // would stretch the box to the frame's top-left.
                if (!any) lo = hi = p;
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                any = true;
            }
        }
        if (!any) continue;
        const float width = std::clamp(2.0f * h->glowWidth, 1.0f, 24.0f);
        // Draws four bars outside the box, `pad` pixels away. The top and bottom bars include the
        // corners and the side bars stop short of them, so translucent bars do not overlap and
        // darken there.
        const auto frame = [&](float pad, float thickness, Color color) {
            const float x0 = lo.x - pad, y0 = lo.y - pad, x1 = hi.x + pad, y1 = hi.y + pad;
            const auto bar = [&](float ax, float ay, float bx, float by) {
                const Vec2 q[4] = {{ax, by}, {ax, ay}, {bx, ay}, {bx, by}};
                Quad(nullptr, q, 0, 0, 1, 1, color);
            };
            bar(x0 - thickness, y0 - thickness, x1 + thickness, y0); // top
            bar(x0 - thickness, y1, x1 + thickness, y1 + thickness); // bottom
            bar(x0 - thickness, y0, x0, y1);                         // left
            bar(x1, y0, x1 + thickness, y1);                         // right
        };
        if (glow > 0) {
            // A faint outer band and a brighter one against the box. With glowWidth 3, width is 6:
            // the faint band lies 6 to 12 pixels out, the bright one 0 to 3.
            frame(width, width, {1.0f, 0.85f, 0.3f, 0.35f * glow});
            frame(0, std::max(1.0f, width * 0.5f), {1.0f, 0.92f, 0.55f, glow});
        }
        if (target) {
            // Swings between 0 and 1 almost twice a second, moving the frame out from one to two
            // widths while it brightens. time_ is unscaled, so the pulse does not depend on the
            // game's time scale.
            const float pulse = 0.5f + 0.5f * std::sin(time_ * 12.0f);
            frame(width * (1 + pulse), 2, {1, 1, 1, 0.5f + 0.5f * pulse});
        }
        if (hit > 0) {
            Color flash = h->hitColor();
            // The flash covers the whole box at no more than 45% of the hit colour's alpha; the
            // rim drawn after it takes the full hit strength.
            flash.a *= hit * 0.45f;
            const Vec2 q[4] = {{lo.x, hi.y}, {lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}};
            Quad(nullptr, q, 0, 0, 1, 1, flash);
            Color rim = h->hitColor();
            rim.a *= hit;
            frame(0, std::max(1.0f, width * 0.5f), rim);
        }
    }
}

// Takes a rectangle with a bottom-left origin: in a frame 720 high, y = 0 with height 100 fills
// rows 620 to 720. It relies on the height, clip and grey weight left by the last Draw. When the
// quad is batched, it reaches the renderer only at the next Flush.
void FrameDrawer::FillScreenRect(const Rect& screen, Color color) {
    const float top = static_cast<float>(height_) - screen.y - screen.height;
    const Vec2 q[4] = {{screen.x, top + screen.height},
                       {screen.x, top},
                       {screen.x + screen.width, top},
                       {screen.x + screen.width, top + screen.height}};
    Quad(nullptr, q, 0, 0, 1, 1, color);
}

} // namespace Engine::Sdl
