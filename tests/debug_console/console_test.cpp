// The dialogue engine's console in the debug console: opening only while the dialogue engine's
// settings allow it, newest line first, rebuilt only while it can be seen, bounded, and the
// listing of the project's audio clips.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "debug_console/Hooks.h"
#include "debug_console/LoqConsole.h"
#include "support/EngineTest.h"

namespace {

using DebugConsole::LoqConsole;

// Drives the static LoqConsole through its open state and its text, with a hook standing in for
// the settings. The console and the hooks are shared by the whole process, so both are reset
// before and after each test. Added lines go to the log at once, while the shown text is rebuilt
// from it on opening or when a line arrives while open. Opening asks the ConsoleAllowed hook
// first, so a test that needs an open console calls Allow(true) beforehand.
class ConsoleTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        DebugConsole::ResetHooks();
        LoqConsole::Reset();
    }
    void TearDown() override {
        DebugConsole::ResetHooks();
        LoqConsole::Reset();
        EngineTest::TearDown();
    }
    void Allow(bool allowed) {
        DebugConsole::Hooks().ConsoleAllowed = [allowed] { return allowed; };
    }
};

TEST_F(ConsoleTest, OpensOnlyWhileTheSettingsAllowIt) {
    // The first pass leaves the hook as ResetHooks left it and the second installs one that
    // answers false. Both must refuse with the same warning.
    for (bool filled : {false, true}) {
        LoqConsole::Reset();
        if (filled) Allow(false);
        logs.clear();
        LoqConsole::Open();
        EXPECT_TRUE(LoggedWarning("Console not allowed (disabled from Loquent options)")) << filled;
        EXPECT_FALSE(LoqConsole::isOpen()) << filled;
    }
    Allow(true);
    LoqConsole::Toggle();
    EXPECT_TRUE(LoqConsole::isOpen());
    LoqConsole::Toggle();
    EXPECT_FALSE(LoqConsole::isOpen());
}

TEST_F(ConsoleTest, ShowsNewestFirstRebuildsOnlyWhenSeenAndStaysBounded) {
    Allow(true);
    LoqConsole::AddLine("first");
    LoqConsole::AddLine("<color=#e31741>second</color>");
    EXPECT_TRUE(LoqConsole::shownText().empty()) << "closed: not rebuilt";
    LoqConsole::Open();
    EXPECT_EQ(LoqConsole::shownText(), "<color=#e31741>second</color>\nfirst");
    LoqConsole::AddLine("third");
    EXPECT_EQ(LoqConsole::shownText().rfind("third\n", 0), 0u) << "open: rebuilt at once";
    LoqConsole::Close();
    LoqConsole::AddLine("fourth");
    EXPECT_EQ(LoqConsole::shownText().rfind("third\n", 0), 0u);
    LoqConsole::Open();
    EXPECT_EQ(LoqConsole::shownText().rfind("fourth\n", 0), 0u)
        << "lines logged while closed appear when it opens";

    const std::string line(100, 'x');
    for (int k = 0; k < 5000; ++k)
        LoqConsole::AddLine(line);
    EXPECT_LE(LoqConsole::Log().size(), LoqConsole::MaxLogBytes);
    EXPECT_EQ(LoqConsole::Log().back(), 'x') << "cut at a line break: no half line";
    // Whole lines of 100 characters joined by breaks take 101n - 1 bytes, so the remainder by 101
    // is 100. A cut inside a line, or a leftover of the earlier short lines, would give another
    // remainder.
    EXPECT_EQ(LoqConsole::Log().size() % (line.size() + 1), line.size());
    LoqConsole::ClearLogs();
    EXPECT_TRUE(LoqConsole::shownText().empty());
}

TEST_F(ConsoleTest, ListsTheProjectsAudioClipsOrSaysThereIsNoProject) {
    Allow(true);
    LoqConsole::Open();
    LoqConsole::OnLogAllAudioClips();
    EXPECT_EQ(LoqConsole::shownText(), "\nNo dialogue project loaded");
    DebugConsole::Hooks().AudioClips = [] { return std::optional<std::vector<std::string>>({"CHEER", ""}); };
    LoqConsole::OnLogAllAudioClips();
    // The listing ends with its own break, then come the join and the break that opens the older
    // message, hence three in a row. An empty clip name is counted and listed as NULL.
    EXPECT_EQ(LoqConsole::shownText(),
              "\nTotal audioClips: 2\n   - CHEER\n   - NULL\n\n\nNo dialogue project loaded");
}

} // namespace
