/*
 * Tests stepped levels, weighted choice, shuffles, random picks and small collection helpers. The
 * seeded tests do more than check ranges: they copy a generator beforehand, repeat the expected
 * draws on the copy and compare the results. This fixes the number, order and range of the draws
 * and the stream they come from, so a change to how a helper draws shows up here even if its
 * results still look random. Separate streams serve the engine's picks, the shuffles and the list
 * extension, and the tests check that a shuffle leaves the others alone.
 */
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "framework/FrameworkTest.h"
#include "framework/toolkit/QoExtensions.h"
#include "framework/toolkit/TTRandom.h"

namespace {

namespace TT = BW::TT;
using TT::FinNum;
using TT::RelativeFinNum;

TEST(LevelsTest, FinNumSaturatesOneStepAtATime) {
    struct Case {
        FinNum from;
        int delta;
        FinNum to;
    };
    // The last two deltas are the largest and smallest int. 1 + 2147483647 does not fit in an int,
    // yet the result must still be Three. The smallest is written as a subtraction because
    // 2147483648 is not an int literal.
    const std::vector<Case> cases = {
        {FinNum::Zero, 2, FinNum::Two},
        {FinNum::Two, 2, FinNum::Three},
        {FinNum::Two, -3, FinNum::Zero},
        {FinNum::Two, -2, FinNum::Zero},
        {FinNum::One, 0, FinNum::One},
        {FinNum::Three, 1, FinNum::Three},
        {FinNum::Zero, -1, FinNum::Zero},
        {FinNum::One, 2147483647, FinNum::Three},
        {FinNum::Two, -2147483647 - 1, FinNum::Zero},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TT::ModifyFinNum(c.from, c.delta), c.to) << TT::ToString(c.from) << " by " << c.delta;
    EXPECT_EQ(TT::IncreaseFinNum(FinNum::Three), FinNum::Three);
    EXPECT_EQ(TT::DecreaseFinNum(FinNum::Zero), FinNum::Zero);
    EXPECT_EQ(TT::DecreaseFinNum(FinNum::Two), FinNum::One);
}

TEST(LevelsTest, RelativeFinNumSaturatesAtBothEnds) {
    struct Case {
        RelativeFinNum from;
        int delta;
        RelativeFinNum to;
    };
    // Six steps up from MinusThree reach Three exactly, while ten steps up from One are cut off
    // there.
    const std::vector<Case> cases = {
        {RelativeFinNum::MinusTwo, -5, RelativeFinNum::MinusThree},
        {RelativeFinNum::One, 10, RelativeFinNum::Three},
        {RelativeFinNum::Zero, -2, RelativeFinNum::MinusTwo},
        {RelativeFinNum::MinusThree, 6, RelativeFinNum::Three},
        {RelativeFinNum::Two, 0, RelativeFinNum::Two},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TT::ModifyRelativeFinNum(c.from, c.delta), c.to) << TT::ToString(c.from);
    EXPECT_EQ(TT::IncreaseRelativeFinNum(RelativeFinNum::Three), RelativeFinNum::Three);
    EXPECT_EQ(TT::DecreaseRelativeFinNum(RelativeFinNum::MinusThree), RelativeFinNum::MinusThree);
}

TEST(LevelsTest, ModifyByReturnsANewValue) {
    FinNum held = FinNum::Two;
    EXPECT_EQ(TT::ModifyBy(held, 1), FinNum::Three);
    EXPECT_EQ(held, FinNum::Two);
    EXPECT_EQ(TT::ModifyBy(FinNum::One, FinNum::Two), FinNum::Three);
    // A relative level acts as a signed step: 3 - 2 = 1.
    EXPECT_EQ(TT::ModifyBy(FinNum::Three, RelativeFinNum::MinusTwo), FinNum::One);
    // Even the lowest level has a share of 0.25, so the result is not simply the level divided by
    // three.
    EXPECT_EQ(TT::FinNumPercDistrib(FinNum::Zero), 0.25f);
    EXPECT_EQ(TT::FinNumPercDistrib(FinNum::Three), 1.0f);
    EXPECT_EQ(TT::EnumValues<FinNum>(),
              (std::vector<FinNum>{FinNum::Zero, FinNum::One, FinNum::Two, FinNum::Three}));
    EXPECT_EQ(TT::EnumValues<RelativeFinNum>().front(), RelativeFinNum::MinusThree);
}

// ---- weighted choice ----

using Spectrum = std::vector<std::pair<std::string, float>>;

TEST(WeightedChoiceTest, FirstRunningSumAboveTheDrawWins) {
    const Spectrum spectrum{{"K1", 1}, {"K2", 0}, {"K3", 3}};
    // The running sums are 1, 1 and 4, and a key wins when its sum is strictly above the draw. At
    // 1.0 the sums of K1 and K2 are not above it, so K3 is taken; K2 adds nothing and can never
    // win.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "K1"},  {0.5f, "K1"}, {0.999f, "K1"}, {1.0f, "K3"},
        {3.99f, "K3"}, {4.0f, "K3"}, // a draw at the total still gives a key: the last one with a weight
        {9.0f, "K3"},
    };
    for (const auto& [r, key] : cases)
        EXPECT_EQ(TT::GetRandomWeightObjectAt(spectrum, r), key) << "r = " << r;
}

