// Text and number helpers of the dialogue engine. Every number is read and written in the invariant
// culture (a point as decimal separator), whatever the machine's locale: scripts, saves and the
// variable store must agree on one form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KX::Loquent::Text {

// White space at both ends removed (ASCII and the Unicode space characters).
std::string_view Trim(std::string_view text);
// Empty, or only white space.
bool IsBlank(std::string_view text);

// General format with at most 7 significant digits: 1/3 -> "0.3333333", 1e-5 -> "1E-05", 3 -> "3".
std::string FormatFloat(float value);
std::string FormatInt(int value);
inline const char* FormatBool(bool value) {
    return value ? "True" : "False";
}

// Surrounding blanks allowed; nothing when the text is not a whole value of the type.
std::optional<bool> ParseBool(std::string_view text);   // "true"/"false" in any letter case
std::optional<int> ParseInt(std::string_view text);     // optional sign, 32-bit range
std::optional<float> ParseFloat(std::string_view text); // sign, point, exponent

bool StartsWith(std::string_view text, std::string_view prefix);

// A text as a message may quote it: whole when it has at most `max` bytes, else its start (cut
// at a character boundary) followed by "... (N bytes)", so that a huge value never fills the log.
std::string Excerpt(std::string_view text, std::size_t max = 80);

} // namespace KX::Loquent::Text
