// The player's controls in a running jam of the match scene (a training match, headless): orders
// reach the simulation only while the jam runs and a senseless one says "BAD_ORDER" and costs
// reputation; the bomb's two-second lock; a lost controller pauses the jam with its message and
// the jam goes on once the screen closes; the low-energy bar blinks and is whole again; the
// commentator's queue (one a tick, five seconds apart, inhibited ids dropped, the per-tick energy
// warnings queued once).
#include <gtest/gtest.h>

#include "MatchDay.h"
#include "match/ui/MCSS.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchText.h"
#include "match/ui/TrackView.h"

namespace {

using JS = SF::MatchManagerServices::JamState;
using Type = SF::MatchMessages::MessageType;

class JamControlsTest : public Testing::MatchDay {
  protected:
    void SetUp() override {
        MatchDay::SetUp();
        ASSERT_TRUE(StartTrainingJam());
        mm = MM();
        controls = SF::MatchControls::I();
        messages = SF::MatchMessages::I();
        ASSERT_TRUE(mm && controls && messages);
    }
    // Frames until the simulation has stepped `ticks` more times.
    void Ticks(int ticks) {
        const int until = mm->Jam.TICK_NUMBER + ticks;
        RunUntil([&] { return mm->Jam.TICK_NUMBER >= until; }, 20000);
    }
    SF::Jammer& Jammer() { return *mm->Home.TheJammer; }
    std::string OverJammer() { return SF::TrackView::I()->MessageOver(Jammer().Id); }

