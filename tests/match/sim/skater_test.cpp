// Skater state: the energy given at set-up, the per-tick spend, exhaustion and its rest, the stun
// countdown, the speeding countdown, who is ahead, the energy balance and the cell memory.
#include "SimFixture.h"

namespace SimTest {
namespace {

using EnergyUsage = SlidingEntityState::EnergyUsage;

class SkaterTest : public SimFixture {};

TEST_F(SkaterTest, SetUpEnergyFollowsRoleAndSelfEsteem) {
    struct Case {
        int selfEsteem;
        float bonus; // c x the self-esteem share
    } cases[] = {{-3, 720.0f / 5}, {0, 720.0f * 0.3f}, {3, 2 * 720.0f / 5}};
    for (const Case& c : cases) {
        setup.SelfEsteemByCharacter["HOME_J"] = c.selfEsteem;
        Make();
        // c = 3 jams x 120 s / 0.5 s = 720 ticks; the jammer's role bonus is 0.2.
        EXPECT_FLOAT_EQ(HJ().SelfEsteemBonus, c.bonus) << c.selfEsteem;
        EXPECT_FLOAT_EQ(HJ().InitialEnergy, 720 + 720 * 0.2f + c.bonus);
    }
    EXPECT_FLOAT_EQ(AJ().Energy, 9999); // no story character
    EXPECT_FLOAT_EQ(AJ().InitialEnergy, 0);
}

TEST_F(SkaterTest, ExhaustionThresholdsAndTheRestThatFollows) {
    Make();
    HJ().Energy = 1;
    HJ().DecreaseJamStaminaEventuallyExhausted(1); // exactly 0: a jammer is exhausted
    EXPECT_EQ(HJ().RemainingExhaustedTicks, mm->Params.TICK_RESTING_TIME);
    HB(0).Energy = -49;
    HB(0).DecreaseJamStaminaEventuallyExhausted(1); // -50: not yet
    EXPECT_EQ(HB(0).RemainingExhaustedTicks, 0);
    HB(0).DecreaseJamStaminaEventuallyExhausted(0.01f);
    EXPECT_EQ(HB(0).RemainingExhaustedTicks, mm->Params.TICK_RESTING_TIME);
    // The rest is sat out, then she recovers: the effect's reset does not cancel it.
    const float before = HJ().Energy;
    for (int i = 0; i < mm->Params.TICK_RESTING_TIME - 1; ++i)
        EXPECT_FALSE(HJ().OvercomeStunAndExhaustion());
    EXPECT_TRUE(HJ().OvercomeStunAndExhaustion());
    EXPECT_FLOAT_EQ(HJ().Energy,
                    before + mm->Params.TICKS_RECOVERED_BY_RESTING * mm->Params.JAM_DURATION_MINUTES);
    EXPECT_EQ(out.Lines("RECOVERED!!!"), 1);
}

TEST_F(SkaterTest, PerTickSpendByUsageLevel) {
    struct Case {
        EnergyUsage usage;
        bool lowHigh;
        float spent;
    } cases[] = {{EnergyUsage::LOW, false, 0 + 1},
                 {EnergyUsage::MEDIUM, false, 0.1f + 1},
                 {EnergyUsage::HIGH, false, 0.5f + 1},
                 {EnergyUsage::HIGH, true, 0.8f * 0.5f + 1}};
    for (const Case& c : cases) {
        setup.LowHighEnergyConsumption = c.lowHigh;
        Make();
        HB(1).CurrentEnergyUsage = c.usage;
        const float before = HB(1).Energy;
        HB(1).CommonDecayableUpdate();
        EXPECT_NEAR(before - HB(1).Energy, c.spent, 1e-3);
    }
}

TEST_F(SkaterTest, SpeedingCountdownAndStunTurns) {
    Make();
    HJ().SetRemainingSpeedingTicks(1);
    HJ().TicksFromLastSped = 4;
    HJ().CommonDecayableUpdate();
    EXPECT_EQ(HJ().remainingSpeedingTicks, 0);
    EXPECT_EQ(HJ().TicksFromLastSped, 5); // the run just ended: it grows in the same tick
    // A stun of 1 costs no turn, a stun of 2 costs one.
    HB(0).RemainingStunnedTicks = 1;
    EXPECT_TRUE(HB(0).OvercomeStunAndExhaustion());
    HB(0).RemainingStunnedTicks = 2;
    EXPECT_FALSE(HB(0).OvercomeStunAndExhaustion());
    EXPECT_TRUE(HB(0).OvercomeStunAndExhaustion());
}

TEST_F(SkaterTest, AheadByLapsThenRowsAndTheEnergyBalance) {
    Make();
    Place(HJ(), 20, 2);
    Place(AJ(), 20, 4);
    EXPECT_FALSE(HJ().IsAheadOf(AJ()));
    EXPECT_FALSE(AJ().IsAheadOf(HJ()));
    AJ().LapCompleted = 1;
    Place(HJ(), 80, 2);
    EXPECT_TRUE(AJ().IsAheadOf(HJ()));
    HJ().Energy = HJ().InitialEnergy - 37.5f;
    EXPECT_EQ(HJ().DeltaMatch(0), -37);
}

TEST_F(SkaterTest, CellMemoryForgetsAfterTenMoves) {
    CellMemory m(0.1f);
    m.AddEpisode({12, 3});
    m.AddEpisode({13, 3});
    EXPECT_FLOAT_EQ(2.0f - m.EpisodeCurrentMemory({12, 3}), 1.1f);
    for (int i = 0; i < 8; ++i)
        m.AddEpisode({14 + i, 3});
    EXPECT_GT(m.EpisodeCurrentMemory({12, 3}), 0); // nine newer episodes: still remembered
    m.AddEpisode({30, 3});
    EXPECT_EQ(m.EpisodeCurrentMemory({12, 3}), 0); // ten: forgotten (single precision)
    m.AddEpisode({30, 3});
    EXPECT_EQ(m.EpisodeCurrentMemory({30, 3}), 1.0f);
    EXPECT_LE(m.Count(), 10);
}

} // namespace
} // namespace SimTest
