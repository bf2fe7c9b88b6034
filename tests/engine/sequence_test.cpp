// Sequences: layout (append, insert, join, callbacks, intervals), loops, playing backwards, killing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Scheduler.h"
#include "scheduler_fixture.h"

using Engine::Ease;
using Engine::LoopType;
using Engine::Sequence;
using Engine::Tween;
using Engine::Tweens;
using SchedulerTesting::SchedulerTest;
using SchedulerTesting::Value;

namespace {

// Plays tweens and sequences on the fixture's scheduler and checks the times its callbacks record,
// the values reached and the number of writes. Layouts are built before time advances, because a
// sequence refuses changes once it has run. Frames then moves time on by 0.01 s a frame, so
// Frames(50) is half a second. The linear ease keeps expected values simple: a third of the time
// gives a third of the distance. Callbacks capture test locals by reference and write their
// results there for the checks that follow.
Tween Linear(Value& value, float end, float seconds) {
    return Tweens().To(value.Get(), value.Set(), end, seconds).SetEase(Ease::Linear);
}

TEST_F(SchedulerTest, SequenceLayoutWithInsertJoinCallbacksAndIntervals) {
    Value a, b, c, d;
    // No recorded time can be -1, so a callback that never ran fails its check.
    double aDone = -1, bDone = -1, cStart = -1, cDone = -1, dDone = -1, first = -1, second = -1, done = -1;
    Tween partC = Linear(c, 10, 0.5f).OnStart([&] { cStart = Now(); }).OnComplete([&] { cDone = Now(); });
    Sequence seq = Tweens().CreateSequence();
    // Join starts b where a starts. Insert leaves the end at 1.5, since partC is over by 0.75, but
    // InsertCallback at 2 lies past that end and moves it, which is why d starts at 2 and not at
    // 1.5.
    seq.Append(Linear(a, 10, 1).OnComplete([&] { aDone = Now(); }))     // 0 .. 1
        .Join(Linear(b, 10, 0.5f).OnComplete([&] { bDone = Now(); }))   // 0 .. 0.5
        .AppendInterval(0.5f)                                           // end 1.5
        .AppendCallback([&] { first = Now(); })                         // 1.5
        .Insert(0.25f, partC)                                           // 0.25 .. 0.75
        .InsertCallback(2, [&] { second = Now(); })                     // end 2
        .Append(Linear(d, 10, 0.5f).OnComplete([&] { dDone = Now(); })) // 2 .. 2.5
        .AppendInterval(0.25f)                                          // end 2.75
        .OnComplete([&] { done = Now(); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.75f);

    // Ten frames reach 0.1 s, still before partC starts at 0.25, so the 3 written next becomes its
    // start value.
    Frames(10);
    c.v = 3; // read when its part starts, not when the sequence does
    // Now at 0.5 s, the middle of 0.25 .. 0.75: 3 + (10 - 3) * 0.5 = 6.5.
    Frames(40);
    EXPECT_FLOAT_EQ(c.v, 6.5f); // halfway from 3 to 10
    // The total of 3.5 s is past the end at 2.75. The expected times are whole frames, so the
    // tolerance can be tiny.
    Frames(300);
    EXPECT_NEAR(bDone, 0.5, 1e-9);
    EXPECT_NEAR(cStart, 0.25, 1e-9);
    EXPECT_NEAR(cDone, 0.75, 1e-9);
    EXPECT_NEAR(aDone, 1.0, 1e-9);
    EXPECT_NEAR(first, 1.5, 1e-9);
    EXPECT_NEAR(second, 2.0, 1e-9);
    EXPECT_NEAR(dDone, 2.5, 1e-9);
    EXPECT_NEAR(done, 2.75, 1e-9);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SchedulerTest, TypingScheduleShowsLettersAtTheirTimesAndEndsOneDelayLater) {
    // Five letters, delay d: letters at 0, d .. 4d, everything at 5d, the end at 6d.
    const float d = 0.1f;
    std::vector<double> shown;
    double ended = -1;
    Sequence seq = Tweens().CreateSequence();
    // The bound is inclusive: five letter times plus the one at 5d that shows everything, six
    // callbacks in all.
    for (int i = 0; i <= 5; ++i)
        seq.InsertCallback(i * d, [&] { shown.push_back(Now()); });
    // The last inserted callback moved the end to 0.5, so the interval runs from there to 0.6.
    seq.AppendInterval(d).OnComplete([&] { ended = Now(); });
    Frames(100);
    // The callback at 0 runs on the first pass (the first frame ends at 0.01 s).
    EXPECT_EQ(shown.size(), 6u);
    const double expected[] = {0.01, 0.1, 0.2, 0.3, 0.4, 0.5};
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i], expected[i], 1e-9) << i;
    EXPECT_NEAR(ended, 0.6, 1e-9);
}

