/*
 * Checks the answers about language, platform, system name and build number, and which web
 * addresses may be opened. Conversions are fed tables of input and expected result. Other
 * functions depend on state that outlives a call, such as environment variables, the language
 * override, the emulated platform and the URL opener, so the order of the lines in those tests
 * matters.
 */
#include "engine/Platform.h"

#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Scratch.h"

using namespace Engine::Platform;
using ::testing::HasSubstr;

namespace {

TEST(SystemLanguage, NamesConvertBothWaysAndUnknownNamesGiveUnknown) {
    // Relies on Unknown being the last enumerator, with no gaps before it, to send each language
    // to its name and back.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language)
            << SystemLanguageName(language);
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Chinese), "Chinese");
    // Matching is exact: case counts and a trailing space is not trimmed.
    for (const char* name : {"english", "ENGLISH", "Klingon", "", "English "})
        EXPECT_EQ(SystemLanguageFromName(name), SystemLanguage::Unknown) << name;
}

TEST(SystemLanguage, LocalesMapFromTheirIsoCode) {
    // The two letters before any "_", "-", "." or "@" decide, in either case. A longer word such
    // as "english" is no code, and "C" and "POSIX" name no language.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"it_IT.UTF-8", SystemLanguage::Italian},
        {"fr-CA", SystemLanguage::French},
        {"de_DE@euro", SystemLanguage::German},
        {"es", SystemLanguage::Spanish},
        {"pt_BR", SystemLanguage::Portuguese},
        {"zh_TW.Big5", SystemLanguage::Chinese},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"IT_it", SystemLanguage::Italian},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"english", SystemLanguage::Unknown},
    };
    for (const auto& [locale, want] : cases)
        EXPECT_EQ(LanguageFromLocale(locale), want) << locale;

    // Game codes also match in either case but use CH and JP, so the ISO forms ZH and JA, which
    // locales accept, are unknown here.
    const std::pair<const char*, SystemLanguage> codes[] = {
        {"EN", SystemLanguage::English}, {"it", SystemLanguage::Italian},  {"Fr", SystemLanguage::French},
        {"DE", SystemLanguage::German},  {"ES", SystemLanguage::Spanish},  {"PT", SystemLanguage::Portuguese},
        {"ch", SystemLanguage::Chinese}, {"JP", SystemLanguage::Japanese}, {"ZH", SystemLanguage::Unknown},
        {"JA", SystemLanguage::Unknown}, {"ENG", SystemLanguage::Unknown}, {"", SystemLanguage::Unknown},
    };
    for (const auto& [code, want] : codes)
        EXPECT_EQ(LanguageFromGameCode(code), want) << code;
}

TEST(SystemLanguage, OverrideThenLcAllThenLcMessagesThenLang) {
    // Variables of the machine running the test would otherwise decide the first answer.
    for (const char* n : {"LC_ALL", "LC_MESSAGES", "LANG"})
        ::unsetenv(n);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Unknown);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::German);
    ::setenv("LC_MESSAGES", "fr_FR", 1);
    ::setenv("LC_ALL", "", 1); // empty counts as unset
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::French);
    ::setenv("LC_ALL", "ja_JP", 1);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Japanese);
    SetLanguageOverride(SystemLanguage::Portuguese);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Portuguese);
    // Unknown lifts the override, so the environment decides again and LC_ALL gives Japanese.
    SetLanguageOverride(SystemLanguage::Unknown);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Japanese);
}

TEST(Platform, EmulationAnswersOnlyWhenAskedAndNeverInProduction) {
    EXPECT_TRUE(IsPlatform(PlatformKind::Desktop, false));
    SetEmulatedPlatform(PlatformKind::Mobile);
    EXPECT_FALSE(IsPlatform(PlatformKind::Mobile, false)); // the real device
    // The second argument lets emulation count, but a production build ignores it even then.
    EXPECT_EQ(IsPlatform(PlatformKind::Mobile, true), !Production());
    EXPECT_FALSE(IsPlatform(PlatformKind::HandheldConsole, true));
    EXPECT_TRUE(IsPlatform(PlatformKind::Desktop, true)); // still really a desktop
    // Ends the emulation, which would otherwise stay on after this test.
    SetEmulatedPlatform(PlatformKind::Desktop);
    EXPECT_FALSE(IsPlatform(PlatformKind::Mobile, true));
}

TEST(Platform, OperatingSystemNameCarriesTheDistribution) {
    const char* steamOs = "NAME=\"SteamOS\"\nPRETTY_NAME=\"SteamOS Holo\"\nID=steamos\n";
    // The third argument is text in os-release form. PRETTY_NAME is used rather than NAME, with
    // either kind of quote removed, and empty parts leave no stray spaces.
    EXPECT_EQ(ComposeOperatingSystem("Linux", "6.1.52-valve9", steamOs), "Linux 6.1.52-valve9 SteamOS Holo");
    EXPECT_EQ(ComposeOperatingSystem("Linux", "6.1.0", "PRETTY_NAME='Debian GNU/Linux 12 (bookworm)'"),
              "Linux 6.1.0 Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(ComposeOperatingSystem("Linux", "", ""), "Linux");
    EXPECT_THAT(OperatingSystem(), ::testing::StartsWith("Linux"));
    EXPECT_FALSE(DeviceModel().empty());
}

TEST(Platform, BuildNumberIsTheFileTextUnchanged) {
    EngineTest::ScratchFolder dir;
    Engine::Files::SetDataFolder(dir.Path());
    // No file gives no value. The same call finds the file once it is written, so its absence must
    // not be remembered.
    EXPECT_FALSE(BuildNumberText());
    EngineTest::WriteText(dir / "build-number.txt", "1234\n");
    EXPECT_EQ(BuildNumberText(), "1234\n");
}

TEST(OpenURL, OnlyHttpsAddressesAreHandedOn) {
    // The case of the scheme is ignored. The host must not be empty, start with a hyphen or follow
    // a user part, and a port can be neither empty nor six digits long. Spaces, line breaks and
    // backslashes are refused too.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com", true},
        {"HTTPS://example.com/feedback?from=game#top", true},
        {"https://example.com:8443/x", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:coach@example.com", false},
        {"steam://run/1", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example", false},
        {"https://ex ample.com", false},
        {"https://example.com/\nline", false},
        {"https://example.com\\@evil.example", false},
        {"https://example.com:/x", false},
        {"https://example.com:123456/", false},
        {"https://-example.com/", false},
        {" https://example.com", false},
    };
    std::vector<std::string> opened;
    // Records addresses in place of opening them. It returns true, so a false from OpenURL means
    // that the address was refused.
    SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    EngineTest::LogCapture log;
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(IsOpenableUrl(url), ok) << url;
        EXPECT_EQ(OpenURL(url), ok) << url;
    }
    // The opener refers to the local list, so it is taken out before that list goes.
    SetUrlOpener({});
    // Matches the three rows marked true; a refused address does not reach the opener.
    EXPECT_EQ(opened.size(), 3u);
    bool warned = false;
    for (const auto& e : log.Entries()) {
        warned |=
            e.type == Engine::LogType::Warning && e.message.find("file:///etc/passwd") != std::string::npos;
        EXPECT_EQ(e.message.find('\n'), std::string::npos)
            << "a refused address wrote a line break into the log";
    }
    EXPECT_TRUE(warned);
}

} // namespace
