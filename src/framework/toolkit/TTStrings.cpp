/*
 * Formats and parses the short texts the toolkit works with: placeholders, signed deltas, sheet
 * codes, floats and hexadecimal colours, along with range checks, the clock and colour
 * adjustments. Input that cannot be parsed does not throw: it logs a warning and falls back to a
 * fixed result, or to the text as written. File-local helpers classify single characters and
 * return -1 for a wrong one, which the parsers test before doing arithmetic. The functions share
 * no state and may be called in any order.
 */
#include "framework/toolkit/TTStrings.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/toolkit/HSBColor.h"
#include "framework/toolkit/QoExtensions.h"

namespace BW::TT {

bool IsNullOrWhitespace(const char* s) {
    return KX::QoExtensions::StringExtensions::IsNullOrEmpty(s, true);
}
bool IsNullOrWhitespace(std::string_view s) {
    return KX::QoExtensions::StringExtensions::IsNullOrEmpty(s, true);
}

std::string ConstPrettify(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

std::string AddNewParagraph(std::string_view s, std::string_view par) {
    if (IsNullOrWhitespace(s)) return std::string(par);
    return std::string(s) + "\n\n" + std::string(par);
}

std::string RemoveSpecialCharacter(std::string_view str, char special) {
    std::string out;
    out.reserve(str.size());
    for (char c : str)
        if (c != special) out += c;
    return out;
}

std::string InsertParams(std::string_view translation, const std::vector<std::string>& args) {
    if (translation.empty()) return std::string(translation);
    std::string out;
    out.reserve(translation.size() + 16);
    // Limits the log to one warning per call however many placeholders fail; each failing one is
    // still kept in the output.
    bool complained = false;
    auto complain = [&](std::string_view what) {
        if (complained) return;
        complained = true;
        Engine::Log::Warning("TT.InsertParams: " + std::string(what) + " in \"" + std::string(translation) +
                             "\"; the placeholder is kept as written");
    };
    for (std::size_t i = 0; i < translation.size(); ++i) {
        const char c = translation[i];
        // Doubled braces are taken before placeholders, so "{{0}}" comes out as "{0}" and no
        // argument is looked up. The extra ++i skips the second brace of the pair.
        if (c == '{' && i + 1 < translation.size() && translation[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < translation.size() && translation[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        // A single "}" outside a placeholder also passes through here, without a warning.
        if (c != '{') {
            out += c;
            continue;
        }
        const std::size_t close = translation.find('}', i + 1);
        // Just the brace is copied and the scan goes on, so the rest of the text is kept. With no
        // "}" ahead, that rest cannot hold a complete placeholder.
        if (close == std::string_view::npos) {
            complain("an unclosed \"{\"");
            out += c;
            continue;
        }
        const std::string_view inside = translation.substr(i + 1, close - i - 1);
        // "{0}", "{0,5}" and "{0:F2}" all name argument 0; alignment and format are not applied.
        const std::string_view number = inside.substr(0, inside.find_first_of(",:"));
        std::size_t index = 0;
        // The whole number part must be consumed: "{0x}" stops early, "{ 0}" and "{-1}" fail
        // because from_chars skips no blanks and takes no minus for an unsigned type, and an index
        // too large for size_t sets ec.
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        if (ec != std::errc{} || end != number.data() + number.size() || number.empty()) {
            complain("a malformed placeholder");
            out.append(translation.substr(i, close - i + 1));
        } else if (index >= args.size()) {
            complain("placeholder {" + std::string(number) + "} without an argument");
            out.append(translation.substr(i, close - i + 1));
        } else {
            // The argument goes straight to the output and is not scanned again, so braces inside
            // it are left as they are.
            out += args[index];
        }
        // Continues at the closing brace, which the loop's own ++i then steps over.
        i = close;
    }
    return out;
}

std::string DeltaToString(int delta) {
    if (delta == 0) return "-";
    // Only the plus has to be added, since to_string writes the minus itself.
    return delta > 0 ? "+" + std::to_string(delta) : std::to_string(delta);
}

bool Between(int num, int lower, int upper, bool inclusive) {
    return Betweenf(static_cast<float>(num), static_cast<float>(lower), static_cast<float>(upper), inclusive);
}

bool Betweenf(float num, float lower, float upper, bool inclusive) {
    // NaN fails these comparisons and gives false, as do bounds given in reverse order. With 0 and
    // 3, the inclusive form accepts both ends and the exclusive form neither.
    return inclusive ? lower <= num && num <= upper : lower < num && num < upper;
}

bool IsEven(int x) {
    // The conversion to unsigned is modulo a power of two and keeps the lowest bit meaningful for
    // negatives, so -3 counts as odd.
    return (static_cast<unsigned>(x) & 1u) == 0;
}

std::int64_t CurrentUnixTimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
int Digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

int BadSheetCode(std::string_view code) {
    Engine::Log::Warning("TT.GetFromSheet: \"" + std::string(code) +
                         "\" is not a sheet code (expected Raabb, Mn or Pn); using 0");
    return 0;
}
} // namespace

// "R0512" reads 05 and 12 and draws with Range(5, 13), the 1 being added because the upper bound
// is excluded. "M3" gives -3 and "P4" gives 4. The sizes are checked before the positions are
// read, and characters after the ones needed are ignored.
int GetFromSheet(std::string_view code) {
    if (code.empty()) return 0;
    if (code[0] == 'R') {
        if (code.size() < 5) return BadSheetCode(code);
        const int a = Digit(code[1]), b = Digit(code[2]), c = Digit(code[3]), d = Digit(code[4]);
        if (a < 0 || b < 0 || c < 0 || d < 0) return BadSheetCode(code);
        const int lower = a * 10 + b, upper = c * 10 + d;
        return Engine::Random::Engine().Range(lower, upper + 1);
    }
    if (code.size() < 2 || Digit(code[1]) < 0) return BadSheetCode(code);
    const int n = Digit(code[1]);
    return code[0] == 'M' ? -n : n;
}

std::string FloatToString(float value) {
    // The shortest form of a float fits well within 32 characters, so the error code is not
    // consulted. to_chars writes no terminator, hence the length taken from r.ptr.
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

namespace {
int ToByte(float channel) {
    // Clamping first keeps the result in 0..255, so it always fits two hexadecimal digits; 0.5
    // becomes 127.5 and rounds up to 128.
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string ColorToHex(Engine::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {color.r, color.g, color.b}) {
        const int v = ToByte(channel);
        // The high four bits come first, then the low four: 200 splits into 12 and 8 and is
        // written "C8".
        out += kDigits[v >> 4];
        out += kDigits[v & 15];
    }
    return out;
}

Engine::Color HexToColor(std::string_view hex) {
    int bytes[3] = {0, 0, 0};
    // The length is settled before any pair is read, which keeps the indexes in bounds. Characters
    // after the sixth are not looked at, and a leading "#" fails as the first digit.
    bool ok = hex.size() >= 6;
    for (int i = 0; ok && i < 3; ++i) {
        const int hi = HexDigit(hex[static_cast<std::size_t>(2 * i)]);
        const int lo = HexDigit(hex[static_cast<std::size_t>(2 * i + 1)]);
        if (hi < 0 || lo < 0)
            ok = false;
        else
            bytes[i] = hi * 16 + lo;
    }
    if (!ok) {
        Engine::Log::Warning("TT.HexToColor: \"" + std::string(hex) +
                             "\" is not RRGGBB (no \"#\"); using white");
        return Engine::Color::White();
    }
    // Dividing by 255 mirrors the scaling in ToByte, so "FF8000" gives 1, about 0.502 and 0, and
    // ColorToHex turns that back into the same text.
    return {static_cast<float>(bytes[0]) / 255.0f, static_cast<float>(bytes[1]) / 255.0f,
            static_cast<float>(bytes[2]) / 255.0f, 1.0f};
}

Engine::Color ContrastColor(Engine::Color color) {
    // The weights add up to 1, so white scores 1. Pure green scores 0.7152 and gets black, while
    // pure red scores 0.2126 and gets white.
    const float luma = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    return luma > 0.5f ? Engine::Color::Black() : Engine::Color::White();
}

Engine::Color BrightenColor(Engine::Color color) {
    HSBColor hsb = HSBColor::FromColor(color);
    // Saturation jumps to 0.8 instead of rising gradually: 0.49 becomes 0.8, but 0.5 stays. The
    // other HSB parts are passed on as FromColor gave them.
    if (hsb.s < 0.5f) hsb.s = 0.8f;
    return hsb.ToColor();
}

} // namespace BW::TT
