// The match screens' strings: a UI string by key with its "%%" parameters, and the few number
// formats the screens show. A key is shown as it stands while the strings are not ready (a test
// that builds one screen, a match opened before the start-up finished), never an exception.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class WorldText;
}

namespace SF::MatchText {

// A value as text in the invariant culture.
inline std::string Str(const std::string& s) {
    return s;
}
inline std::string Str(std::string_view s) {
    return std::string(s);
}
inline std::string Str(const char* s) {
    return s ? std::string(s) : std::string();
}
std::string Str(int v);
std::string Str(float v);

std::string T(std::string_view key, const std::vector<std::string>& params = {});
template <class V, class... Values> std::string T(std::string_view key, const V& v, const Values&... values) {
    return T(key, std::vector<std::string>{Str(v), Str(values)...});
}

// "{0:00}:{1:00}": whole minutes and the remaining seconds of a clock truncated to whole seconds.
std::string Clock(float seconds);
// "P0": a fraction as a whole percentage ("25%").
std::string Percent(float fraction);

// Types `text` into the label at the UI's slow speed (the player's text speed); `then` runs once it
// is written and has paused. A missing label types nothing, and `then` runs at once.
void TypeSlow(Engine::WorldText* label, const std::string& text, std::function<void()> then = {});

} // namespace SF::MatchText
