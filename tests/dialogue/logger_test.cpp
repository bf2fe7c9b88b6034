// The engine logger's levels and line format, and the lines it hands the console.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "DialogueFixture.h"
#include "dialogue/Hooks.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentData.h"

using namespace KX::Loquent;

namespace {

class LoggerTest : public Testing::DialogueTest {};

TEST_F(LoggerTest, LevelsFilterByKind) {
    // normal, verbose, debug, debug verbose, warning, error
    struct Row {
        LogLevel level;
        bool shows[6];
    };
    // The levels are not a rising scale. Verbose adds only the verbose kind, Debug only the debug
    // kind, and DebugVerbose shows debug verbose lines but not plain debug ones. Errors pass at
    // every level, warnings at all but ErrorsOnly. The columns follow the order in which got is
    // filled below.
    const Row rows[] = {
        {LogLevel::Normal, {1, 0, 0, 0, 1, 1}},
        {LogLevel::Verbose, {1, 1, 0, 0, 1, 1}},
        {LogLevel::ErrorsAndWarnings, {0, 0, 0, 0, 1, 1}},
        {LogLevel::ErrorsOnly, {0, 0, 0, 0, 0, 1}},
        {LogLevel::Debug, {1, 0, 1, 0, 1, 1}},
        {LogLevel::DebugVerbose, {1, 0, 0, 1, 1, 1}},
    };
    for (const Row& r : rows) {
        Loqlogger::logLevel = r.level;
        bool got[6];
        // Clearing first makes the answer depend on this one call. The parameter is auto because
        // each lambda passed in has its own type.
        auto wrote = [&](auto f) {
            logs.clear();
            f();
            return !logs.empty();
        };
        got[0] = wrote([] { Loqlogger::IntLog("S", "m"); });
        got[1] = wrote([] { Loqlogger::IntLogVerbose("S", "m"); });
        got[2] = wrote([] { Loqlogger::IntLogDebug("S", "m"); });
        got[3] = wrote([] { Loqlogger::IntLogDebugVerbose("S", "m"); });
        got[4] = wrote([] { Loqlogger::IntLogWarning("S", "m"); });
        got[5] = wrote([] { Loqlogger::IntLogError("S", "m"); });
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(got[k], r.shows[k]) << "level " << int(r.level) << " kind " << k;
    }
    Loqlogger::logLevel = LogLevel::Normal;
    Loqlogger::enabled = false;
    logs.clear();
    // An error passes at every level in the table, so silence here can only come from the enabled
    // switch.
    Loqlogger::IntLogError("S", "m");
    EXPECT_TRUE(logs.empty());
}

TEST_F(LoggerTest, LinesHaveTheirFixedShapeAndFramesAlternateColours) {
    Frames(1);
    logs.clear();
    Loqlogger::IntLog("FileManager", "hello");
    Loqlogger::IntLogWarning("FileManager", "careful");
    // At Normal the verbose line would be dropped and the count below would be 3.
    Loqlogger::logLevel = LogLevel::Verbose;
    Loqlogger::IntLogVerbose("X", "detail", false, "e0b428");
    Loqlogger::Log("WebRequest", "outside");
    // Stops the test if a line is missing, since the checks below index into logs.
    ASSERT_EQ(logs.size(), 4u);
    EXPECT_EQ(logs[0].message,
              "<color=#a67bfa>█ 1 : Loquent :: <color=#6b854a>FileManager</color> ► hello</color>");
    // A warning closes the frame colour right after the bar, where a normal line keeps it open to
    // the end.
    EXPECT_EQ(logs[1].message,
              "<color=#a67bfa>█ </color>1 : Loquent :: <color=#6b854a>FileManager</color> ► careful");
    EXPECT_EQ(logs[1].type, Engine::LogType::Warning);
    EXPECT_EQ(
        logs[2].message,
        "<color=#a67bfa>■ </color><color=#666666>1 : Loquent :: <color=#e0b428>X</color> ► detail</color>");
    // Log leaves out the "Loquent ::" part and uses a fixed grey instead of the frame's colour.
    EXPECT_EQ(logs[3].message, "<color=#cccccc>█ 1 : <color=#6b854a>WebRequest</color> ► outside</color>");
    Frames(1);
    Loqlogger::IntLog("S", "a");
    Frames(1);
    Loqlogger::IntLog("S", "b");
    // Fifteen characters are exactly one opening colour tag: eight for "<color=#", six digits and
    // the closing bracket. logs was not cleared, so the new lines follow the first four at 4 and
    // 5.
    EXPECT_EQ(logs[4].message.substr(0, 15), "<color=#19a5f6>");
    EXPECT_EQ(logs[5].message.substr(0, 15),
              "<color=#a67bfa>"); // the third logging frame: the first colour again
    Loqlogger::stripHtmlTags = true;
    Loqlogger::IntLog("S", "<b>plain</b>");
    EXPECT_EQ(logs.back().message, "█ 3 : Loquent :: S ► plain");
}

TEST_F(LoggerTest, TheConsoleGetsColouredUnstrippedLinesOnlyWhileTheSettingsAllowIt) {
    std::vector<std::string> console;
    KX::Loquent::Hooks().ConsoleLine = [&](std::string_view line) { console.emplace_back(line); };
    // With stripping on, the same line differs between the engine log and the console, which the
    // checks on "first" rely on.
    Loqlogger::stripHtmlTags = true;
    Loqlogger::IntLog("S", "before");
    EXPECT_TRUE(console.empty()) << "no settings asset: no console";
    LoquentOptions o;
    o.isDebug = true;
    LoquentData::InstallForTests(o);
    Loqlogger::IntLog("S", "debug only");
    EXPECT_TRUE(console.empty()) << "the console is not allowed";
    // isDebug was already true, so this flag alone makes the difference between no console lines
    // and three.
    o.fooConsoleAllowed = true;
    LoquentData::InstallForTests(o);
    Frames(1);
    logs.clear();
    Loqlogger::IntLog("S", "<b>first</b>");
    Loqlogger::IntLogWarning("S", "second");
    Loqlogger::IntLogError("S", "third");
    ASSERT_EQ(console.size(), 3u);
    EXPECT_NE(console[0].find("1 : Loquent :: <color=#6b854a>S</color> ► <b>first</b></color>"),
              std::string::npos)
        << "the console keeps the tags the engine log loses: " << console[0];
    EXPECT_EQ(logs[0].message, "█ 1 : Loquent :: S ► first");
    // rfind from position 0 tests only the start of the line. On the console, warnings and errors
    // open with colours of their own rather than the frame's.
    EXPECT_EQ(console[1].rfind("<color=#fbb519>", 0), 0u);
    EXPECT_EQ(console[2].rfind("<color=#e31741>", 0), 0u);
    // The hook holds a reference to the local vector; after the reset, logging no longer reaches
    // it and the count stays at 3.
    KX::Loquent::ResetHooks();
    Loqlogger::IntLog("S", "no console");
    EXPECT_EQ(console.size(), 3u);
}

} // namespace
