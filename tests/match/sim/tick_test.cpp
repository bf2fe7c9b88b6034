// The tick and the clock: the order of the decisions, the preparation ticks, the two gates on
// virtual time, the jam's sequence from the parade to its end, the controls tutorial's pause,
// and what every jam set-up starts afresh.
#include "SimFixture.h"

#include <set>

#include "engine/Loop.h"
#include "match/sim/MatchLoopPhase.h"

namespace SimTest {
namespace {

using JS = JamStateAtTick::JamState;
using Special = Team::SpecialState;
constexpr Engine::Micros kFrame = MatchManager::kReferenceFrame;

class TickTest : public SimFixture {
  protected:
    // Sets a jam up and sends the skaters in; steps until the jam is in `state`.
    void StartJam(JS state = JS::RUNNING_NORMAL) {
        mm->JamSetup();
        mm->EnterField();
        for (int f = 0; f < 60 * 60 && mm->Jam.State != state; ++f)
            mm->Step(kFrame);
        ASSERT_EQ(mm->Jam.State, state);
    }
    void StepUntilTick(int tick) {
        for (int f = 0; f < 60 * 200 && mm->Jam.TICK_NUMBER < tick; ++f)
            mm->Step(kFrame);
    }
    // The names of the skaters in the order they decided, from the development lines.
    std::vector<std::string> Decisions() {
        std::vector<std::string> names;
        for (const std::string& l : out.debug)
            if (l.find(" XY: ") != std::string::npos) names.push_back(l.substr(3, l.find('|', 3) - 3));
        return names;
    }
};

TEST_F(TickTest, EverySkaterDecidesOncePerTickJammersFirstInOneSideOrder) {
    setup.Debug = true;
    Make();
    StartJam();
    for (int tick = 0; tick < 30; ++tick) {
        out.debug.clear();
        const int t = mm->Jam.TICK_NUMBER;
        StepUntilTick(t + 1);
        const std::vector<std::string> d = Decisions();
        ASSERT_EQ(d.size(), 10u);
        EXPECT_EQ(std::set<std::string>(d.begin(), d.end()).size(), 10u);
        const bool homeFirst = d[0].rfind("HOME", 0) == 0;
        for (std::size_t k = 0; k < 10; ++k)
            EXPECT_EQ(d[k].rfind(homeFirst == (k % 2 == 0) ? "HOME" : "AWAY", 0), 0u);
        EXPECT_EQ(d[0].substr(d[0].size() - 2), "_J");
        EXPECT_EQ(d[1].substr(d[1].size() - 2), "_J");
    }
}

TEST_F(TickTest, PreparationTicksCountButNobodyDecides) {
    setup.Debug = true;
    Make();
    StartJam(JS::PREPARE);
    out.debug.clear();
    const int before = mm->Jam.TICK_NUMBER;
    for (int f = 0; f < 60 && mm->Jam.State == JS::PREPARE; ++f)
        mm->Step(kFrame);
    EXPECT_GT(mm->Jam.TICK_NUMBER, before);
    EXPECT_TRUE(Decisions().empty());
}

TEST_F(TickTest, TheJamRunsItsLengthInVirtualTimeAtAnyFrameStep) {
    for (Engine::Micros frame : {Engine::Micros{16'667}, Engine::Micros{33'333}, Engine::Micros{100'000}}) {
        Make();
        StartJam();
        const int startTick = mm->Jam.TICK_NUMBER;
        const Engine::Micros start = mm->Now();
        int tickBefore = 0;
        while (mm->Jam.State == JS::RUNNING_NORMAL) {
            tickBefore = mm->Jam.TICK_NUMBER;
            mm->Step(frame);
        }
        // The statistics step that ends the jam is the frame's last word: no tick counts passes
        // after the jam's points were written down.
        EXPECT_EQ(mm->Jam.TICK_NUMBER, tickBefore) << frame;
        EXPECT_EQ(mm->PartialScores[0][0], HJ().JamPointsScored);
        const double seconds = Engine::MicrosToSeconds(mm->Now() - start);
        EXPECT_NEAR(seconds, mm->TotalJamTime(), 0.25) << frame;
        EXPECT_NEAR(mm->Jam.TICK_NUMBER - startTick, mm->TotalJamTime() / mm->Params.TICK_TIME, 2) << frame;
    }
}

TEST_F(TickTest, AtMostOneTickPerStep) {
    Make();
    StartJam();
    mm->Params.TICK_TIME = 0.005f; // shorter than the frame
    const int before = mm->Jam.TICK_NUMBER;
    for (int f = 0; f < 10; ++f)
        mm->Step(kFrame);
    EXPECT_EQ(mm->Jam.TICK_NUMBER - before, 10);
}

TEST_F(TickTest, TheParadePutsEverybodyOnTheStartCells) {
    Make();
    StartJam(JS::PREPARE);
    const RS hj = HJ().CurrentPosition, aj = AJ().CurrentPosition;
    EXPECT_TRUE(hj.Row == 83 || hj.Row == 84);
    EXPECT_TRUE(aj.Row == 83 || aj.Row == 84);
    EXPECT_NE(hj.Slot, aj.Slot);
    EXPECT_NE(HB(0).CurrentPosition, AB(0).CurrentPosition); // the pivots
    for (SlidingEntity* s : mm->AllTeamInPlay()) {
        if (s->IsBlocker()) {
            EXPECT_TRUE(s->CurrentPosition.Row >= 2 && s->CurrentPosition.Row <= 4) << s->Name;
        }
    }
    EXPECT_EQ(out.Count(EventLog::Call::EnteredField), 1);
}

TEST_F(TickTest, ReputationMalusOncePerSleepAndThePeriodCycle) {
    Make(false, 40);
    const int before = mm->ReputationAsCoach;
    mm->DecreaseCoachReputation();
    mm->DecreaseCoachReputation();
    EXPECT_EQ(mm->ReputationAsCoach, before - 1);
    for (int n = 1; n <= 4; ++n) {
        setup.MatchNumber = n;
        Make();
        EXPECT_EQ(mm->MatchPeriod, (n - 1) % 3 + 1);
    }
    setup.QuestMatchAI = 1;
    Make();
    EXPECT_EQ(std::count(mm->CardsOwned.begin(), mm->CardsOwned.end(), true), kCards);
    setup.QuestMatchAI = 0;
    Make();
    EXPECT_EQ(std::count(mm->CardsOwned.begin(), mm->CardsOwned.end(), true), 0);
}

TEST_F(TickTest, EveryJamSetUpStartsTheTickStampsAfresh) {
    Make(false, 350);
    HJ().TickImmunityBoundary = 351;                 // a guard late in the last jam
    mm->Jam.LastSentToBoxAtTick = 340;               // a late foul call
    mm->Home.CurrentSpecialState = Special::SCATTER; // a manoeuvre still running
    mm->Home.LastDoneScatterAtTick = 345;
    mm->Away.LastDoneDodgeAtTick = 349;
    AJ().CurrentSpecialState = Jammer::SpecialState::SIDE_JUMPING;
    AJ().SpecialStartedAtTick = 348;
    mm->Jam.SomeoneGoingOutExternal = true;
    for (int r = 0; r < 4; ++r)
        HB(r).inPack = false; // an emptied pack
    mm->JamSetup();
    mm->Jam.PrepareJam();
    EXPECT_EQ(HJ().TickImmunityBoundary, 0);
    EXPECT_EQ(mm->Jam.LastSentToBoxAtTick, 0);
    EXPECT_EQ(mm->Home.CurrentSpecialState, Special::NONE);
    EXPECT_EQ(mm->Away.LastDoneDodgeAtTick, 0);
    EXPECT_EQ(AJ().CurrentSpecialState, Jammer::SpecialState::NONE);
    EXPECT_FALSE(mm->Jam.SomeoneGoingOutExternal);
    EXPECT_TRUE(HB(0).inPack);
    EXPECT_EQ(mm->Jam.TICK_NUMBER, 0);
}

TEST_F(TickTest, TheTutorialPausesTheRunningJamAndItsEndResumesIt) {
    setup.ShowTutorial = true;
    setup.MatchNumber = 1;
    Make();
    mm->Params.TICK_TIME_CONFIG = 0.2f; // many preparation ticks before the start
    StartJam(JS::PREPARE);
    EXPECT_GE(mm->Jam.TICK_NUMBER, 0);
    for (int f = 0; f < 60 * 10 && mm->Jam.State != JS::PAUSED; ++f)
        mm->Step(kFrame);
    ASSERT_EQ(mm->Jam.State, JS::PAUSED);
    EXPECT_EQ(mm->Jam.savedState, JS::RUNNING_NORMAL); // paused in the running jam, not in its preparation
    EXPECT_EQ(mm->Jam.TICK_NUMBER - mm->Jam.StartedAtTick, 6);
    EXPECT_EQ(out.Count(EventLog::Call::StartTutorial), 1);
    mm->Submit({Order::Kind::TutorialDone});
    mm->Step(kFrame);
    EXPECT_EQ(mm->Jam.State, JS::RUNNING_NORMAL);
    for (int f = 0; f < 600; ++f)
        mm->Step(kFrame);
    EXPECT_EQ(out.Count(EventLog::Call::StartTutorial), 1);
    EXPECT_EQ(mm->Jam.State, JS::RUNNING_NORMAL);
}

TEST_F(TickTest, AStartDuringAPauseKeepsThePause) {
    Make();
    StartJam(JS::PREPARE);
    mm->Jam.PauseState();
    mm->Jam.PauseState(); // a second pause keeps the first saved state
    mm->Jam.StartJam();
    EXPECT_EQ(mm->Jam.State, JS::PAUSED);
    mm->Jam.RestoreState();
    EXPECT_EQ(mm->Jam.State, JS::RUNNING_NORMAL);
}

} // namespace
} // namespace SimTest

namespace SimTest {
namespace {

struct FixedStep : Engine::Backend {
    Engine::Micros FrameDelta() override { return 16'667; }
};

TEST_F(TickTest, TheFrameLoopStepsTheMatchFromItsSchedulerPhaseWhileThePhaseLives) {
    Make();
    FixedStep backend;
    Engine::Loop loop(backend);
    {
        MatchLoopPhase phase(*mm);
        loop.Run(5);
        EXPECT_EQ(mm->Frame(), 5);
        EXPECT_EQ(mm->Now(), 5 * 16'667);
    }
    loop.Run(3);
    EXPECT_EQ(mm->Frame(), 5);
    Engine::ResetEngine();
}

} // namespace
} // namespace SimTest
