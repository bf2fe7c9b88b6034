// The task box: the progress list's parse, the throttle and the lag of a changed text, when the box
// hides (no text, the scene not revealed yet), the step panels and the thumbnails of what Vido
// carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoryTest.h"
#include "app/root/GameAssets.h"
#include "app/root/SFManager.h"
#include "engine/render/Renderer.h"
#include "framework/toolkit/TTScene.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "story/TaskBox.h"

namespace {

using namespace Testing;
using SF::TaskStep;

// Checks the progress list's parser on its own, then the real task box inside a running story. The
// parser turns text such as A_true__B_false into named, flagged steps; a faulty item is reported
// but still kept as a step that is not done. For the box, a test writes the task's text and
// progress into story variables, lets virtual time pass and calls UpdateTask by hand. Because
// updates are throttled, the waits between calls decide the outcome as much as the text does.
TEST(TaskProgressTest, ItemsSplitAtDoubleUnderscoresAndFlagsAtTheLastOne) {
    struct Case {
        const char* progress;
        std::vector<TaskStep> steps;
        // How many complaints the parser should make, not how many steps are bad: a sixth item is
        // dropped and adds one, although the five steps kept are fine.
        std::size_t problems;
    };
    const Case cases[] = {
        {"", {}, 0},
        {"LivingIcon_true", {{"LivingIcon", true}}, 0},
        {"A_true__B_false__C_false", {{"A", true}, {"B", false}, {"C", false}}, 0},
        {"A_false__B_false__C_false__D_true__E_true",
         {{"A", false}, {"B", false}, {"C", false}, {"D", true}, {"E", true}},
         0},
        {"A_true__B_true__C_true__D_true__E_true__F_true",
         {{"A", true}, {"B", true}, {"C", true}, {"D", true}, {"E", true}},
         1},                                         // five at most
        {"A_yes", {{"A", false}}, 1},                // neither true nor false
        {"A", {{"A", false}}, 1},                    // no flag
        {"Old_Icon_true", {{"Old_Icon", true}}, 0},  // the flag is after the last "_"
        {"A_true__", {{"A", true}, {"", false}}, 1}, // an empty item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        std::vector<std::string> problems;
        EXPECT_EQ(SF::ParseTaskProgress(c.progress, &problems), c.steps);
        EXPECT_EQ(problems.size(), c.problems);
    }
}

// Starts a game with the fakes, then swaps the fake panels for a real box, built on its own
// object.
class TaskBoxTest : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        NewGame();
        // The real box in place of the fake panels.
        Engine::GameObject::Destroy(Engine::GameObject::Find("Stages")->GetComponent<PanelsStage>());
        Frames(1);
        root = Engine::GameObject::Create("SFManager")
                   ->AddComponent<SF::SFManager>(std::make_shared<SF::GameAssets>());
        root->SetEnabled(false); // only its block and its task pictures are used
        // The table of hiding cases below shows that 0 lets the box appear while -1 hides it, so
        // the other tests start from 0.
        root->BlockQueueUntil = 0;
        // Gives the step names A, B and C pictures to resolve to, so step A should show tasks/A.
        for (const char* name : {"A", "B", "C"})
            root->TaskImages->Images.push_back({name, std::string("tasks/") + name});
        box = &SF::TaskBoxLayout::Build(*Engine::GameObject::Create("HUD"));
        Frames(1);
        ASSERT_EQ(SF::TaskBox::I(), box);
        // The waits in the tests are worked out from this lag of one second: 2.1 is just over
        // twice the lag, and 1.1 just over one.
        box->TaskBoxLag = 1;
    }
    // Writes the variables and nothing else; the box reacts at the next UpdateTask that is let
    // through. Leaving out the progress clears an earlier list.
    void Task(const std::string& what, const std::string& progress = "") {
        LoqVar::TASK_MESSAGE_WHAT.Set(what);
        LoqVar::TASK_MESSAGE_PROGRESS.Set(progress);
    }
    // A task with steps uses a different box from a plain text, so either one counts as shown.
    bool Shown() const { return box->MessageBox->activeSelf() || box->MessageAndProgressBox->activeSelf(); }
    // Moves the clock on by two seconds, which also uses up throttle time for any UpdateTask that
    // follows.
    std::string Typed() {
        RunSeconds(2); // the typewriter ends
        return (box->MessageBox->activeSelf() ? box->Message : box->MessageAndProgress)->text();
    }

    SF::SFManager* root = nullptr;
    SF::TaskBox* box = nullptr;
};

