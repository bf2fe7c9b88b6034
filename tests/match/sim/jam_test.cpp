// The jam's rules: battles and the pairing of attacks, the staggered performances, the penalty
// box from the foul to the re-entry, the loss by exhaustion, the end of a jam, the bomb's scatter.
#include "SimFixture.h"

#include <stdexcept>

#include "match/sim/SlidingEntityAI.h"

namespace SimTest {
namespace {

using InMatchState = SlidingEntityState::InMatchState;
using JS = JamStateAtTick::JamState;
using BW::TT::FinNum;

class JamTest : public SimFixture {
  protected:
    AIT::Performable Perf(SlidingEntity& by, SlidingEntity* victim, bool success) {
        return {success, MakeIdea(by, victim), AIT::FailureAction::STILL};
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++mm->Jam.TICK_NUMBER;
            mm->Jam.MoveThoseOutsideOfMatch();
            Settle(mm->Params.TICK_TIME);
        }
    }
};

TEST_F(JamTest, BattlesDrawBetweenZeroAndTheEnergyLeftTiesGoToTheSecond) {
    struct Case {
        float e1, e2;
        double a, b;
        bool firstWins;
    } cases[] = {{100, 100, 50, 40, true},
                 {100, 100, 40, 40, false},
                 {-10, 100, 0, 0, false},
                 {-10, -20, 0, -30, true}};
    for (const Case& c : cases) {
        rolls = ScriptedDice{c.a, c.b};
        Make(true);
        HB(0).Energy = c.e1;
        AB(0).Energy = c.e2;
        EXPECT_EQ(&mm->Jam.Battle(HB(0), FinNum::Two, AB(0), FinNum::Two) == &HB(0), c.firstWins)
            << c.e1 << " " << c.e2;
    }
}

TEST_F(JamTest, AMutualAttackLosesOneOrBothNeverNeither) {
    for (int seed = 0; seed < 20; ++seed) {
        setup.MasterSeed = static_cast<std::uint32_t>(seed);
        Make();
        Place(HB(0), 40, 2);
        Place(AB(0), 40, 3);
        mm->Jam.AddPerformable(Perf(HB(0), &AB(0), true));
        mm->Jam.AddPerformable(Perf(AB(0), &HB(0), true));
        mm->Jam.DecideConflictsAndThenPerform();
        EXPECT_LE(mm->Jam.performances.size(), 1u);
        EXPECT_GE(HB(0).FailedActions + AB(0).FailedActions, 1);
    }
}

TEST_F(JamTest, AnAttackOnASkaterWhoseActionFailedIsNotBattled) {
    rolls = ScriptedDice{}; // any draw here would be a battle
    Make(true);
    Place(HB(0), 40, 2);
    Place(AB(0), 40, 3);
    mm->Jam.AddPerformable(Perf(HB(0), &AB(0), true));
    mm->Jam.AddPerformable(Perf(AB(0), nullptr, false));
    shuffles.Push(0);
    mm->Jam.DecideConflictsAndThenPerform();
    EXPECT_EQ(mm->Jam.performances.size(), 2u);
    EXPECT_EQ(rolls.Draws(), 0);
}

TEST_F(JamTest, TenPerformancesAreStaggeredOverEighteenHundredthsOfATick) {
    Make();
    mm->Params.TICK_TIME = 10; // 0.2 s between performances: frames tell them apart
    mm->State = MatchManager::MatchState::PAUSED_DELEGATE_TO_INFOS; // no ticks, only the timers
    int row = 2;
    for (SlidingEntity* s : mm->AllTeamInPlay()) {
        Place(*s, row, 3);
        mm->Jam.AddPerformable(Perf(*s, nullptr, true));
        row += 4;
    }
    for (SlidingEntity* s : mm->AllTeamInPlay()) {
        auto& p = mm->Jam.performances[static_cast<std::size_t>(s->Id)];
        p.Success.Row = TPM::GetNextRowOrder(s->CurrentPosition.Row);
    }
    mm->Jam.DecideConflictsAndThenPerform();
    std::vector<std::int64_t> frames;
    for (int f = 0; f < 200; ++f) {
        const int before = out.Count(EventLog::Call::Move);
        mm->Step(MatchManager::kReferenceFrame);
        if (out.Count(EventLog::Call::Move) > before) frames.push_back(mm->Frame());
    }
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_NEAR(static_cast<double>(frames.back() - frames.front()) / 60.0, 0.18 * 10, 2.0 / 60);
}

TEST_F(JamTest, ThePenaltyBoxFromTheFoulToTheReentry) {
    Make(false, 30);
    for (int r = 0; r < 4; ++r)
        Place(AB(r), 40, r + 1); // the pack at row 40
    for (int r = 1; r < 4; ++r)
        Place(HB(r), 41, r + 1);
    Blocker& b = HB(0);
    Place(b, 44, 1);
    b.StateInMatch = InMatchState::GOING_TO_BOX;
    mm->Jam.SomeoneGoingOrSittingInBox = true;
    mm->Jam.LastSentToBoxAtTick = 30;
    JamHelper::UpdateBlockersInPack(mm->Jam);
    // She skates backwards one row a tick until she is behind the pack (row 39), then flies.
    int ticks = 0;
    while (b.StateInMatch == InMatchState::GOING_TO_BOX && ticks < 20)
        Tick(), ++ticks;
    EXPECT_EQ(b.StateInMatch, InMatchState::WAITING_IN_BOX);
    EXPECT_EQ(b.CurrentPosition.Row, 38);
    EXPECT_EQ(mm->Jam.currentInBox, &b);
    Settle(3.5);
    EXPECT_FALSE(b.Shown); // the flight ended
    // Released on the first tick more than the penalty after the last call, counted from the call.
    while (mm->Jam.TICK_NUMBER - mm->Jam.LastSentToBoxAtTick <=
           mm->Params.SITTING_PENALTY_DURATION_IN_TICKS) {
        EXPECT_EQ(b.StateInMatch, InMatchState::WAITING_IN_BOX);
        Tick();
    }
    EXPECT_EQ(b.StateInMatch, InMatchState::RE_ENTERING);
    EXPECT_FALSE(mm->Jam.SomeoneGoingOrSittingInBox);
    // Behind the pack she glides back in once (it takes longer than a tick) and is free again.
    Tick(3);
    EXPECT_EQ(b.StateInMatch, InMatchState::FREE_MOVEMENT);
    EXPECT_EQ(out.Count(Fx::Reenter), 1);
}

TEST_F(JamTest, ASecondArrivalReleasesTheSitter) {
    Make();
    mm->Jam.SendHerToBox(&HB(0));
    HB(0).StateInMatch = InMatchState::WAITING_IN_BOX;
    mm->Jam.SendHerToBox(&AB(1));
    EXPECT_EQ(HB(0).StateInMatch, InMatchState::RE_ENTERING);
    EXPECT_EQ(mm->Jam.currentInBox, &AB(1));
}

TEST_F(JamTest, AReentryClearsOnlyTheFlagItsSkaterSet) {
    Make();
    for (int r = 0; r < 4; ++r)
        Place(AB(r), 40, r + 1);
    JamHelper::UpdateBlockersInPack(mm->Jam);
    // HB(1) was pushed out on the inner side; HB(0), back from the box in slot 2, re-enters.
    mm->Jam.SomeoneGoingOutInternal = true;
    mm->Jam.GoingOutInternalBy = &HB(1);
    Place(HB(1), 60, 1);
    HB(1).StateInMatch = InMatchState::RE_ENTERING;
    Place(HB(0), 30, 2);
    HB(0).StateInMatch = InMatchState::RE_ENTERING;
    Tick(3);
    EXPECT_EQ(HB(0).StateInMatch, InMatchState::FREE_MOVEMENT);
    EXPECT_TRUE(mm->Jam.SomeoneGoingOutInternal);
}

TEST_F(JamTest, TheExhaustedSkatersSideLosesOnlyWhileTheJamRuns) {
    Make();
    mm->Jam.State = JS::PAUSED;
    mm->Jam.EndByExhaustion(AB(2));
    EXPECT_FALSE(mm->LostByExhaustion);
    mm->Jam.State = JS::RUNNING_NORMAL;
    mm->Jam.EndByExhaustion(AB(2));
    EXPECT_TRUE(mm->LostByExhaustion);
    EXPECT_EQ(mm->Home.Score, 66);
    EXPECT_EQ(mm->Away.Score, 0);
    EXPECT_EQ(mm->Jam.State, JS::ENDED);
    mm->Jam.End(); // the clock running out afterwards ends nothing twice
    EXPECT_EQ(mm->NumberOfJamsCompleted, 1);
    EXPECT_EQ(out.Count(EventLog::Call::EndJam), 1);
    EXPECT_EQ(mm->Outcome().ExhaustedCharacterID, ""); // no character: nothing to name, nothing read
}

TEST_F(JamTest, AMissingSoundNeverLeavesTheJamInItsPreparation) {
    class Throwing : public Recorder {
      public:
        void Audio(AudioCall, std::string_view, float) override { throw std::runtime_error("no AudioEntry"); }
    } throwing;
    auto m = std::make_unique<MatchManager>(setup, throwing);
    m->Jam.State = JS::PREPARE;
    EXPECT_THROW(m->Jam.StartJam(), std::runtime_error);
    EXPECT_EQ(m->Jam.State, JS::RUNNING_NORMAL);
    EXPECT_EQ(m->Away.AIState, Team::TeamAIState::TACTIC_RUNNING_AI);
    EXPECT_GT(m->Jam.JamClockMicros, 0);
}

TEST_F(JamTest, TheBombScattersAwayBlockersOnlyOntoEmptyCells) {
    rolls = ScriptedDice{};
    Make(true);
    Place(AB(0), 40, 3);
    Place(HB(0), 41, 3); // her FORWARD cell is taken
    Look(AB(0));
    mm->Away.Bombed = true;
    rolls.Push(0.9); // heads on FORWARD: taken, the walk goes on
    rolls.Push(0.9); // heads on FORWARD_INTERNAL: empty, she goes
    mm->Jam.MoveThoseBombStunned();
    EXPECT_EQ(AB(0).CurrentPosition, (RS{41, 2}));
    EXPECT_FALSE(mm->Away.Bombed);
}

TEST_F(JamTest, PartialScoresOnePerEndedJam) {
    Make();
    for (int jam = 0; jam < 3; ++jam) {
        mm->Jam.State = JS::RUNNING_NORMAL;
        HJ().JamPointsScored = jam;
        mm->Jam.EndTheJam(jam != 1);
    }
    ASSERT_EQ(mm->PartialScores.size(), 3u);
    EXPECT_EQ(mm->PartialScores[2][0], 2);
    EXPECT_EQ(out.Count(EventLog::Call::EndJam), 2); // the auto-played one calls no panel
}

} // namespace
} // namespace SimTest
