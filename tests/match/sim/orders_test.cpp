// The player's orders as the simulation applies them, the cards, and the referees.
#include "SimFixture.h"

namespace SimTest {
namespace {

using K = Order::Kind;
using InMatchState = SlidingEntityState::InMatchState;
using JS = JamStateAtTick::JamState;

class OrdersTest : public SimFixture {
  protected:
    void Give(Order o) { Orders::Apply(*mm, o); }
};

TEST_F(OrdersTest, AGuardFarFromEveryoneStillGuardsButCostsReputation) {
    Make(false, 40);
    Place(HJ(), 10, 3);
    HJ().ComputeStateAroundMe();
    const int reputation = mm->ReputationAsCoach;
    const float energy = HJ().Energy;
    Give({K::Dodge});
    EXPECT_EQ(HJ().TickImmunityBoundary, 41);
    EXPECT_FLOAT_EQ(energy - HJ().Energy, static_cast<float>(mm->Params.DodgeCost));
    EXPECT_EQ(out.Lines("BAD_ORDER"), 1);
    EXPECT_EQ(mm->ReputationAsCoach, reputation - 1);
}

TEST_F(OrdersTest, SideJumpsAndHitsAreRefusedOffTheTrackAndClearAStunWhenTaken) {
    Make(false, 40);
    HJ().StateInMatch = InMatchState::RE_ENTERING;
    Give({K::SideJump});
    Give({K::Hit});
    EXPECT_EQ(HJ().CurrentSpecialState, Jammer::SpecialState::NONE);
    EXPECT_EQ(out.Count(EventLog::Call::FlashButton), 2);
    HJ().StateInMatch = InMatchState::FREE_MOVEMENT;
    HJ().RemainingStunnedTicks = 3;
    Give({K::SideJump});
    EXPECT_EQ(HJ().CurrentSpecialState, Jammer::SpecialState::SIDE_JUMPING);
    EXPECT_EQ(HJ().RemainingStunnedTicks, 0);
}

// The coach's after-jam advice reads these: a jump in the pack is a good one, a wasted or refused
// one is not, the early end is remembered, and a new jam starts them again.
TEST_F(OrdersTest, SideJumpsAndTheEarlyEndAreCountedForTheAdviceAndStartAgainWithTheJam) {
    Make(false, 40);
    Place(HJ(), 10, 3);
    HJ().ComputeStateAroundMe();
    HJ().OutsidePack = true;
    Give({K::SideJump}); // far from everyone: energy wasted
    HJ().CurrentSpecialState = Jammer::SpecialState::NONE;
    HJ().StateInMatch = InMatchState::RE_ENTERING;
    Give({K::SideJump}); // refused
    HJ().StateInMatch = InMatchState::FREE_MOVEMENT;
    HJ().OutsidePack = false;
    Give({K::SideJump}); // in the pack
    const auto& f = mm->Jam.Feedback;
    EXPECT_EQ(f.JumpUsedWrongly, 2);
    EXPECT_EQ(f.JumpUsedInBlock, 1);
    EXPECT_FALSE(f.EarlyEndUsed);
    mm->Jam.JamClockMicros = 20 * Engine::kMicrosPerSecond;
    Give({K::EndJam});
    EXPECT_TRUE(f.EarlyEndUsed);
    mm->Jam.PrepareJam();
    EXPECT_EQ(f.JumpUsedWrongly + f.JumpUsedInBlock + f.HitsReceivedNotInGuard, 0);
    EXPECT_FALSE(f.EarlyEndUsed);
}

TEST_F(OrdersTest, OrdersActOnlyWhileTheJamRunsAndEndJamEndsIt) {
    Make(false, 40);
    mm->Jam.State = JS::PREPARE;
    Give({K::SpeedUp});
    EXPECT_EQ(HJ().remainingSpeedingTicks, 0);
    mm->Jam.State = JS::RUNNING_NORMAL;
    mm->Jam.JamClockMicros = 50 * Engine::kMicrosPerSecond;
    Give({K::EndJam});
    EXPECT_EQ(mm->Jam.State, JS::ENDED);
    EXPECT_EQ(mm->Jam.JamClockMicros, 0);
    Give({K::EndJam}); // a second press does nothing
    EXPECT_EQ(mm->NumberOfJamsCompleted, 1);
}

// What an order can change in the bout, to tell "nothing happened" from a partial effect.
struct OrderEffects {
    float energy;
    Jammer::SpecialState special;
    int immunity, speeding, reputation, bombs, jams;
    Team::SpecialState team;
    JS jam;
    std::array<bool, kCards> cards;
    std::size_t traceLines;
    friend bool operator==(const OrderEffects&, const OrderEffects&) = default;
};

// Per jam state, every controls order given to a jammer in no state to take it (coming back onto
// the track, far from everyone): outside a running jam it is dropped without a word; while the jam
// runs the senseless ones say "BAD_ORDER", cost a reputation point, and a refused jump or hit
// starts nothing.
TEST_F(OrdersTest, OrdersInEachJamStateAreDroppedSilentlyOrJudged) {
    const std::vector<K> orders = {K::SpeedUp, K::Dodge,     K::SideJump, K::Hit,      K::Bomb,  K::Wall,
                                   K::Scatter, K::GetBehind, K::OpenUp,   K::PlayCard, K::EndJam};
    const JS states[] = {JS::UNDEFINED, JS::ENTER, JS::PREPARE, JS::PAUSED, JS::ENDED, JS::STRATEGY};
    auto effects = [this] {
        return OrderEffects{HJ().Energy,
                            HJ().CurrentSpecialState,
                            HJ().TickImmunityBoundary,
                            HJ().remainingSpeedingTicks,
                            mm->ReputationAsCoach,
                            mm->Home.BombsAvailable,
                            mm->NumberOfJamsCompleted,
                            mm->Home.CurrentSpecialState,
                            mm->Jam.State,
                            mm->CardsOwned,
                            out.Trace().size()};
    };
    auto prepare = [this](JS state) {
        setup.CardsOwned.fill(true);
        Make(false, 40);
        mm->Home.BombsAvailable = 2;
        mm->Jam.JamClockMicros = 20 * Engine::kMicrosPerSecond;
        Place(HJ(), 10, 3);
        Look(HJ());
        HJ().StateInMatch = InMatchState::RE_ENTERING;
        mm->Jam.State = state;
    };
    for (const JS state : states)
        for (const K order : orders) {
            SCOPED_TRACE(::testing::Message()
                         << "jam state " << static_cast<int>(state) << ", order " << static_cast<int>(order));
            prepare(state);
            const OrderEffects before = effects();
            const int bad = out.Lines("BAD_ORDER");
            Give({order, -1, static_cast<int>(Card::ENERGY_BONUS)});
            EXPECT_EQ(effects(), before) << "an order outside a running jam changes nothing";
            EXPECT_EQ(out.Lines("BAD_ORDER"), bad);
        }

    // Running: the jammer's senseless orders are judged, and only judged.
    struct Judged {
        K order;
        bool guards; // a far guard still guards (and spends its energy)
    };
    for (const Judged j : {Judged{K::Dodge, true}, Judged{K::SideJump, false}, Judged{K::Hit, false}}) {
        SCOPED_TRACE(static_cast<int>(j.order));
        prepare(JS::RUNNING_NORMAL);
        OrderEffects expected = effects();
        const int bad = out.Lines("BAD_ORDER");
        Give({j.order});
        EXPECT_EQ(out.Lines("BAD_ORDER"), bad + 1);
        expected.reputation -= 1;
        if (j.guards) {
            expected.energy -= static_cast<float>(mm->Params.DodgeCost);
            expected.immunity = 41;
        }
        OrderEffects now = effects();
        now.traceLines = expected.traceLines; // the message, the malus and the flash are traced
        EXPECT_EQ(now, expected);
    }
}

TEST_F(OrdersTest, ACardIsPlayedOnceAndOnlyWhenOwned) {
    setup.CardsOwned[static_cast<std::size_t>(Card::ENERGY_BONUS)] = true;
    Make(false, 40);
    const float energy = HB(2).Energy;
    Give({K::PlayCard, -1, static_cast<int>(Card::ENERGY_BONUS)});
    Give({K::PlayCard, -1, static_cast<int>(Card::ENERGY_BONUS)});
    Give({K::PlayCard, -1, static_cast<int>(Card::SOFT_RIVALS)}); // not owned
    Give({K::PlayCard, -1, 99});                                  // no such card: refused
    EXPECT_FLOAT_EQ(HB(2).Energy, energy + 300);
    EXPECT_TRUE(mm->Outcome().CardsUsed[static_cast<std::size_t>(Card::ENERGY_BONUS)]);
    EXPECT_FALSE(mm->Jam.SoftRivals);
}

TEST_F(OrdersTest, MagicMilkWearsOffFiveSecondsBeforeTheEndAtTheLatest) {
    struct Case {
        float clock, wearsOff;
    } cases[] = {{30, 25}, {200, 60}, {4, 0}};
    for (const Case& c : cases) {
        setup.CardsOwned.fill(true);
        Make(false, 40);
        mm->State = MatchManager::MatchState::PAUSED_DELEGATE_TO_INFOS; // timers only
        mm->Jam.JamClockMicros = Engine::SecondsToMicros(c.clock);
        Give({K::PlayCard, -1, static_cast<int>(Card::MAGIC_MILK)});
        EXPECT_TRUE(mm->Jam.UsingMagicMilk);
        int frames = 0;
        while (mm->Jam.UsingMagicMilk && frames < 60 * 70)
            mm->Step(MatchManager::kReferenceFrame), ++frames;
        EXPECT_NEAR(frames / 60.0, c.wearsOff, 2.0 / 60) << c.clock;
    }
}

TEST_F(OrdersTest, TheBombStunsTheBombersInGameBlockersTenTicksAndTheOthersTwenty) {
    Make(false, 40);
    mm->Home.BombsAvailable = 1;
    AB(3).inPack = false; // not in game: untouched
    Give({K::Bomb});
    Give({K::Bomb}); // none left
    EXPECT_EQ(HB(0).RemainingStunnedTicks, 10);
    EXPECT_EQ(AB(0).RemainingStunnedTicks, 20);
    EXPECT_EQ(AB(3).RemainingStunnedTicks, 0);
    EXPECT_TRUE(mm->Away.Bombed);
    EXPECT_EQ(mm->Home.BombsAvailable, 0);
}

TEST_F(OrdersTest, EnergyLevelsAreForHomeSkatersOnly) {
    Make(false, 40);
    Give({K::EnergyUsage, HB(1).Id, 2});
    Give({K::EnergyUsage, AB(1).Id, 2});
    Give({K::EnergyUsage, HB(1).Id, 7});
    EXPECT_EQ(HB(1).CurrentEnergyUsage, SlidingEntityState::EnergyUsage::HIGH);
    EXPECT_EQ(AB(1).CurrentEnergyUsage, SlidingEntityState::EnergyUsage::MEDIUM);
}

class RefereeTest : public SimFixture {};

TEST_F(RefereeTest, TheLeadRefereeWaitsForTheStartAreaThenFollowsAndPointsOnce) {
    Make();
    Referee& r = *mm->GetLeadReferee();
    Place(HJ(), 80, 3); // the leader (the higher row) is not yet in rows 6..14
    Place(AJ(), 2, 2);
    r.CreatePerformance();
    EXPECT_EQ(out.Count(EventLog::Call::MoveToRefereeLane), 0);
    Place(HJ(), 6, 3);
    r.CreatePerformance();
    Place(HJ(), 20, 3); // past the start area: she follows every tick from now on
    r.CreatePerformance();
    EXPECT_EQ(out.Count(EventLog::Call::MoveToRefereeLane), 2);
    r.PointToLead();
    r.PointToLead();
    EXPECT_EQ(out.Lines("HOME_LEAD"), 1);
    for (const AIT::InhabitedCell& c : mm->Jam.occupiedSlots)
        EXPECT_FALSE(c.Inhabitant->IsReferee());
}

} // namespace
} // namespace SimTest
