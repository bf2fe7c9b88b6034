// Files: text decoding and encoding (UTF-8, UTF-16 with or without a byte-order mark), explicit
// at every read.
#include <string>
#include <string_view>

#include "engine/Files.h"

namespace Engine::Files {

// ---- text

DetectedEncoding DetectEncoding(ByteView b, TextEncoding expected) {
    // The size tests come first, so empty or very short input falls through to the expected
    // encoding with no mark to skip.
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return {TextEncoding::Utf8, 3};
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return {TextEncoding::Utf16LE, 2};
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return {TextEncoding::Utf16BE, 2};
    return {expected, 0};
}

namespace {

// The caller must pass a valid code point, as surrogates and values past U+10FFFF are not checked
// here. The lead byte carries the top bits and each further byte six more: U+00E9 gives C3 A9, and
// U+FFFD gives EF BF BD.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed UTF-8 sequence at `p`, or 0 (overlong forms, surrogates and values
// past U+10FFFF are malformed).
std::size_t Utf8SequenceLength(const std::uint8_t* p, std::size_t left) {
    // Reads the first byte before looking at the length, so at least one byte must be left.
    const std::uint8_t c = p[0];
    if (c < 0x80) return 1;
    std::size_t len;
    // Range allowed for the second byte, narrowed for some lead bytes. E0 80 80 is overlong and
    // fails the lower bound A0; ED A0 80 would be surrogate U+D800 and fails the upper bound 9F.
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        len = 2;
    else if (c == 0xE0)
        len = 3, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC)
        len = 3;
    else if (c == 0xED)
        len = 3, hi = 0x9F;
    else if (c >= 0xEE && c <= 0xEF)
        len = 3;
    else if (c == 0xF0)
        len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3)
        len = 4;
    else if (c == 0xF4)
        len = 4, hi = 0x8F;
    else
        return 0;
    // Must precede the reads below, which would otherwise run past the end on a cut-off sequence.
    if (left < len) return 0;
    if (p[1] < lo || p[1] > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return len;
}

std::string SanitiseUtf8(ByteView b) {
    std::string out;
    out.reserve(b.size());
    std::size_t i = 0;
    while (i < b.size()) {
        // Plain ASCII runs are the common case; copy them in one go.
        std::size_t j = i;
        while (j < b.size() && b[j] < 0x80)
            ++j;
        out.append(reinterpret_cast<const char*>(b.data() + i), j - i);
        i = j;
        if (i >= b.size()) break;
        std::size_t len = Utf8SequenceLength(b.data() + i, b.size() - i);
        if (len == 0) {
            AppendUtf8(out, kReplacement);
            // Skips a single byte so that decoding picks up again at the next good one. E2 82
            // followed by 'A' gives two replacement characters and then 'A', which is not
            // swallowed.
            ++i;
        } else {
            out.append(reinterpret_cast<const char*>(b.data() + i), len);
            i += len;
        }
    }
    return out;
}

} // namespace

std::string Utf16ToUtf8(ByteView b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    auto unit = [&](std::size_t i) -> char16_t {
        return bigEndian ? static_cast<char16_t>((b[i] << 8) | b[i + 1])
                         : static_cast<char16_t>((b[i + 1] << 8) | b[i]);
    };
    // Rounds down to an even count, so 5 bytes give 4 and unit() never reads past the end.
    const std::size_t whole = b.size() & ~std::size_t{1};
    std::size_t i = 0;
    while (i < whole) {
        char16_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i < whole) {
                char16_t v = unit(i);
                if (v >= 0xDC00 && v <= 0xDFFF) {
                    i += 2;
                    // Each surrogate carries ten bits above 0x10000. D83D DE00 gives 0x10000 +
                    // 0xF400 + 0x200 = U+1F600.
                    AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (v - 0xDC00));
                    continue;
                }
            }
            // A high surrogate without its partner. The unit after it was not consumed, so the
            // next pass decodes it on its own: D83D 0041 gives U+FFFD and then 'A'.
            AppendUtf8(out, kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            // A low surrogate is consumed together with its high one above, so one met here is
            // unpaired.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (whole != b.size()) AppendUtf8(out, kReplacement); // a cut-off last unit
    return out;
}

std::string DecodeText(ByteView bytes, TextEncoding expected) {
    DetectedEncoding d = DetectEncoding(bytes, expected);
    // Removes the mark, so it does not appear in the text as U+FEFF.
    ByteView body = bytes.subspan(d.bomLength);
    switch (d.encoding) {
    case TextEncoding::Utf8:
        return SanitiseUtf8(body);
    case TextEncoding::Utf16LE:
        return Utf16ToUtf8(body, false);
    case TextEncoding::Utf16BE:
        return Utf16ToUtf8(body, true);
    }
    return {};
}

Bytes EncodeUtf8(std::string_view text, bool withBom) {
    Bytes out;
    // Room for the three bytes of the mark.
    out.reserve(text.size() + 3);
    if (withBom) {
        out.push_back(0xEF);
        out.push_back(0xBB);
        out.push_back(0xBF);
    }
    // The text is copied as it is, without checking that it is valid UTF-8.
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Uses the same rules as SanitiseUtf8, so it is true exactly when that function would leave the
// text unchanged. Empty text is valid, and so is a leading byte-order mark.
bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = Utf8SequenceLength(p + i, text.size() - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

} // namespace Engine::Files
