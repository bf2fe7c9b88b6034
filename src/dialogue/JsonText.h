// What the project reader does with JSON text that its parser refused: where in the text the
// fault is (line, column and byte, for a message a modder can act on), and the one fault it mends,
// a "\u" escape that is half of a UTF-16 surrogate pair without its other half, which becomes
// U+FFFD so that one broken string does not cost the whole file. Only the failure path runs any
// of it; a file that parses is never scanned.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace KX::Loquent::JsonText {

struct Place {
    std::size_t line = 1;   // from 1
    std::size_t column = 1; // from 1, in bytes
    std::size_t byte = 0;   // from 0
};

// The line and column of a byte offset.
Place PlaceOf(std::string_view text, std::size_t byte);

// Where a strict JSON reader stops on the text, and why; false when it finds nothing wrong (the
// fault is one only the project's parser refuses, such as nesting past its depth).
bool FindError(std::string_view text, Place& where, std::string& why);

// One lone surrogate escape that was mended.
struct Mended {
    Place where;
    std::string escape; // as written ("\uD83D")
    std::string path;   // the value it sits in ("nodes[3].texts[1]")
    // The element of the top-level "nodes" array it sits in; -1 for none, -2 for "entryNode".
    long node = -1;
};

// Rewrites every lone surrogate escape of the text in place as "\uFFFD" (the same length, so
// nothing moves) and says where each one was. The text need not be valid JSON otherwise.
std::vector<Mended> MendLoneSurrogates(char* text, std::size_t size);

} // namespace KX::Loquent::JsonText
