/*
 * Reads and writes the language code through the registered services, or in the app-lifetime
 * object while there are none, and maps it to the dialogue engine's language. The code is the
 * stored value; the language is worked out from it on each request.
 */
#include "app/root/Language.h"

#include <array>
#include <utility>

#include "app/root/AppLifetime.h"
#include "engine/Log.h"

namespace SF {

using KX::Loquent::SystemLanguage;

std::string CurrentLanguageCode() {
    auto& services = TheApp().Services;
    return services.GetLanguageCode ? services.GetLanguageCode() : TheApp().languageCode;
}

void SetCurrentLanguageCode(const std::string& code) {
    auto& services = TheApp().Services;
    // The getter and setter are tested separately, so they must be registered as a pair; with just
    // one, a code would be written to one place and read from the other.
    if (services.SetLanguageCode)
        services.SetLanguageCode(code);
    else
        TheApp().languageCode = code;
}

SystemLanguage LanguageOfCode(std::string_view code) {
    // The count is written out: a new language needs its pair and a larger number.
    static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 8> kCodes{{
        {"EN", SystemLanguage::English},
        {"IT", SystemLanguage::Italian},
        {"FR", SystemLanguage::French},
        {"DE", SystemLanguage::German},
        {"ES", SystemLanguage::Spanish},
        {"PT", SystemLanguage::Portuguese},
        {"CH", SystemLanguage::Chinese},
        {"JP", SystemLanguage::Japanese},
    }};
    for (const auto& [c, language] : kCodes)
        if (c == code) return language;
    return SystemLanguage::English;
}

SystemLanguage GetCurrentLanguage() {
    return LanguageOfCode(CurrentLanguageCode());
}

void SwitchToLanguageCode(const std::string& code) {
    // The code is stored as given, before the switch. An unlisted "XX" therefore stays the current
    // code while the engine is asked for English.
    SetCurrentLanguageCode(code);
    const SystemLanguage language = LanguageOfCode(code);
    if (auto& switchTo = TheApp().Services.SwitchDialogueLanguage)
        switchTo(language);
    else
        Engine::Log::Info("Language " + code + " chosen; no dialogue engine switch is registered");
}

} // namespace SF
