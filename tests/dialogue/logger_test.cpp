// The engine logger's levels and line format, and its console mirror.
#include <gtest/gtest.h>

#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentData.h"
#include "DialogueFixture.h"

using namespace KX::Loquent;

namespace {

class LoggerTest : public Testing::DialogueTest {};

TEST_F(LoggerTest, LevelsFilterByKind) {
    // normal, verbose, debug, debug verbose, warning, error
    struct Row {
        LogLevel level;
        bool shows[6];
    };
    const Row rows[] = {
        {LogLevel::Normal, {1, 0, 0, 0, 1, 1}},           {LogLevel::Verbose, {1, 1, 0, 0, 1, 1}},
        {LogLevel::ErrorsAndWarnings, {0, 0, 0, 0, 1, 1}}, {LogLevel::ErrorsOnly, {0, 0, 0, 0, 0, 1}},
        {LogLevel::Debug, {1, 0, 1, 0, 1, 1}},             {LogLevel::DebugVerbose, {1, 0, 0, 1, 1, 1}},
    };
    for (const Row& r : rows) {
        Loqlogger::logLevel = r.level;
        bool got[6];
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
        for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], r.shows[k]) << "level " << int(r.level) << " kind " << k;
    }
    Loqlogger::logLevel = LogLevel::Normal;
    Loqlogger::enabled = false;
    logs.clear();
    Loqlogger::IntLogError("S", "m");
    EXPECT_TRUE(logs.empty());
}

TEST_F(LoggerTest, LinesHaveTheirFixedShapeAndFramesAlternateColours) {
    Frames(1);
    logs.clear();
    Loqlogger::IntLog("FileManager", "hello");
    Loqlogger::IntLogWarning("FileManager", "careful");
    Loqlogger::logLevel = LogLevel::Verbose;
    Loqlogger::IntLogVerbose("X", "detail", false, "e0b428");
    Loqlogger::Log("WebRequest", "outside");
    ASSERT_EQ(logs.size(), 4u);
    EXPECT_EQ(logs[0].message, "<color=#a67bfa>█ 1 : Loquent :: <color=#6b854a>FileManager</color> ► hello</color>");
    EXPECT_EQ(logs[1].message, "<color=#a67bfa>█ </color>1 : Loquent :: <color=#6b854a>FileManager</color> ► careful");
    EXPECT_EQ(logs[1].type, Engine::LogType::Warning);
    EXPECT_EQ(logs[2].message, "<color=#a67bfa>■ </color><color=#666666>1 : Loquent :: <color=#e0b428>X</color> ► detail</color>");
    EXPECT_EQ(logs[3].message, "<color=#cccccc>█ 1 : <color=#6b854a>WebRequest</color> ► outside</color>");
    Frames(1);
    Loqlogger::IntLog("S", "a");
    Frames(1);
    Loqlogger::IntLog("S", "b");
    EXPECT_EQ(logs[4].message.substr(0, 15), "<color=#19a5f6>");
    EXPECT_EQ(logs[5].message.substr(0, 15), "<color=#a67bfa>"); // the third logging frame: the first colour again
    Loqlogger::stripHtmlTags = true;
    Loqlogger::IntLog("S", "<b>plain</b>");
    EXPECT_EQ(logs.back().message, "█ 3 : Loquent :: S ► plain");
}

TEST_F(LoggerTest, ConsoleShowsNewestFirstAndStaysBounded) {
    LoquentOptions o;
    LoqConsole::Open();
    EXPECT_TRUE(LoggedWarning("Console not allowed (disabled from Loquent options)"));
    EXPECT_FALSE(LoqConsole::isOpen());
    o.isDebug = true;
    o.fooConsoleAllowed = true;
    LoquentData::InstallForTests(o);
    Loqlogger::stripHtmlTags = true;
    Loqlogger::IntLog("S", "first");
    Loqlogger::IntLogError("S", "second");
    EXPECT_TRUE(LoqConsole::shownText().empty()); // closed: not rebuilt
    LoqConsole::Open();
    const std::string& text = LoqConsole::shownText();
    ASSERT_NE(text.find("second"), std::string::npos);
    EXPECT_LT(text.find("second"), text.find("first"));
    EXPECT_EQ(text.rfind("<color=#e31741>", 0), 0u); // errors keep their colour in the console
    for (int k = 0; k < 5000; ++k) Loqlogger::IntLog("Sender", std::string(100, 'x'));
    EXPECT_LE(LoqConsole::Log().size(), LoqConsole::MaxLogBytes);
    LoqConsole::ClearLogs();
    EXPECT_TRUE(LoqConsole::shownText().empty());
}

} // namespace
