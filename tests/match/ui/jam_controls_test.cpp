// The player's controls in a running jam of the match scene (a training match, headless): orders
// reach the simulation only while the jam runs and a senseless one says "BAD_ORDER" and costs
// reputation; the bomb's two-second lock; a lost controller pauses the jam with its message and
// the jam goes on once the screen closes; the low-energy bar blinks and is whole again; the
// commentator's queue (one a tick, five seconds apart, inhibited ids dropped, the per-tick energy
// warnings queued once); which jammer buttons are offered in which state, and the speed-up dial;
// the centre line's dropped repeats and hold times; the scoreboard's clock and pass pips.
#include <gtest/gtest.h>

#include "MatchDay.h"
#include "match/ui/MCSS.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"
#include "match/ui/MatchUIState.h"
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

// The four jammer buttons from the home jammer's state and the jam's, as the refresh leaves them.
TEST_F(JamControlsTest, TheJammerButtonsAreOfferedOnlyToAFreeJammerInARunningJam) {
    using IMS = SF::SlidingEntityState::InMatchState;
    using Special = SF::Jammer::SpecialState;
    using Fly = SF::Jammer::SideJumpingState;
    struct Case {
        const char* what;
        JS jam = JS::RUNNING_NORMAL;
        IMS inMatch = IMS::FREE_MOVEMENT;
        int exhausted = 0;
        Special special = Special::NONE;
        Fly fly = Fly::NONE;
        int lastSpedAt = 0, accrued = 0;
        bool speed, others; // offered
    };
    const Case cases[] = {
        {.what = "the first speed-up of a jam", .speed = true, .others = true},
        {.what = "sped already, 8 units back", .lastSpedAt = 3, .accrued = 8, .speed = false, .others = true},
        {.what = "sped already, 9 units back", .lastSpedAt = 3, .accrued = 9, .speed = true, .others = true},
        {.what = "preparing", .jam = JS::PREPARE, .speed = false, .others = false},
        {.what = "paused", .jam = JS::PAUSED, .speed = false, .others = false},
        {.what = "exhausted", .exhausted = 2, .speed = false, .others = false},
        {.what = "re-entering", .inMatch = IMS::RE_ENTERING, .speed = false, .others = false},
        {.what = "in the box", .inMatch = IMS::WAITING_IN_BOX, .speed = false, .others = false},
        {.what = "hitting", .special = Special::HITTING, .speed = false, .others = false},
        {.what = "side-jumping", .special = Special::SIDE_JUMPING, .speed = false, .others = false},
        {.what = "flying sideways", .fly = Fly::EXTERNAL, .speed = false, .others = false},
    };
    SF::MatchRoot::I()->PauseJam(); // the simulation leaves the jammer as each case sets her
    RunSeconds(0.3);
    const JS paused = mm->Jam.State;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the opposite offer, so a case cannot pass by leaving the buttons as they were.
        for (const bool from : {true, false}) {
            for (auto* b : {&controls->SpeedUp, &controls->Dodge, &controls->Hit, &controls->SideJump})
                from ? (*b)->DoEnable() : (*b)->DoDisable();
            mm->Jam.State = c.jam;
            SF::Jammer& j = Jammer();
            j.StateInMatch = c.inMatch;
            j.RemainingExhaustedTicks = c.exhausted;
            j.CurrentSpecialState = c.special;
            j.SideFlyState = c.fly;
            j.LastTickSpedAt = c.lastSpedAt;
            j.AccruedSpeedingUp = c.accrued;
            controls->UpdateRealTimeControls();
            EXPECT_EQ(!controls->SpeedUp->Disabled(), c.speed);
            for (auto* b : {&controls->Dodge, &controls->Hit, &controls->SideJump})
                EXPECT_EQ(!(*b)->Disabled(), c.others) << (*b)->gameObject().name();
        }
    }
    mm->Jam.State = paused;
    Jammer().StateInMatch = IMS::FREE_MOVEMENT;
    Jammer().RemainingExhaustedTicks = 0;
    Jammer().CurrentSpecialState = Special::NONE;
    Jammer().SideFlyState = Fly::NONE;

    // The dial: the needle turns ten degrees a unit from 45, and is put away full at ten.
    Engine::GameObject* needle = controls->SpeedUpEnabled.Get();
    ASSERT_TRUE(needle && needle->Parent());
    for (const auto& [units, angle, dial] :
         {std::tuple{0, 45.0f, true}, {9, -45.0f, true}, {10, 45.0f, false}}) {
        Jammer().AccruedSpeedingUp = units;
        controls->UpdateRealTimeControls();
        EXPECT_FLOAT_EQ(needle->transform().localEulerAngles.z, angle) << units;
        EXPECT_EQ(needle->Parent()->activeSelf(), dial) << units;
    }
}

