// Laying out rich text: glyph advances come from a TextMetrics (the headless back end's fixed
// metrics, or the real font under SDL); the layout turns a rich string into a list of rendered
// characters with their places, styles and source positions, and measures the block.
//
// Coordinates are local to the text: x right, y up, the block centred on the origin. Lines stack
// downward; a line is as high as its largest glyph's line height. Buffers are kept between runs,
// so laying out the same component again allocates nothing once it has seen its longest text.
#pragma once

#include "engine/FontStyle.h"
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/RichText.h"

namespace Engine {

// FontStyle lives in engine/FontStyle.h.

// Font measurements, per glyph. Implementations must be cheap: the layout asks once per character.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // Horizontal advance of one glyph at a font size, in the text's local units.
    virtual float Advance(char32_t character, float fontSize, FontStyle style) const = 0;
    // Distance from one line's top to the next line's top at a font size.
    virtual float LineHeight(float fontSize) const = 0;
};

// The metrics every text lays out with; never null (the headless fixed metrics by default).
const TextMetrics& CurrentTextMetrics();
// Installs a back end's metrics; null puts the headless fixed metrics back. Texts lay out again
// the next time they are read.
void SetTextMetrics(std::shared_ptr<const TextMetrics> metrics);
// Bumped by SetTextMetrics so texts know their layout is stale.
int TextMetricsGeneration();

enum class TextAlignment : std::uint8_t { Left, Center, Right };

struct TextLayoutSettings {
    float fontSize = 36;
    bool richText = true;
    bool wordWrapping = true;
    float wrapWidth = 0; // wrap at this width when word wrapping is on and it is above 0
    TextAlignment alignment = TextAlignment::Left;
};

// One rendered character: every code point that is not part of a tag, white space and line
// breaks included (they are in the list but not visible).
struct TextCharInfo {
    char32_t character = 0;
    int index = 0;       // position in the rendered list
    int sourceIndex = 0; // byte offset of the character in the source string
    int line = 0;
    float fontSize = 0;
    Vec2 origin{};        // bottom-left of the glyph's box
    float width = 0;      // advance
    float height = 0;     // line height at this glyph's size
    Vec3 scale{1, 1, 1};  // set by effects (the typewriter's pop); reset by every layout
    Color32 tagColor{};   // meaningful when hasColor
    Color32 markColor{};  // meaningful when hasMark
    bool visible = false; // has a glyph: white space and line breaks do not
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    bool hasMark = false;
};

struct TextLineInfo {
    int firstCharacter = 0;
    int characterCount = 0;
    float width = 0; // up to the last visible character (trailing white space does not count)
    float height = 0;
    float top = 0; // y of the line's top edge
};

class TextLayout {
  public:
    void Run(std::string_view text, const TextLayoutSettings& settings, const TextMetrics& metrics);
    void Clear();

    int characterCount() const { return static_cast<int>(characters_.size()); }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    const std::vector<TextCharInfo>& characters() const { return characters_; }
    std::vector<TextCharInfo>& characters() { return characters_; }
    const std::vector<TextLineInfo>& lines() const { return lines_; }

    // The measured block: width of the widest line (or the wrap width's share of it, see the
    // alignment), sum of the line heights; an empty text measures zero.
    Vec2 size() const { return size_; }
    Vec2 center() const { return center_; }

  private:
    // Ends the current line at character `end`; an empty line is as high as a glyph of `fallbackSize`.
    void CloseLine(int end, float fallbackSize, const TextMetrics& metrics);

    std::vector<TextCharInfo> characters_;
    std::vector<TextLineInfo> lines_;
    std::vector<Color32> colorStack_;
    std::vector<Color32> markStack_;
    std::vector<float> sizeStack_;
    Vec2 size_{};
    Vec2 center_{};
};

// UTF-8 decoding used by the layout: one code point from text[at], its byte length in `length`.
// A malformed sequence gives U+FFFD and a length of 1, so the layout never stalls.
char32_t DecodeUtf8(std::string_view text, std::size_t at, int& length);

bool IsWhiteSpace(char32_t c);

} // namespace Engine