TEST(WeightedChoiceTest, NothingToChooseFromGivesTheDefault) {
    EXPECT_EQ(TT::GetRandomWeightObject(Spectrum{}), "");
    EXPECT_EQ(TT::GetRandomWeightObject(Spectrum{{"A", 0}, {"B", 0}}), "");
    // With the negative weight left out, the only sum is 1, which lies above the draw of 0.5.
    EXPECT_EQ(TT::GetRandomWeightObjectAt(Spectrum{{"bad", -2}, {"ok", 1}}, 0.5f), "ok")
        << "a negative weight is never chosen";
    // A map of keys to weights works like a vector of pairs, and a single positive weight wins
    // whatever is drawn.
    EXPECT_EQ(TT::GetRandomWeightObject(std::map<int, float>{{7, 2.0f}}), 7);
}

class SeededTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // A fixed seed makes each run draw the same numbers.
        Engine::Random::SetMasterSeed(1234);
    }
};

TEST_F(SeededTest, WeightedDrawsAlwaysGiveAPositiveKeyInProportion) {
    const Spectrum spectrum{{"K1", 1}, {"K2", 0}, {"K3", 3}};
    std::map<std::string, int> seen;
    // This is a copy, so it advances on its own and can repeat the draws made by the code under
    // test.
    Engine::Rng replay = Engine::Random::Engine();
    for (int i = 0; i < 4000; ++i) {
        const std::string key = TT::GetRandomWeightObject(spectrum);
        // The weights add up to 4, so the draw runs from 0 to 4. A helper that drew more or less
        // than once would put the two generators out of step.
        EXPECT_EQ(key, TT::GetRandomWeightObjectAt(spectrum, replay.Range(0.0f, 4.0f)))
            << "one engine float per draw";
        ++seen[key];
    }
    EXPECT_EQ(seen.count("K2"), 0u);
    EXPECT_EQ(seen.count(""), 0u);
    // K3 holds 3 of the total weight of 4. Over 4000 draws the share has a standard deviation of
    // about 0.007, so 0.03 leaves ample room.
    EXPECT_NEAR(seen["K3"] / 4000.0, 0.75, 0.03);
}

TEST_F(SeededTest, ShuffleSettlesTheLastSlotFirstOnTheShuffleStream) {
    // One seed would show only one of the two possible orders, so several are tried.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        Engine::Random::SetMasterSeed(seed);
        Engine::Rng replay = Engine::Random::Shuffle();
        const Engine::Rng engineBefore = Engine::Random::Engine();
        std::vector<std::string> pair{"a", "b"};
        TT::Shuffle(pair);
        // The draw picks the item that goes into the last slot: 0 brings the first item there and
        // swaps the pair, 1 leaves it as it is.
        const bool swapped = replay.Range(0, 2) == 0;
        EXPECT_EQ(pair,
                  swapped ? (std::vector<std::string>{"b", "a"}) : (std::vector<std::string>{"a", "b"}));
        Engine::Rng engineAfter = Engine::Random::Engine();
        // Next advances a generator and the saved one is const, so the comparison uses a copy.
        EXPECT_EQ(Engine::Rng(engineBefore).Next(), engineAfter.Next()) << "the engine stream is untouched";
    }
    Engine::Rng replay = Engine::Random::Shuffle();
    std::vector<int> none, one{5};
    TT::Shuffle(none);
    TT::Shuffle(one);
    EXPECT_EQ(Engine::Random::Shuffle().Next(), replay.Next()) << "0 or 1 items draw nothing";
}

TEST_F(SeededTest, ShuffleOfFiveItemsDrawsFourTimesFromTheTop) {
    Engine::Rng replay = Engine::Random::Shuffle();
    std::vector<int> items{0, 1, 2, 3, 4};
    std::vector<int> expected = items;
    // The first pass draws from 0 to 4 and fills slot 4; the last, with i = 2, draws 0 or 1 and
    // fills slot 1. That makes four draws. The step down sits between draw and swap because the
    // range uses the old value and the slot the new one.
    for (int i = 5; i > 1;) {
        const int k = replay.Range(0, i);
        --i;
        std::swap(expected[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(i)]);
    }
    TT::Shuffle(items);
    EXPECT_EQ(items, expected);
    // Equal next numbers mean that the shuffle drew exactly as often as the loop above.
    EXPECT_EQ(Engine::Random::Shuffle().Next(), replay.Next());
}

