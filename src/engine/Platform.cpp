/*
 * Answers questions about the machine and the program, and passes links and clipboard text to the
 * window back end through callbacks. The settings live in one State guarded by a mutex; callbacks
 * are copied out under the lock and called after it is released. Links go through a strict check
 * first, and a refused one is logged in escaped form and never reaches the opener. The system name
 * and device model are worked out on first use and kept, while the language is looked up anew on
 * each call.
 */
#include "engine/Platform.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include <sys/utsname.h>

#include <fmt/format.h>

#include "engine/Files.h"
#include "engine/Log.h"

namespace Engine::Platform {
namespace {

// The name is matched exactly, the ISO code in any case.
struct LanguageRow {
    SystemLanguage language;
    std::string_view name;
    std::string_view iso; // ISO 639-1
};

constexpr std::array<LanguageRow, 14> kLanguages{{
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Unknown, "Unknown", ""},
}};

// The callbacks may be empty: links are then only logged, and clipboard text stays in memory. An
// override of Unknown means that none is set.
struct State {
    std::mutex mutex;
    SystemLanguage languageOverride = SystemLanguage::Unknown;
    PlatformKind emulated = PlatformKind::Desktop;
    std::string version = "0.0.0";
    std::function<bool(std::string_view)> urlOpener;
    std::function<void(const std::string&)> clipboardMirror;
    std::string clipboard;
};

State& TheState() {
    static State s;
    return s;
}

// Text made only of white space gives an empty string, which callers treat as a missing value.
std::string Trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// A file that cannot be read, is over 4096 bytes or holds only white space gives an empty string,
// so callers need a single test.
std::string ReadSmallText(const char* path) {
    auto bytes = Files::ReadBytes(path);
    if (!bytes || bytes->size() > 4096) return {};
    return Trim(Files::DecodeText(*bytes, Files::TextEncoding::Utf8));
}

// Compares byte by byte, for ASCII codes. The casts matter because tolower is undefined for a
// negative char.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// ---- system language

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& row : kLanguages)
        if (row.language == language) return row.name;
    return "Unknown";
}

SystemLanguage SystemLanguageFromName(std::string_view name) {
    for (const auto& row : kLanguages)
        if (row.name == name) return row.language;
    return SystemLanguage::Unknown;
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    auto end = locale.find_first_of("_.@-");
    // Without a separator, end is npos and the whole text is the code. "it_IT.UTF-8" gives "it";
    // "C" is too short and "POSIX" too long for the length test below.
    std::string_view code = locale.substr(0, end);
    if (code.size() < 2 || code.size() > 3) return SystemLanguage::Unknown;
    for (const auto& row : kLanguages)
        if (!row.iso.empty() && EqualsIgnoringCase(row.iso, code)) return row.language;
    return SystemLanguage::Unknown;
}

// Kept apart from the ISO table because the codes differ: Chinese is CH here but zh there,
// Japanese JP but ja.
SystemLanguage LanguageFromGameCode(std::string_view code) {
    struct Row {
        std::string_view code;
        SystemLanguage language;
    };
    static constexpr Row rows[] = {
        {"EN", SystemLanguage::English}, {"IT", SystemLanguage::Italian},  {"FR", SystemLanguage::French},
        {"DE", SystemLanguage::German},  {"ES", SystemLanguage::Spanish},  {"PT", SystemLanguage::Portuguese},
        {"CH", SystemLanguage::Chinese}, {"JP", SystemLanguage::Japanese},
    };
    for (const auto& r : rows)
        if (EqualsIgnoringCase(r.code, code)) return r.language;
    return SystemLanguage::Unknown;
}

void SetLanguageOverride(SystemLanguage language) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.languageOverride = language;
}

SystemLanguage LanguageOverride() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.languageOverride;
}