TEST_F(TaskBoxTest, UpdatesAreThrottledAndARewrittenTextShowsOnlyAfterTheLag) {
    Task("Find the cat");
    RunSeconds(2.1); // the set-up holds the first update back for twice the lag
    box->UpdateTask();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(shell->played.back(), "YOURQUEST");
    EXPECT_EQ(box->MessageYourQuest->text(), "YOUR_QUEST");

    // Counted from the first showing, calls at 0.1 s are dropped, the one at 1.1 s hides the box,
    // the one at 1.6 s is throttled because the hiding was 0.5 s ago, and the one at 2.2 s shows
    // the new text.
    Task("Feed the cat");
    RunSeconds(0.1);
    box->UpdateTask(); // within the lag: dropped
    box->UpdateTask();
    EXPECT_TRUE(Shown());
    RunSeconds(1.0);
    box->UpdateTask(); // sees the change: the box hides
    EXPECT_FALSE(Shown());
    RunSeconds(0.5);
    box->UpdateTask(); // throttled
    EXPECT_FALSE(Shown());
    RunSeconds(0.6);
    box->UpdateTask();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Typed(), "Feed the cat");

    // The same text in another scene is a new message too.
    shell->activeScene = "Theatre";
    RunSeconds(1.1);
    box->UpdateTask();
    EXPECT_FALSE(Shown());
}

TEST_F(TaskBoxTest, NoTextOrASceneNotRevealedYetHidesTheBox) {
    struct Case {
        const char* what;
        float blockUntil;
        bool shown;
    };
    // Either an empty text or a negative block is enough to hide the box. A large positive block
    // does not hide it.
    const Case cases[] = {{"Go", 0, true}, {"", 0, false}, {"Go", -1, false}, {"Go again", 1e6f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " block " + std::to_string(c.blockUntil));
        // Puts the box back to its starting state so that no row depends on the one before, which
        // is also why each row waits out twice the lag again.
        box->Setup();
        root->BlockQueueUntil = c.blockUntil;
        Task(c.what);
        RunSeconds(2.1);
        box->UpdateTask();
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(TaskBoxTest, StepsShowTheirPicturesTickedWhenDone) {
    Task("Three things", "A_true__B_false__C_false");
    RunSeconds(2.1);
    box->UpdateTask();
    ASSERT_TRUE(box->MessageAndProgressBox->activeSelf());
    // There is one panel for each possible number of steps, at index count minus one. Three steps
    // light up index 2 and the others stay off.
    for (std::size_t n = 0; n < box->FiveTaskProgressPanels.size(); ++n)
        EXPECT_EQ(box->FiveTaskProgressPanels[n]->activeSelf(), n == 2) << "panel " << n;
    Engine::GameObject& panel = *box->FiveTaskProgressPanels[2].Get();
    // Pairs the tag of each step's object with whether its tick should show, in the order of the
    // progress text.
    const std::vector<std::pair<const std::string*, bool>> steps = {
        {&BW::TT::FirstObject, true}, {&BW::TT::SecondObject, false}, {&BW::TT::ThirdObject, false}};
    const char* pictures[] = {"tasks/A", "tasks/B", "tasks/C"};
    for (std::size_t k = 0; k < steps.size(); ++k) {
        Engine::GameObject* step = BW::TT::FindObjectChildWithTag(&panel, *steps[k].first);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(BW::TT::FindObjectChildWithTag(step, BW::TT::FirstImage)
                      ->GetComponent<Engine::SpriteRenderer>()
                      ->sprite,
                  pictures[k]);
        EXPECT_EQ(BW::TT::FindObjectChildWithTag(step, BW::TT::SecondImage)->activeSelf(), steps[k].second);
    }
    EXPECT_EQ(Typed(), "Three things");
}

TEST_F(TaskBoxTest, ThumbnailsShowWhatVidoCarriesAndNothingWhenHeCarriesNothing) {
    // Reads the thumbnails afresh at each call, so it can be used before and after an update.
    auto held = [&] {
        std::vector<bool> out;
        for (const auto& t : box->ItemsRecapped)
            out.push_back(t->activeSelf());
        return out;
    };
    // A new game may already have given Vido something, so everything is taken from its holder
    // first.
    for (const auto& o : SF::StoryRun::Current()->Objects)
        o->SetInPossessionOf(nullptr);
    box->UpdateItemsInBox();
    EXPECT_EQ(held(), std::vector<bool>(box->ItemsRecapped.size(), false));
    for (const char* id : {"CAT", "FAKE_CAT"}) {
        SF::InventoryObject& o = SF::StoryRun::Current()->GetObject(id);
        o.Exists = true;
        o.SetInPossessionOf(SF::NPC::Vido());
    }
    box->UpdateItemsInBox();
    // Thumbnails fill from the front: two carried objects turn on the first two and leave the rest
    // off.
    std::vector<bool> two(box->ItemsRecapped.size(), false);
    two[0] = two[1] = true;
    EXPECT_EQ(held(), two);
}

} // namespace
