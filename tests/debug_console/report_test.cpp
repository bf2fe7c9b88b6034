// A record's texts: its time, the stack without the logger's own frames, the stack formatted for
// the details pane, and the report that is copied or mailed.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleFixture.h"
#include "debug_console/LogDB.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {

using DebugConsole::LogData;
using DebugConsole::LogType;

// Follows a log line from its capture to the texts made from it. LogDB stamps a record with the
// main clock and keeps its stack, and the record then yields a coloured stack for the details pane
// and a plain report for mail. The smaller helpers for time, stripping and colouring are also
// checked alone on fixed strings. Tests that compare a time advance the clock before AddLog, since
// the record takes its time when it is added.
class ReportTest : public ConsoleTesting::ConsoleTest {};

TEST_F(ReportTest, TimesAreHoursMinutesSecondsAndMilliseconds) {
    // 3725045 ms is 3600000 + 2 x 60000 + 5 x 1000 + 45, giving 01:02:05.045. Hours do not roll
    // over into days and may take more than two digits, as 100 hours shows.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00:00.000"},
        {999, "00:00:00.999"},
        {3725045, "01:02:05.045"},
        {100LL * 3600000, "100:00:00.000"},
        {2'200'000'000'000LL, "611111:06:40.000"}, // past what a 32-bit count of milliseconds holds
    };
    for (auto [ms, text] : cases)
        EXPECT_EQ(LogData::ConvertToTimeString(ms), text);
    // From whole microseconds: 3725.0456 s read as a float would lose the last digit.
    Engine::MainClock().Advance(3'725'045'600);
    DebugConsole::LogDB db;
    // The 600 microseconds left over are dropped, not rounded up to 046.
    EXPECT_EQ(db.AddLog(LogType::Log, "m", "s").timeStr, "01:02:05.045");
}

TEST_F(ReportTest, TheLoggersOwnFramesAreDroppedFromACapturedStack) {
    // Everything up to and including the logger's frames goes, even the unrelated Other() above
    // them, and the result begins with an indented frame. When the logger is the last frame,
    // cutting would leave nothing, so the stack stays whole. A stack with no logger frame is also
    // left as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"at Engine::Log::Write()\nat Engine::Log::Error()\nat Game::Foo() (src/game.cpp:3)\nat main",
         "  at Game::Foo() (src/game.cpp:3)\nat main"},
        {"at Other()\nat Engine::Log::Write()\nat Game::Foo()", "  at Game::Foo()"},
        {"at Game::Foo()\nat Engine::Log::Write()", "at Game::Foo()\nat Engine::Log::Write()"},
        {"at Game::Foo()\nat main", "at Game::Foo()\nat main"},
        {"", ""},
    };
    for (auto [stack, expected] : cases)
        EXPECT_EQ(DebugConsole::StripLoggerFrames(stack), expected) << stack;
}

// Neither inlined nor left by a tail jump in optimised builds, so its frame is on the stack.
[[gnu::noinline]] void LogFromAGameFunction() {
    Engine::Log::Warning("from the game");
    asm volatile("");
}

TEST_F(ReportTest, ALineLoggedWithoutAStackGetsTheStackOfItsLogCall) {
    DebugConsole::RuntimeConsole* console = DebugConsole::Console::EnableConsole();
    ASSERT_NE(console, nullptr);
    LogFromAGameFunction();
    // Guards the index below: on an empty store allCount() - 1 would wrap round to a huge unsigned
    // number.
    ASSERT_GE(console->logDB.allCount(), 1u);
    // The newest record is the last one, so this is the line just logged even if others came
    // before it.
    const LogData& log = console->logDB.all(console->logDB.allCount() - 1);
    EXPECT_EQ(log.message, "from the game");
    const std::string& stack = log.stackTrace();
    // The two leading spaces are the mark left by stripping, so the logger's frames were found and
    // removed from a real stack, not merely absent.
    EXPECT_EQ(stack.rfind("  at ", 0), 0u) << stack;
    EXPECT_EQ(stack.find("Engine::Log::"), std::string::npos) << stack;
    EXPECT_NE(stack.find("LogFromAGameFunction"), std::string::npos) << stack;
    EXPECT_NE(stack.find("tests/debug_console/report_test.cpp:"), std::string::npos) << stack;
    const auto formatted = log.GetFormattedStackTrace();
    ASSERT_TRUE(formatted);
    EXPECT_NE(formatted->find("<color=#f3aa0e>report_test.cpp</color>"), std::string::npos) << *formatted;
}