SystemLanguage GetSystemLanguage() {
    {
        State& s = TheState();
        std::lock_guard lock(s.mutex);
        if (s.languageOverride != SystemLanguage::Unknown) return s.languageOverride;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is not empty decides, even when its language is not known: with
        // LC_ALL set to "C" and LANG to "it_IT", the result is Unknown and LANG is not read.
        if (value && *value) return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

// ---- platform kind

PlatformKind RealPlatform() {
    return PlatformKind::Desktop;
}

void SetEmulatedPlatform(PlatformKind kind) {
    // Desktop is let through even in Production, because it only ends an emulation.
    if (Production() && kind != PlatformKind::Desktop) {
        Log::Warning("platform emulation is off in Production builds");
        return;
    }
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.emulated = kind;
}

PlatformKind EmulatedPlatform() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return Production() ? PlatformKind::Desktop : s.emulated;
}

// The real platform still counts during emulation: while Mobile is emulated, asking for Desktop
// gives true, and asking for Mobile gives true only with alsoIfEmulated.
bool IsPlatform(PlatformKind kind, bool alsoIfEmulated) {
    if (RealPlatform() == kind) return true;
    return alsoIfEmulated && !Production() && kind != PlatformKind::Desktop && EmulatedPlatform() == kind;
}

std::string ComposeOperatingSystem(std::string_view kernel, std::string_view release,
                                   std::string_view osRelease) {
    std::string pretty;
    std::size_t pos = 0;
    while (pos < osRelease.size()) {
        auto nl = osRelease.find('\n', pos);
        std::string_view line =
            osRelease.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // A last line without a line break moves pos to the end, which stops the loop.
        pos = nl == std::string_view::npos ? osRelease.size() : nl + 1;
        if (line.starts_with("PRETTY_NAME=")) {
            // 12 is the length of "PRETTY_NAME=". If the key occurs twice, the later line wins.
            std::string_view v = line.substr(12);
            // Quotes are removed only as a matching pair. The size test keeps a lone quote from
            // counting as both ends.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            pretty = Trim(v);
        }
    }
    std::string out = Trim(kernel);
    // Empty parts add no space: kernel "Linux", no release and the name "Debian" give "Linux
    // Debian".
    for (const std::string& part : {Trim(release), pretty})
        if (!part.empty()) out += (out.empty() ? "" : " ") + part;
    return out;
}

std::string OperatingSystem() {
    // Runs once, on the first call; later calls return a copy of the stored text. If uname fails,
    // the kernel name stays "Linux" and the release is left out.
    static const std::string name = [] {
        struct utsname u {};
        std::string kernel = "Linux", release;
        if (::uname(&u) == 0) {
            kernel = u.sysname;
            release = u.release;
        }
        std::string osRelease;
        if (auto bytes = Files::ReadBytes("/etc/os-release"); bytes && bytes->size() < 65536)
            osRelease = Files::DecodeText(*bytes, Files::TextEncoding::Utf8);
        return ComposeOperatingSystem(kernel, release, osRelease);
    }();
    return name;
}

std::string DeviceModel() {
    static const std::string model = [] {
        std::string product = ReadSmallText("/sys/class/dmi/id/product_name");
        std::string vendor = ReadSmallText("/sys/class/dmi/id/sys_vendor");
        // The product decides: a vendor without a product still gives "Desktop", and a product
        // without a vendor is shown without brackets.
        if (product.empty()) return std::string("Desktop");
        return vendor.empty() ? product : fmt::format("{} ({})", product, vendor);
    }();
    return model;
}

// ---- versions

void SetApplicationVersion(std::string version) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.version = std::move(version);
}

// Returns a reference to the shared string without taking the lock, so SetApplicationVersion must
// not run while a caller still uses it.
const std::string& ApplicationVersion() {
    // Set once at start-up, before anything reads it.
    return TheState().version;
}

// Reads the file again on each call, so the data folder has to be set before the first use.
std::optional<std::string> BuildNumberText() {
    auto bytes = Files::ReadBytes(Files::DataFolder() / kBuildNumberFile);
    if (!bytes) return std::nullopt;
    return Files::DecodeText(*bytes, Files::TextEncoding::Utf8);
}

// ---- addresses and clipboard

bool IsOpenableUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // There must be at least one character after the scheme, and 2048 is the longest address
    // accepted. The scheme itself may be in any case.
    if (url.size() <= scheme.size() || url.size() > 2048 ||
        !EqualsIgnoringCase(url.substr(0, scheme.size()), scheme))
        return false;
    // Leaves only printable ASCII without spaces, so other characters have to arrive
    // percent-encoded. The backslash is refused because browsers may read it as a slash, which
    // would move the end of the host.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '\\') return false;
    std::string_view rest = url.substr(scheme.size());
    // The authority ends at the first slash, question mark or hash, and the host at the first
    // colon: "abc:8443/x" gives "abc:8443" and then "abc".
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-') return false; // also refuses "user@host"
    // Reached only when a colon follows the host. "abc:" is refused for its empty port, and
    // "user:12@abc", whose host reads as "user", fails on the "@" in the digit test.
    if (host.size() < authority.size()) {
        std::string_view port = authority.substr(host.size() + 1);
        if (port.empty() || port.size() > 5) return false;
        for (unsigned char c : port)
            if (!std::isdigit(c)) return false;
    }
    return true;
}

