// The rich-text tag scanner: <color=...>, <size=...>, <b>, <i>, <mark=...> and their closing tags.
// Hand-written (no regular expressions): one pass, no allocation, no recursion, so long or hostile
// input costs linear time. Shared by the text layout and by anything else that needs runs of
// styled text (the debug console's painter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace Engine {

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend bool operator==(Color32, Color32) = default;
};

enum class RichTagKind : std::uint8_t { Color, Size, Bold, Italic, Mark };

// How a <size=...> value applies: an absolute size, a percentage or em multiple of the base size,
// or a signed offset from the base size.
enum class SizeMode : std::uint8_t { Absolute, Percent, Em, Relative };

struct RichTag {
    RichTagKind kind = RichTagKind::Bold;
    bool closing = false;
    Color32 color{}; // Color and Mark
    SizeMode sizeMode = SizeMode::Absolute;
    float sizeValue = 0;
    std::size_t length = 0; // characters the tag spans in the source, '<' to '>' included

    // The font size this <size> tag asks for, given the component's base size (never below 0).
    float ResolveSize(float baseSize) const;
};

// Reads the tag that starts at text[at] (which must be '<'). Names are case-insensitive; values
// may be quoted. Returns nothing for anything that is not a well-formed known tag: the layout
// then shows those characters as written.
std::optional<RichTag> ScanRichTag(std::string_view text, std::size_t at);

// Colour names (black, blue, cyan, green, grey/gray, lightblue, magenta, orange, purple, red,
// white, yellow) and hex forms #RGB, #RGBA, #RRGGBB, #RRGGBBAA.
std::optional<Color32> ParseTagColor(std::string_view value);

// The text with every recognised tag removed (what a plain-text console shows).
std::string StripRichTags(std::string_view text);

} // namespace Engine
