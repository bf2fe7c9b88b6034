// ASCII letter case for names the game compares without regard to case (ids, scene names,
// language codes). Text the player reads is never folded this way.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Strings {

std::string Upper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

} // namespace Engine::Strings
