/*
 * Exercises a latch that counts pending set-up work, a play state that refuses to move until that
 * latch is done, and a pool that clones a hidden template. The latch and play-state tables run
 * their steps on a new instance and then compare the state left behind, also after a step has
 * thrown. In the pool tests a clone carries its own prototype component, which leads back to the
 * original; returned clones are stored there and set up again when handed out.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/FrameworkTest.h"
#include "framework/core/Setuppable.h"
#include "framework/core/SetuppablePrototype.h"

namespace {

using BW::Setuppable;
using BW::State;
using Latch = Setuppable::StateConst;
using Progress = State::StateProgressConst;

struct LatchCase {
    const char* name;
    std::function<void(Setuppable&)> steps;
    Latch state;
    // Goes below zero when there are more completions than announced processes.
    int pending;
};

// Setupping(n) adds n to the count and marks the latch as in progress. SetupCompleted takes one
// off and marks it done once the count is zero or less.
TEST(SetuppableTest, LatchSequencesEndInTheirStateAndCount) {
    const std::vector<LatchCase> cases = {
        {"fresh", [](Setuppable&) {}, Latch::TO_BE_SETUPPED, 0},
        {"fresh completed once", [](Setuppable& s) { s.SetupCompleted(); }, Latch::SETUPPED, -1},
        {"completed twice",
         [](Setuppable& s) {
             // With nothing announced the count runs 0, -1, -2, and the latch is done from the
             // first completion on.
             s.SetupCompleted();
             s.SetupCompleted();
         },
         Latch::SETUPPED, -2},
        {"3 then forced",
         [](Setuppable& s) {
             s.Setupping(3);
             // Forcing drops the two other pending processes as well, so the count goes from 3
             // straight to 0.
             s.SetupCompleted(true);
         },
         Latch::SETUPPED, 0},
        {"3 then two completes",
         [](Setuppable& s) {
             s.Setupping(3);
             // Two of three are done: 3 - 2 = 1, so the latch stays in progress.
             s.SetupCompleted();
             s.SetupCompleted();
         },
         Latch::SETUPPING, 1},
        {"2 then two completes",
         [](Setuppable& s) {
             s.Setupping(2);
             s.SetupCompleted();
             s.SetupCompleted();
         },
         Latch::SETUPPED, 0},
        {"Setupping on a SETUPPED latch",
         [](Setuppable& s) {
             s.SetupCompleted();
             // The count goes from -1 to 0, yet the latch is in progress again. State and count
             // are therefore separate values, and a zero count alone does not mean done.
             s.Setupping(1);
         },
         Latch::SETUPPING, 0},
        {"  ... and completed again",
         [](Setuppable& s) {
             s.SetupCompleted();
             s.Setupping(1);
             s.SetupCompleted();
         },
         Latch::SETUPPED, -1},
        {"forcing a negative count leaves it",
         [](Setuppable& s) {
             s.SetupCompleted();
             // Forcing brings only a positive count to 0. Here the first completion leaves -1 and
             // the forced one takes off one more, giving -2.
             s.SetupCompleted(true);
         },
         Latch::SETUPPED, -2},
    };
    for (const auto& c : cases) {
        // A latch has to come from NewInstance, since a default-constructed one throws from the
        // queries below.
        Setuppable latch = Setuppable::NewInstance();
        c.steps(latch);
        EXPECT_EQ(latch.setuppableStateValue, c.state) << c.name;
        EXPECT_EQ(latch.processesToBeCompleted, c.pending) << c.name;
        EXPECT_EQ(latch.IsSetupped(), c.state == Latch::SETUPPED) << c.name;
        EXPECT_EQ(latch.IsSetupping(), c.state == Latch::SETUPPING) << c.name;
        EXPECT_EQ(latch.IsToBeSetupped(), c.state == Latch::TO_BE_SETUPPED) << c.name;
        // Gives the same answer as IsToBeSetupped in each of these states.
        EXPECT_EQ(latch.NotSetuppedNorSetupping(), c.state == Latch::TO_BE_SETUPPED) << c.name;
    }
}

// The fixture is needed for ThrownMessage.
class LatchMisuseTest : public Testing::FrameworkTest {};

TEST_F(LatchMisuseTest, APlainLatchOrStateThrowsFromEveryOperationButIsNotReady) {
    Setuppable latch;
    State state;
    // IsNotReady is the one query here that answers instead of throwing, so it can be asked before
    // NewInstance has been used.
    EXPECT_TRUE(latch.IsNotReady());
    EXPECT_TRUE(state.IsNotReady());
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"IsSetupped", [&] { (void)latch.IsSetupped(); }},
        {"IsSetupping", [&] { (void)latch.IsSetupping(); }},
        {"IsToBeSetupped", [&] { (void)latch.IsToBeSetupped(); }},
        {"NotSetuppedNorSetupping", [&] { (void)latch.NotSetuppedNorSetupping(); }},
        {"Setupping", [&] { latch.Setupping(1); }},
        {"SetupCompleted", [&] { latch.SetupCompleted(); }},
        {"CheckReady", [&] { latch.CheckReady(); }},
        {"State.IsRunning", [&] { (void)state.IsRunning(); }},
        {"State.IsReadyToRun", [&] { (void)state.IsReadyToRun(); }},
        {"State.Run", [&] { state.Run(); }},
        {"State.ToString", [&] { (void)state.ToString(); }},
    };
    // The calls share one latch and one state, so each refusal must come before any change.
    // Setupping(1) would otherwise leave a count of 1 for the check below.
    for (const auto& [name, call] : calls)
        EXPECT_EQ(ThrownMessage(call), "Setuppable NewInstance lacking") << name;
    EXPECT_EQ(latch.processesToBeCompleted, 0) << "a refused call changes nothing";
}

struct PlayCase {
    const char* name;
    std::function<void(State&)> steps;
    // A throwing step ends the sequence; progress and readyToRun are then checked on what is left.
    const char* thrown; // "" when nothing is thrown
    Progress progress;
    bool readyToRun;
};

TEST_F(LatchMisuseTest, PlayStateTransitionsAndTheirRefusals) {
    // Ends with set-up done and progress still waiting, the starting point for the legal
    // transitions.
    auto setUp = [](State& s) {
        s.Setupping(1);
        s.SetupCompleted();
    };
    const std::vector<PlayCase> cases = {
        {"fresh", [](State&) {}, "", Progress::WAITING_SETUP, false},
        {"Run before set-up", [](State& s) { s.Run(); }, "Not setupped", Progress::WAITING_SETUP, false},
        {"Pause before set-up", [](State& s) { s.Pause(); }, "Not setupped", Progress::WAITING_SETUP, false},
        {"End before set-up", [](State& s) { s.End(); }, "Not setupped", Progress::WAITING_SETUP, false},
        {"Run while still setting up",
         [](State& s) {
             s.Setupping(2);
             // One of two processes is still pending, so Run is refused just as it is before any
             // set-up.
             s.SetupCompleted();
             s.Run();
         },
         "Not setupped", Progress::WAITING_SETUP, false},
        {"set up", setUp, "", Progress::WAITING_SETUP, true},
        {"End while waiting",
         [&](State& s) {
             setUp(s);
             // End accepts a running or paused state; set-up alone is not enough.
             s.End();
         },
         "Not running", Progress::WAITING_SETUP, true},
        {"Run",
         [&](State& s) {
             setUp(s);
             s.Run();
         },
         "", Progress::RUNNING, false},
        {"Run then End",
         [&](State& s) {
             setUp(s);
             s.Run();
             s.End();
         },
         "", Progress::ENDED, false},
        {"End twice",
         [&](State& s) {
             setUp(s);
             s.Run();
             s.End();
             // The second End throws and leaves the progress at ENDED.
             s.End();
         },
         "Not running", Progress::ENDED, false},
        {"Run revives an ended state",
         [&](State& s) {
             setUp(s);
             s.Run();
             s.End();
             // Run checks the set-up but not the earlier progress, so an ended state can start
             // again.
             s.Run();
         },
         "", Progress::RUNNING, false},
        {"Pause a waiting state",
         [&](State& s) {
             setUp(s);
             // Pause needs no earlier Run. The state still counts as ready to run afterwards,
             // unlike one that is running or ended.
             s.Pause();
         },
         "", Progress::PAUSED, true},
        {"Pause then End",
         [&](State& s) {
             setUp(s);
             s.Pause();
             s.End();
         },
         "", Progress::ENDED, false},
    };
    for (const auto& c : cases) {
        State state = State::NewInstance();
        // The exception is caught here, so the two checks below also prove that a refused
        // transition changed nothing.
        EXPECT_EQ(ThrownMessage([&] { c.steps(state); }), c.thrown) << c.name;
        EXPECT_EQ(state.stateValue, c.progress) << c.name;
        EXPECT_EQ(state.IsReadyToRun(), c.readyToRun) << c.name;
    }
}

TEST(StateTest, TextFormNamesBothValues) {
    State state = State::NewInstance();
    EXPECT_EQ(state.ToString(), "Setup state TO_BE_SETUPPED Progress WAITING_SETUP");
    // One completion without Setupping is enough to let Run through, although the count is then
    // -1.
    state.SetupCompleted();
    state.Run();
    EXPECT_EQ(state.ToString(), "Setup state SETUPPED Progress RUNNING");
}

// ---- prototype pool ----

class Card : public Engine::Component {
  public:
    // Called by Instantiate on every hand-out, new or pooled, so the counter tells how often a
    // card was given out.
    void Setup() { ++setups; }
    int setups = 0;
};

class PrototypeTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        parent = Engine::GameObject::Create("Hand");
        templ = Engine::GameObject::Create("CardTemplate", parent);
        // These values differ from one another so that a clone with defaults or swapped fields
        // would fail.
        templ->transform().localPosition = {3, 4, 0};
        templ->transform().localScale = {2, 2, 1};
        templ->transform().rect.sizeDelta = {40, 60};
        prototype = templ->AddComponent<BW::SetuppablePrototype>();
        templ->AddComponent<Card>();
        Frames(1); // the template hides itself in its first frame
    }
    Engine::GameObject* parent = nullptr;
    Engine::GameObject* templ = nullptr;
    BW::SetuppablePrototype* prototype = nullptr;
};

TEST_F(PrototypeTest, TheTemplateHidesAndClonesComeOutSetUpWithItsLocalValues) {
    EXPECT_FALSE(templ->activeSelf());
    Card* first = prototype->Instantiate<Card>();
    Card* second = prototype->Instantiate<Card>();
    // Stops the test before the null pointer would be dereferenced below.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(&first->gameObject(), &second->gameObject());
    for (Card* c : {first, second}) {
        EXPECT_TRUE(c->gameObject().activeSelf());
        EXPECT_EQ(c->setups, 1);
        // Clones become siblings of the template, not its children, so they stay visible while it
        // is hidden.
        EXPECT_EQ(c->gameObject().Parent(), parent);
        EXPECT_EQ(c->transform().localPosition, (Engine::Vec3{3, 4, 0}));
        EXPECT_EQ(c->transform().localScale, (Engine::Vec3{2, 2, 1}));
        EXPECT_EQ(c->transform().rect.sizeDelta, (Engine::Vec2{40, 60}));
        // The clone's copy of the component must know that it is not the original, or it would
        // hide in its first frame too.
        EXPECT_FALSE(c->gameObject().GetComponent<BW::SetuppablePrototype>()->isOriginalPrototype());
        EXPECT_EQ(c->gameObject().GetComponent<BW::SetuppablePrototype>()->GetOriginal<Card>(),
                  templ->GetComponent<Card>());
    }
    Frames(1);
    EXPECT_TRUE(first->gameObject().activeSelf()) << "a clone must not hide itself like the template";
}

TEST_F(PrototypeTest, AReturnedCloneIsHandedOutAgainLastInFirstOut) {
    Card* a = prototype->Instantiate<Card>();
    Card* b = prototype->Instantiate<Card>();
    int returned = 0;
    auto* protoB = b->gameObject().GetComponent<BW::SetuppablePrototype>();
    // Subscribed on b alone, so returning a does not raise the count.
    protoB->OnReturnToPool.Subscribe([&] { ++returned; });
    a->gameObject().GetComponent<BW::SetuppablePrototype>()->ReturnToPool();
    protoB->ReturnToPool();
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(a->gameObject().activeSelf());
    // Both clones returned themselves, but the pool that grows is the original's.
    EXPECT_EQ(prototype->PoolCount(), 2u);

    // The pool holds a, then b. Two requests give b and a, and the third finds it empty and
    // clones.
    Card* again = prototype->Instantiate<Card>();
    EXPECT_EQ(again, b) << "the most recently returned instance comes back first";
    EXPECT_EQ(again->setups, 2) << "set up again";
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_EQ(prototype->Instantiate<Card>(), a);
    EXPECT_NE(prototype->Instantiate<Card>(), a) << "an empty pool makes a new clone";
}

TEST_F(PrototypeTest, MisusedPoolsLogAndStillActSafely) {
    Card* a = prototype->Instantiate<Card>();
    Card* b = prototype->Instantiate<Card>();
    auto* protoA = a->gameObject().GetComponent<BW::SetuppablePrototype>();
    // Pooling into a clone instead of the original logs an error, but b is still taken in and
    // hidden.
    protoA->AddToPool(b->gameObject().GetComponent<BW::SetuppablePrototype>());
    EXPECT_TRUE(
        LoggedError("to prototype pool of CardTemplate(Clone) but this appears to be an instance itself?"));
    EXPECT_FALSE(b->gameObject().activeSelf()) << "pooled anyway";

    // The original has no pool to go back to, so after logging it is destroyed, with no frame
    // needed.
    prototype->ReturnToPool();
    EXPECT_TRUE(LoggedError("Can't return to pool because the original prototype doesn't exist. Is this "
                            "prototype the original?"));
    EXPECT_FALSE(templ->IsAlive());
}

TEST_F(PrototypeTest, DestroyingTheOriginalTakesThePooledPrototypesWithIt) {
    Card* a = prototype->Instantiate<Card>();
    Card* b = prototype->Instantiate<Card>();
    // A Ref turns false once its target is gone, so it can be tested after the destruction where a
    // raw pointer could not.
    Engine::Ref<BW::SetuppablePrototype> pooled = a->gameObject().GetComponent<BW::SetuppablePrototype>();
    Engine::Ref<BW::SetuppablePrototype> handedOut = b->gameObject().GetComponent<BW::SetuppablePrototype>();
    pooled->ReturnToPool();
    // At this point a is in the pool and b is handed out, so the two references must end
    // differently.
    Engine::GameObject::Destroy(templ);
    Frames(1);
    EXPECT_FALSE(pooled);
    EXPECT_TRUE(handedOut) << "only pooled instances go";
}

} // namespace
