// The controls tutorial in a running jam (a training match whose player asked to relearn the
// controls, headless): the tour's walk through its steps pressed on the jammer panel, with short
// and long ticks (the jam stays paused for the whole tour and goes on from the tick it stopped
// at, never stuck); a press out of turn; the pauses of the other screens inside the tour's.
#include <gtest/gtest.h>

#include "MatchDay.h"
#include "app/settings/SettingsConfig.h"
#include "app/settings/SettingsManager.h"
#include "engine/ConfigAssets.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchSettings.h"
#include "match/ui/MatchText.h"

namespace {

using JS = SF::MatchManagerServices::JamState;
using TB = SF::ControlsTutorial::TestingButton;
using By = SF::JamStateAtTick::PauseBy;

class ControlsTutorialTest : public Testing::MatchDay {
  protected:
    // A training match with the tour, its ticks `tickSeconds` long, up to the tour's first request.
    void StartTour(float tickSeconds, bool onTheBlockersPanel = false) {
        SF::MatchParams params = Engine::LoadConfig<SF::MatchParams>("match_params");
        params.TICK_TIME = params.TICK_TIME_CONFIG = tickSeconds;
        SF::MatchRoot::NextParams() = params;
        ASSERT_TRUE(StartTrainingJam(true)); // a first match (the title's training, before any match)
        mm = MM();
        controls = SF::MatchControls::I();
        tour = SF::ControlsTutorial::I();
        ASSERT_TRUE(mm && controls && tour);
        if (onTheBlockersPanel) controls->SwitchToBlockersPanel();
        ASSERT_TRUE(
            RunUntil([this] { return tour->NowTesting == TB::HIT; }, FramesOf(20 * tickSeconds + 10)));
        stoppedAt = mm->Jam.TICK_NUMBER;
        RunSeconds(1.2); // the request shows a second later
    }
    std::string Feedback() const { return tour->ControlsFeedback.Get()->text(); }
    // Presses the jammer panel's button for `b` and waits `seconds`.
    void Press(TB b, double seconds = 0.5) {
        switch (b) {
        case TB::HIT:
            controls->HitAction();
            break;
        case TB::DODGE:
            controls->DodgeJammerAction();
            break;
        case TB::STRATEGY:
            controls->OpenStrategyAction();
            break;
        case TB::RUN:
            controls->SpeedUpAction();
            break;
        default:
            controls->SideJumpAction();
            break;
        }
        RunSeconds(seconds);
    }
    void ExpectHeld() {
        EXPECT_TRUE(mm->Jam.PausedBy(By::Tutorial)) << static_cast<int>(tour->NowTesting);
        EXPECT_EQ(mm->Jam.TICK_NUMBER, stoppedAt);
    }