TEST_F(SeededTest, ListExtensionsShuffleHasItsOwnGenerator) {
    KX::QoExtensions::ListExtensions::Seed(99);
    // Seeding the list extension with 99 must give the same numbers as a generator built from 99,
    // independent of the master seed.
    Engine::Rng replay(99);
    const Engine::Rng shuffleBefore = Engine::Random::Shuffle();
    std::vector<int> pair{1, 2};
    KX::QoExtensions::ListExtensions::Shuffle(pair);
    EXPECT_EQ(pair, replay.Range(0, 2) == 0 ? (std::vector<int>{2, 1}) : (std::vector<int>{1, 2}));
    Engine::Rng shuffleAfter = Engine::Random::Shuffle();
    EXPECT_EQ(Engine::Rng(shuffleBefore).Next(), shuffleAfter.Next());
}

TEST_F(SeededTest, PicksAndCoinsUseTheEngineStream) {
    Engine::Rng replay = Engine::Random::Engine();
    const std::vector<char> letters{'a', 'b', 'c'};
    for (int i = 0; i < 50; ++i) {
        // The two sides draw from different generators, so the order in which the arguments are
        // evaluated does not matter.
        EXPECT_EQ(TT::OneRnd(letters), letters[static_cast<std::size_t>(replay.Range(0, 3))]);
        EXPECT_EQ(TT::BoolRND(), replay.Range(0.0f, 1.0f) > 0.5f);
        EXPECT_EQ(TT::PosOrNegRND(), replay.Range(0.0f, 1.0f) > 0.5f ? 1 : -1);
        // Only 'b' is left to pick, yet the helper still draws once. The replay makes the same
        // draw over the range 0 to 1, or everything after it would be out of step.
        EXPECT_EQ(TT::OneRndExcluding(std::vector<char>{'a', 'b'}, 'a'), 'b');
        (void)replay.Range(0, 1);
        // Kept in a variable because it is checked twice and a second call would draw again. The
        // upper bound of the replayed range is left out, so the values are 1 to 3.
        const TT::FinNum positive = TT::RandomPosFinNum();
        EXPECT_NE(positive, FinNum::Zero);
        EXPECT_EQ(static_cast<int>(positive), replay.Range(1, 4));
    }
}

TEST_F(SeededTest, PickingFromNothingLogsAndGivesTheDefault) {
    EXPECT_EQ(TT::OneRnd(std::vector<int>{}), 0);
    EXPECT_TRUE(LoggedError("TT.OneRnd: the list is empty"));
    // Excluding the only item leaves nothing to pick from, which is handled like an empty list: an
    // error is logged and a default value comes back.
    EXPECT_EQ(TT::OneRndExcluding(std::vector<std::string>{"a"}, std::string("a")), "");
    EXPECT_TRUE(LoggedError("TT.OneRndExcluding"));
}

TEST(CollectionsTest, ExAndAddOrIncrement) {
    const char* nothing = nullptr;
    // The check passes when no argument is empty, so a call without arguments passes. Null
    // pointers, empty strings, a lone space and empty lists fail it, and a single such argument is
    // enough.
    EXPECT_TRUE(TT::Ex());
    EXPECT_TRUE(TT::Ex("a", std::string("b")));
    EXPECT_FALSE(TT::Ex("a", " "));
    EXPECT_FALSE(TT::Ex(nothing));
    EXPECT_FALSE(TT::Ex(""));
    const std::vector<int> empty, full{1};
    // Typed as a pointer to a vector, so the call takes the same form as the one with &full below.
    const std::vector<int>* missing = nullptr;
    EXPECT_FALSE(TT::Ex(empty));
    EXPECT_TRUE(TT::Ex(full));
    EXPECT_FALSE(TT::Ex(missing));
    EXPECT_TRUE(TT::Ex(&full));

    std::map<std::string, int> counts;
    // The first call for a key adds it with a count of 1, and the second raises it to 2.
    TT::AddOrIncrement(counts, std::string("x"));
    TT::AddOrIncrement(counts, std::string("x"));
    TT::AddOrIncrement(counts, std::string("y"));
    EXPECT_EQ(counts, (std::map<std::string, int>{{"x", 2}, {"y", 1}}));
}

} // namespace
