/*
 * Finds a font family on disk, measures it, and rasterises its glyphs into texture atlases on
 * demand. Two sets of fonts are kept apart: reference fonts opened once at kReferenceSize, whose
 * advances scale to whatever size the layout asks for, and faces opened per style and pixel size,
 * whose glyphs are packed into pages for drawing. A glyph request goes through FaceFor to find or
 * open the face, then to Rasterise on first use, and is served from the face's cache afterwards.
 * ClearAtlases drops the faces but leaves the reference fonts, so measuring is unaffected by it.
 */
#include "engine/sdl/SdlFonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/FixedTextMetrics.h"

namespace Engine::Sdl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The mask keeps the result in 0..3, the range of the per-style arrays; bit 1 is bold and bit 2 is
// italic, so bold italic is 3.
int StyleIndex(FontStyle style) {
    return static_cast<int>(style) & 3;
}

// The bold, italic and bold-italic siblings of a regular face, DejaVu's way of naming them.
FontFiles WithSiblings(const fs::path& regular) {
    FontFiles f;
    f.files[0] = regular;
    const fs::path folder = regular.parent_path();
    const std::string stem = regular.stem().string();
    const std::string ext = regular.extension().string();
    const char* suffixes[4] = {"", "-Bold", "-Oblique", "-BoldOblique"};
    const char* italicAlt[4] = {"", "-Bold", "-Italic", "-BoldItalic"};
    for (int s = 1; s < 4; ++s) {
        // The first existing spelling wins. If neither exists the path stays empty, which tells
        // Open to synthesise the style from the regular face.
        for (const char* suffix : {suffixes[s], italicAlt[s]}) {
            const fs::path p = folder / (stem + suffix + ext);
            if (Files::Exists(p)) {
                f.files[static_cast<std::size_t>(s)] = p;
                break;
            }
        }
    }
    return f;
}

} // namespace

// Tries the environment variable, then the data folder, then the system path. A variable naming a
// missing file only logs a warning and falls through; if nothing exists, the paths come back
// empty.
FontFiles FindFontFiles() {
    if (const char* env = std::getenv("SKATEFABLE_FONT"); env && *env) {
        if (Files::Exists(env)) return WithSiblings(env);
        Log::Warning(std::string("fonts: SKATEFABLE_FONT names ") + env +
                     ", which does not exist; looking elsewhere");
    }
    if (auto bundled = Files::DataPath("fonts/DejaVuSans.ttf"); bundled && Files::Exists(bundled.path))
        return WithSiblings(bundled.path);
    if (Files::Exists(kSystemDejaVu)) return WithSiblings(kSystemDejaVu);
    return {};
}

FontLibrary::FontLibrary(SDL_Renderer* renderer, FontFiles files)
    : renderer_(renderer), files_(std::move(files)) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("fonts: SDL_ttf did not start (") + TTF_GetError() + "); texts draw as boxes");
        return;
    }
    if (!files_.Found()) {
        Log::Error("fonts: no font found (install fonts-dejavu-core, put DejaVuSans.ttf in the data folder's "
                   "fonts/, or set SKATEFABLE_FONT); texts draw as boxes");
        return;
    }
    // Advances measured here are scaled linearly to other sizes, so hinting, which fits outlines
    // to the pixel grid of one size, is turned off again after Open has set it to light. This has
    // to happen before the measuring below.
    for (int s = 0; s < 4; ++s) {
        reference_[static_cast<std::size_t>(s)] = Open(static_cast<FontStyle>(s), kReferenceSize);
        if (reference_[static_cast<std::size_t>(s)])
            TTF_SetFontHinting(reference_[static_cast<std::size_t>(s)], TTF_HINTING_NONE);
    }
    regular_ = reference_[0];
    // Only the regular face is indispensable: the other styles fall back to it when their own
    // could not be opened.
    if (!regular_) return;
    refLineSkip_ = static_cast<float>(TTF_FontLineSkip(regular_));
    for (int s = 0; s < 4; ++s) {
        TTF_Font* f =
            reference_[static_cast<std::size_t>(s)] ? reference_[static_cast<std::size_t>(s)] : regular_;
        for (int c = 0; c < 128; ++c) {
            int advance = 0;
            if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) !=
                0)
                advance = 0;
            refAscii_[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] = static_cast<float>(advance);
        }
    }
}

FontLibrary::~FontLibrary() {
    ClearAtlases();
    for (TTF_Font* f : reference_)
        if (f) TTF_CloseFont(f);
}