TEST_F(JamControlsTest, TheCentreLineDropsAWaitingRepeatAndHoldsShortTextsLessThanLongOnes) {
    SF::MatchRoot::I()->PauseJam(); // no message of the simulation's own in between
    RunSeconds(0.3);
    // The texts given, one after another, and how many wait afterwards.
    struct Queueing {
        std::vector<std::string> texts;
        std::size_t waiting;
    };
    const Queueing queueings[] = {
        {{"Wall!", "Wall!"}, 1},             // a repeat of the text still waiting
        {{"Wall!", "Scatter!", "Wall!"}, 3}, // only a repeat of the last one is dropped
        {{"Wall!", "Scatter!", "Scatter!"}, 2},
    };
    for (const Queueing& q : queueings) {
        controls->GlobalMessage("", true);
        controls->ShowNextMessage(); // the empty line takes the display
        for (const std::string& t : q.texts)
            controls->GlobalMessage(t, false);
        EXPECT_EQ(controls->MessagesWaiting(), q.waiting) << q.texts.size();
    }

    // Once shown, the same text is taken again.
    controls->GlobalMessage("Wall!", true);
    controls->ShowNextMessage();
    EXPECT_EQ(controls->MessagesWaiting(), 0u);
    controls->GlobalMessage("Wall!", false);
    EXPECT_EQ(controls->MessagesWaiting(), 1u);

    // Half a second of fade-in, then 0.8 s for a text under 16 characters, 1.5 s from 16 on.
    struct Hold {
        std::string text;
        double seconds;
    };
    for (const Hold& h : {Hold{"fifteen chars!!", 0.8}, Hold{"sixteen chars!!!", 1.5}}) {
        SCOPED_TRACE(h.text);
        controls->GlobalMessage(h.text, true);
        controls->ShowNextMessage();
        ASSERT_TRUE(controls->ShowingMessage());
        EXPECT_EQ(controls->Message->text(), h.text);
        RunSeconds(0.5 + h.seconds - 0.15);
        EXPECT_TRUE(controls->ShowingMessage()) << "still held";
        RunSeconds(0.3);
        EXPECT_FALSE(controls->ShowingMessage()) << "gone after its hold";
    }
}

TEST_F(JamControlsTest, TheScoreboardClockReadsWholeSecondsAndThePipsCountThePassedBlockers) {
    SF::MatchUIState* board = SF::MatchUIState::I();
    ASSERT_NE(board, nullptr);
    const struct {
        float seconds;
        const char* reads;
    } clocks[] = {{61.3f, "01:01"}, {120, "02:00"}, {59.99f, "00:59"},
                  {0.4f, "00:00"},  {0, "00:00"},   {-2, "00:00"}};
    for (const auto& c : clocks)
        EXPECT_EQ(SF::MatchText::Clock(c.seconds), c.reads) << c.seconds;

    SF::MatchRoot::I()->PauseJam();
    RunSeconds(0.3);
    // Blockers still to pass on the home jammer's pass -> how many home pips are lit.
    const struct {
        std::array<bool, 4> toPass;
        int lit;
    } passes[] = {{{true, true, true, true}, 0},
                  {{true, false, true, true}, 1},
                  {{false, false, true, false}, 3},
                  {{false, false, false, false}, 4}};
    for (const auto& p : passes) {
        SCOPED_TRACE(p.lit);
        Jammer().CandidatesToBePassed = p.toPass;
        board->UpdateStats();
        for (int i = 0; i < 4; ++i) {
            const Engine::SpriteRenderer* pip = board->PassedHomeBlockers[static_cast<std::size_t>(i)].Get();
            ASSERT_NE(pip, nullptr);
            const bool lit = i < p.lit;
            EXPECT_FLOAT_EQ(pip->transform().localScale.x, lit ? 1.5f : 1.0f) << i;
            EXPECT_EQ(pip->color, lit ? SF::MatchStyle::Home : SF::MatchStyle::White) << i;
        }
    }
    // In PREPARE the clock stands at 00:00 whatever is left.
    mm->Jam.State = JS::PREPARE;
    board->UpdateStats();
    EXPECT_EQ(board->JamTime->text(), "00:00");
}

} // namespace
