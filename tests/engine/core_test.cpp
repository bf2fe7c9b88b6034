// Clocks, random streams and events.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "engine/Event.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

TEST(ClockTest, ScalesApplyToTheirOwnClocks) {
    struct Case {
        float engineScale, tweenScale;
        Micros scaled, unscaled, tweenScaled, tweenUnscaled;
    };
    // The engine scale acts on Scaled and TweenScaled, the tween scale on both tween clocks. In
    // the last case 1000 becomes 500 scaled, 1000 x 0.5 x 4 = 2000 tween scaled and 4000 tween
    // unscaled. An engine scale of 0 stops only the two scaled clocks.
    for (Case c : {Case{1, 1, 1000, 1000, 1000, 1000}, Case{2, 1, 2000, 1000, 2000, 1000},
                   Case{1, 2, 1000, 1000, 2000, 2000}, Case{0, 1, 0, 1000, 0, 1000},
                   Case{0.5f, 4, 500, 1000, 2000, 4000}}) {
        Clock clock;
        clock.SetTimeScale(c.engineScale);
        clock.SetTweenTimeScale(c.tweenScale);
        clock.Advance(1000);
        EXPECT_EQ(clock.Scaled(), c.scaled);
        EXPECT_EQ(clock.Unscaled(), c.unscaled);
        EXPECT_EQ(clock.TweenScaled(), c.tweenScaled);
        EXPECT_EQ(clock.TweenUnscaled(), c.tweenUnscaled);
        // A frame is counted whatever the scales are, even when scaled time stands still.
        EXPECT_EQ(clock.FrameCount(), 1);
    }
}

TEST(ClockTest, IntegerMicrosDoNotDriftOverAnHour) {
    Clock clock;
    // One hour at 60 frames a second is 216,000 steps.
    for (int i = 0; i < 60 * 60 * 60; ++i)
        clock.Advance(16'667);
    // The total is 3,600,072,000, more than a signed 32-bit integer holds, so the product is
    // formed in Micros. Exact equality is the point: summed floats would have drifted.
    EXPECT_EQ(clock.Unscaled(), Micros{16'667} * 216'000);
}

TEST(RngTest, RangeRules) {
    Rng rng(42);
    for (int i = 0; i < 2000; ++i) {
        int v = rng.Range(3, 7);
        ASSERT_GE(v, 3);
        // The integer range leaves out its maximum, while the float range below may return it.
        ASSERT_LT(v, 7);
        float f = rng.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(rng.Range(5, 5), 5) << "empty range gives min";
    EXPECT_EQ(rng.Range(9, 2), 9) << "inverted range gives min";
    // The width of this range does not fit an int, so it fails if the span is computed in signed
    // 32-bit arithmetic. The maximum is still excluded.
    EXPECT_EQ(rng.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) <
                  std::numeric_limits<int>::max(),
              true);
    // For floats an inverted range gives a value between the two ends, unlike the integer version,
    // which returns its first argument.
    float g = rng.Range(2.0f, 1.0f);
    EXPECT_GE(g, 1.0f);
    EXPECT_LE(g, 2.0f);
}

TEST(RngTest, EveryValueOfASmallRangeComesUp) {
    Rng rng(7);
    std::vector<int> seen(4);
    for (int i = 0; i < 400; ++i)
        ++seen[static_cast<std::size_t>(rng.Range(0, 4))];
    // 400 draws over 4 values average 100 each, so 50 is a loose bound. The fixed seed gives the
    // same counts on each run.
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n > 50; }));
}

TEST(RandomStreamsTest, SameSeedReplaysAndStreamsAreIndependent) {
    Random::SetMasterSeed(1234);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(Random::Engine().Range(0, 1000));

    // Setting the seed again must restart the streams, or the second list would carry on where the
    // first one stopped.
    Random::SetMasterSeed(1234);
    for (int i = 0; i < 50; ++i)
        Random::Presentation().Next(); // visuals draw as much as they like
    std::vector<int> second;
    for (int i = 0; i < 10; ++i)
        second.push_back(Random::Engine().Range(0, 1000));
    EXPECT_EQ(first, second);

    Random::SetMasterSeed(1235);
    std::vector<int> other;
    for (int i = 0; i < 10; ++i)
        other.push_back(Random::Engine().Range(0, 1000));
    EXPECT_NE(first, other);
    EXPECT_NE(Random::Engine().Next(), Random::Dialogue().Next());
}

TEST(RandomStreamsTest, ALentStreamTakesEveryDrawUntilTheLoanEnds) {
    Random::SetMasterSeed(99);
    // The draw is made on a copy, so the global stream does not advance and still has this value
    // to give.
    const std::uint32_t globalNext = Rng(Random::Engine()).Next(); // what the global stream would give
    // Both start from the same seed, so reference foretells what owned will return, draw by draw.
    Rng owned(7), reference(7);
    {
        Random::StreamLoan loan(Random::Stream::Engine, &owned);
        EXPECT_EQ(Random::Engine().Next(), reference.Next());
        {
            // Loans nest: a null one brings the global stream back for its own scope, and the
            // outer loan applies again when it ends.
            Random::StreamLoan back(Random::Stream::Engine, nullptr); // calling out: the global one
            EXPECT_EQ(Random::Engine().Next(), globalNext);
        }
        // This matches the second value of reference, which shows that the draw in the inner scope
        // did not come from owned.
        EXPECT_EQ(Random::Engine().Next(), reference.Next());
        EXPECT_EQ(&Random::Shuffle(), &Random::Get(Random::Stream::Shuffle)); // other streams untouched
    }
    EXPECT_NE(&Random::Engine(), &owned);
}

TEST(EventTest, HandlersRunInOrderFromASnapshot) {
    Event<int> ev;
    std::vector<std::string> calls;
    int second = 0;
    // The handler captures second by reference, because the id it removes is only assigned after
    // this subscription.
    ev.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        ev.Unsubscribe(second); // removed during dispatch: skipped
        ev.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); }); // added: next raise
    });
    second = ev.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    // A handler that throws must not keep the later ones from running; "d" is subscribed after it
    // to prove that.
    ev.Subscribe([&](int) { throw std::runtime_error("bad handler"); });
    ev.Subscribe([&](int v) { calls.push_back("d" + std::to_string(v)); });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "d1"}));
    calls.clear();
    ev.Raise(2);
    EXPECT_EQ(calls[0], "a2");
    // The first handler adds another late handler in each raise. In the second raise only the one
    // from the first is in the snapshot, hence a count of exactly 1.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late2"), 1);
}

TEST(LogTest, ListenersGetLinesFromOtherThreads) {
    // The listener can be called from several workers at once, so the counter is atomic.
    std::atomic<int> seen{0};
    int id = Log::AddListener([&](const LogEntry& e) {
        if (e.message == "from a worker") ++seen;
    });
    Log::SetEchoLevel(LogType::Error, false);
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([] {
            for (int j = 0; j < 100; ++j)
                Log::Warning("from a worker");
        });
    // All workers are joined before the listener goes and the count is read, so none of the 4 x
    // 100 messages can be outstanding.
    for (auto& w : workers)
        w.join();
    Log::RemoveListener(id);
    EXPECT_EQ(seen.load(), 400);
}

} // namespace
