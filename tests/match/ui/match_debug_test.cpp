// The development controls of a match: the debug panel's step controls on a headless bout (ticks
// held until authorised one by one, the jam clock held with them, the tick length switched and
// back, the AI smartness), the panel in a running jam (its skater selection, the statistics, the
// themed log's level filters), and the in-match settings panel (its hold on the jam, refused in
// the countdown, opened by Cancel and closed again from the keys).
#include <gtest/gtest.h>

#include <cmath>

#include "MatchDay.h"
#include "engine/input/InputScript.h"
#include "match/sim/SimFixture.h"
#include "match/ui/MatchDebugManager.h"
#include "match/ui/MatchSettings.h"

namespace {

using JS = SF::JamStateAtTick::JamState;
using Kind = SF::Order::Kind;
constexpr Engine::Micros kFrame = SF::MatchManager::kReferenceFrame;

class DebugStepTest : public SimTest::SimFixture {
  protected:
    void Running() {
        Make();
        mm->JamSetup();
        mm->EnterField();
        for (int f = 0; f < 60 * 60 && mm->Jam.State != JS::RUNNING_NORMAL; ++f)
            mm->Step(kFrame);
        ASSERT_EQ(mm->Jam.State, JS::RUNNING_NORMAL);
    }
    void Seconds(double s) {
        for (int f = 0; f < static_cast<int>(s * 60); ++f)
            mm->Step(kFrame);
    }
};

TEST_F(DebugStepTest, TicksByHandRunOnlyWhenAuthorisedOneByOneAndTheClockWaitsWithThem) {
    Running();
    mm->Submit({Kind::TickByHand, -1, 1});
    Seconds(0.1);
    const int tick = mm->Jam.TICK_NUMBER;
    const Engine::Micros clock = mm->Jam.JamClockMicros;
    Seconds(5);
    EXPECT_EQ(mm->Jam.TICK_NUMBER, tick) << "no tick runs by itself";
    EXPECT_EQ(mm->Jam.JamClockMicros, clock) << "nor does the jam clock";
    for (int i = 1; i <= 3; ++i) {
        mm->Submit({Kind::OneTick});
        Seconds(2); // however long after: one tick per authorisation
        EXPECT_EQ(mm->Jam.TICK_NUMBER, tick + i);
    }
    mm->Submit({Kind::TickByHand, -1, 0});
    Seconds(2);
    EXPECT_GE(mm->Jam.TICK_NUMBER, tick + 3 + 3) << "the clock drives the ticks again";
    EXPECT_LT(mm->Jam.JamClockMicros, clock);
    // The controls are orders: logged with the frame they took effect in, so the bout replays.
    int logged = 0;
    for (const SF::LoggedOrder& o : mm->OrderLog())
        logged += o.order.kind == Kind::TickByHand || o.order.kind == Kind::OneTick ? 1 : 0;
    EXPECT_EQ(logged, 5);
}

TEST_F(DebugStepTest, SlowTicksSwitchBetweenTheConfiguredAndTheDebugLengthAndTheSmartnessMoves) {
    Running();
    mm->Params.TICK_TIME_DEBUG = 1.0f;
    const float configured = mm->Params.TICK_TIME_CONFIG;
    ASSERT_NE(configured, mm->Params.TICK_TIME_DEBUG);
    const int smartness = mm->Params.AI_SMARTNESS;
    mm->Submit({Kind::SlowDown});
    mm->Submit({Kind::ModifyAI, -1, 2});
    Seconds(0.05);
    EXPECT_FLOAT_EQ(mm->Params.TICK_TIME, 1.0f);
    EXPECT_EQ(mm->Params.AI_SMARTNESS, smartness + 2);
    const int tick = mm->Jam.TICK_NUMBER;
    Seconds(3.05);
    EXPECT_EQ(mm->Jam.TICK_NUMBER - tick, 3) << "one tick a second";
    mm->Submit({Kind::SlowDown});
    Seconds(0.05);
    EXPECT_FLOAT_EQ(mm->Params.TICK_TIME, configured);
}

// ---- in the match scene

class MatchPanelsTest : public Testing::MatchDay {
  protected:
    void SetUp() override {
        MatchDay::SetUp();
        ASSERT_TRUE(StartTrainingJam());
        mm = MM();
        debug = SF::MatchDebugManager::I();
        settings = SF::MatchSettings::I();
        ASSERT_TRUE(mm && debug && settings);
    }
    void Press(Engine::Key key) {
        Engine::InputScript press;
        press.PressKey(Engine::ScriptTime::Frame(1), key);
        for (const Engine::ScriptEvent& e : press.Events())
            backend.Script().Add(e);
        RunSeconds(0.5);
    }
    SF::MatchManager* mm = nullptr;
    SF::MatchDebugManager* debug = nullptr;
    SF::MatchSettings* settings = nullptr;
};

TEST_F(MatchPanelsTest, TheDebugPanelSelectsByTheTeamsRolesAndShowsTheStatisticsWhileShown) {
    EXPECT_FALSE(debug->DebugRoot.Get()->activeSelf());
    debug->ShowHideDebug();
    RunSeconds(0.1);
    ASSERT_TRUE(debug->ShowTickDebug);
    for (const SF::SlidingEntity* e : mm->AllTeamInPlay())
        EXPECT_TRUE(e->DebugAI) << e->Name << " writes her reasoning while the panel is shown";
    debug->SelectPlayer(7);
    EXPECT_EQ(debug->player, mm->Away.GetFirst().Id);
    debug->SelectPlayer(12);
    EXPECT_EQ(debug->player, mm->Away.GetFirst().Id) << "a number beyond the ten keeps the selection";
    debug->SelectPlayer(0);
    EXPECT_EQ(debug->player, mm->Home.TheJammer->Id);
    const int tick = mm->Jam.TICK_NUMBER;
    RunUntil([&] { return mm->Jam.TICK_NUMBER > tick + 2; }, 2000);
    EXPECT_EQ(debug->Stats[0].Get()->text(), "-- Home --");
    EXPECT_EQ(debug->PlayerName.Get()->text().rfind(mm->Home.TheJammer->Name + " T# ", 0), 0u);
    debug->ShowHideDebug();
    RunSeconds(0.1);
    for (const SF::SlidingEntity* e : mm->AllTeamInPlay())
        EXPECT_FALSE(e->DebugAI);
}

TEST_F(MatchPanelsTest, TheMatchLogKeepsALineWhenItsThemesFilterIsZeroOrItsOwnLevel) {
    using Theme = SF::MatchDebugManager::DebugTheme;
    struct Case {
        int filter, level;
        bool logged;
    };
    for (const Case c : {Case{-1, 0, false}, Case{-1, 2, false}, Case{0, 0, true}, Case{0, 2, true},
                         Case{2, 0, false}, Case{2, 2, true}}) {
        SCOPED_TRACE(::testing::Message() << "filter " << c.filter << ", level " << c.level);
        debug->Filters[static_cast<std::size_t>(Theme::DODGE_GUARD_HIT)] = c.filter;
        const std::string line = "line " + std::to_string(c.filter) + std::to_string(c.level);
        SF::MatchDebugManager::L(Theme::DODGE_GUARD_HIT, line, c.level, "Test");
        const bool kept =
            !debug->LogShown().empty() && debug->LogShown().back().find(line) != std::string::npos;
        EXPECT_EQ(kept, c.logged);
    }
}

TEST_F(MatchPanelsTest, TheInMatchSettingsHoldTheJamWhileShownAndTheKeysOpenAndCloseThem) {
    // Pressed twice: shown, then hidden again with the jam running on.
    settings->ShowSettingsPanel();
    RunSeconds(0.5);
    EXPECT_TRUE(settings->Shown());
    EXPECT_TRUE(mm->Jam.PausedBy(SF::JamStateAtTick::PauseBy::MatchSettings));
    const int tick = mm->Jam.TICK_NUMBER;
    RunSeconds(2);
    EXPECT_EQ(mm->Jam.TICK_NUMBER, tick);
    settings->ShowSettingsPanel();
    RunSeconds(0.5);
    EXPECT_FALSE(settings->Shown());
    EXPECT_FALSE(settings->Settings.Get()->activeSelf()) << "hidden once its fade is over";
    EXPECT_TRUE(JamIs(JS::RUNNING_NORMAL));

    // Cancel opens it in a running jam, the focus on Resume; Return on it goes on with the jam.
    Press(Engine::Key::Escape);
    ASSERT_TRUE(settings->Shown());
    EXPECT_TRUE(JamIs(JS::PAUSED));
    BW::InputReactionConfig* current = BW::InputCollectRaise::I()->GetCurrentConfig();
    ASSERT_TRUE(current && current->GetFocused());
    EXPECT_EQ(current->GetFocused()->LaunchedSpriteButton.Get(), settings->CloseSettings.Get());
    Press(Engine::Key::Return);
    EXPECT_FALSE(settings->Shown());
    EXPECT_TRUE(JamIs(JS::RUNNING_NORMAL));

    // In the jam's countdown it does not open: nothing to hold there.
    mm->Jam.State = JS::PREPARE;
    settings->ShowSettingsPanel();
    EXPECT_FALSE(settings->Shown());
    mm->Jam.State = JS::RUNNING_NORMAL;
}

} // namespace
