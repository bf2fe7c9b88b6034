// Animators: the parameter store, transitions and trigger consumption, layers, Play and Rebind,
// state events, and controllers read from JSON.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/render/Animator.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Idle -> Run while State == 1; any state -> Hit on the Hit trigger; Hit -> Idle at its end.
// A second layer "Upper" (weight 0) with a Wave state reached by the Wave trigger.
constexpr const char* kSkater = R"({
  "name": "Skater",
  "parameters": [
    {"name": "State", "type": "int", "default": 0},
    {"name": "animSpeed", "type": "float", "default": 1},
    {"name": "Grounded", "type": "bool", "default": true},
    {"name": "Hit", "type": "trigger"},
    {"name": "Wave", "type": "trigger"},
    {"name": "Unused", "type": "trigger"}
  ],
  "layers": [
    {"name": "Base", "default": "Idle",
     "states": [
       {"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"param": "State", "mode": "equals", "value": 1}]}]},
       {"name": "Run", "clip": "run_loop", "speed": 2,
        "transitions": [{"to": "Idle", "conditions": [{"param": "State", "mode": "notequal", "value": 1}]}]},
       {"name": "Hit", "length": 0.5, "loop": false, "transitions": [{"to": "Idle", "exitTime": 1}]}
     ],
     "any": [{"to": "Hit", "conditions": [{"param": "Hit", "mode": "if"}]}]},
    {"name": "Upper", "weight": 0,
     "states": [
       {"name": "Rest", "transitions": [{"to": "Wave", "conditions": [{"param": "Wave", "mode": "if"}]}]},
       {"name": "Wave"}
     ]}
  ]
})";

