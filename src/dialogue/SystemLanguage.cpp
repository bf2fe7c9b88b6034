/*
 * Converts between language names and enum values by scanning one small table in either direction,
 * so a new enumerator needs a row there to convert at all.
 */
#include "dialogue/SystemLanguage.h"

#include <array>
#include <utility>

namespace KX::Loquent {
namespace {
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 8> kNames{{
    {"English", SystemLanguage::English},
    {"Italian", SystemLanguage::Italian},
    {"French", SystemLanguage::French},
    {"German", SystemLanguage::German},
    {"Spanish", SystemLanguage::Spanish},
    {"Portuguese", SystemLanguage::Portuguese},
    {"Chinese", SystemLanguage::Chinese},
    {"Japanese", SystemLanguage::Japanese},
}};
} // namespace

SystemLanguage SystemLanguageFromName(std::string_view name) {
    // Exact, case-sensitive match: "english" ends up as Unknown.
    for (auto& [n, l] : kNames)
        if (n == name) return l;
    return SystemLanguage::Unknown;
}

std::string_view SystemLanguageName(SystemLanguage language) {
    for (auto& [n, l] : kNames)
        if (l == language) return n;
    // Unknown has no row and so ends here.
    return {};
}

} // namespace KX::Loquent
