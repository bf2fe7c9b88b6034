/*
 * Recognises bold, italic, colour, mark and size tags one at a time and keeps no state between
 * calls. ScanRichTag reads the tag at a given '<', hands its value to the colour or size parser,
 * and returns its kind, value and length. An empty result means that the '<' is ordinary text.
 * Matching opening with closing tags is left to the caller, and StripRichTags uses the same
 * scanner, so it removes exactly what the scanner accepts.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Tags longer than this are not tags: a stray '<' must not make the scanner read a whole book.
constexpr std::size_t kMaxTagLength = 64;

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A plain decimal number: digits with an optional fraction. No exponent, no locale.
std::optional<float> ParseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // A scale of 0 means the integer part is still being read. The dot sets it to 0.1 and each
    // digit then divides it by 10, so "1.25" adds 1, 0.2 and 0.05. A second dot finds scale set
    // and is rejected.
    double value = 0, scale = 0;
    bool digits = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0)
                value = value * 10 + (c - '0');
            else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1;
        } else {
            return std::nullopt;
        }
    }
    // A lone "." has no digits and is refused, as is a value above one million.
    if (!digits || value > 1e6) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<RichTag> ParseSize(std::string_view v) {
    RichTag tag;
    tag.kind = RichTagKind::Size;
    bool negative = false;
    // The sign is tested before the units, so a signed size takes a plain number only: "+50%"
    // leaves "50%" for ParseNumber, which refuses it.
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        tag.sizeMode = SizeMode::Relative;
        v.remove_prefix(1);
    } else if (v.size() > 1 && v.back() == '%') {
        tag.sizeMode = SizeMode::Percent;
        v.remove_suffix(1);
    } else if (v.size() > 2 && EqualsNoCase(v.substr(v.size() - 2), "em")) {
        tag.sizeMode = SizeMode::Em;
        v.remove_suffix(2);
    } else if (v.size() > 2 && EqualsNoCase(v.substr(v.size() - 2), "px")) {
        // "px" leaves sizeMode at its default, so "20px" and "20" mean the same.
        v.remove_suffix(2);
    }
    auto n = ParseNumber(v);
    if (!n) return std::nullopt;
    tag.sizeValue = negative ? -*n : *n;
    return tag;
}

} // namespace

float RichTag::ResolveSize(float baseSize) const {
    float s = sizeValue;
    switch (sizeMode) {
    case SizeMode::Absolute:
        s = sizeValue;
        break;
    case SizeMode::Percent:
        s = baseSize * sizeValue / 100.0f;
        break;
    case SizeMode::Em:
        s = baseSize * sizeValue;
        break;
    case SizeMode::Relative:
        s = baseSize + sizeValue;
        break;
    }
    // With a base of 20, "150%" and "1.5em" both give 30 and "+4" gives 24. "-30" would give -10
    // and is held at 0.
    return std::max(0.0f, s);
}

std::optional<Color32> ParseTagColor(std::string_view v) {
    if (v.empty()) return std::nullopt;
    if (v.front() == '#') {
        v.remove_prefix(1);
        const std::size_t n = v.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
        // Alpha starts at 255, so the forms without alpha digits, 3 or 6 long, come out opaque.
        std::uint8_t channels[4] = {255, 255, 255, 255};
        const std::size_t width = (n <= 4) ? 1 : 2;
        for (std::size_t c = 0; c < n / width; ++c) {
            int value = 0;
            for (std::size_t k = 0; k < width; ++k) {
                const int d = HexDigit(v[c * width + k]);
                if (d < 0) return std::nullopt;
                value = value * 16 + d;
            }
            // Multiplying by 17 repeats a single hex digit: "8" is 8 x 17 = 136, the same as "88",
            // and "f" reaches the full 255.
            channels[c] = static_cast<std::uint8_t>(width == 1 ? value * 17 : value);
        }
        return Color32{channels[0], channels[1], channels[2], channels[3]};
    }
    struct Named {
        std::string_view name;
        Color32 color;
    };
    static constexpr Named kNames[] = {
        {"black", {0, 0, 0, 255}},           {"blue", {0, 0, 255, 255}},      {"cyan", {0, 255, 255, 255}},
        {"green", {0, 255, 0, 255}},         {"grey", {128, 128, 128, 255}},  {"gray", {128, 128, 128, 255}},
        {"lightblue", {173, 216, 230, 255}}, {"magenta", {255, 0, 255, 255}}, {"orange", {255, 128, 0, 255}},
        {"purple", {160, 32, 240, 255}},     {"red", {255, 0, 0, 255}},       {"white", {255, 255, 255, 255}},
        {"yellow", {255, 255, 0, 255}},
    };
    for (const auto& n : kNames)
        if (EqualsNoCase(v, n.name)) return n.color;
    return std::nullopt;
}

std::optional<RichTag> ScanRichTag(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '<') return std::nullopt;
    // The limit counts both brackets, so the longest tag accepted is 64 characters in all.
    const std::size_t limit = std::min(text.size(), at + kMaxTagLength);
    std::size_t end = at + 1;
    // Another '<' ends the attempt: in "a < b <b>" the first bracket is plain text, and the second
    // is then scanned on its own.
    while (end < limit && text[end] != '>' && text[end] != '<' && text[end] != '\n')
        ++end;
    if (end >= limit || text[end] != '>') return std::nullopt;

    std::string_view body = text.substr(at + 1, end - at - 1);
    RichTag tag;
    // Counts both brackets, so "<b>" is 3; callers skip the tag by adding this to its position.
    tag.length = end - at + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body, value;
    bool hasValue = false;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
        hasValue = true;
        // Needing two characters keeps a lone quote from passing as both the opening and the
        // closing one.
        if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                                  (value.front() == '\'' && value.back() == '\'')))
            value = value.substr(1, value.size() - 2);
    }
    if (tag.closing && hasValue) return std::nullopt;

    // Names match in either case but are not trimmed, so "<B>" is bold while "<b >" stays text.
    if (EqualsNoCase(name, "b")) {
        tag.kind = RichTagKind::Bold;
        return hasValue ? std::nullopt : std::optional<RichTag>(tag);
    }
    if (EqualsNoCase(name, "i")) {
        tag.kind = RichTagKind::Italic;
        return hasValue ? std::nullopt : std::optional<RichTag>(tag);
    }
    if (EqualsNoCase(name, "color")) {
        tag.kind = RichTagKind::Color;
        if (tag.closing) return tag;
        // A missing or unknown colour rejects the whole tag, which leaves it visible as text.
        auto c = hasValue ? ParseTagColor(value) : std::nullopt;
        if (!c) return std::nullopt;
        tag.color = *c;
        return tag;
    }
    if (EqualsNoCase(name, "mark")) {
        tag.kind = RichTagKind::Mark;
        if (tag.closing) return tag;
        if (!hasValue) {
            tag.color = {255, 255, 0, 64}; // a plain <mark> is a light yellow highlight
            return tag;
        }
        auto c = ParseTagColor(value);
        if (!c) return std::nullopt;
        tag.color = *c;
        return tag;
    }
    if (EqualsNoCase(name, "size")) {
        if (tag.closing) {
            tag.kind = RichTagKind::Size;
            return tag;
        }
        if (!hasValue) return std::nullopt;
        auto sized = ParseSize(value);
        if (!sized) return std::nullopt;
        // ParseSize builds a fresh tag that knows nothing of the brackets. Without this copy,
        // callers would advance by the wrong amount.
        sized->length = tag.length;
        return sized;
    }
    return std::nullopt;
}

std::string StripRichTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Each turn moves forward by a whole tag or by one character, so the loop ends. "<b>Hi</b>
        // <x>" becomes "Hi <x>", since the unknown tag is copied as text.
        if (text[i] == '<')
            if (auto tag = ScanRichTag(text, i)) {
                i += tag->length;
                continue;
            }
        out.push_back(text[i++]);
    }
    return out;
}

} // namespace Engine