// Gives each test a fresh animator already bound to the kSkater controller. Tests then advance it
// in one of two ways: through whole engine frames, or by calling Evaluate directly with a chosen
// number of seconds.
class AnimatorTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        // The base setup comes first, before any game object is created. A failed ASSERT in SetUp
        // makes gtest skip the test body, so the tests can use animator without checking it.
        EngineTest::SetUp();
        std::string error;
        auto c = AnimatorController::FromJson(kSkater, error);
        ASSERT_TRUE(c) << error;
        ASSERT_TRUE(AnimatorControllers::Register(c));
        animator = GameObject::Create("Skater")->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("Skater"));
    }
    // Copies the name into a string of its own, so the result does not depend on the temporary
    // state info.
    std::string Base() const { return std::string(animator->GetCurrentAnimatorStateInfo(0).name); }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackWithTheirTypes) {
    EXPECT_EQ(animator->GetInteger("State"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("animSpeed"), 1);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    animator->SetInteger("State", 7);
    animator->SetFloat("animSpeed", 0.75f);
    animator->SetBool("Grounded", false);
    EXPECT_EQ(animator->GetInteger("State"), 7);
    EXPECT_FLOAT_EQ(animator->GetFloat("animSpeed"), 0.75f);
    EXPECT_FALSE(animator->GetBool("Grounded"));
    EXPECT_TRUE(animator->HasParameter("Hit"));
    EXPECT_FALSE(animator->HasParameter("StateFullBody"));

    // Unknown names and wrong types are ignored with one warning per name.
    animator->SetInteger("StateFullBody", 3);
    animator->SetInteger("StateFullBody", 4);
    // State is an int, so a float write is dropped and the 7 set earlier must survive.
    animator->SetFloat("State", 2.5f);
    EXPECT_EQ(animator->GetInteger("StateFullBody"), 0);
    EXPECT_EQ(animator->GetInteger("State"), 7);
    // Two sets and one get use the unknown name, yet a single warning is expected. The search text
    // is the full name, so a warning about State alone does not count.
    int warnings = 0;
    for (auto& e : logs)
        if (e.type == LogType::Warning && e.message.find("StateFullBody") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatUsesThemOrByReset) {
    animator->SetTrigger("Hit");
    animator->SetTrigger("Unused");
    EXPECT_TRUE(animator->GetBool("Hit"));
    // One frame is enough for the any-state transition to fire, whichever state the layer is in.
    Frames(1);
    EXPECT_EQ(Base(), "Hit");
    EXPECT_FALSE(animator->GetBool("Hit"));   // consumed
    EXPECT_TRUE(animator->GetBool("Unused")); // nothing uses it: it stays set
    animator->ResetTrigger("Unused");
    EXPECT_FALSE(animator->GetBool("Unused"));
    // The exit time of 1 is in normalized units, so Hit leaves after one full pass of its 0.5 s
    // length. Running 0.6 s leaves a margin over that.
    RunSeconds(0.6); // Hit lasts 0.5 s, then exits to Idle
    EXPECT_EQ(Base(), "Idle");
}

TEST_F(AnimatorTest, IntStateDrivesTransitionsAndTimeFollowsSpeeds) {
    animator->SetInteger("State", 1);
    // Evaluating zero seconds tests the transitions without moving time, so Run is entered at its
    // very start and the next step measures from 0.
    animator->Evaluate(0);
    EXPECT_EQ(Base(), "Run");
    animator->speed = 0.5f;
    animator->Evaluate(1);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 1); // 1 s x animator 0.5 x state 2 over a 1 s clip
    EXPECT_EQ(info.clip, "run_loop");
    // The reported speed is the product of both factors, 0.5 x 2 = 1, not the state's own 2.
    EXPECT_FLOAT_EQ(info.speed, 1);
    EXPECT_TRUE(info.IsName("Run"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Run"));
    // Run leaves on any value other than 1, and Idle leaves only on 1, so 2 settles in Idle.
    animator->SetInteger("State", 2);
    animator->Evaluate(0);
    EXPECT_EQ(Base(), "Idle");
}

TEST_F(AnimatorTest, LayersKeepTheirOwnStatesAndWeights) {
    EXPECT_EQ(animator->layerCount(), 2);
    const int upper = animator->GetLayerIndex("Upper");
    ASSERT_EQ(upper, 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(upper), 0);
    // Weights are clamped to the range 0 to 1, so 1.5 is stored as 1.
    animator->SetLayerWeight(upper, 1.5f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(upper), 1);
    animator->SetLayerWeight(0, 0.2f); // the base layer always weighs 1
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
    // Only Upper has a transition that tests Wave. The base layer must stay in Idle while the
    // other layer moves.
    animator->SetTrigger("Wave");
    animator->Evaluate(0);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(upper).name, "Wave");
    EXPECT_EQ(Base(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsAndRebindGoesBackToTheFirstFrame) {
    std::vector<std::pair<int, int>> entered;
    // Subscribed before the first Play, so both jumps are seen. The handler gets the layer index
    // and the hash of the state name.
    animator->onStateEnter.Subscribe([&](int layer, int hash) { entered.emplace_back(layer, hash); });
    animator->Play("Wave");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Wave"); // the first layer that has it
    // Play takes effect inside the call: the state and its normalized start time of 0.25 can be
    // read back with no Evaluate between.
    animator->Play("Run", 0, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    // Checks the size before indexing. Entry 0 is Wave on layer 1 and entry 1 is Run on layer 0.
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[1], (std::pair<int, int>{0, Animator::StringToHash("Run")}));
    animator->Play("Nowhere");
    EXPECT_TRUE(LoggedWarning("Nowhere"));

    // Moves a parameter and a layer weight off their defaults, so the checks below show that
    // Rebind restores both as well as the states.
    animator->SetInteger("State", 5);
    animator->SetLayerWeight(1, 1);
    animator->Rebind();
    // With State back at 0 no transition applies, and zero seconds add no time, so Idle must still
    // read 0.
    animator->Evaluate(0);
    EXPECT_EQ(Base(), "Idle");
    EXPECT_EQ(animator->GetInteger("State"), 0);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(AnimatorTest, ControllersThatCannotWorkAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each entry pairs a broken controller with a fragment of the expected error, so the rest of
    // the wording can change freely. The unknown parameter type case also has an empty layer list,
    // yet the type is the reported reason: parameters are checked before layers.
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {R"({"name":"A","layers":[]})", "has no layer"},
        {R"({"name":"A","layers":[{"name":"L","states":[]}]})", "has no state"},
        {R"({"name":"A","layers":[{"name":"L","default":"X","states":[{"name":"S"}]}]})", "default state X"},
        {R"({"name":"A","layers":[{"name":"L","states":[{"name":"S","transitions":[{"to":"T"}]}]}]})",
         "transition to T"},
        {R"({"name":"A","layers":[{"name":"L","states":[{"name":"S","transitions":[{"to":"S","conditions":[{"param":"P"}]}]}]}]})",
         "tests P"},
        {R"({"name":"A","parameters":[{"name":"P","type":"colour"}],"layers":[]})", "unknown type"},
        {R"({"name":"A","layers":[{"name":"L","states":[{"name":"S","speed":"fast"}]}]})", "wrong type"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::FromJson(c.json, error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // An unknown name leaves the current controller in place, unlike the unresolved object below,
    // which leaves the animator with none.
    EXPECT_FALSE(animator->SetController("NoSuchController"));
    EXPECT_EQ(animator->controller()->name, "Skater"); // unchanged

    // Built by hand instead of through FromJson, so it has never been resolved. Setting it logs an
    // error and the animator ends up with a null controller.
    auto unresolved = std::make_shared<AnimatorController>();
    unresolved->name = "Raw";
    animator->SetController(std::shared_ptr<const AnimatorController>(unresolved));
    EXPECT_TRUE(LoggedError("not resolved"));
    EXPECT_EQ(animator->controller(), nullptr);
    // Both calls must return normally with a null controller; nothing is checked after them.
    animator->SetInteger("State", 1); // safe with no controller
    animator->Evaluate(1);
}

} // namespace
