/*
 * Runs small fixed scenarios against the level arithmetic, the episode memory and the character
 * trait. The level cases come back as label and result pairs for the caller to judge, while the
 * other two only log what they got and compare nothing.
 */
#include "framework/support/TraitDemos.h"

#include "engine/Log.h"
#include "framework/memory/CharacterTrait.h"
#include "framework/memory/Memory.h"
#include "framework/toolkit/TTRandom.h"
#include "framework/toolkit/TTStrings.h"

namespace BW {

std::vector<std::pair<std::string, bool>> TTTest::TestFinNumOperations() const {
    using TT::FinNum;
    using TT::RelativeFinNum;
    const FinNum two = FinNum::Two;
    // Used by the last case: the result must be Three while two itself is still Two.
    const FinNum unused = TT::ModifyBy(two, 1);
    // Going below the bottom stops at Zero, so Two changed by -3 gives the same level as Two
    // changed by -2.
    return {
        {"Zero ModifyBy 2 is Two", TT::ModifyBy(FinNum::Zero, 2) == FinNum::Two},
        {"Two ModifyBy 2 is Three", TT::ModifyBy(FinNum::Two, 2) == FinNum::Three},
        {"Two ModifyBy -3 is Zero", TT::ModifyBy(FinNum::Two, -3) == FinNum::Zero},
        {"Two ModifyBy -2 is Zero", TT::ModifyBy(FinNum::Two, -2) == FinNum::Zero},
        {"One ModifyBy FinNum Two is Three", TT::ModifyBy(FinNum::One, FinNum::Two) == FinNum::Three},
        {"Three ModifyBy MinusTwo is One",
         TT::ModifyBy(FinNum::Three, RelativeFinNum::MinusTwo) == FinNum::One},
        {"ModifyBy leaves its argument unchanged", two == FinNum::Two && unused == FinNum::Three},
    };
}

void MemoryTest::Test() {
    Memory memory(0.01f);
    for (const char* label : {"a", "b", "c", "d", "b", "e"})
        memory.AddEpisode(label);
    // Label "f" was never added, so the first question includes an unknown candidate.
    const std::vector<std::vector<std::string>> asks{{"b", "c", "f"}, {"b", "c", "d"}, {"b", "d"}};
    for (const auto& candidates : asks) {
        const auto pick = memory.GetMostFresh(candidates, true);
        Engine::Log::Info("MemoryTest GetMostFresh: " + pick.value_or("(none)"));
    }
}

void CharacterTraitTest::Start() {
    // Each decay gets a new trait, but its three groups share it, so the six negative episodes act
    // on what the first five left behind.
    for (float decay : {1.0f, 0.8f}) {
        CharacterTrait<std::string> trait(
            {{0.8f, "HAPPY"}, {0.5f, "CONTENT"}, {0.2f, "UPSET"}, {0.0f, "ANGRY"}}, decay);
        auto report = [&](const char* after) {
            Engine::Log::Info("CharacterTraitTest decay " + TT::FloatToString(decay) + " after " + after +
                              ": " + trait.State());
        };
        trait.PositiveEpisode().PositiveEpisode().NegativeEpisode();
        report("+ + -");
        trait.PositiveEpisode().PositiveEpisode();
        report("+ +");
        for (int i = 0; i < 6; ++i)
            trait.NegativeEpisode();
        report("six -");
    }
}

} // namespace BW
