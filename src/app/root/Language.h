// The current language code and what it stands for, through the UI string service once one is
// registered (ShellServices), else through the app-lifetime object.
#pragma once

#include <string>
#include <string_view>

#include "dialogue/SystemLanguage.h"

namespace SF {

// I18n.CurrentLanguage.
std::string CurrentLanguageCode();
void SetCurrentLanguageCode(const std::string& code);
// I18n.GetCurrentLanguage(): "EN" English, "IT" Italian, "FR" French, "DE" German, "ES" Spanish,
// "PT" Portuguese, "CH" Chinese, "JP" Japanese; anything else (lower case too) English.
KX::Loquent::SystemLanguage LanguageOfCode(std::string_view code);
KX::Loquent::SystemLanguage GetCurrentLanguage();
// Sets the code and asks the dialogue engine to switch to its language.
void SwitchToLanguageCode(const std::string& code);

} // namespace SF
