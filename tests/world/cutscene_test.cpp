// The cut scenes on the bundled story: the introduction of a new game, its skip offered after
// 7 s and no replay, a skip before the story's cut-scene task is there (held, then reported, so the
// quest goes on), the automatic end, and the replay that moves the automatic end.
#include <gtest/gtest.h>

#include "StageGame.h"
#include "dialogue/LoqVar.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "world/CutScenes.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using SF::CutScenesManager;

class CutSceneTest : public Testing::StageGame {
  protected:
    // The new game's cut scene, set up (the player held before it skips anything).
    CutScenesManager* ToTheIntro() {
        EXPECT_TRUE(PlayTo("started a new game"));
        EXPECT_TRUE(RunUntil(
            [] {
                const CutScenesManager* m = CutScenesManager::I();
                return m && !m->setuppable.IsToBeSetupped();
            },
            10));
        return CutScenesManager::I();
    }
    static bool Shown(const Engine::Ref<SF::SpriteButton>& b) { return b && b->gameObject().activeSelf(); }
};

TEST_F(CutSceneTest, TheIntroPlaysOnANewGameAndOffersOnlyItsSkipAfterSevenSeconds) {
    CutScenesManager* m = ToTheIntro();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->currentScene, nullptr);
    EXPECT_EQ(m->currentScene->Name, "GIRLS_INTRO");
    RunSeconds(6.5);
    EXPECT_FALSE(Shown(m->SkipButton));
    RunSeconds(1.0);
    EXPECT_TRUE(Shown(m->SkipButton));
    EXPECT_FALSE(Shown(m->ReplayButton));
    // The scene's texts came from their keys.
    EXPECT_NE(m->currentScene->ToBeTranslated.front()->text(), "CUTSCENE_INTRO_CAPTION");
    EXPECT_TRUE(m->currentScene->Root->activeSelf());
}

// Skipped at once, before the first quest has reached its cut-scene task: the end is held, then
// reported when the story waits for it, and the story moves on to the house.
TEST_F(CutSceneTest, ASkipBeforeTheStoryWaitsForItIsHeldAndStillEndsTheTask) {
    CutScenesManager* m = ToTheIntro();
    ASSERT_NE(m, nullptr);
    m->EndScene();
    EXPECT_TRUE(m->ended);
    EXPECT_TRUE(m->EndHeld());
    ASSERT_TRUE(RunUntil([m] { return m->Reported(); }, 30));
    EXPECT_TRUE(RunUntil([] { return Engine::Scenes::ActiveSceneName() == "World"; }, 60));
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "TOWARDS_FIRST_MATCH");
}

// Left alone, the scene ends by itself after its own time; a later skip changes nothing.
TEST_F(CutSceneTest, TheSceneEndsByItselfAfterItsTimeAndASkipAfterThatChangesNothing) {
    CutScenesManager* m = ToTheIntro();
    ASSERT_NE(m, nullptr);
    const float skipTime = m->currentScene->SkipTime;
    ASSERT_TRUE(RunUntil([m] { return m->currentScene->Root->activeSelf(); }, 10)); // the title card closed
    const float started = Engine::Time::time();
    ASSERT_TRUE(RunUntil([m] { return m->ended; }, skipTime + 2));
    EXPECT_NEAR(Engine::Time::time() - started, skipTime, 0.1f);
    ASSERT_TRUE(RunUntil([m] { return m->Reported(); }, 30));
    m->EndScene();
    EXPECT_TRUE(m->Reported());
}

// A replay kills the pending automatic end and shows the title again; the end then comes the
// scene's time after the replay started to play.
TEST_F(CutSceneTest, AReplayMovesTheAutomaticEnd) {
    CutScenesManager* m = ToTheIntro();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(RunUntil([m] { return m->currentScene->Root->activeSelf(); }, 10));
    const float skipTime = m->currentScene->SkipTime;
    RunSeconds(skipTime - 2);
    m->ReplayScene();
    EXPECT_TRUE(m->replaying);
    EXPECT_FALSE(m->currentScene->Root->activeSelf());
    m->ReplayScene(); // a second one while the first is under way: nothing
    ASSERT_TRUE(RunUntil([m] { return m->currentScene->Root->activeSelf(); }, 10));
    const float replayed = Engine::Time::time();
    EXPECT_FALSE(m->replaying);
    RunSeconds(3);
    EXPECT_FALSE(m->ended); // the first automatic end is gone
    ASSERT_TRUE(RunUntil([m] { return m->ended; }, skipTime));
    EXPECT_NEAR(Engine::Time::time() - replayed, skipTime, 0.1f);
}

// An unknown scene id is an error naming it.
TEST_F(CutSceneTest, AnUnknownSceneIdNamesItself) {
    CutScenesManager* m = ToTheIntro();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(&m->GetSceneByName("ending_demo"), &m->GetSceneByName("ENDING_DEMO"));
    try {
        m->GetSceneByName("NO_SUCH_SCENE");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No scene NO_SUCH_SCENE");
    }
}

} // namespace
