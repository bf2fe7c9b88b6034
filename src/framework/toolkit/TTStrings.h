// The toolkit's string, number and colour helpers. Numbers are written in the invariant culture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace BW::TT {

// ---- strings ----

bool IsNullOrWhitespace(const char* s);
bool IsNullOrWhitespace(std::string_view s);
// Every "_" becomes a blank: an UPPER_SNAKE id reads as words.
std::string ConstPrettify(std::string_view s);
// par alone when s is blank, else s + "\n\n" + par.
std::string AddNewParagraph(std::string_view s, std::string_view par);
std::string RemoveSpecialCharacter(std::string_view str, char special);

// Fills "{0}", "{1}" ... from args; "{{" and "}}" stand for braces. A placeholder without an
// argument (or malformed) is kept as written and logged, where a bare formatter would throw.
std::string InsertParams(std::string_view translation, const std::vector<std::string>& args);
template <class... S> std::string InsertParams(std::string_view translation, const S&... args) {
    return InsertParams(translation, std::vector<std::string>{std::string(args)...});
}

// ---- numbers ----

// "+3", "-3", and "-" for 0.
std::string DeltaToString(int delta);
bool Between(int num, int lower, int upper, bool inclusive = true);
bool Betweenf(float num, float lower, float upper, bool inclusive = true);
bool IsEven(int x);
// Whole milliseconds since 1970-01-01 00:00:00 UTC.
std::int64_t CurrentUnixTimeMillis();
// Spreadsheet codes: "" -> 0; "Raabb" -> engine-random aa..bb both included; "Mn" -> -n;
// any other code -> the digit at position 1. A malformed code logs and gives 0.
int GetFromSheet(std::string_view code);
// Shortest text that reads back to the same float ("0.02", "1.5").
std::string FloatToString(float value);

// ---- colours ----

// RRGGBB in upper-case hexadecimal, no alpha and no "#". Channels are clamped and rounded to bytes.
std::string ColorToHex(Engine::Color color);
// The colour of the pairs at 0, 2 and 4 (no "#"), alpha 1. Anything else logs and gives white.
Engine::Color HexToColor(std::string_view hex);
// Black on light colours (Rec. 709 luma above 0.5), white on dark ones.
Engine::Color ContrastColor(Engine::Color color);
// A saturation below 0.5 is raised to 0.8.
Engine::Color BrightenColor(Engine::Color color);

} // namespace BW::TT