TEST_F(SchedulerTest, CallbacksCrossedInOneLongFrameRunInTimeOrder) {
    std::vector<int> ran;
    // The calls are out of time order on purpose. AppendCallback lands at the current end, 0.3,
    // the same time as the callback that pushes 3, and of the two the one added first runs first.
    Tweens()
        .CreateSequence()
        .InsertCallback(0.3f, [&] { ran.push_back(3); })
        .InsertCallback(0.1f, [&] { ran.push_back(1); })
        .AppendCallback([&] { ran.push_back(4); })
        .InsertCallback(0.2f, [&] { ran.push_back(2); });
    // A single step of half a second passes all four callbacks at once.
    Step(500'000);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SchedulerTest, PrependIntervalMovesEverythingLater) {
    Value a, b;
    double called = -1;
    Sequence seq = Tweens().CreateSequence();
    // The prepended interval moves a from 0 .. 1 to 0.5 .. 1.5 and the callback from 1 to 1.5.
    seq.Append(Linear(a, 10, 1)).AppendCallback([&] { called = Now(); }).PrependInterval(0.5f);
    // The callback placed after a does not count as the tween to join, so b runs 0.5 .. 1 and the
    // duration stays 1.5.
    seq.Join(Linear(b, 10, 0.5f)); // joins the tween placed last, now at 0.5
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    Frames(49);
    EXPECT_EQ(a.writes, 0);
    // At 0.75 s a is a quarter through (2.5) and b is halfway (5).
    Frames(26);
    EXPECT_FLOAT_EQ(a.v, 2.5f);
    EXPECT_FLOAT_EQ(b.v, 5);
    Frames(100);
    EXPECT_NEAR(called, 1.5, 1e-9);
}

TEST_F(SchedulerTest, SequenceLoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        float at075, at125, at175, final;
        int callsAt125, callsAt175;
    };
    // At 1.25 s the second pass is a quarter done: Restart has climbed again to 2.5, while Yoyo
    // has come down from 10 to 7.5. The callback at 0.5 is crossed once a pass in either
    // direction, at 0.5 s and 1.5 s.
    const Case cases[] = {
        {LoopType::Restart, 7.5f, 2.5f, 7.5f, 10, 1, 2},
        {LoopType::Yoyo, 7.5f, 7.5f, 2.5f, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The callbacks refer to locals of one loop pass, so the next case starts from a reset
        // tween system.
        Tweens().Reset();
        Value v;
        int calls = 0, completed = 0;
        Tweens()
            .CreateSequence()
            .Append(Linear(v, 10, 1))
            .InsertCallback(0.5f, [&] { ++calls; })
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completed; });
        Frames(75);
        EXPECT_FLOAT_EQ(v.v, c.at075);
        Frames(50);
        EXPECT_FLOAT_EQ(v.v, c.at125);
        EXPECT_EQ(calls, c.callsAt125);
        Frames(50);
        EXPECT_FLOAT_EQ(v.v, c.at175);
        EXPECT_EQ(calls, c.callsAt175);
        // At 2.25 s both loops are over; OnComplete has run once for the whole sequence, not once
        // a loop.
        Frames(50);
        EXPECT_EQ(v.v, c.final);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(SchedulerTest, EndlessSequenceRunsUntilKilledById) {
    int calls = 0;
    Tweens()
        .CreateSequence()
        .AppendInterval(0.25f)
        .AppendCallback([&] { ++calls; })
        .SetLoops(-1)
        .SetId("blink");
    // One pass lasts 0.25 s with the callback at its end, so one second gives calls at 0.25, 0.5,
    // 0.75 and 1.
    Frames(100);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(Tweens().Kill("blink"), 1);
    Frames(100);
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, KillingASequenceWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Tweens().Reset();
        Value v;
        int limit = 0, ended = 0;
        Sequence seq = Tweens().CreateSequence();
        seq.Append(Linear(v, 10, 1));
        for (int i = 1; i <= 5; ++i)
            seq.InsertCallback(0.2f * i, [&limit, i] { limit = i; });
        seq.OnComplete([&] { ++ended; }).SetId("typing");
        Frames(50);
        EXPECT_EQ(limit, 2);
        // At 0.5 s the callbacks at 0.2 and 0.4 have run. Killing with completion also runs 3, 4
        // and 5, moves v to its end and calls OnComplete; killing without it leaves everything
        // where it stood.
        EXPECT_EQ(Tweens().Kill("typing", complete), 1);
        EXPECT_EQ(limit, complete ? 5 : 2);
        EXPECT_EQ(ended, complete ? 1 : 0);
        EXPECT_EQ(v.v, complete ? 10.0f : 5.0f);
        const int writes = v.writes;
        Frames(100);
        EXPECT_EQ(v.writes, writes);
    }
}

