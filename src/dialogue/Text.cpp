/*
 * Trims UTF-8 text and converts bools, ints and floats to and from their written form. The parsers
 * trim first and then accept the text only when it is one complete value, so "12a" gives nothing
 * instead of 12. Trimming rests on two helpers that measure a white-space character at either end.
 * The trimmed view still points into the caller's text.
 */
#include "dialogue/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace KX::Loquent::Text {
namespace {

// Length of the white-space character at the start of `s`, 0 when there is none.
std::size_t SpaceAtStart(std::string_view s) {
    if (s.empty()) return 0;
    const auto c = static_cast<unsigned char>(s[0]);
    // 0x09 to 0x0D are tab, line feed, vertical tab, form feed and carriage return.
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && s.size() >= 2 &&
        (static_cast<unsigned char>(s[1]) == 0x85 || static_cast<unsigned char>(s[1]) == 0xA0))
        return 2; // U+0085, U+00A0
    if (s.size() >= 3) {
        const auto b1 = static_cast<unsigned char>(s[1]);
        const auto b2 = static_cast<unsigned char>(s[2]);
        if (c == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3; // U+1680
        if (c == 0xE2 && b1 == 0x80 && (b2 <= 0x8A || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
            return 3;                                        // U+2000-200A, 2028, 2029, 202F
        if (c == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3; // U+205F
        if (c == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3; // U+3000
    }
    return 0;
}

// Tries the last one, two and three bytes as one character. For U+3000 (E3 80 80), length 1 is no
// space, length 2 starts at a continuation byte and is skipped, and length 3 matches.
std::size_t SpaceAtEnd(std::string_view s) {
    for (std::size_t len = 1; len <= 3 && len <= s.size(); ++len) {
        std::string_view tail = s.substr(s.size() - len);
        // A multi-byte tail must start at a lead byte to be one character.
        if (len > 1 && (static_cast<unsigned char>(tail[0]) & 0xC0) == 0x80) continue;
        // The lengths must be equal: in "a b" the two-byte tail " b" starts with a space of length
        // 1, which is not at the end.
        if (SpaceAtStart(tail) == len) return len;
    }
    return 0;
}

} // namespace

std::string_view Trim(std::string_view text) {
    while (std::size_t n = SpaceAtStart(text))
        text.remove_prefix(n);
    while (std::size_t n = SpaceAtEnd(text))
        text.remove_suffix(n);
    return text;
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's size, so a text shorter than the prefix compares unequal and
    // does not throw.
    return text.substr(0, prefix.size()) == prefix;
}

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[48];
    // to_chars with a precision follows printf's %g, without the locale.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                   std::chars_format::general, 7);
    if (ec != std::errc()) return "0";
    for (char* c = buffer; c != end; ++c)
        if (*c == 'e') *c = 'E';
    // Negative zero would print as "-0" and differ from "0" when compared as text.
    if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') return std::string(1, '0');
    return std::string(buffer, end);
}

std::string FormatInt(int value) {
    return std::to_string(value);
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    auto equalsNoCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        // Only the text is lowered, so word has to be given in lower case.
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equalsNoCase("true")) return true;
    if (equalsNoCase("false")) return false;
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a leading minus but not a plus, so the plus is removed here.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflow sets ec and a leftover character leaves end short: "3000000000" and "12a" both
    // give nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also reads "nan" and "infinity" in any letter case, so what FormatFloat prints
    // for them can be read back.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Excerpt(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    std::size_t cut = max;
    // text[cut] is in range because the text is longer than max here. With a two-byte character at
    // bytes 79 and 80 and a max of 80, cut steps back to 79 and the character is left out whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace KX::Loquent::Text
