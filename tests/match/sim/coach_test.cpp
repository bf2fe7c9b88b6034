// The computer coach: its block roll, the opponent's strength, and the tick gates and cool-downs
// of its orders.
#include "SimFixture.h"

#include "match/sim/CPU.h"

namespace SimTest {
namespace {

using EnergyUsage = SlidingEntityState::EnergyUsage;
using Special = Team::SpecialState;

class CoachTest : public SimFixture {
  protected:
    // A coach that wins its rolls (a huge strength), the away jammer near the home blockers.
    MatchManager& Eager(int tick) {
        Make(false, tick);
        mm->Params.AI_SMARTNESS_START = 100000;
        mm->Home.EnemyJammerClose = true;
        mm->Away.BombsAvailable = 1;
        for (int r = 0; r < 4; ++r)
            Place(HB(r), 40, r + 1);
        for (int r = 0; r < 4; ++r)
            Place(AB(r), 42, r + 1);
        Place(AJ(), 38, 5);
        AJ().DistanceFromClosestEnemyInGame = 5; // too far to guard
        mm->Away.LastDoneSpeedUpAtTick = tick;   // no speed-up this tick
        return *mm;
    }
};

TEST_F(CoachTest, TheBlockRollAgainstTheHomeBlockersEffort) {
    struct Case {
        EnergyUsage usage;
        double effortDraw, thrownDraw;
        bool success;
    } cases[] = {
        {EnergyUsage::HIGH, 0, 60, false}, // effort 0 + 5 x 10 + 10 = 60, thrown 60: not below
        {EnergyUsage::HIGH, 0, 61, true},
        {EnergyUsage::HIGH, 49, 129, true}, // the highest throw at strength 3 is 129
        {EnergyUsage::LOW, 0, 9, false},    // effort 10
        {EnergyUsage::LOW, 0, 11, true},
    };
    for (const Case& c : cases) {
        rolls = ScriptedDice{c.effortDraw, c.thrownDraw};
        Make(true);
        mm->Params.AI_SMARTNESS = 3;
        for (Blocker* b : mm->Home.Blockers)
            b->CurrentEnergyUsage = c.usage;
        EXPECT_EQ(CPU::RandomWeightedByEffortBlock(*mm, mm->Away), c.success);
    }
}

TEST_F(CoachTest, OpponentStrength) {
    struct Case {
        int questMatchAI;
        bool training;
        int matchNumber, strength;
    } cases[] = {{1, false, 2, 3 + 5}, {0, true, 4, 3}, {0, false, 2, 3 + 2}, {0, false, 9, 3 + 5}};
    for (const Case& c : cases) {
        setup.QuestMatchAI = c.questMatchAI;
        setup.Training = c.training;
        setup.MatchNumber = c.matchNumber;
        Make();
        EXPECT_EQ(CPU::Smartness(*mm), c.strength);
    }
}

TEST_F(CoachTest, NoBombBeforeTick101ThenOneThatStunsBothSides) {
    Eager(100);
    CPU::CPUPlayer(*mm, mm->Away);
    EXPECT_EQ(mm->Away.BombsAvailable, 1);
    Eager(101);
    CPU::CPUPlayer(*mm, mm->Away);
    EXPECT_EQ(mm->Away.BombsAvailable, 0);
    EXPECT_TRUE(mm->Home.Bombed);
    EXPECT_EQ(HB(0).RemainingStunnedTicks, 20);
    EXPECT_EQ(AB(0).RemainingStunnedTicks, 10);
    EXPECT_EQ(mm->Away.LastDoneDodgeAtTick, 101);
}

TEST_F(CoachTest, NoGuardTheTickAfterABombButASideJump) {
    Eager(102);
    mm->Away.BombsAvailable = 0;
    mm->Away.LastDoneDodgeAtTick = 101;
    AJ().DistanceFromClosestEnemyInGame = 1;
    Place(HB(0), 39, 5); // someone right in front
    CPU::CPUPlayer(*mm, mm->Away);
    EXPECT_EQ(AJ().TickImmunityBoundary, 0);
    EXPECT_EQ(AJ().CurrentSpecialState, Jammer::SpecialState::SIDE_JUMPING);
    EXPECT_EQ(mm->Away.LastDoneSideJumpAtTick, 102);
}

TEST_F(CoachTest, WallAndGetBehindGates) {
    struct Case {
        int tick;
        bool enemyClose;
        Special expected;
    } cases[] = {
        {70, true, Special::NONE},  // the first wall comes at 71 at the earliest
        {90, true, Special::WALL},  // past 50 + 39: always
        {50, false, Special::NONE}, // the first get-behind at 51 at the earliest
        {70, false, Special::GET_BEHIND},
    };
    for (const Case& c : cases) {
        Eager(c.tick);
        mm->Home.EnemyJammerClose = false; // no jammer orders
        mm->Away.EnemyJammerClose = c.enemyClose;
        Place(AB(0), 39, 1); // the away pivot behind the home pivot
        CPU::CPUPlayer(*mm, mm->Away);
        EXPECT_EQ(mm->Away.CurrentSpecialState, c.expected) << c.tick;
    }
}

TEST_F(CoachTest, ASpeedUpEndsTheCoachsTick) {
    Eager(90);
    mm->Home.EnemyJammerClose = false;
    mm->Away.EnemyJammerClose = true;
    mm->Away.LastDoneSpeedUpAtTick = 0; // 90 > 60: the interval has passed
    AJ().AccruedSpeedingUp = mm->Params.MAX_SPEEDING_TURNS;
    CPU::CPUPlayer(*mm, mm->Away);
    EXPECT_EQ(mm->Away.LastDoneSpeedUpAtTick, 90);
    EXPECT_GT(AJ().remainingSpeedingTicks, 0);
    EXPECT_EQ(mm->Away.CurrentSpecialState, Special::NONE);
}

} // namespace
} // namespace SimTest
