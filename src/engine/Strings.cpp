/*
 * Folds case one byte at a time through toupper, for copying or comparing.
 */
#include "engine/Strings.h"

#include <cctype>

namespace Engine::Strings {

std::string Upper(std::string_view text) {
    std::string out(text);
    // The unsigned char cast matters: toupper is undefined for negative values other than EOF.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal sizes also keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace Engine::Strings
