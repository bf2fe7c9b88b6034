// Platform information: system language, platform kind and its emulation in development
// builds, operating-system name, device model, application version and build number, the
// editor and Production switches, opening addresses and mail links, and the clipboard.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Platform {

// ---- system language

// Names convert to values and back exactly; an unknown name gives Unknown, never an error.
enum class SystemLanguage {
    English,
    Italian,
    French,
    German,
    Spanish,
    Portuguese,
    Chinese,
    Japanese,
    Dutch,
    Korean,
    Polish,
    Russian,
    Turkish,
    Unknown,
};

std::string_view SystemLanguageName(SystemLanguage language);
SystemLanguage SystemLanguageFromName(std::string_view name);
// From a locale value such as "it_IT.UTF-8", "pt_BR" or "zh_CN.GB18030" (ISO 639-1 code first);
// "C", "POSIX" and unknown codes give Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);
// From the game's language codes EN IT FR DE ES PT CH JP, in any case; others give Unknown.
SystemLanguage LanguageFromGameCode(std::string_view code);

// --language: wins over the environment. Unknown clears it.
void SetLanguageOverride(SystemLanguage language);
// The --language choice, Unknown when none was made.
SystemLanguage LanguageOverride();
// The override when set, else the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty.
SystemLanguage GetSystemLanguage();

// ---- platform kind

enum class PlatformKind { Desktop, Mobile, HandheldConsole, HandheldPC };

// This build runs on desktops only.
PlatformKind RealPlatform();
// Development builds may pretend to be another platform (Desktop ends the pretence). Ignored,
// with a warning, in Production builds.
void SetEmulatedPlatform(PlatformKind kind);
PlatformKind EmulatedPlatform();
// The real platform is `kind`, or (`alsoIfEmulated`, not Production) the emulated one is.
bool IsPlatform(PlatformKind kind, bool alsoIfEmulated);

// "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)": kernel name and release, then the
// distribution's PRETTY_NAME (so a handheld PC's system name shows in it).
std::string OperatingSystem();
// The pieces behind OperatingSystem(), for tests: `osRelease` is the text of /etc/os-release.
std::string ComposeOperatingSystem(std::string_view kernel, std::string_view release,
                                   std::string_view osRelease);
// "<product> (<vendor>)" from the firmware tables, or "Desktop" when they cannot be read.
std::string DeviceModel();

// ---- versions and build switches

// Set once at start-up from the program's version.
void SetApplicationVersion(std::string version);
const std::string& ApplicationVersion();
inline constexpr std::string_view kBuildNumberFile = "build-number.txt";
// The text of build-number.txt in the data folder, unchanged (a trailing line break stays), or
// nothing when the file is absent.
std::optional<std::string> BuildNumberText();

constexpr bool IsEditor() {
    return false;
}
constexpr bool Production() {
#if defined(SKATEFABLE_PRODUCTION) && SKATEFABLE_PRODUCTION
    return true;
#else
    return false;
#endif
}

// ---- addresses and clipboard

// Only well-formed https addresses: no other scheme, no white space or control characters,
// no user name before the host.
bool IsOpenableUrl(std::string_view url);
// Refuses (and logs) anything IsOpenableUrl rejects. Without an opener (headless) the address
// is only logged. Returns whether it was handed on.
bool OpenURL(std::string_view url);
// The window back end installs the real opener; an empty function restores logging only.
void SetUrlOpener(std::function<bool(std::string_view)> opener);

// A mail link: "mailto:" and one plain address (letters, digits and ".!$'*+-/=^_`{|}~" before
// the "@", letters, digits, "." and "-" after it), then at most "?" and fields whose values are
// already escaped (letters, digits, "-_.~()*!'", "+" and "%" with two hex digits, "=" and "&").
// So nothing in a link can add a recipient or a field, or reach a shell.
bool IsOpenableMailLink(std::string_view url);
// Refuses (and logs) anything IsOpenableMailLink rejects; otherwise as OpenURL.
bool OpenMailLink(std::string_view url);
inline constexpr std::size_t kMaxMailLinkLength = 64 * 1024;

// In memory, and handed to the mirror when one is set (the window back end's system clipboard).
void SetClipboardText(std::string text);
std::string ClipboardText();
void SetClipboardMirror(std::function<void(const std::string&)> mirror);

} // namespace Engine::Platform
