/*
 * Explains and mends JSON text that a parser has refused. FindError runs a strict SAX parse whose
 * handler keeps nothing but the error, then turns its byte offset into a line and column.
 * MendLoneSurrogates walks the raw bytes with a small scanner instead, since the text may be
 * broken elsewhere too; a stack of frames follows the open objects and arrays, so that each mended
 * escape is reported with the path of its value.
 */
#include "dialogue/JsonText.h"

#include <nlohmann/json.hpp>

#include "dialogue/Text.h"

namespace KX::Loquent::JsonText {
namespace {

// Builds nothing: the strict reader is only asked where it stops.
class Locator : public nlohmann::json_sax<nlohmann::json> {
  public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        failed = true;
        at = position;
        what = e.what();
        return false;
    }

    bool failed = false;
    std::size_t at = 0;
    std::string what;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits after "\u" at `at`, or -1.
long Escape(const char* t, std::size_t n, std::size_t at) {
    // The length test comes first, so an escape cut off by the end of the text gives -1 before a
    // byte past it is read.
    if (at + 6 > n || t[at] != '\\' || t[at + 1] != 'u') return -1;
    long u = 0;
    for (std::size_t k = at + 2; k < at + 6; ++k) {
        const int d = HexDigit(t[k]);
        if (d < 0) return -1;
        u = u * 16 + d;
    }
    return u;
}

// One open container. An array counts its elements by commas; an object alternates between waiting
// for a key and holding the key whose value is being read.
struct Frame {
    bool array = false;
    bool expectKey = true;
    std::string_view key; // as written, escapes and all
    std::size_t index = 0;
};

// Joins the frames from the root inwards: an object holding "nodes", an array at 3, an object
// holding "texts" and an array at 1 give "nodes[3].texts[1]".
std::string PathOf(const std::vector<Frame>& stack) {
    std::string path;
    for (std::size_t k = 0; k < stack.size(); ++k) {
        const Frame& f = stack[k];
        if (f.array) {
            path += '[';
            path += std::to_string(f.index);
            path += ']';
        } else if (f.expectKey) {
            path += path.empty() ? "(a key)" : ".(a key)";
        } else {
            if (!path.empty()) path += '.';
            path += Text::Excerpt(f.key, 40);
        }
    }
    return path;
}

} // namespace

Place PlaceOf(std::string_view text, std::size_t byte) {
    Place p;
    p.byte = std::min(byte, text.size());
    std::size_t lineStart = 0;
    for (std::size_t k = 0; k < p.byte; ++k)
        if (text[k] == '\n') {
            ++p.line;
            lineStart = k + 1;
        }
    p.column = p.byte - lineStart + 1;
    return p;
}

bool FindError(std::string_view text, Place& where, std::string& why) {
    Locator locator;
    nlohmann::json::sax_parse(text.begin(), text.end(), &locator);
    if (!locator.failed) return false;
    // The reader counts the characters it read, the one it stopped at included.
    where = PlaceOf(text, locator.at > 0 ? locator.at - 1 : 0);
    why = locator.what;
    // "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..."
    const auto column = why.find("column ");
    const auto colon = column == std::string::npos ? std::string::npos : why.find(": ", column);
    if (colon != std::string::npos) why.erase(0, colon + 2);
    return true;
}

std::vector<Mended> MendLoneSurrogates(char* t, std::size_t n) {
    std::vector<Mended> mended;
    std::vector<Frame> stack;
    // Records first and writes last, because the escape must be copied as it was written. The
    // frames' keys are views into this same buffer and stay valid, as the rewrite keeps the
    // length.
    auto mend = [&](std::size_t at) {
        Mended m;
        m.where = PlaceOf(std::string_view(t, n), at);
        m.escape.assign(t + at, 6);
        m.path = PathOf(stack);
        // Two open containers are needed, so a string directly in the root object keeps -1,
        // whatever its key.
        if (stack.size() >= 2 && !stack[0].array && !stack[0].expectKey) {
            if (stack[0].key == "nodes" && stack[1].array) m.node = static_cast<long>(stack[1].index);
            if (stack[0].key == "entryNode") m.node = -2;
        }
        mended.push_back(std::move(m));
        t[at + 2] = 'F', t[at + 3] = 'F', t[at + 4] = 'F', t[at + 5] = 'D';
    };
    for (std::size_t i = 0; i < n;) {
        const char c = t[i];
        if (c != '"') {
            if (c == '{') {
                stack.push_back({false, true, {}, 0});
            } else if (c == '[') {
                stack.push_back({true, false, {}, 0});
            } else if ((c == '}' || c == ']') && !stack.empty()) {
                stack.pop_back();
            } else if (c == ',' && !stack.empty()) {
                if (stack.back().array)
                    ++stack.back().index;
                else
                    stack.back().expectKey = true;
            }
            ++i;
            continue;
        }
        const std::size_t start = ++i;
        while (i < n && t[i] != '"') {
            if (t[i] != '\\') {
                ++i;
                continue;
            }
            const long u = Escape(t, n, i);
            if (u >= 0xD800 && u <= 0xDBFF) {
                const long low = Escape(t, n, i + 6);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 12; // a whole pair
                    continue;
                }
                mend(i);
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                mend(i);
            }
            i += u >= 0 ? 6 : 2;
        }
        // Set only after the closing quote is reached, so an escape mended inside a key is
        // reported under "(a key)".
        if (!stack.empty() && !stack.back().array && stack.back().expectKey) {
            stack.back().key = std::string_view(t + start, i - start);
            stack.back().expectKey = false;
        }
        ++i; // the closing quote
    }
    return mended;
}

} // namespace KX::Loquent::JsonText
