// Fonts for the window: finding a free font on the system (DejaVu), glyph atlases per style and
// pixel size, and the text metrics the layout measures with, taken from the same font so that
// what is measured is what is drawn.
//
//   FindFontFiles   the regular, bold, italic and bold-italic files (or none)
//   FontLibrary     TTF fonts and glyph atlases; `Glyph` rasterises on first use
//   FontMetrics     Engine::TextMetrics on a FontLibrary's reference size
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FontStyle.h"
#include "engine/render/TextLayout.h"

namespace Engine::Sdl {

struct FontFiles {
    // Indexed by FontStyle: Normal, Bold, Italic, BoldAndItalic. A missing style is empty and is
    // synthesised from the regular face.
    std::array<std::filesystem::path, 4> files;
    bool Found() const { return !files[0].empty(); }
};

// $SKATEFABLE_FONT (a regular face; siblings named -Bold, -Oblique, -BoldOblique are used when
// there), then fonts/DejaVuSans.ttf in the data folder, then the system's DejaVu.
FontFiles FindFontFiles();

// One rasterised glyph: where it is in its atlas page and how big it is, in atlas pixels.
struct GlyphCell {
    SDL_Texture* page = nullptr; // null: the glyph has no pixels (or could not be drawn)
    SDL_Rect uv{};
    int width = 0, height = 0;
    int penX = 0; // atlas pixels from the cell's left edge to the pen (a glyph may overhang left)
};

class FontLibrary {
  public:
    // Size the layout measures at; glyphs are drawn at the pixel size they show at.
    static constexpr int kReferenceSize = 64;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 160;

    FontLibrary(SDL_Renderer* renderer, FontFiles files);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool HasFont() const { return regular_ != nullptr; }
    // The atlas size to draw a glyph at for a wanted pixel size: exact up to 32 px, then in steps
    // of about 8%, so a text that grows in a tween does not make an atlas per frame.
    static int QuantizePixelSize(float pixels);

    // The glyph at a quantised pixel size; rasterised on first use. Never fails: a glyph the font
    // lacks draws as the font's own missing-glyph box, and without a font the cell is empty.
    const GlyphCell& Glyph(char32_t c, FontStyle style, int pixelSize);
    // Atlas pixels from the top of a glyph cell to its baseline, and the cell height, at a size.
    int Ascent(FontStyle style, int pixelSize);
    int CellHeight(FontStyle style, int pixelSize);

    // Reference-size measurements for FontMetrics.
    float ReferenceAdvance(char32_t c, FontStyle style);
    float ReferenceLineHeight() const { return refLineSkip_; }

    // Drops every atlas (the renderer was reset); glyphs are drawn again when next asked for.
    void ClearAtlases();
    int AtlasPageCount() const;

  private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, rowHeight = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int ascent = 0, height = 0;
        std::array<GlyphCell, 128> ascii{};
        std::array<bool, 128> asciiDone{};
        std::unordered_map<char32_t, GlyphCell> other;
        std::vector<Page> pages;
    };
    Face& FaceFor(FontStyle style, int pixelSize);
    TTF_Font* Open(FontStyle style, int pixelSize);
    GlyphCell Rasterise(Face& face, char32_t c);

    SDL_Renderer* renderer_;
    FontFiles files_;
    TTF_Font* regular_ = nullptr; // reference size, regular style: decides HasFont
    std::array<TTF_Font*, 4> reference_{};
    std::array<std::array<float, 128>, 4> refAscii_{};
    mutable std::array<std::unordered_map<char32_t, float>, 4> refOther_;
    float refLineSkip_ = 0;
    std::unordered_map<int, std::unique_ptr<Face>> faces_; // key: style * 1000 + size
    bool warnedPage_ = false;
    static constexpr int kPageSize = 512;

  public:
    // Called at the start of a frame: drops the atlases when they grew past a bound (a text that
    // cycled through many sizes), never in the middle of a frame's drawing.
    void Trim(int maxPages = 48);
};

// The layout's metrics from the real font; without a font, the headless fixed metrics.
class FontMetrics final : public TextMetrics {
  public:
    explicit FontMetrics(FontLibrary& fonts) : fonts_(fonts) {}
    float Advance(char32_t character, float fontSize, FontStyle style) const override;
    float LineHeight(float fontSize) const override;

  private:
    FontLibrary& fonts_;
};

} // namespace Engine::Sdl
