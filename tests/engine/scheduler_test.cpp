// Tweens and delayed calls: timing on both time bases, values, loops, killing, and changes made
// from inside a pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scheduler.h"
#include "scheduler_fixture.h"

using Engine::Ease;
using Engine::LoopType;
using Engine::Micros;
using Engine::TimeBase;
using Engine::Tween;
using Engine::Tweens;
using SchedulerTesting::SchedulerTest;
using SchedulerTesting::Value;

namespace {

// Linear easing makes the expected numbers plain proportions: 25 frames of a 1 s tween to 10 give
// 2.5. The getter and setter point back at the Value, so it has to outlive the tween or be left
// alone by later passes.
Tween Linear(Value& value, float end, float seconds) {
    return Tweens().To(value.Get(), value.Set(), end, seconds).SetEase(Ease::Linear);
}

// ------------------------------------------------------------------------------ time bases

TEST_F(SchedulerTest, TweensAndDelayedCallsRunOnTheirOwnTimeBases) {
    // The scales are inputs; the four counts are the frame on which each callback is expected. A
    // tween follows both scales by default, a delayed call only the tween scale, and SetTimeBase
    // swaps those defaults. In the first row the engine scale of 2 halves the tween's 100 frames
    // to 50 but leaves the plain call at 100. In the last, 0.5 x 2 = 1 gives the tween 100 frames,
    // while the call runs at double speed and needs 50.
    struct Case {
        float engineScale, tweenScale;
        int tweenFrames, callFrames, unscaledTweenFrames, scaledCallFrames;
    };
    // Frames of 10 ms until a 1 s tween ends or a 1 s delayed call runs.
    const Case cases[] = {
        {2, 1, 50, 100, 100, 50},
        {1, 2, 50, 50, 50, 50},
        {0.5f, 2, 100, 50, 50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "engine " << c.engineScale << ", tween " << c.tweenScale);
        // The scheduler is shared by the cases, so leftovers go before the clock is rewound and
        // given its new scales.
        Tweens().Reset();
        clock.Reset();
        clock.SetTimeScale(c.engineScale);
        clock.SetTweenTimeScale(c.tweenScale);
        int tweenDone = 0, callDone = 0, unscaledTweenDone = 0, scaledCallDone = 0, frame = 0;
        Value a, b;
        Linear(a, 1, 1).OnComplete([&] { tweenDone = frame; });
        Linear(b, 1, 1).SetTimeBase(TimeBase::Unscaled).OnComplete([&] { unscaledTweenDone = frame; });
        Tweens().DelayedCall(1, [&] { callDone = frame; });
        Tweens().DelayedCall(1, [&] { scaledCallDone = frame; }).SetTimeBase(TimeBase::Scaled);
        // The callbacks hold this counter by reference and store the frame they run in, so a 0
        // afterwards means that one never ran. The slowest case needs 100 frames.
        for (frame = 1; frame <= 200; ++frame)
            Step();
        EXPECT_EQ(tweenDone, c.tweenFrames);
        EXPECT_EQ(callDone, c.callFrames);
        EXPECT_EQ(unscaledTweenDone, c.unscaledTweenFrames);
        EXPECT_EQ(scaledCallDone, c.scaledCallFrames);
    }
}

TEST_F(SchedulerTest, DelayedCallsIgnoreTheEngineScaleButNotTheTweenScale) {
    // The wait of 0.5 s is 50 frames of 10 ms, so 49 frames must leave the call pending and one
    // more must run it.
    clock.SetTimeScale(0); // a paused game still runs its waits
    int ran = 0;
    Tweens().DelayedCall(0.5f, [&] { ++ran; });
    Frames(49);
    EXPECT_EQ(ran, 0);
    Step();
    EXPECT_EQ(ran, 1);

    clock.SetTweenTimeScale(0); // the tween library's own scale stops them
    Tweens().DelayedCall(0.01f, [&] { ++ran; });
    Frames(100);
    EXPECT_EQ(ran, 1);
}

// ---------------------------------------------------------------------------------- values

TEST_F(SchedulerTest, StartValueIsReadWhenTheDelayIsOver) {
    // The getter is read at the end of the delay, not when the tween is made. The 0.5 s delay ends
    // at frame 50, after the value was moved to 4, so halfway is 4 + 0.5 x (10 - 4) = 7. Reading
    // early would have started from 0 and given 5.
    Value v;
    int started = 0;
    Linear(v, 10, 1).SetDelay(0.5f).OnStart([&] { ++started; });
    Frames(25);
    EXPECT_EQ(v.writes, 0) << "nothing is written during the delay";
    v.v = 4; // moved by someone else while the tween waits
    Frames(25);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(v.v, 4);
    Frames(50);
    EXPECT_FLOAT_EQ(v.v, 7); // halfway from 4 to 10
    Frames(50);
    EXPECT_EQ(v.v, 10.0f);
    EXPECT_EQ(started, 1);
}

TEST_F(SchedulerTest, EveryValueTypeLandsExactlyOnItsEnd) {
    Engine::Vec2 p{1, 2};
    Engine::Vec3 q{0, 0, 0};
    Engine::Color c = Engine::Color::White();
    Tweens()
        .To([&] { return p; }, [&](Engine::Vec2 x) { p = x; }, Engine::Vec2{3, -2}, 1)
        .SetEase(Ease::Linear);
    Tweens().To([&] { return q; }, [&](Engine::Vec3 x) { q = x; }, Engine::Vec3{0.1f, 0.7f, -0.3f}, 1);
    Tweens()
        .To([&] { return c; }, [&](Engine::Color x) { c = x; }, Engine::Color{0.3f, 0.2f, 0.1f, 0}, 1)
        .SetEase(Ease::Linear);
    // Halfway, p is the mean of its ends: x is (1 + 3) / 2 and y is (2 - 2) / 2. Red goes from
    // white's 1 towards 0.3 and reads 0.65. The Vec3 tween keeps the default ease, so only its end
    // is checked.
    Frames(50);
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.65f);
    Frames(50);
    // These compare exactly: the last write has to be the given end itself, not an interpolation
    // with a rounding error.
    EXPECT_EQ(p, (Engine::Vec2{3, -2}));
    EXPECT_EQ(q, (Engine::Vec3{0.1f, 0.7f, -0.3f}));
    EXPECT_EQ(c, (Engine::Color{0.3f, 0.2f, 0.1f, 0}));
}

