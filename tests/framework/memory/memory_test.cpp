/*
 * Checks how remembered episodes fade and how a trait turns its positive and negative episodes
 * into a state, then runs components that demonstrate both. Expected strengths in the memory tests
 * follow from how many additions came after an episode, so inserting or moving an AddEpisode call
 * shifts the numbers below it. The trait tests likewise build on a running tally within each test.
 * The demo test reads the memory and trait results from captured log lines.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "framework/FrameworkTest.h"
#include "framework/memory/CharacterTrait.h"
#include "framework/memory/Memory.h"
#include "framework/support/TraitDemos.h"

namespace {

using BW::Memory;

class MemoryTest : public Testing::FrameworkTest {};

TEST_F(MemoryTest, DecayOrderAndLeastRecentPicks) {
    // With decay 0.01, an addition takes 0.01 from the episodes already held. Five additions
    // follow "a", so it stands at 0.95. The second "b" sets that episode back to 1, and "e" then
    // lowers it to 0.99.
    Memory memory(0.01f);
    for (const char* label : {"a", "b", "c", "d", "b", "e"})
        memory.AddEpisode(label);
    EXPECT_EQ(memory.AllEpisodes(), (std::vector<std::string>{"a", "b", "c", "d", "e"}))
        << "b keeps its place";
    EXPECT_NEAR(memory.EpisodeCurrentMemory("a"), 0.95f, 1e-5);
    EXPECT_NEAR(memory.EpisodeCurrentMemory("b"), 0.99f, 1e-5);
    EXPECT_NEAR(memory.EpisodeCurrentMemory("c"), 0.97f, 1e-5);
    EXPECT_NEAR(memory.EpisodeCurrentMemory("d"), 0.98f, 1e-5);
    EXPECT_EQ(memory.EpisodeCurrentMemory("e"), 1.0f);
    EXPECT_EQ(memory.EpisodeCurrentMemory("unknown"), 0.0f);

    EXPECT_EQ(memory.GetMostFresh({"b", "c", "f"}, true), "f") << "an unknown candidate wins";
    // The pick itself recorded "f" at full strength, so these calls change the memory and their
    // order matters.
    EXPECT_EQ(memory.EpisodeCurrentMemory("f"), 1.0f);
    // Despite the method's name, the weakest candidate is returned: "c" has gone longest without
    // being added. Once picked it is fresh again, which leaves "d" as the older of the next pair.
    EXPECT_EQ(memory.GetMostFresh({"b", "c", "d"}, true), "c");
    EXPECT_EQ(memory.GetMostFresh({"b", "d"}, false), "d");
    EXPECT_EQ(memory.GetMostFresh({"b"}, false), "b") << "a single remembered candidate";
    const int count = memory.Count();
    EXPECT_EQ(memory.GetMostFresh({}, true), std::nullopt);
    EXPECT_EQ(memory.Count(), count) << "nothing recorded for an empty list";
}

TEST_F(MemoryTest, SinglePrecisionDecidesWhenAnEpisodeIsForgotten) {
    // Survival counts of float subtraction; in double the 0.1 and 0.01 counts would differ by one.
    const std::vector<std::pair<float, int>> cases = {
        {0.2f, 5}, {0.1f, 9}, {0.01f, 100}, {0.5f, 1}, {0.25f, 3}};
    // A strength of exactly 0 counts as forgotten: decay 0.5 goes 1, 0.5, 0, so one later addition
    // is survived and the second removes the episode.
    for (const auto& [decay, survives] : cases) {
        Memory memory(decay);
        memory.AddEpisode("old");
        for (int i = 1; i <= survives; ++i)
            memory.AddEpisode("new" + std::to_string(i));
        EXPECT_GT(memory.EpisodeCurrentMemory("old"), 0.0f) << "decay " << decay << " after " << survives;
        memory.AddEpisode("one more");
        EXPECT_EQ(memory.EpisodeCurrentMemory("old"), 0.0f)
            << "decay " << decay << " forgotten by " << survives + 1;
        // By now "new1" has seen exactly the number of later additions that an episode survives,
        // so it has moved to the front but is still held.
        EXPECT_EQ(memory.AllEpisodes().front(), "new1");
    }
}

TEST_F(MemoryTest, WithoutDecayThePickIsUniformAmongKnownCandidates) {
    // Without decay the three strengths stay tied at 1 and chance decides. The fixed seed makes
    // the run repeatable; about 100 picks each are expected, so 70 leaves room for scatter.
    Engine::Random::SetMasterSeed(3);
    Memory memory;
    const std::vector<std::string> candidates{"x", "y", "z"};
    for (const auto& c : candidates)
        memory.AddEpisode(c);
    std::map<std::string, int> picks;
    for (int i = 0; i < 300; ++i)
        ++picks[*memory.GetMostFresh(candidates, true)];
    for (const auto& c : candidates) {
        EXPECT_EQ(memory.EpisodeCurrentMemory(c), 1.0f);
        EXPECT_GT(picks[c], 70) << c;
    }
}

TEST_F(MemoryTest, SavedFormRoundTripsAndRejectsBadStrengths) {
    Memory memory(0.2f);
    memory.AddEpisode("a");
    memory.AddEpisode("b");
    const Memory back = Memory::FromJson(memory.ToJson());
    EXPECT_EQ(back.decay, 0.2f);
    EXPECT_EQ(back.episodes, memory.episodes);

    // An ordered_json is needed here because a plain json object would sort its keys and lose the
    // episode order. A negative strength and a text value are dropped, while 3 is cut down to 1.
    const auto json = nlohmann::ordered_json::parse(
        R"({"decay":0.1,"episodes":{"z":0.5,"neg":-1,"big":3,"txt":"x","a":1}})");
    const Memory loaded = Memory::FromJson(json);
    EXPECT_EQ(loaded.AllEpisodes(), (std::vector<std::string>{"z", "big", "a"})) << "file order kept";
    EXPECT_EQ(loaded.EpisodeCurrentMemory("big"), 1.0f);
    EXPECT_TRUE(LoggedWarning("\"neg\" has strength"));
    EXPECT_EQ(Memory::FromJson(nlohmann::ordered_json::array()).Count(), 0);
}

// ---- character trait ----

TEST(CharacterTraitTest, BoundaryWalk) {
    BW::CharacterTrait<std::string> trait({{0.2f, "LOW"}, {0.8f, "HIGH"}, {0.0f, "NONE"}, {0.5f, "MID"}});
    EXPECT_EQ(trait.Boundaries.front().Label, "HIGH") << "sorted from the highest";
    // With no episodes there is no share to compute, so the result is NaN rather than 0 or 1.
    EXPECT_TRUE(std::isnan(trait.HowMuchPositivityInPerc()));
    EXPECT_EQ(trait.State(), "") << "no episodes: the default";
    // Two positives out of three give 0.667, which reaches 0.5 but not 0.8. The state belongs to
    // the highest boundary that the share reaches.
    trait.PositiveEpisode().PositiveEpisode().NegativeEpisode();
    EXPECT_EQ(trait.State(), "MID");
    trait.PositiveEpisode().PositiveEpisode();
    EXPECT_EQ(trait.HowMuchPositivityInPerc(), 0.8f);
    EXPECT_EQ(trait.State(), "HIGH") << "exactly 0.8 qualifies";
    for (int i = 0; i < 6; ++i)
        trait.NegativeEpisode();
    EXPECT_NEAR(trait.HowMuchPositivityInPerc(), 4.0f / 11, 1e-6);
    EXPECT_EQ(trait.State(), "LOW");
    EXPECT_NEAR(trait.HowMuchNegativityInPerc(), 7.0f / 11, 1e-6);
}

TEST(CharacterTraitTest, AgeingAndRefusedBoundaries) {
    // The second argument ages older episodes: one newer episode halves the impact of the first,
    // while its original Impact is kept. The positive share becomes 1 / (1 + 0.5) = 2/3.
    BW::CharacterTrait<int> aged({{0.5f, 1}}, 0.5f);
    aged.NegativeEpisode(1, "lost").PositiveEpisode(1);
    EXPECT_EQ(aged.AllEpisodes.front().DecayedImpact, 0.5f);
    EXPECT_EQ(aged.AllEpisodes.front().Impact, 1.0f);
    EXPECT_NEAR(aged.HowMuchPositivityInPerc(), 2.0f / 3, 1e-6);
    EXPECT_EQ(aged.State(), 1);

    BW::CharacterTrait<int> high({{0.9f, 7}});
    high.NegativeEpisode();
    EXPECT_EQ(high.State(), 0) << "below the lowest boundary: the default";

    for (float bad : {-0.1f, 1.01f}) {
        try {
            BW::CharacterTrait<int> t({{bad, 1}});
            // ADD_FAILURE does not stop the test, so the second bad value is still tried after the
            // first one fails.
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Must use % as boundaries");
        }
    }
}

class DemosTest : public Testing::FrameworkTest {};

TEST_F(DemosTest, DiagnosticComponentsReportWhatTheRulesSay) {
    auto* object = Engine::GameObject::Create("Demos");
    for (const auto& [description, holds] : object->AddComponent<BW::TTTest>()->TestFinNumOperations())
        EXPECT_TRUE(holds) << description;
    // The BW qualifier selects the component; the bare name would mean the fixture above.
    object->AddComponent<BW::MemoryTest>()->Test();
    EXPECT_EQ(CountLogged("MemoryTest GetMostFresh: f"), 1);
    EXPECT_EQ(CountLogged("MemoryTest GetMostFresh: c"), 1);
    EXPECT_EQ(CountLogged("MemoryTest GetMostFresh: d"), 1);
    object->AddComponent<BW::CharacterTraitTest>();
    // The trait component writes its lines once a frame has run, whereas Test() above logs during
    // the call.
    Frames(1);
    EXPECT_EQ(CountLogged("decay 1 after + + -: CONTENT"), 1);
    EXPECT_EQ(CountLogged("decay 1 after + +: HAPPY"), 1);
    EXPECT_EQ(CountLogged("decay 1 after six -: UPSET"), 1);
}

} // namespace