    SF::MatchManager* mm = nullptr;
    SF::MatchControls* controls = nullptr;
    SF::ControlsTutorial* tour = nullptr;
    int stoppedAt = 0;
};

// Short ticks (the countdown's 4 s hold dozens of them), the game's, and long ones.
class TourByTickLength : public ControlsTutorialTest, public ::testing::WithParamInterface<float> {};

TEST_P(TourByTickLength, TheTourWalksItsStepsAndTheJamGoesOnFromTheTickItStopped) {
    const float tick = GetParam();
    {
        StartTour(tick);
        EXPECT_EQ(stoppedAt - mm->Jam.StartedAtTick, 6) << "the tour stops the running jam at its sixth tick";
        EXPECT_TRUE(mm->Jam.savedState == JS::RUNNING_NORMAL);
        EXPECT_EQ(Feedback(), SF::MatchText::T("TUTORIAL_TRY_HIT"));
        EXPECT_TRUE(tour->TestingButtons[0].Get()->activeSelf());
        struct Step {
            TB press, next;
            const char* request;
        };
        const Step steps[] = {{TB::HIT, TB::DODGE, "TUTORIAL_TRY_DODGE"},
                              {TB::DODGE, TB::STRATEGY, "TUTORIAL_TRY_STRATEGY"},
                              {TB::STRATEGY, TB::STRATEGY_DISPLAY, nullptr},
                              {TB::HIT, TB::RUN, "TUTORIAL_TRY_RUN"}, // any button after the strategy text
                              {TB::RUN, TB::JUMP, "TUTORIAL_TRY_JUMP"}};
        for (const Step& s : steps) {
            Press(s.press, 1.2);
            EXPECT_EQ(tour->NowTesting, s.next);
            if (s.request) {
                EXPECT_EQ(Feedback(), SF::MatchText::T(s.request));
            }
            ExpectHeld();
        }
        EXPECT_FALSE(controls->StrategyOpen()) << "the tour's strategy press does not open the screen";
        Press(TB::JUMP, 0.5);
        EXPECT_EQ(tour->NowTesting, TB::JUMP) << "the closing text waits 2 s after the jump";
        RunSeconds(2);
        EXPECT_EQ(tour->NowTesting, TB::END);
        EXPECT_EQ(Feedback(), SF::MatchText::T("TUTORIAL_ENDING_WELLDONE"));
        ExpectHeld();
        Press(TB::DODGE, 0);
        EXPECT_EQ(tour->NowTesting, TB::NONE);
        EXPECT_FALSE(tour->ControlsFeedbackPanel.Get()->activeSelf());
        ASSERT_TRUE(RunUntil([this] { return mm->Jam.TICK_NUMBER > stoppedAt; }, FramesOf(2 * tick + 1)));
        EXPECT_EQ(mm->Jam.TICK_NUMBER, stoppedAt + 1) << "the jam goes on from the tick it stopped at";
        EXPECT_FALSE(mm->ShowTutorial);
        EXPECT_TRUE(JamIs(JS::RUNNING_NORMAL));
        // A further press is an order again, and no second tour comes.
        const int tours = SF::ControlsTutorial::ToursCompleted;
        RunSeconds(10 * tick + 1);
        EXPECT_TRUE(JamIs(JS::RUNNING_NORMAL));
        EXPECT_EQ(tour->NowTesting, TB::NONE);
        EXPECT_EQ(SF::ControlsTutorial::ToursCompleted, tours);
    }
}

INSTANTIATE_TEST_SUITE_P(Ticks, TourByTickLength, ::testing::Values(0.1f, 0.5f, 1.6f));

TEST_F(ControlsTutorialTest, APressOutOfTurnShowsItsOwnButtonAndAsksAgainAndASecondStartIsIgnored) {
    StartTour(0.5f);
    const float energy = mm->Home.TheJammer->Energy;
    Press(TB::DODGE, 0.5);
    EXPECT_EQ(tour->NowTesting, TB::HIT);
    EXPECT_EQ(Feedback(), SF::MatchText::T("TUTORIAL_A_DODGE"));
    RunSeconds(2);
    EXPECT_EQ(Feedback(), SF::MatchText::T("TUTORIAL_TRY_HIT"));
    tour->ShowAndChange(TB::NONE); // the simulation's start again
    EXPECT_EQ(tour->NowTesting, TB::HIT);
    controls->SwitchToBlockersPanel();
    RunSeconds(0.6);
    EXPECT_FALSE(controls->BlockersPanelShown()) << "the tour keeps the jammer panel up";
    Press(TB::HIT, 0.5);
    EXPECT_EQ(tour->NowTesting, TB::DODGE);
    EXPECT_FLOAT_EQ(mm->Home.TheJammer->Energy, energy - static_cast<float>(mm->Params.HitCost))
        << "the hit's demonstration spends the hit's energy";
    ExpectHeld();
}

// The player was on the blockers panel when the jam stopped: the tour brings the jammer's back.
TEST_F(ControlsTutorialTest, TheTourBringsTheJammerPanelBack) {
    StartTour(0.5f, true);
    EXPECT_TRUE(controls->JammerPanelShown());
    EXPECT_FALSE(controls->BlockersPanelShown());
    Press(TB::HIT, 0.5);
    EXPECT_EQ(tour->NowTesting, TB::DODGE);
}

// Whether a match shows the tour: a first match unless switched off, or the player's request to
// relearn the controls (consumed by the match that shows it).
TEST(ControlsTutorialWanted, AFirstMatchOrTheRelearnRequest) {
    struct Case {
        bool firstMatch, relearn, noIntro, shown;
    };
    for (const Case c :
         {Case{true, false, false, true}, Case{false, false, false, false}, Case{true, false, true, false},
          Case{false, true, false, true}, Case{false, true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.firstMatch << c.relearn << c.noIntro);
        SF::SettingsConfig::Statics().RelearnControlsDo = c.relearn;
        SF::ControlsTutorial::DebugNoIntro = c.noIntro;
        EXPECT_EQ(SF::ControlsTutorial::WantedFor(c.firstMatch), c.shown);
        EXPECT_FALSE(SF::SettingsConfig::Statics().RelearnControlsDo);
    }
    SF::ControlsTutorial::DebugNoIntro = false;
}

// The settings screen and the in-match settings open and close inside the tour: the jam stays
// held by the tour, and the tour's end lets it go.
TEST_F(ControlsTutorialTest, OtherPausesInsideTheToursNeverLetTheJamRunOrLeaveItPaused) {
    StartTour(0.5f);
    SF::MatchSettings* panel = SF::MatchSettings::I();
    ASSERT_TRUE(panel);
    panel->ShowSettingsPanel();
    RunSeconds(0.5);
    EXPECT_TRUE(mm->Jam.PausedBy(By::MatchSettings));
    panel->HideSettingsPanel();
    RunSeconds(0.5);
    EXPECT_FALSE(mm->Jam.PausedBy(By::MatchSettings));
    ExpectHeld();
    SF::SettingsManager::I()->OpenSettings();
    RunSeconds(1);
    SF::SettingsManager::I()->CloseSettings();
    RunSeconds(1);
    ExpectHeld();
    for (TB b : {TB::HIT, TB::DODGE, TB::STRATEGY, TB::HIT, TB::RUN, TB::JUMP})
        Press(b, 1.2);
    RunSeconds(2);
    ASSERT_EQ(tour->NowTesting, TB::END);
    // The in-match settings still up when the tour ends: the jam waits for them.
    panel->ShowSettingsPanel();
    RunSeconds(0.5);
    Press(TB::DODGE, 0.5);
    EXPECT_EQ(tour->NowTesting, TB::NONE);
    EXPECT_TRUE(JamIs(JS::PAUSED));
    EXPECT_EQ(mm->Jam.TICK_NUMBER, stoppedAt);
    panel->HideSettingsPanel();
    RunSeconds(0.5);
    EXPECT_TRUE(JamIs(JS::RUNNING_NORMAL));
}

} // namespace