TEST_F(SchedulerTest, LoopsRestartYoyoAndIncremental) {
    // The atNNN fields are values after that many hundredths of a second, which is also the frame
    // number. With 1 s loops to 10, frame 125 is a quarter into the second loop: Restart reads 2.5
    // again, Yoyo is on its way back at 7.5, and Incremental starts from the last end and reads
    // 12.5. An even number of Yoyo loops finishes at the start value, hence the final 0.
    struct Case {
        LoopType type;
        int loops;
        float at025, at125, at175, at250, final;
        int endFrame;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 2.5f, 2.5f, 7.5f, 5, 10, 300},
        {LoopType::Yoyo, 3, 2.5f, 7.5f, 2.5f, 5, 10, 300},
        {LoopType::Yoyo, 2, 2.5f, 7.5f, 2.5f, 0, 0, 200},
        {LoopType::Incremental, 3, 2.5f, 12.5f, 17.5f, 25, 30, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " x" << c.loops);
        Tweens().Reset();
        Value v;
        int completed = 0, frame = 0, completedAt = 0;
        Linear(v, 10, 1).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completed;
            completedAt = frame;
        });
        // Targets are absolute frame numbers. The counter goes up before the step so that
        // OnComplete records the frame it runs in.
        auto runTo = [&](int target) {
            while (frame < target) {
                ++frame;
                Step();
            }
        };
        runTo(25);
        EXPECT_NEAR(v.v, c.at025, 1e-4);
        runTo(125);
        EXPECT_NEAR(v.v, c.at125, 1e-4);
        runTo(175);
        EXPECT_NEAR(v.v, c.at175, 1e-4);
        // The case with two loops is over at frame 200, so it has no loop in progress to sample
        // here.
        if (c.endFrame > 250) {
            runTo(250);
            EXPECT_NEAR(v.v, c.at250, 1e-4);
        }
        // Running past the longest case shows that the final value holds and that OnComplete runs
        // once for the whole tween, not once per loop.
        runTo(400);
        EXPECT_EQ(v.v, c.final);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(completedAt, c.endFrame);
    }
}

// From() swaps the roles: the given number becomes the start and the value held at the call
// becomes the end. Here 0 is written at once, stays through the 50 frames of delay, reaches 2.5 at
// frame 100 and returns to 5 at frame 150.
TEST_F(SchedulerTest, FromRunsFromTheGivenValueAndSetsItAtOnce) {
    Value v{5};
    Linear(v, 0, 1).SetDelay(0.5f).From();
    EXPECT_EQ(v.v, 0.0f) << "set when From() is called, before the delay";
    Frames(50);
    EXPECT_EQ(v.v, 0.0f);
    Frames(50);
    EXPECT_FLOAT_EQ(v.v, 2.5f);
    Frames(50);
    EXPECT_EQ(v.v, 5.0f);

    Value w{5};
    // With true the given number is an offset, so the tween starts at 5 + 2 = 7 and still ends at
    // 5.
    Linear(w, 2, 1).From(true);
    EXPECT_EQ(w.v, 7.0f);
    Frames(100);
    EXPECT_EQ(w.v, 5.0f);
}

