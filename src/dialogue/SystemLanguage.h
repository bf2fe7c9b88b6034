// The platform's system-language values by which a project names its languages. Names convert
// both ways exactly; a name that is not one of them is Unknown, never an error.
#pragma once

#include <string_view>

namespace KX::Loquent {

enum class SystemLanguage {
    Unknown,
    English,
    Italian,
    French,
    German,
    Spanish,
    Portuguese,
    Chinese,
    Japanese
};

SystemLanguage SystemLanguageFromName(std::string_view name);
std::string_view SystemLanguageName(SystemLanguage language); // "" for Unknown

} // namespace KX::Loquent
