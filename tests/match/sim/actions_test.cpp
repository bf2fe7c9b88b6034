// Attempting and performing: the guard and its bypass, the cost and the success rolls by energy
// level, the cards in play, and the foul call of a failed hit.
#include "SimFixture.h"

#include "match/sim/SlidingEntityAI.h"

namespace SimTest {
namespace {

using EnergyUsage = SlidingEntityState::EnergyUsage;
using InMatchState = SlidingEntityState::InMatchState;
using BW::TT::FinNum;

class ActionsTest : public SimFixture {
  protected:
    AIT::Idea Hit(SlidingEntity& by, SlidingEntity& victim, bool forced = false) {
        return MakeIdea(by, &victim, forced);
    }
};

TEST_F(ActionsTest, TheGuardHoldsFromTickElevenUpToItsBoundaryUnlessBypassed) {
    struct Case {
        int tick, boundary, smartness;
        bool through;
    } cases[] = {
        {10, 11, 0, true},  // every hit goes through until tick 10
        {11, 11, 0, false}, // guarded up to tick 11
        {11, 10, 0, true},  // the guard ran out
        {11, 11, 11, true}, // a strength of 11 or more always ignores the guard
    };
    for (const Case& c : cases) {
        rolls = ScriptedDice{5}; // the bypass draw: 5 < 11, never < 0
        Make(true, c.tick);
        mm->Params.AI_SMARTNESS = c.smartness;
        Place(HJ(), 20, 3);
        Place(AB(0), 19, 3);
        HJ().TickImmunityBoundary = c.boundary;
        const int misses = out.Lines("MISS_MESSAGE");
        const float energy = AB(0).Energy;
        AB(0).Attempt(Hit(AB(0), HJ()));
        EXPECT_EQ(out.Lines("MISS_MESSAGE") == misses, c.through) << "tick " << c.tick;
        EXPECT_EQ(AB(0).Energy < energy, c.through); // a miss costs nothing
    }
}

TEST_F(ActionsTest, HomeSuccessRollsByEnergyLevelAndTheCards) {
    struct Case {
        EnergyUsage usage;
        std::vector<double> draws;
        bool milk;
        int invincibleUntil;
        bool success;
    } cases[] = {
        {EnergyUsage::HIGH, {0}, false, 0, false},
        {EnergyUsage::HIGH, {1}, false, 0, true},
        {EnergyUsage::MEDIUM, {0}, false, 0, false},
        {EnergyUsage::MEDIUM, {1}, false, 0, true},
        {EnergyUsage::LOW, {2}, false, 0, false},
        {EnergyUsage::LOW, {3}, false, 0, true},
        {EnergyUsage::LOW, {2, 1}, true, 0, true}, // magic milk saves three failures in four
        {EnergyUsage::LOW, {2, 0}, true, 0, false},
        {EnergyUsage::LOW, {2}, false, 21, true}, // the invincible card: every action succeeds
    };
    for (const Case& c : cases) {
        rolls = ScriptedDice{};
        for (double d : c.draws)
            rolls.Push(d);
        Make(true, 20);
        mm->Jam.UsingMagicMilk = c.milk;
        mm->Jam.Invincible30 = c.invincibleUntil;
        Place(HB(0), 20, 3);
        Place(AJ(), 21, 3);
        HB(0).CurrentEnergyUsage = c.usage;
        const AIT::Performable p = HB(0).Attempt(Hit(HB(0), AJ()));
        EXPECT_EQ(p.IsSuccess, c.success) << static_cast<int>(c.usage) << " draws " << c.draws.size();
        EXPECT_EQ(rolls.Left(), 0u);
    }
    EXPECT_GE(out.Lines("FEELING_MAGIC"), 1);
}

TEST_F(ActionsTest, ForcedIdeasAndMovesCostNoIdeaEnergyButSpeedCostsItsLoss) {
    Make(true, 20);
    Place(HB(0), 20, 3);
    Place(AJ(), 21, 3);
    float before = HB(0).Energy;
    EXPECT_TRUE(HB(0).Attempt(Hit(HB(0), AJ(), true)).IsSuccess);
    EXPECT_FLOAT_EQ(HB(0).Energy, before);
    EXPECT_EQ(rolls.Draws(), 0);
    AIT::Idea move;
    move.Theme = "move";
    move.Performer = &HJ();
    move.Row = 31;
    move.Slot = 3;
    move.EnergyCost = 5;
    before = HJ().Energy;
    HJ().AccruedSpeed = 1.5f;
    EXPECT_TRUE(HJ().Attempt(move).IsSuccess);
    EXPECT_NEAR(before - HJ().Energy, mm->Params.ENERGY_LOSS_AT_TICK_MEDIUM, 1e-3);
}

class FoulTest : public ActionsTest {
  protected:
    // A failed hit by figure `id` (slot `slot`) at tick `tick`, with the foul draw `f`; each call
    // makes a new match, so the figure is named by id.
    bool Foul(int id, int slot, int tick, double f) {
        rolls = ScriptedDice{f};
        Make(true, tick);
        configure();
        SlidingEntity& who = *mm->ById(id);
        Place(who, 20, slot);
        SlidingEntity& victim = who.IsHome() ? static_cast<SlidingEntity&>(AJ()) : HJ();
        Place(victim, 21, slot);
        SlidingEntityAI::Perform({false, Hit(who, victim), AIT::FailureAction::STILL});
        return who.StateInMatch == InMatchState::GOING_TO_BOX;
    }
    std::function<void()> configure = [] {};
};

TEST_F(FoulTest, TheWindowTheSharpnessAndTheThreshold) {
    Make();
    const int blocker = HB(0).Id;
    // The window: c = 15 x 1.3 + the last call (0) = 19.5 ticks.
    EXPECT_TRUE(Foul(blocker, 2, 20, 0.1));
    EXPECT_FALSE(Foul(blocker, 2, 19, 0.1));
    EXPECT_FALSE(Foul(blocker, 2, 20, 0.9));
    EXPECT_TRUE(Foul(blocker, 2, 60, 0.9)); // past the window by more than the threshold: always
    EXPECT_EQ(mm->Jam.LastSentToBoxAtTick, 60);
    EXPECT_TRUE(mm->Jam.SomeoneGoingOrSittingInBox);
}

TEST_F(FoulTest, NoCallWhileSomeoneLeavesOnThatSideOrTheRefereeIsFriendly) {
    Make();
    configure = [&] { mm->Jam.SomeoneGoingOutExternal = true; };
    EXPECT_FALSE(Foul(HB(0).Id, 5, 30, 0.1));
    EXPECT_TRUE(Foul(HB(0).Id, 3, 30, 0.1)); // the inner side is clear
    configure = [&] { mm->Jam.RefereeBecameFriendlyAtTick = true; };
    EXPECT_FALSE(Foul(HB(0).Id, 2, 30, 0.1));
    EXPECT_TRUE(Foul(AB(0).Id, 2, 30, 0.1)); // the card helps the home team only
}

TEST_F(FoulTest, WhileTheBoxIsBusyOnlyTheHomeJammerIsCalled) {
    Make();
    configure = [&] { mm->Jam.SomeoneGoingOrSittingInBox = true; };
    EXPECT_FALSE(Foul(HB(0).Id, 2, 30, 0.1));
    EXPECT_FALSE(Foul(AJ().Id, 2, 30, 0.1));
    EXPECT_TRUE(Foul(HJ().Id, 2, 30, 0.1));
    EXPECT_EQ(out.Lines("GlobalMessage PLAYER_FOUL HOME_J"), 1);
}

} // namespace
} // namespace SimTest