// The offset is added to the value found when the delay ends. The value moves to 4 at frame 10,
// inside the 20 frames of delay, so the end is 4 + 2 = 6 and not 3 + 2 = 5.
TEST_F(SchedulerTest, RelativeEndIsAnOffsetFromTheStartValue) {
    Value v{3};
    Linear(v, 2, 1).SetRelative().SetDelay(0.2f);
    Frames(10);
    v.v = 4;
    Frames(120);
    EXPECT_EQ(v.v, 6.0f);
}

TEST_F(SchedulerTest, CustomCurveShapesTheTween) {
    Value v;
    // This SetEase replaces the linear one set by the helper. At a quarter of the time the curve
    // is halfway up its first segment, so the value is 5; at three quarters it is on the flat
    // segment and the value is already 10.
    Linear(v, 10, 1).SetEase(Engine::EaseCurve::FromPoints({{0, 0}, {0.5f, 1}, {1, 1}}));
    Frames(25);
    EXPECT_FLOAT_EQ(v.v, 5);
    Frames(50);
    EXPECT_FLOAT_EQ(v.v, 10);

    Value w;
    Linear(w, 10, 1).SetEase(Engine::EaseCurve::FromFunction([](float t) { return t * t; }));
    Frames(50);
    EXPECT_FLOAT_EQ(w.v, 2.5f);
}

TEST_F(SchedulerTest, PunchSwingsByItsElasticityAndEndsAtTheStart) {
    // The deepest backswing is 0.5 x 0.8 x elasticity = 0.4 x elasticity below the start. An
    // elasticity of 0 therefore never crosses the start, and 1 swings back by 0.4.
    for (float elasticity : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(elasticity);
        Tweens().Reset();
        Engine::Vec3 p{1, 1, 1};
        int completed = 0;
        // Five swings: out by the punch, back by 0.8 x elasticity of it, out by 0.6, ...
        Tweens()
            .Punch([&] { return p; }, [&](Engine::Vec3 x) { p = x; }, {0.5f, 0, 0}, 1, 5, elasticity)
            .SetEase(Ease::Linear)
            .OnComplete([&] { ++completed; });
        float lowest = 0, highest = 0;
        bool othersMoved = false;
        // The last of the 100 frames is left out of the loop, since it has to put the vector back
        // exactly and complete the tween.
        for (int i = 0; i < 99; ++i) {
            Step();
            lowest = std::min(lowest, p.x - 1);
            highest = std::max(highest, p.x - 1);
            othersMoved |= p.y != 1 || p.z != 1;
        }
        EXPECT_FLOAT_EQ(highest, 0.5f);
        EXPECT_NEAR(lowest, -0.4f * elasticity, 1e-6);
        EXPECT_FALSE(othersMoved);
        Step();
        EXPECT_EQ(p, (Engine::Vec3{1, 1, 1}));
        EXPECT_EQ(completed, 1);
    }
}

// Strength is a limit for each axis around the start value: 1 on x, 0.5 on y, and 0 on z, which
// may not move at all. The small margin is for float rounding.
TEST_F(SchedulerTest, ShakeStaysWithinItsStrengthAndEndsAtTheStart) {
    Engine::Vec3 p{2, 3, 0};
    Tweens().Shake([&] { return p; }, [&](Engine::Vec3 x) { p = x; }, 1, {1, 0.5f, 0}, 10, 90);
    float widest = 0;
    for (int i = 0; i < 99; ++i) {
        Step();
        EXPECT_LE(std::abs(p.x - 2), 1.0f + 1e-5f);
        EXPECT_LE(std::abs(p.y - 3), 0.5f + 1e-5f);
        EXPECT_EQ(p.z, 0.0f);
        widest = std::max(widest, std::abs(p.x - 2) + std::abs(p.y - 3));
    }
    // Without this a shake that never moved anything would pass the limits above.
    EXPECT_GT(widest, 0.3f);
    Step();
    EXPECT_EQ(p, (Engine::Vec3{2, 3, 0}));
}

// ------------------------------------------------------------------------------- controls