TEST_F(SchedulerTest, APartWhoseTargetIsGoneDropsOutAndTheSequenceGoesOn) {
    auto owner = std::make_unique<Engine::Object>();
    Value a, b;
    int aCompleted = 0, ended = 0;
    Tweens()
        .CreateSequence()
        .Append(Linear(a, 10, 1).SetTarget(owner->InstanceId()).OnComplete([&] { ++aCompleted; }))
        .Append(Linear(b, 10, 1))
        .OnComplete([&] { ++ended; });
    Frames(50);
    // The owner goes while a is halfway. Its tween stops writing and never completes, yet b still
    // gets its turn and the sequence ends normally.
    owner.reset();
    const int writes = a.writes;
    Frames(200);
    EXPECT_EQ(a.writes, writes);
    EXPECT_EQ(aCompleted, 0);
    EXPECT_EQ(b.v, 10.0f);
    EXPECT_EQ(ended, 1);
}

TEST_F(SchedulerTest, NestedSequence) {
    Value v;
    double ended = -1;
    Sequence inner = Tweens().CreateSequence();
    inner.Append(Linear(v, 10, 1));
    // The inner sequence takes 0.5 .. 1.5 of the outer one, so at 1 s its tween is halfway.
    Tweens().CreateSequence().AppendInterval(0.5f).Append(inner).OnComplete([&] { ended = Now(); });
    Frames(100);
    EXPECT_FLOAT_EQ(v.v, 5);
    Frames(100);
    EXPECT_EQ(v.v, 10.0f);
    EXPECT_NEAR(ended, 1.5, 1e-9);
}

TEST_F(SchedulerTest, KeptSequencePlaysBackwardsAndRestarts) {
    Value v;
    int calls = 0, completed = 0;
    Sequence seq = Tweens().CreateSequence();
    seq.Append(Linear(v, 10, 1)).InsertCallback(0.5f, [&] { ++calls; });
    // Without auto-kill the sequence outlives its completion, which PlayBackwards and Restart
    // below depend on.
    seq.SetAutoKill(false).OnComplete([&] { ++completed; });
    Frames(100);
    EXPECT_EQ(v.v, 10.0f);
    EXPECT_EQ(completed, 1);
    seq.PlayBackwards();
    Frames(50);
    EXPECT_FLOAT_EQ(v.v, 5);
    EXPECT_EQ(calls, 2) << "crossed again on the way back";
    // Only 50 frames are left on the way back; the extra ten show that it stops at the start.
    // Arriving there is not a completion: the count reaches 2 only after the restart.
    Frames(60);
    EXPECT_EQ(v.v, 0.0f);
    EXPECT_FALSE(seq.IsPlaying());
    seq.Restart();
    Frames(100);
    EXPECT_EQ(v.v, 10.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completed, 2);
}

TEST_F(SchedulerTest, ASequenceThatRanOrItsPartsRefuseChanges) {
    Value a, b, late;
    Sequence seq = Tweens().CreateSequence();
    Tween part = Linear(a, 10, 1);
    seq.Append(part);
    // One step is enough to make the sequence count as started.
    Step();
    seq.Append(Linear(late, 10, 1)); // too late: the layout is fixed
    EXPECT_TRUE(Logged("Sequence::Append"));
    // The refused Kill changes nothing: a still reaches 10 at the end.
    part.Kill(); // parts are controlled through their sequence
    EXPECT_TRUE(Logged("belongs to a sequence"));
    // This tween runs one step on its own before it is offered to a sequence.
    Tween ran = Linear(b, 10, 1);
    Step();
    Tweens().CreateSequence().Append(ran); // a tween that already ran cannot be placed
    EXPECT_TRUE(Logged("the tween already ran"));
    Frames(100);
    EXPECT_EQ(a.v, 10.0f);
    EXPECT_EQ(late.v, 10.0f) << "the refused tween still runs on its own";
    EXPECT_EQ(b.v, 10.0f);
}

} // namespace
