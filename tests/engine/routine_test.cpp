/*
 * Exercises coroutines that are owned by a game object and resumed by the frame loop. StartRoutine
 * runs a body up to its first suspension, and each test then steps frames or seconds and looks at
 * what the body wrote and at its RoutineHandle. A routine can end by finishing, by Stop, by an
 * exception or with its owner; all but the first count as cancelled. The small routines report
 * through references to the test's locals, so those locals must outlive the routine.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class RoutineTest : public Testing::EngineTest {
  protected:
    GameObject* host = nullptr;
    // The base set-up has to come first, since the host is created in the engine it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Host");
    }
};

// The coroutine keeps the reference, not a copy of the vector, so entries appear in the caller's
// vector as the body advances.
Routine Steps(std::vector<int>& out) {
    out.push_back(1);
    co_await NextFrame{};
    out.push_back(2);
    co_await NextFrame{};
    out.push_back(3);
}

TEST_F(RoutineTest, BodyRunsAtOnceUpToFirstSuspensionThenOneStepPerFrame) {
    std::vector<int> seen;
    RoutineHandle h = StartRoutine(*host, Steps(seen));
    EXPECT_EQ(seen, (std::vector<int>{1}));
    Frames(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(h.IsDone());
    EXPECT_FALSE(h.IsCancelled());
}

Routine Sleeper(float seconds, bool& woke) {
    co_await WaitSeconds{seconds};
    woke = true;
}

Routine RealSleeper(float seconds, bool& woke) {
    co_await WaitSecondsRealtime{seconds};
    woke = true;
}

// Sleeper waits on scaled time and RealSleeper on real time, both for 1 s. At scale 2, 0.55 s of
// running is 1.1 s scaled, so just the scaled one wakes. At scale 0.5, 1.05 s is 0.525 s scaled,
// so just the real one does.
TEST_F(RoutineTest, WaitSecondsFollowsScaledTimeAndRealtimeIgnoresIt) {
    struct Case {
        float scale;
        double runFor;
        bool scaledWoke, realWoke;
    };
    for (Case c : {Case{1.0f, 0.95, false, false}, Case{1.0f, 1.05, true, true},
                   Case{2.0f, 0.55, true, false}, Case{0.5f, 1.05, false, true}}) {
        // The time scale and routines of the previous case must not carry over. The reset also
        // takes the fixture's host with it, so a new one is made.
        ResetEngine();
        host = GameObject::Create("Host");
        Time::SetTimeScale(c.scale);
        bool scaled = false, real = false;
        StartRoutine(*host, Sleeper(1.0f, scaled));
        StartRoutine(*host, RealSleeper(1.0f, real));
        RunSeconds(c.runFor);
        EXPECT_EQ(scaled, c.scaledWoke) << "scale " << c.scale << " after " << c.runFor;
        EXPECT_EQ(real, c.realWoke) << "scale " << c.scale << " after " << c.runFor;
    }
}

Routine Inner(int& steps) {
    ++steps;
    co_await NextFrame{};
    ++steps;
}

// Awaiting a routine runs its first part straight away and gives true if it ran to its end.
Routine Outer(int& steps, bool& innerCompleted) {
    innerCompleted = co_await Inner(steps);
    ++steps;
}

TEST_F(RoutineTest, NestedRoutineIsAwaited) {
    int steps = 0;
    bool completed = false;
    RoutineHandle h = StartRoutine(*host, Outer(steps, completed));
    // Starting Outer has already entered Inner, which counted once before it suspended.
    EXPECT_EQ(steps, 1);
    Frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(h.IsDone());
}

Routine Forever() {
    for (;;)
        co_await NextFrame{};
}

// The result separates three states: the caller's -1 while still waiting, 1 when the target
// finished and 0 when it was cancelled.
Routine WaitOn(RoutineHandle target, int& result) {
    result = (co_await target) ? 1 : 0;
}

TEST_F(RoutineTest, StoppingCompletesWaitersAsCancelled) {
    RoutineHandle forever = StartRoutine(*host, Forever());
    int result = -1;
    // The waiter lives on another object, so its wake-up comes from the stopped handle and not
    // from sharing an owner.
    GameObject* other = GameObject::Create("Other");
    RoutineHandle waiter = StartRoutine(*other, WaitOn(forever, result));
    Frames(3);
    EXPECT_EQ(result, -1);
    // Stop marks the handle done at once, while the waiter is given a frame to resume.
    forever.Stop();
    EXPECT_TRUE(forever.IsDone());
    EXPECT_TRUE(forever.IsCancelled());
    Frames(1);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(waiter.IsDone());
}

// The handle stays usable after the owner is gone, and the running count shows that the routine
// was dropped and not merely marked.
TEST_F(RoutineTest, RoutineDiesWithItsOwner) {
    RoutineHandle h = StartRoutine(*host, Forever());
    GameObject::Destroy(host);
    Frames(1);
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(h.IsCancelled());
    EXPECT_EQ(RunningRoutineCount(), 0u);
}

// The handle is taken by reference because it is assigned after StartRoutine returns. The first
// wait makes sure that has happened before Stop is called. After Stop the body still runs on to
// its next suspension and is not resumed from there, so after stays 0.
Routine SelfStopper(RoutineHandle& self, int& after) {
    co_await NextFrame{};
    self.Stop();
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineTest, StoppingItselfFromInsideIsSafe) {
    int after = 0;
    RoutineHandle h;
    h = StartRoutine(*host, SelfStopper(h, after));
    Frames(3);
    EXPECT_TRUE(h.IsCancelled());
    EXPECT_EQ(after, 0);
}

// The wait comes before the throw so that the exception surfaces in the frame loop and not in
// StartRoutine.
Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAsCancelledAndIsLogged) {
    RoutineHandle h = StartRoutine(*host, Throws());
    Frames(1);
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(h.IsCancelled());
    EXPECT_TRUE(LoggedError("routine broke"));
}

Routine Until(std::function<bool()> cond, bool& passed) {
    co_await WaitUntil{std::move(cond)};
    passed = true;
}

// The condition counts its own calls and passes on the third. A check at the start, or two in one
// frame, would make it pass within the first two frames.
TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    int frames = 0;
    bool passed = false;
    StartRoutine(*host, Until([&] { return ++frames >= 3; }, passed));
    Frames(2);
    EXPECT_FALSE(passed);
    Frames(1);
    EXPECT_TRUE(passed);
}

class FakeOperation : public AsyncOperation {
  public:
    bool done = false;
    bool IsDone() const override { return done; }
};

// The shared pointer is taken by value, so the suspended coroutine keeps the operation alive by
// itself.
Routine AwaitOp(std::shared_ptr<FakeOperation> op, bool& passed) {
    co_await op;
    passed = true;
}

TEST_F(RoutineTest, AwaitsAnAsyncOperation) {
    auto op = std::make_shared<FakeOperation>();
    bool passed = false;
    StartRoutine(*host, AwaitOp(op, passed));
    Frames(2);
    EXPECT_FALSE(passed);
    // Nothing notifies the routine; it sees the change when IsDone() is asked again in the next
    // frame.
    op->done = true;
    Frames(1);
    EXPECT_TRUE(passed);
}

// Calling Steps only creates the coroutine and StartRoutine is what runs it, so with a dead owner
// not even the first step happens.
TEST_F(RoutineTest, StartOnDeadOwnerGivesInvalidHandle) {
    GameObject::Destroy(host);
    std::vector<int> seen;
    RoutineHandle h = StartRoutine(*host, Steps(seen));
    EXPECT_FALSE(h.IsValid());
    EXPECT_TRUE(seen.empty());
}

} // namespace