// The caller owns the returned font and must close it; null means no file is known or it could not
// be opened.
TTF_Font* FontLibrary::Open(FontStyle style, int pixelSize) {
    const int s = StyleIndex(style);
    const fs::path& own = files_.files[static_cast<std::size_t>(s)];
    const fs::path& file = own.empty() ? files_.files[0] : own;
    if (file.empty()) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font) {
        // Logged only for the regular face at the reference size, which the constructor opens
        // once; failures at other sizes or styles just return null.
        if (s == 0 && pixelSize == kReferenceSize)
            Log::Error("fonts: " + file.string() + " could not be opened (" + TTF_GetError() +
                       "); texts draw as boxes");
        return nullptr;
    }
    if (own.empty()) {
        // No file for the style: let SDL_ttf embolden or slant the regular face.
        int flags = TTF_STYLE_NORMAL;
        if (s & 1) flags |= TTF_STYLE_BOLD;
        if (s & 2) flags |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font, flags);
    }
    TTF_SetFontKerning(font, 0); // glyphs are placed one by one by the layout
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

// Limits how many distinct sizes, and so faces and atlases, a smoothly scaling text can ask for.
// Up to 32 each whole pixel is its own size; above that sizes go in 8% steps. For example 50 is
// 5.8 steps above 32, rounds to 6, and gives 32 * 1.08^6 = 50.8, so 51. Zero, negative, NaN and
// infinite input give the minimum.
int FontLibrary::QuantizePixelSize(float pixels) {
    if (!(pixels > 0) || !std::isfinite(pixels)) return kMinPixelSize;
    const float clamped =
        std::clamp(pixels, static_cast<float>(kMinPixelSize), static_cast<float>(kMaxPixelSize));
    if (clamped <= 32) return static_cast<int>(std::lround(clamped));
    // 32 * 1.08^n, rounded: 32, 35, 37, 40, 44, 47, ...
    const float steps = std::round(std::log(clamped / 32.0f) / std::log(1.08f));
    // Clamped again because rounding to the nearest step can land above kMaxPixelSize.
    return std::clamp(static_cast<int>(std::lround(32.0f * std::pow(1.08f, steps))), 32, kMaxPixelSize);
}

FontLibrary::Face& FontLibrary::FaceFor(FontStyle style, int pixelSize) {
    // Style 3 at 40 pixels gives 3040; keys stay distinct as long as pixel sizes are below 1000.
    const int key = StyleIndex(style) * 1000 + pixelSize;
    auto it = faces_.find(key);
    if (it != faces_.end()) return *it->second;
    auto face = std::make_unique<Face>();
    if (regular_) face->font = Open(style, pixelSize);
    if (face->font) {
        face->ascent = TTF_FontAscent(face->font);
        face->height = TTF_FontHeight(face->font);
    }
    // The face is stored even when its font failed to open, so the file is not tried again for
    // each glyph. It lives behind a pointer, so references to it survive later insertions.
    return *faces_.emplace(key, std::move(face)).first->second;
}

// Renders one glyph in white, so that a vertex colour can tint it, and copies it into the face's
// last page. White space, a missing font or a failure gives an empty cell.
GlyphCell FontLibrary::Rasterise(Face& face, char32_t c) {
    GlyphCell cell;
    if (!face.font || IsWhiteSpace(c)) return cell;
    int minx = 0;
    if (TTF_GlyphMetrics32(face.font, static_cast<Uint32>(c), &minx, nullptr, nullptr, nullptr, nullptr) != 0)
        minx = 0;
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(face.font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!surface) return cell;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // The limit leaves a one-pixel border on both sides, so a glyph that passes is sure to fit on
    // a fresh page.
    if (!argb || argb->w <= 0 || argb->h <= 0 || argb->w > kPageSize - 2 || argb->h > kPageSize - 2) {
        if (argb && argb != surface) SDL_FreeSurface(argb);
        SDL_FreeSurface(surface);
        return cell;
    }
    const int w = argb->w, h = argb->h;
    // Glyphs fill a page in rows. When the row has no width left, the next one starts below the
    // tallest glyph of this row, plus a one-pixel gap.
    if (face.pages.empty() || face.pages.back().x + w + 1 > kPageSize) {
        if (!face.pages.empty()) {
            Page& last = face.pages.back();
            last.x = 1;
            last.y += last.rowHeight + 1;
            last.rowHeight = 0;
        }
    }
    // Checked after the row change, since that may have moved y too far down. Only the last page
    // is filled; room left on earlier ones is not revisited.
    if (face.pages.empty() || face.pages.back().y + h + 1 > kPageSize) {
        Page page;
        page.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         kPageSize, kPageSize);
        if (!page.texture) {
            if (!warnedPage_) Log::Error(std::string("fonts: no glyph atlas (") + SDL_GetError() + ")");
            warnedPage_ = true;
            if (argb != surface) SDL_FreeSurface(argb);
            SDL_FreeSurface(surface);
            return cell;
        }
        SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
        // Glyphs are drawn near the size they were rasterised at; nearest keeps them sharp and cheap.
        SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeNearest);
        // Clear it: the blits below fill only the cells.
        std::vector<Uint32> zero(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
        SDL_UpdateTexture(page.texture, nullptr, zero.data(), kPageSize * 4);
        page.x = page.y = 1;
        face.pages.push_back(page);
    }
    Page& page = face.pages.back();
    const SDL_Rect at{page.x, page.y, w, h};
    SDL_UpdateTexture(page.texture, &at, argb->pixels, argb->pitch);
    // The gap keeps neighbouring glyphs from touching: a 10-pixel-wide glyph at x 1 puts the next
    // at x 12.
    page.x += w + 1;
    page.rowHeight = std::max(page.rowHeight, h);
    cell.page = page.texture;
    cell.uv = at;
    cell.width = w;
    cell.height = h;
    // A glyph reaching left of the pen has its bitmap start at that overhang, so the pen sits
    // inside it: minx -2 gives penX 2, while minx 3 gives 0.
    cell.penX = minx < 0 ? -minx : 0;
    if (argb != surface) SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    return cell;
}