namespace {

// A refused address may carry line breaks meant to fake log lines.
std::string Shown(std::string_view url) {
    std::string shown;
    for (unsigned char c : url.substr(0, 200))
        shown += (c < 0x20 || c == 0x7f) ? fmt::format("\\x{:02x}", c) : std::string(1, static_cast<char>(c));
    return shown;
}

// Expects a link that has already passed one of the two checks. Without an opener it logs the link
// and reports success; otherwise the result is the opener's own.
bool HandOn(std::string_view url) {
    std::function<bool(std::string_view)> opener;
    {
        State& s = TheState();
        std::lock_guard lock(s.mutex);
        // Copied so that the call below runs without the lock. The mutex is not recursive, so an
        // opener that called back into a function taking it would otherwise block itself.
        opener = s.urlOpener;
    }
    if (!opener) {
        Log::Info(fmt::format("OpenURL {}", url));
        return true;
    }
    return opener(url);
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

bool OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning(fmt::format("OpenURL refused \"{}\": only https addresses are opened", Shown(url)));
        return false;
    }
    return HandOn(url);
}

bool IsOpenableMailLink(std::string_view url) {
    constexpr std::string_view scheme = "mailto:";
    // Unlike the https check, this one wants the scheme in lower case.
    if (url.size() <= scheme.size() || url.size() > kMaxMailLinkLength || !url.starts_with(scheme))
        return false;
    std::string_view rest = url.substr(scheme.size());
    const std::size_t q = rest.find('?');
    const std::string_view address = rest.substr(0, q);
    const std::size_t at = address.find('@');
    // Refuses a missing "@" and an empty part on either side of it. The domain is therefore never
    // empty when its first character is read below.
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
    // Comma and "%" are absent, so neither a plain nor an escaped comma can bring in a second
    // recipient. A second "@" fails in the domain test.
    constexpr std::string_view localExtra = ".!$'*+-/=^_`{|}~";
    for (char c : address.substr(0, at))
        if (!std::isalnum(static_cast<unsigned char>(c)) && localExtra.find(c) == std::string_view::npos)
            return false;
    const std::string_view domain = address.substr(at + 1);
    if (domain.front() == '.' || domain.front() == '-') return false;
    for (char c : domain)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    // An address alone is enough; a "?" with nothing after it also passes, since the loop then has
    // nothing to check.
    if (q == std::string_view::npos) return true;
    const std::string_view query = rest.substr(q + 1);
    constexpr std::string_view valueExtra = "-_.~()*!'+=&";
    for (std::size_t i = 0; i < query.size(); ++i) {
        const char c = query[i];
        if (c == '%') {
            // A percent sign needs two hex digits after it: "%20" passes, while "%2" at the end is
            // refused before anything past the end is read.
            if (i + 2 >= query.size() || !IsHexDigit(query[i + 1]) || !IsHexDigit(query[i + 2])) return false;
            // Steps over the two digits; the loop's own increment then moves past the last one.
            i += 2;
        } else if (!std::isalnum(static_cast<unsigned char>(c)) &&
                   valueExtra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool OpenMailLink(std::string_view url) {
    if (!IsOpenableMailLink(url)) {
        Log::Warning(fmt::format("OpenMailLink refused \"{}\": not a plain mail link with escaped fields",
                                 Shown(url)));
        return false;
    }
    return HandOn(url);
}

void SetUrlOpener(std::function<bool(std::string_view)> opener) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.urlOpener = std::move(opener);
}

void SetClipboardText(std::string text) {
    std::function<void(const std::string&)> mirror;
    {
        State& s = TheState();
        std::lock_guard lock(s.mutex);
        s.clipboard = std::move(text);
        mirror = s.clipboardMirror;
        // The text was moved into the shared state above, so the mirror needs a copy of its own,
        // taken while the lock still protects the source. Without a mirror no copy is made.
        if (mirror) text = s.clipboard;
    }
    // Called after the lock is released, so the mirror may itself use the clipboard functions.
    if (mirror) mirror(text);
}

// Takes effect from the next SetClipboardText; text already stored is not sent to the new mirror.
void SetClipboardMirror(std::function<void(const std::string&)> mirror) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.clipboardMirror = std::move(mirror);
}

// Returns a copy made under the lock, so a later change does not affect the caller's text. It
// gives the text last set here and does not ask the mirror.
std::string ClipboardText() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.clipboard;
}

} // namespace Engine::Platform
