/*
 * Reads a point from the text form ToString writes, splitting at the first blank and requiring one
 * whole integer on each side.
 */
#include "framework/grid/Point.h"

#include <charconv>

#include "engine/Log.h"

namespace BW {

namespace {
bool ParseInt(std::string_view s, int& out) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    // from_chars accepts a minus sign but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && !s.empty();
}
} // namespace

std::optional<Point> Point::FromString(std::string_view text) {
    const std::size_t blank = text.find(' ');
    int x = 0, y = 0;
    // The second part starts with its blank, which ParseInt skips. A text that begins with a blank
    // has an empty first part and is refused.
    if (blank == std::string_view::npos || !ParseInt(text.substr(0, blank), x) ||
        !ParseInt(text.substr(blank), y)) {
        Engine::Log::Warning("Point.FromString: \"" + std::string(text) +
                             "\" is not two integers like \"3 -2\"");
        return std::nullopt;
    }
    return Point{x, y};
}

} // namespace BW