    SF::MatchManager* mm = nullptr;
    SF::MatchControls* controls = nullptr;
    SF::MatchMessages* messages = nullptr;
};

TEST_F(JamControlsTest, OrdersReachTheJamOnlyWhileItRunsAndASenselessOneCostsReputation) {
    // Past the reputation's sleep after the start, with the jammer on her way to the box.
    Ticks(mm->Params.DELTA_REPUTATION_MALUS_SLEEP + 2);
    const std::string bad = SF::MatchText::T("BAD_ORDER");

    // Paused on the strategy screen: the order is not given.
    controls->OpenStrategyAction();
    RunSeconds(0.6);
    ASSERT_TRUE(JamIs(JS::PAUSED));
    const int reputation = mm->ReputationAsCoach;
    Jammer().StateInMatch = SF::SlidingEntityState::InMatchState::GOING_TO_BOX;
    controls->HitAction();
    RunSeconds(0.6);
    controls->CloseStrategyAction();
    RunSeconds(0.6);
    ASSERT_TRUE(JamIs(JS::RUNNING_NORMAL));
    EXPECT_EQ(mm->ReputationAsCoach, reputation);
    EXPECT_NE(OverJammer(), bad);

    // Running: a hit while she is not free is refused with BAD_ORDER and a reputation point.
    Jammer().StateInMatch = SF::SlidingEntityState::InMatchState::GOING_TO_BOX;
    controls->HitAction();
    Ticks(1);
    EXPECT_EQ(OverJammer(), bad);
    EXPECT_EQ(mm->ReputationAsCoach, reputation - 1);
    EXPECT_EQ(Jammer().CurrentSpecialState, SF::Jammer::SpecialState::NONE) << "a refused hit is not started";
}

TEST_F(JamControlsTest, ASecondBombWithinTwoSecondsIsIgnoredAndOneLaterIsThrown) {
    mm->Home.BombsAvailable = 3;
    controls->BombAction(true);
    RunSeconds(1);
    controls->BombAction(true);
    Ticks(1);
    EXPECT_EQ(mm->Home.BombsAvailable, 2) << "one bomb for two presses a second apart";
    RunSeconds(2.2);
    controls->BombAction(true);
    Ticks(1);
    EXPECT_EQ(mm->Home.BombsAvailable, 1) << "the lock is over after two seconds";
}

TEST_F(JamControlsTest, ALostControllerPausesTheJamWithItsMessageAndTheJamGoesOnAfterwards) {
    // A close while the screen is not open leaves the running jam alone.
    controls->CloseStrategyAction();
    Ticks(2);
    EXPECT_TRUE(JamIs(JS::RUNNING_NORMAL));

    SF::MatchRoot::I()->ControllerDisconnected();
    RunSeconds(1.2);
    EXPECT_TRUE(controls->StrategyOpen());
    EXPECT_TRUE(JamIs(JS::PAUSED));
    ASSERT_TRUE(controls->ModalMessage && controls->ModalMessage->activeSelf());
    EXPECT_EQ(controls->ModalMessageText->text(), SF::MatchText::T("CONTROLLER_DISCONNECTED"));

    controls->CloseStrategyAction();
    RunSeconds(0.6);
    const int tick = mm->Jam.TICK_NUMBER;
    Ticks(3);
    EXPECT_TRUE(JamIs(JS::RUNNING_NORMAL));
    EXPECT_GE(mm->Jam.TICK_NUMBER, tick + 3) << "the jam ticks again";
}

TEST_F(JamControlsTest, TheLowEnergyBarBlinksAtAQuarterAndIsWholeAgainAboveIt) {
    SF::SlidingEntity& dera = *SF::MCSS::SkaterByIndex(0);
    Engine::SpriteRenderer* bar = controls->SpentEnergyLevel[0].Bar.Get();
    controls->ExhaustionWarningPending = false; // the first match's high-usage screen would pause the jam
    ASSERT_NE(bar, nullptr);
    dera.Energy = dera.InitialEnergy * 0.25f;
    Ticks(1);
    RunSeconds(0.3);
    EXPECT_LT(bar->color.a, 0.9f) << "at 25 % the bar blinks";
    dera.Energy = dera.InitialEnergy * 0.9f;
    Ticks(1);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(bar->color.a, 1.0f) << "above a quarter the bar is whole again";
}

TEST_F(JamControlsTest, TheCommentatorShowsOneMessageAtATimeFiveSecondsApartAndDropsInhibitedIds) {
    messages->SetupForJam();
    messages->AskScript = [](SF::MatchMessages::MessageInQueue& m) {
        m.rootMessage = SF::MatchMessages::Name(m.Type);
    };
    auto& first = messages->Enqueue(Type::FIRST_LAPPED, nullptr);
    first.CanShowRepeatedly = true;
    auto large = [&] {
        auto& m = messages->Enqueue(Type::LARGE_ADVANTAGE, Jammer().Id, nullptr);
        m.CanShowRepeatedly = m.IdByEntityNotContent = true;
        m.InhibitTime = 181;
    };
    large();
    Ticks(1);
    ASSERT_TRUE(messages->MessageOpen());
    EXPECT_EQ(messages->Latest()->Type, Type::FIRST_LAPPED);
    EXPECT_EQ(messages->Queued(), 1u) << "one message leaves the queue per tick";
    RunSeconds(4.5);
    EXPECT_EQ(messages->Latest()->Type, Type::FIRST_LAPPED) << "the next waits five seconds and the close";
    RunSeconds(4);
    EXPECT_EQ(messages->Latest()->Type, Type::LARGE_ADVANTAGE);
    auto largeShown = [&] {
        int n = 0;
        for (const auto& shown : messages->Shown())
            n += shown.MessageKey.rfind("LARGE_ADVANTAGE_", 0) == 0;
        return n;
    };
    EXPECT_EQ(largeShown(), 1);

    // The same jammer's large advantage again within 181 s: dropped whatever its text.
    RunSeconds(8);
    messages->AskScript = [](SF::MatchMessages::MessageInQueue& m) { m.rootMessage = "another text"; };
    large();
    RunSeconds(8);
    EXPECT_EQ(largeShown(), 1) << "the inhibited message was shown";
}

TEST_F(JamControlsTest, APerTickEnergyWarningIsQueuedOnceWhileItWaitsOrIsInhibited) {
    messages->SetupForJam();
    // Every home skater far over her budget after tick 50 of a later jam, for many ticks.
    mm->NumberOfJamsCompleted = 1;
    RunUntil([&] { return mm->Jam.TICK_NUMBER > 51; }, 20000);
    for (int i = 0; i < 5; ++i)
        if (SF::SlidingEntity* s = SF::MCSS::SkaterByIndex(i)) s->Energy = s->InitialEnergy * 0.05f;
    Ticks(12);
    int overBurning = 0;
    for (const auto& m : messages->Queue())
        overBurning += m.Type == Type::ENERGY_OVER_BURNING || m.Type == Type::TOWARDS_EXHAUSTION;
    EXPECT_LE(overBurning, 2) << "the warnings of one team wait once each, not once a tick";
    // A message queued now is not stuck behind hundreds of warnings.
    EXPECT_LE(messages->Queued(), 6u);
}

} // namespace