TEST_F(ReportTest, OnlyTheFileNameOfAStackLineIsColoured) {
    const std::string bullet = "<color=#f3aa0e>\u25CF</color> ";
    // Colour goes to a .cpp name that is followed by a colon and line number. So the header line
    // and the bare Foo.cpp stay plain, and in the last case b.cpp is coloured but a.cpp, which has
    // no line number, is not. Both slash directions end the directory part.
    const std::pair<const char*, std::string> cases[] = {
        {"at Foo() (src/game/Foo.cpp:12)", "at Foo() (src/game/<color=#f3aa0e>Foo.cpp</color>:12)"},
        {"at Foo() (C:\\game\\Foo.cpp:12)", "at Foo() (C:\\game\\<color=#f3aa0e>Foo.cpp</color>:12)"},
        // No directory: the name starts after "at " (the bullet's own "</color>" is not a path).
        {"at Foo.cpp:12", "at <color=#f3aa0e>Foo.cpp</color>:12"},
        {"at Foo() (bits/std_function.h:290)", "at Foo() (bits/std_function.h:290)"},
        {"Foo.cpp", "Foo.cpp"},
        {"at a.cpp (src/b.cpp:1)", "at a.cpp (src/<color=#f3aa0e>b.cpp</color>:1)"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(DebugConsole::FormatStackLine(line), bullet + expected) << line;
}

TEST_F(ReportTest, TheFormattedStackHasABulletPerLineAndNoneWhenBlank) {
    DebugConsole::LogDB db;
    // The stack's own indent is kept after the bullet's space, hence three spaces before the first
    // "at". The empty lines at the end get neither a bullet nor a break.
    EXPECT_EQ(db.AddLog(LogType::Log, "m", "  at A (x/a.cpp:1)\nat B\n\n").GetFormattedStackTrace(),
              "<color=#f3aa0e>\u25CF</color>   at A (x/<color=#f3aa0e>a.cpp</color>:1)\n"
              "<color=#f3aa0e>\u25CF</color> at B");
    EXPECT_EQ(db.AddLog(LogType::Log, "m", "at Engine::Log::Write\nat B").GetFormattedStackTrace(),
              "<color=#f3aa0e>\u25CF</color> at B");
}

TEST_F(ReportTest, TheReportHasItsBlocksOnlyWhenTheyHoldText) {
    Engine::MainClock().Advance(3'725'045'600);
    // The device block closes every report and is the same in all three cases, so the cases differ
    // only in stack and extra text. Numbers such as the memory size carry comma groups.
    const std::string device =
        "Product name: Skatefable\nApp identifier: skatefable\nApp version: 0.1.0\nEngine version: headless\n"
        "Operating system: Linux 6.1.0 Debian GNU/Linux 12 (bookworm)\nOperating system family: Linux\n"
        "System language: English\nSystem memory size: 16,000\nProcessor type: Test CPU\nProcessor count: 8\n"
        "Processor frequency: 3,600\nDevice type: Desktop\nDevice model: Desktop\nGraphics device type: "
        "None\n"
        "Graphics device ID: 0\nGraphics device vendor: unknown\nGraphics device version: unknown\n"
        "Graphics memory size: 0\nGraphics shader level: 0\nScreen resolution: 1920 x 1080 @ 60Hz\n"
        "Screen DPI (platform/self-determined): 96/96\nScreen orientation: LandscapeLeft\n"
        "Internet reachability: NotReachable";
    const std::string head = "::: LOG (Warning)\ntime: 01:02:05.045, frame: 1\nscene: \n\n";
    // The stack loses its trailing blanks and breaks but keeps its leading indent. Extra text
    // becomes a block of its own between stack and device, and text made of blanks alone adds no
    // block and no additional empty line.
    struct Case {
        const char* stack;
        const char* extra;
        std::string expected;
    } cases[] = {
        {"  at A\nat B \n ", "", head + "careful\n\n  at A\nat B\n\n" + device},
        {"  at A", "build 7", head + "careful\n\n  at A\n\nbuild 7\n\n" + device},
        {"  at A", " \n ", head + "careful\n\n  at A\n\n" + device},
    };
    for (const Case& c : cases) {
        // The extra text is shared by all records, so every row sets it anew; otherwise "build 7"
        // would carry over into the third case.
        LogData::extraReportInfo = c.extra;
        DebugConsole::LogDB db;
        EXPECT_EQ(db.AddLog(LogType::Warning, "careful", c.stack).ConverToMailFormat(), c.expected)
            << c.stack;
    }
}

} // namespace
