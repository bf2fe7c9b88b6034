/*
 * Turns a rich string into placed characters in two passes. The first walks the bytes once: tags
 * change the running style, other code points become characters with x measured from their line's
 * start, and CloseLine seals a line at a line break, at a wrap and at the end of the text. The
 * second pass needs the finished line sizes to stack the lines and align them around the origin.
 * The font metrics sit in one process-wide slot whose generation number tells texts that their
 * layout is stale.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/FixedTextMetrics.h"

namespace Engine {
namespace {

struct MetricsSlot {
    std::shared_ptr<const TextMetrics> metrics;
    int generation = 0;
};

MetricsSlot& Slot() {
    static auto* s = new MetricsSlot;
    return *s;
}

const FixedTextMetrics& Fixed() {
    static const FixedTextMetrics fixed;
    return fixed;
}

} // namespace

// The reference does not keep the metrics alive: SetTextMetrics may release them, so fetch it for
// each layout instead of storing it.
const TextMetrics& CurrentTextMetrics() {
    const auto& m = Slot().metrics;
    return m ? *m : static_cast<const TextMetrics&>(Fixed());
}

void SetTextMetrics(std::shared_ptr<const TextMetrics> metrics) {
    Slot().metrics = std::move(metrics);
    ++Slot().generation;
}

int TextMetricsGeneration() {
    return Slot().generation;
}

// `at` must be below text.size(). The lead byte gives the length and the top bits, and each
// following byte adds six more: C3 A9 starts with 3, then (3 << 6) | 0x29 gives U+00E9.
char32_t DecodeUtf8(std::string_view text, std::size_t at, int& length) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80) {
        length = 1;
        return b0;
    }
    int n = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07;
    } else {
        length = 1;
        return 0xFFFD;
    }
    if (at + static_cast<std::size_t>(n) > text.size()) {
        length = 1;
        return 0xFFFD;
    }
    for (int k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        // Only the lead byte is consumed, so the byte that broke the sequence is decoded on its
        // own: C3 41 gives U+FFFD and then 'A'.
        if ((b & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are malformed too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by sequence length: C0 80 decodes to 0 with n = 2, below 0x80, and is
    // rejected as overlong.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        length = 1;
        return 0xFFFD;
    }
    length = n;
    return cp;
}

// Run uses this both to hide a character and to allow a line break after it, so adding a code
// point here changes both.
bool IsWhiteSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0xA0 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x3000 || c == 0x202F || c == 0x205F;
}

void TextLayout::Clear() {
    characters_.clear();
    lines_.clear();
    size_ = center_ = {};
}

// The line starts where the previous one ended, so lines must be closed in order and leave no
// gaps. Line numbers are assigned here because a wrap can still move characters to the next line
// until then.
void TextLayout::CloseLine(int end, float fallbackSize, const TextMetrics& metrics) {
    TextLineInfo line;
    line.firstCharacter = lines_.empty() ? 0 : lines_.back().firstCharacter + lines_.back().characterCount;
    line.characterCount = end - line.firstCharacter;
    const int lineIndex = static_cast<int>(lines_.size());
    float height = 0, width = 0;
    for (int i = line.firstCharacter; i < end; ++i) {
        TextCharInfo& c = characters_[static_cast<std::size_t>(i)];
        c.line = lineIndex;
        height = std::max(height, c.height);
        // The last visible character wins: "ab " with advances of 10 measures 20, though the pen
        // stands at 30.
        if (c.visible) width = c.origin.x + c.width;
    }
    line.height = line.characterCount > 0 ? height : metrics.LineHeight(fallbackSize);
    line.width = width;
    lines_.push_back(line);
}

void TextLayout::Run(std::string_view text, const TextLayoutSettings& settings, const TextMetrics& metrics) {
    Clear();
    // Tags left open by the previous text would otherwise style this one.
    colorStack_.clear();
    markStack_.clear();
    sizeStack_.clear();
    if (text.empty()) return;

    const float baseSize = std::max(0.0f, settings.fontSize);
    const bool wrap = settings.wordWrapping && settings.wrapWidth > 0;
    float size = baseSize;
    float lineHeight = metrics.LineHeight(size); // asked again only when the size changes
    int bold = 0, italic = 0;
    float x = 0;
    int lineStart = 0;
    int lastBreak = -1; // white space in the current line after which the line may break

    for (std::size_t at = 0; at < text.size();) {
        const char b = text[at];
        if (b == '<' && settings.richText) {
            if (auto tag = ScanRichTag(text, at)) {
                at += tag->length;
                switch (tag->kind) {
                case RichTagKind::Bold:
                    // A count rather than a flag, so the text after the first closing tag in
                    // <b><b>x</b>y</b> stays bold. Stray closing tags stop at 0.
                    bold = tag->closing ? std::max(0, bold - 1) : bold + 1;
                    break;
                case RichTagKind::Italic:
                    italic = tag->closing ? std::max(0, italic - 1) : italic + 1;
                    break;
                case RichTagKind::Color:
                    if (!tag->closing)
                        colorStack_.push_back(tag->color);
                    else if (!colorStack_.empty())
                        colorStack_.pop_back();
                    break;
                case RichTagKind::Mark:
                    if (!tag->closing)
                        markStack_.push_back(tag->color);
                    else if (!markStack_.empty())
                        markStack_.pop_back();
                    break;
                case RichTagKind::Size:
                    // Sizes resolve against the base size, not the enclosing tag: 50% nested
                    // inside 50% with a base of 36 is still 18. A closing tag returns to the
                    // enclosing size.
                    if (!tag->closing)
                        sizeStack_.push_back(tag->ResolveSize(baseSize));
                    else if (!sizeStack_.empty())
                        sizeStack_.pop_back();
                    size = sizeStack_.empty() ? baseSize : sizeStack_.back();
                    lineHeight = metrics.LineHeight(size);
                    break;
                }
                continue;
            }
        }

        int length = 1;
        const char32_t cp = DecodeUtf8(text, at, length);
        const int sourceIndex = static_cast<int>(at);
        at += static_cast<std::size_t>(length);
        const bool isBold = bold > 0, isItalic = italic > 0;
        const bool visible = !IsWhiteSpace(cp);
        float width = 0;
        if (cp == '\t')
            width =
                4 * metrics.Advance(' ', size, static_cast<FontStyle>((isBold ? 1 : 0) | (isItalic ? 2 : 0)));
        else if (cp != '\n' && cp != '\r')
            width = metrics.Advance(cp, size, static_cast<FontStyle>((isBold ? 1 : 0) | (isItalic ? 2 : 0)));

        // White space may run past the edge and does not wrap. The x > 0 test lets a glyph wider
        // than the whole line stay at the line's start instead of wrapping forever onto empty
        // lines.
        if (wrap && visible && x > 0 && x + width > settings.wrapWidth) {
            const int count = static_cast<int>(characters_.size());
            if (lastBreak >= lineStart && lastBreak + 1 < count) {
                // Move the word after the last break to a new line.
                const int first = lastBreak + 1;
                // With advances of 10 and a wrap width of 40, the 'd' of "ab cd" would end at 50.
                // The break is the space at index 2, so 'c' moves from 30 to 0, x drops from 40 to
                // 10, and 'd' is placed at 10 on the new line.
                const float shift = characters_[static_cast<std::size_t>(first)].origin.x;
                for (int i = first; i < count; ++i)
                    characters_[static_cast<std::size_t>(i)].origin.x -= shift;
                x -= shift;
                CloseLine(first, size, metrics);
                lineStart = first;
            } else {
                // The line ends in white space, or one word is wider than the line: the new glyph
                // starts the next line.
                CloseLine(count, size, metrics);
                lineStart = count;
                x = 0;
            }
            // The old break belongs to the line just closed; the new line has none yet.
            lastBreak = -1;
        }

        // Built in place: the list is the layout's hot path.
        TextCharInfo& c = characters_.emplace_back();
        c.character = cp;
        c.index = static_cast<int>(characters_.size()) - 1;
        c.sourceIndex = sourceIndex;
        c.fontSize = size;
        c.height = lineHeight;
        c.width = width;
        c.origin.x = x;
        c.visible = visible;
        c.bold = isBold;
        c.italic = isItalic;
        if (!colorStack_.empty()) {
            c.hasColor = true;
            c.tagColor = colorStack_.back();
        }
        if (!markStack_.empty()) {
            c.hasMark = true;
            c.markColor = markStack_.back();
        }

        // The line break counts as the last character of the line it ends, so a blank line in the
        // middle of a text takes its height from its own '\n'.
        if (cp == '\n') {
            CloseLine(static_cast<int>(characters_.size()), size, metrics);
            x = 0;
            lineStart = static_cast<int>(characters_.size());
            lastBreak = -1;
            continue;
        }
        x += width;
        if (!visible) lastBreak = c.index;
    }
    // Runs even when no characters are left: "a\n" gets a second, empty line, and text made only
    // of tags gets one line of the current size's height.
    CloseLine(static_cast<int>(characters_.size()), size, metrics);

    // Place the lines: the block is centred on the origin; lines align inside the block's box,
    // which is the wrap width when wrapping, else the widest line.
    float height = 0, widest = 0;
    for (const auto& l : lines_) {
        height += l.height;
        widest = std::max(widest, l.width);
    }
    const float box = wrap ? settings.wrapWidth : widest;
    float top = height * 0.5f;
    float minX = 0, maxX = 0;
    bool any = false;
    for (auto& l : lines_) {
        l.top = top;
        float offset = -box * 0.5f;
        // With a box of 100 and a line of 60, the left edge lands at -50 for Left, -30 for Center
        // and -10 for Right.
        if (settings.alignment == TextAlignment::Center) offset += (box - l.width) * 0.5f;
        if (settings.alignment == TextAlignment::Right) offset += box - l.width;
        const float bottom = top - l.height;
        for (int i = l.firstCharacter; i < l.firstCharacter + l.characterCount; ++i) {
            TextCharInfo& c = characters_[static_cast<std::size_t>(i)];
            c.origin = {c.origin.x + offset, bottom};
        }
        // The first line sets both limits, since starting from 0 would stretch the block: a
        // right-aligned line of 20 in a box of 100 spans 30 to 50 and must measure 20, not 50.
        minX = any ? std::min(minX, offset) : offset;
        maxX = any ? std::max(maxX, offset + l.width) : offset + l.width;
        any = true;
        top = bottom;
    }
    size_ = {maxX - minX, height};
    // The lines run from height / 2 down to -height / 2, so the vertical centre is 0; the
    // horizontal one follows the lines and can be off the origin when the wrap box is wider.
    center_ = {(minX + maxX) * 0.5f, 0};
}

} // namespace Engine