TEST_F(SchedulerTest, PauseAndPlay) {
    // The 50 paused frames do not count towards the tween: it resumes from 0.25 s and is at 0.5 s
    // after 25 more.
    Value v;
    Tween t = Linear(v, 10, 1);
    Frames(25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Frames(50);
    EXPECT_FLOAT_EQ(v.v, 2.5f);
    t.Play();
    Frames(25);
    EXPECT_FLOAT_EQ(v.v, 5);
}

// Restart writes the start value at once and rewinds the delay as well, so it takes another 50 +
// 50 frames to get back to 5. OnStart belongs to the tween's first start and does not run again.
TEST_F(SchedulerTest, RestartGoesBackToTheStartAndWaitsForTheDelayAgain) {
    Value v;
    int started = 0;
    Tween t = Linear(v, 10, 1).SetDelay(0.5f).OnStart([&] { ++started; });
    Frames(100);
    EXPECT_FLOAT_EQ(v.v, 5);
    t.Restart();
    EXPECT_EQ(v.v, 0.0f);
    Frames(49);
    EXPECT_EQ(v.v, 0.0f);
    Frames(51);
    EXPECT_FLOAT_EQ(v.v, 5);
    EXPECT_EQ(started, 1);
}

// SetAutoKill(false) keeps the item after it completes, which leaves the handle usable for playing
// back and forth. Arriving at the start stops the tween but is no completion, so the count stays
// at 1 until the forward run ends.
TEST_F(SchedulerTest, BackwardsPlayReturnsToTheStartOfAKeptTween) {
    Value v;
    int completed = 0;
    Tween t = Linear(v, 10, 1).SetAutoKill(false).OnComplete([&] { ++completed; });
    Frames(100);
    EXPECT_EQ(v.v, 10.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    t.PlayBackwards();
    Frames(50);
    EXPECT_FLOAT_EQ(v.v, 5);
    // Ten of these frames lie beyond the start. The position stops at 0 rather than going
    // negative, which is why exactly 100 frames forward reach the end again.
    Frames(60);
    EXPECT_EQ(v.v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(completed, 1);
    t.PlayForward();
    Frames(100);
    EXPECT_EQ(v.v, 10.0f);
    EXPECT_EQ(completed, 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

// An endless tween has no last loop, so Complete() takes the end of the one it is in. Frame 150 is
// halfway through the second loop: the value jumps from 5 to 10, OnComplete runs and the item is
// removed.
TEST_F(SchedulerTest, CompleteJumpsToTheEndOfTheLoopInProgress) {
    Value v;
    int completed = 0;
    Tween t = Linear(v, 10, 1).SetLoops(-1).OnComplete([&] { ++completed; });
    Frames(150);
    EXPECT_FLOAT_EQ(v.v, 5);
    t.Complete();
    EXPECT_EQ(v.v, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(SchedulerTest, RepeatingCalls) {
    std::vector<double> times;
    int completed = 0;
    Tweens().RepeatCall(0.1f, 3, [&] { times.push_back(Now()); }).OnComplete([&] { ++completed; });
    Frames(100);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.1, 1e-9);
    EXPECT_NEAR(times[2], 0.3, 1e-9);
    EXPECT_EQ(completed, 1);

    // The long frame of 0.35 s contains the due times 0.1, 0.2 and 0.3, so the first call runs
    // three times in it. An interval of 0 means once per pass however long the pass is, or
    // catching up would never end. After 65 more frames the time is 1.0 s: 10 runs for the one, 1
    // + 65 = 66 for the other.
    int endless = 0, everyPass = 0;
    Tween e = Tweens().RepeatCall(0.1f, -1, [&] { ++endless; });
    Tweens().RepeatCall(0, -1, [&] { ++everyPass; });
    Step(350'000); // one long frame runs every call that came due in it
    EXPECT_EQ(endless, 3);
    EXPECT_EQ(everyPass, 1);
    Frames(65);
    EXPECT_EQ(endless, 10);
    EXPECT_EQ(everyPass, 66);
    e.Kill();
    Frames(100);
    EXPECT_EQ(endless, 10);
}

// --------------------------------------------------------------------------------- killing

TEST_F(SchedulerTest, KillWithAndWithoutCompleting) {
    // The four routes to a kill: the item's own handle, a shared id, everything at once, or the
    // object the work belongs to.
    enum class Way { Handle, Id, All, Target };
    for (Way way : {Way::Handle, Way::Id, Way::All, Way::Target}) {
        for (bool complete : {false, true}) {
            SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << ", complete " << complete);
            Tweens().Reset();
            Engine::Object owner;
            Value v;
            int completed = 0, killed = 0, called = 0, callCompleted = 0;
            // The tween and the delayed call share one id and one target, so the group kills must
            // find both and report 2.
            Tween t = Linear(v, 10, 1).SetId("x").SetTarget(owner.InstanceId());
            t.OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
            Tween c = Tweens()
                          .DelayedCall(
                              1, [&] { ++called; }, "x")
                          .SetTarget(owner.InstanceId());
            c.OnComplete([&] { ++callCompleted; });
            Frames(50);
            int removed = 0;
            switch (way) {
            case Way::Handle:
                // Nothing is counted when killing by handle, so the number is set by hand to fit
                // the shared check below.
                t.Kill(complete);
                c.Kill(complete);
                removed = 2;
                break;
            case Way::Id:
                removed = Tweens().Kill("x", complete);
                break;
            case Way::All:
                removed = Tweens().KillAll(complete);
                break;
            case Way::Target:
                removed = Tweens().KillTarget(owner.InstanceId(), complete);
                break;
            }
            EXPECT_EQ(removed, 2);
            // A completing kill at 0.5 s finishes the work first: the tween jumps from 5 to 10 and
            // the delayed call runs early, each with its OnComplete. A plain kill leaves the value
            // at 5 and skips both. OnKill runs once either way.
            EXPECT_EQ(v.v, complete ? 10.0f : 5.0f);
            EXPECT_EQ(completed, complete ? 1 : 0);
            EXPECT_EQ(killed, 1);
            EXPECT_EQ(called, complete ? 1 : 0);
            EXPECT_EQ(callCompleted, complete ? 1 : 0);
            EXPECT_FALSE(t.IsActive());
            EXPECT_FALSE(Tweens().IsTweening("x"));
            EXPECT_FALSE(Tweens().IsTweening(owner.InstanceId()));
            // Counting writes also catches a dead tween that keeps writing the same number.
            const int writes = v.writes;
            Frames(100);
            EXPECT_EQ(v.writes, writes);
            EXPECT_EQ(called, complete ? 1 : 0);
        }
    }
}

TEST_F(SchedulerTest, KillByIdAmongSeveral) {
    Value fade[3], plain;
    int fadeCalls = 0, waitCalls = 0, completedFades = 0;
    for (Value& f : fade)
        Linear(f, 1, 1).SetId("fade").OnComplete([&] { ++completedFades; });
    Tweens().DelayedCall(
        0.5f, [&] { ++fadeCalls; }, "fade");
    Tweens().DelayedCall(
        0.5f, [&] { ++fadeCalls; }, "fade");
    Tweens().DelayedCall(
        0.5f, [&] { ++waitCalls; }, "wait");
    Tweens().DelayedCall(
        0.6f, [&] { ++waitCalls; }, "wait");
    Linear(plain, 1, 1);
    Frames(10);

    // Three tweens and two delayed calls carry this id, so one kill covers both kinds of item.
    // Killing defaults to not completing, so the fades stay at 0.1, where 10 of their 100 frames
    // took them.
    EXPECT_EQ(Tweens().Kill("fade"), 5);
    EXPECT_FALSE(Tweens().IsTweening("fade"));
    EXPECT_TRUE(Tweens().IsTweening("wait"));
    EXPECT_EQ(Tweens().Kill("fade"), 0);
    EXPECT_EQ(Tweens().Kill("nothing"), 0);
    EXPECT_EQ(Tweens().Kill(""), 0);
    Frames(100);
    EXPECT_EQ(fadeCalls, 0);
    EXPECT_EQ(completedFades, 0);
    // Both waits, due at frames 50 and 60, still run: removing five items must not disturb the
    // others in the schedule.
    EXPECT_EQ(waitCalls, 2);
    EXPECT_EQ(plain.v, 1.0f);
    EXPECT_FLOAT_EQ(fade[0].v, 0.1f);

    // The id can be used again.
    Tweens().DelayedCall(
        1, [] {}, "fade");
    EXPECT_TRUE(Tweens().IsTweening("fade"));
}

TEST_F(SchedulerTest, KillTargetTakesOnlyThatObjectsWork) {
    Engine::Object a, b;
    Value va, vb;
    int calls = 0;
    Linear(va, 1, 1).SetTarget(a.InstanceId());
    Tweens().DelayedCall(0.5f, [&] { ++calls; }).SetTarget(a.InstanceId());
    Linear(vb, 1, 1).SetTarget(b.InstanceId());
    // The kill comes before any pass, so the first value must show no write at all.
    EXPECT_EQ(Tweens().KillTarget(a.InstanceId()), 2);
    EXPECT_FALSE(Tweens().IsTweening(a.InstanceId()));
    EXPECT_TRUE(Tweens().IsTweening(b.InstanceId()));
    Frames(100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(va.writes, 0);
    EXPECT_EQ(vb.v, 1.0f);
}

// Slots are recycled, so a slot number alone does not identify an item; a handle has to notice
// that its own item has gone. Each call on the old handle would otherwise hit the new one:
// SetDelay(10), for example, would keep it from running at frame 50.
TEST_F(SchedulerTest, AHandleToAFinishedItemStaysInertWhenItsSlotIsReused) {
    int first = 0, second = 0;
    Tween old = Tweens().DelayedCall(0, [&] { ++first; });
    Step();
    EXPECT_EQ(first, 1);
    Tween next = Tweens().DelayedCall(0.5f, [&] { ++second; });
    ASSERT_EQ(old.Key().slot, next.Key().slot) << "the test needs the slot to be reused";
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    old.Pause();
    old.Restart();
    old.SetDelay(10).SetId("stolen").OnComplete([&] { first = 100; });
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(Tweens().IsTweening("stolen"));
    Frames(50);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
    // A handle that was never given an item behaves like one whose item is over.
    EXPECT_FALSE(Tween{}.IsActive());
}

// Unlike a kill, the loss of the target runs neither OnComplete nor OnKill, since such callbacks
// may well use the object that has just gone. It is also no error, so the captured log stays
// empty.
TEST_F(SchedulerTest, TargetDestroyedDropsItsWorkSilently) {
    auto owner = std::make_unique<Engine::Object>();
    Value v, other;
    int completed = 0, killed = 0, called = 0;
    Linear(v, 10, 1).SetTarget(owner->InstanceId()).OnComplete([&] { ++completed; }).OnKill([&] {
        ++killed;
    });
    Tweens().DelayedCall(0.5f, [&] { ++called; }).SetTarget(owner->InstanceId());
    Linear(other, 1, 1);
    Frames(10);
    owner.reset();
    const int writes = v.writes;
    Frames(150);
    EXPECT_EQ(v.writes, writes);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(other.v, 1.0f);
    // By now 160 frames have run, so the unrelated tween has finished too and nothing may be left.
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    EXPECT_TRUE(logged.empty());
}

// --------------------------------------------------------------------------- order in a pass

TEST_F(SchedulerTest, CallsDueAtTheSameInstantRunInTheOrderTheyWereScheduled) {
    std::vector<int> ran;
    // The index is captured by value, as the loop variable is gone by the time the calls run.
    for (int i = 0; i < 5; ++i)
        Tweens().DelayedCall(0.2f, [&ran, i] { ran.push_back(i); });
    Frames(20);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));

    // Scheduled in different frames but due at the same instant.
    ran.clear();
    // Due at 0.2 s, like the second call, which is made at 0.1 s with a delay of 0.1 s. Nothing
    // runs at frame 19 and both run at frame 20, the one scheduled first going first.
    Tweens().DelayedCall(0.2f, [&] { ran.push_back(1); });
    Frames(10);
    Tweens().DelayedCall(0.1f, [&] { ran.push_back(2); });
    Frames(9);
    EXPECT_TRUE(ran.empty());
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// Due time decides first and the order of scheduling breaks ties: the two calls at 0.1 s run as 1
// then 10, ahead of 2 and 3, though 3 was scheduled before them all.
TEST_F(SchedulerTest, CallsDueInOneLongFrameRunInTheOrderTheyCameDue) {
    std::vector<int> ran;
    Tweens().DelayedCall(0.3f, [&] { ran.push_back(3); });
    Tweens().DelayedCall(0.1f, [&] { ran.push_back(1); });
    Tweens().DelayedCall(0.2f, [&] { ran.push_back(2); });
    Tweens().DelayedCall(0.1f, [&] { ran.push_back(10); });
    Step(500'000);
    EXPECT_EQ(ran, (std::vector<int>{1, 10, 2, 3}));
}

TEST_F(SchedulerTest, ZeroDelayRunsOnTheNextPassNeverInline) {
    int ran = 0;
    Tweens().DelayedCall(0, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    Step(0); // even a frame that takes no time
    EXPECT_EQ(ran, 1);

    // Scheduled from inside a pass: the following pass.
    int inner = 0;
    // Work added during a pass waits for the next one, so a call that keeps rescheduling itself
    // with no delay cannot hold a single pass forever.
    Tweens().DelayedCall(0, [&] { Tweens().DelayedCall(0, [&] { ++inner; }); });
    Step();
    EXPECT_EQ(inner, 0);
    Step();
    EXPECT_EQ(inner, 1);
}

// ------------------------------------------------------------------- changes during a pass

TEST_F(SchedulerTest, KillYourselfFromYourCallback) {
    Value v, after;
    int completed = 0, killed = 0;
    Tween self = Linear(v, 10, 1);
    // OnUpdate runs after the value is written, so at frame 50 it sees 5 and the kill leaves it
    // there. The callback holds the handle by reference, so the variable has to stay in scope
    // while the tween can run.
    self.OnUpdate([&] {
            if (v.v >= 5) self.Kill();
        })
        .OnComplete([&] { ++completed; })
        .OnKill([&] { ++killed; });
    Linear(after, 1, 1); // created after it: still advances in the pass of the kill
    Frames(50);
    EXPECT_FLOAT_EQ(after.v, 0.5f);
    Frames(100);
    EXPECT_FLOAT_EQ(v.v, 5);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(after.v, 1.0f);

    int runs = 0;
    // Declared before it is assigned because the callback refers to it: the third run ends the
    // series from inside itself.
    Tween repeat;
    repeat = Tweens().RepeatCall(0.1f, -1, [&] {
        if (++runs == 3) repeat.Kill();
    });
    Frames(100);
    EXPECT_EQ(runs, 3);
}

TEST_F(SchedulerTest, KillASiblingFromACallback) {
    // A later sibling killed in the same pass never runs; an earlier one simply stops.
    Value first, second, third;
    int secondKilled = 0;
    // Tweens advance in the order they were created. At frame 50 the first reaches 5 and kills the
    // second before its turn, leaving that at 49 frames' worth, 4.9. The third then kills the
    // first, which has already written its 5 in this pass.
    Tween t1 = Linear(first, 10, 1);
    Tween t2 = Linear(second, 10, 1).OnKill([&] { ++secondKilled; });
    Tween t3 = Linear(third, 10, 1);
    t1.OnUpdate([&] {
        if (first.v >= 5) t2.Kill();
    });
    t3.OnUpdate([&] {
        if (third.v >= 5) t1.Kill();
    });
    Frames(50);
    EXPECT_FLOAT_EQ(second.v, 4.9f) << "killed before its turn in this pass";
    EXPECT_FLOAT_EQ(first.v, 5);
    EXPECT_EQ(secondKilled, 1);
    // The third tween calls Kill on the dead handle in each later update, which does nothing, and
    // it still reaches its end at frame 100.
    Frames(60);
    EXPECT_FLOAT_EQ(first.v, 5);
    EXPECT_FLOAT_EQ(second.v, 4.9f);
    EXPECT_FLOAT_EQ(third.v, 10);

    // The same between delayed calls due together.
    int later = 0;
    // The handle is filled in only after the first call is scheduled. That works because the
    // callback holds the variable by reference and reads it when it runs, at 0.1 s, just ahead of
    // the call it kills.
    Tween b;
    Tweens().DelayedCall(0.1f, [&] { b.Kill(); });
    b = Tweens().DelayedCall(0.1f, [&] { ++later; });
    Frames(20);
    EXPECT_EQ(later, 0);
}

TEST_F(SchedulerTest, ItemsAddedDuringAPassWaitForTheNext) {
    Value v, added;
    // The new tween is made during pass 10, so that pass must not write to it. Pass 11 moves it by
    // 0.01 s, which is 0.1 of the way to 10 in value.
    Linear(v, 1, 0.1f).OnComplete([&] { Linear(added, 10, 1); });
    Frames(10);
    EXPECT_EQ(v.v, 1.0f);
    EXPECT_EQ(added.writes, 0);
    Step();
    EXPECT_FLOAT_EQ(added.v, 0.1f) << "its first pass advances it by one frame";
}

TEST_F(SchedulerTest, KillAllFromInsideACallback) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Tweens().Reset();
        Value a, b;
        // The count starts at -1 so that a callback that never ran cannot be taken for a kill that
        // found nothing.
        int killedCount = -1, sameInstant = 0, later = 0, completed = 0, scheduledAfter = 0;
        Linear(a, 10, 1).OnComplete([&] { ++completed; });
        Tweens().DelayedCall(0.5f, [&] {
            killedCount = Tweens().KillAll(complete);
            Tweens().DelayedCall(0, [&] { ++scheduledAfter; });
        });
        Tweens().DelayedCall(0.5f, [&] { ++sameInstant; });
        Linear(b, 10, 1).OnComplete([&] { ++completed; });
        Tweens().DelayedCall(0.7f, [&] { ++later; });
        Frames(50);
        // The four are the two tweens and the two other delayed calls; the call that is running
        // does not count itself. When completing, the call due at 0.7 s runs early, inside
        // KillAll.
        EXPECT_EQ(killedCount, 4);
        EXPECT_EQ(sameInstant, complete ? 1 : 0);
        EXPECT_EQ(later, complete ? 1 : 0);
        EXPECT_EQ(completed, complete ? 2 : 0);
        EXPECT_EQ(a.v, complete ? 10.0f : 5.0f);
        EXPECT_EQ(Tweens().ActiveCount(), 1u) << "only the call scheduled after the kill";
        Frames(100);
        EXPECT_EQ(scheduledAfter, 1);
        // The call due at the same instant was already handled by KillAll, so the rest of the pass
        // must not run it again.
        EXPECT_EQ(sameInstant, complete ? 1 : 0);
        EXPECT_EQ(a.v, complete ? 10.0f : 5.0f);
    }
}

// ------------------------------------------------------------------------------- faults

TEST_F(SchedulerTest, AnExceptionInACallbackIsLoggedAndThePassGoesOn) {
    Value thrower, next;
    int throwerCompleted = 0, nextCompleted = 0, secondCall = 0, killedAfterBadComplete = 0;
    // An exception from OnUpdate costs only that one callback: the tween throws on each update and
    // still reaches 1 and completes.
    Linear(thrower, 1, 0.5f).OnUpdate([] { throw std::runtime_error("update boom"); }).OnComplete([&] {
        ++throwerCompleted;
    });
    Linear(next, 1, 0.5f).OnComplete([&] { ++nextCompleted; });
    Tweens().DelayedCall(0.2f, [] { throw std::runtime_error("call boom"); });
    Tweens().DelayedCall(0.2f, [&] { ++secondCall; });
    // OnKill also runs when an item ends by itself, and a throwing OnComplete before it must not
    // prevent that.
    Tweens().DelayedCall(0.2f, [] {}).OnComplete([] { throw std::logic_error("complete boom"); }).OnKill([&] {
        ++killedAfterBadComplete;
    });
    Frames(60);
    EXPECT_TRUE(Logged("update boom"));
    EXPECT_TRUE(Logged("call boom"));
    EXPECT_TRUE(Logged("complete boom"));
    EXPECT_EQ(throwerCompleted, 1);
    EXPECT_EQ(thrower.v, 1.0f);
    EXPECT_EQ(nextCompleted, 1);
    EXPECT_EQ(secondCall, 1);
    EXPECT_EQ(killedAfterBadComplete, 1);
}

// A setter or ease that throws leaves the tween unable to produce its value, so it is killed,
// unlike one whose OnUpdate throws. It logs once over 150 frames, not once per frame, and does not
// count as completed.
TEST_F(SchedulerTest, AThrowingSetterOrEaseKillsItsTweenOnce) {
    Value ok;
    int completed = 0;
    Tween bad =
        Tweens().To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter boom"); }, 1, 1);
    bad.OnComplete([&] { ++completed; });
    Tween badEase = Linear(ok, 1, 1).SetEase(
        Engine::EaseCurve::FromFunction([](float) -> float { throw std::runtime_error("ease boom"); }));
    Value fine;
    Linear(fine, 1, 1);
    Frames(150);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(badEase.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& m) { return m.find("setter boom") != std::string::npos; }),
              1);
    EXPECT_TRUE(Logged("ease boom"));
    EXPECT_EQ(fine.v, 1.0f);
}

TEST_F(SchedulerTest, BadInputGivesAnErrorAndNoItem) {
    // A missing setter or function creates no item: the handle that comes back is inactive, and
    // each of the two mistakes adds one log entry.
    Tween noSetter = Tweens().To([] { return 0.0f; }, nullptr, 1, 1);
    Tween noCall = Tweens().DelayedCall(1, nullptr);
    EXPECT_FALSE(noSetter.IsActive());
    EXPECT_FALSE(noCall.IsActive());
    EXPECT_EQ(logged.size(), 2u);

    // Negative and NaN durations are 0: the tween ends on its first pass.
    Value v;
    Linear(v, 3, -1);
    Linear(v, 3, std::nanf("")).SetDelay(std::nanf(""));
    Step();
    EXPECT_EQ(v.v, 3.0f);
}

TEST_F(SchedulerTest, UpdateAndResetAreRefusedFromInsideCallbacks) {
    int later = 0;
    // A nested Update would start a second pass inside the running one, and a nested Reset would
    // clear the items being walked. Both are refused with an error, but Reset still kills what is
    // pending, so the call due at 0.5 s never runs.
    Tweens().DelayedCall(0.1f, [&] {
        Tweens().Update(clock);
        Tweens().Reset();
    });
    Tweens().DelayedCall(0.5f, [&] { ++later; });
    Frames(100);
    EXPECT_TRUE(Logged("Scheduler::Update"));
    EXPECT_TRUE(Logged("Scheduler::Reset"));
    EXPECT_EQ(later, 0) << "a refused reset kills everything instead";
}

} // namespace