// The returned reference, and the texture it names, last until ClearAtlases runs.
const GlyphCell& FontLibrary::Glyph(char32_t c, FontStyle style, int pixelSize) {
    Face& face = FaceFor(style, pixelSize);
    if (c < 128) {
        const auto i = static_cast<std::size_t>(c);
        // A separate flag is needed because an empty cell is a valid result, as for a space, and
        // should not be rasterised again.
        if (!face.asciiDone[i]) {
            face.ascii[i] = Rasterise(face, c);
            face.asciiDone[i] = true;
        }
        return face.ascii[i];
    }
    auto it = face.other.find(c);
    if (it == face.other.end()) it = face.other.emplace(c, Rasterise(face, c)).first;
    return it->second;
}

int FontLibrary::Ascent(FontStyle style, int pixelSize) {
    return FaceFor(style, pixelSize).ascent;
}
int FontLibrary::CellHeight(FontStyle style, int pixelSize) {
    return FaceFor(style, pixelSize).height;
}

float FontLibrary::ReferenceAdvance(char32_t c, FontStyle style) {
    const auto s = static_cast<std::size_t>(StyleIndex(style));
    if (c < 128) return refAscii_[s][static_cast<std::size_t>(c)];
    auto& other = refOther_[s];
    // Characters beyond ASCII are measured on first use and remembered per style, including those
    // that got a substitute width.
    if (auto it = other.find(c); it != other.end()) return it->second;
    TTF_Font* f = reference_[s] ? reference_[s] : regular_;
    int advance = 0;
    if (!f ||
        TTF_GlyphMetrics32(f, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
        advance = 0;
    // A glyph the font lacks still takes room (its missing-glyph box is drawn there).
    if (advance <= 0 && !IsWhiteSpace(c)) advance = static_cast<int>(refAscii_[s]['?']);
    other.emplace(c, static_cast<float>(advance));
    return static_cast<float>(advance);
}

// Textures and fonts are released by hand before the map drops the pointers to them. Cells handed
// out earlier then name destroyed textures, so nothing still waiting to be drawn may use them.
void FontLibrary::ClearAtlases() {
    for (auto& [key, face] : faces_) {
        for (Page& p : face->pages)
            if (p.texture) SDL_DestroyTexture(p.texture);
        if (face->font) TTF_CloseFont(face->font);
    }
    faces_.clear();
}

int FontLibrary::AtlasPageCount() const {
    int n = 0;
    for (auto& [key, face] : faces_)
        n += static_cast<int>(face->pages.size());
    return n;
}

// Drops all faces at once rather than the oldest; glyphs still in use are rasterised again when
// next asked for. Exactly maxPages pages are kept.
void FontLibrary::Trim(int maxPages) {
    if (AtlasPageCount() > maxPages) ClearAtlases();
}

// Scales the reference advance in proportion: half of kReferenceSize gives half the advance. The
// atlas pixel size plays no part, so line breaks do not shift with output resolution. Without a
// font the fixed metrics stand in, so layout still works.
float FontMetrics::Advance(char32_t c, float fontSize, FontStyle style) const {
    if (!fonts_.HasFont()) return FixedTextMetrics{}.Advance(c, fontSize, style);
    return fonts_.ReferenceAdvance(c, style) * fontSize / static_cast<float>(FontLibrary::kReferenceSize);
}

float FontMetrics::LineHeight(float fontSize) const {
    if (!fonts_.HasFont()) return FixedTextMetrics{}.LineHeight(fontSize);
    return fonts_.ReferenceLineHeight() * fontSize / static_cast<float>(FontLibrary::kReferenceSize);
}

} // namespace Engine::Sdl
