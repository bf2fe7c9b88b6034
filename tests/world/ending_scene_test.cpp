// The ending in the cut-scene scene on the bundled game: an ending cut scene's end waits behind
// the ending screen (the story is told nothing while the player reads), and the credits' skip
// hands the end to the story, which ends the game and goes back to the title.
#include <gtest/gtest.h>

#include "StageGame.h"
#include "engine/Scene.h"
#include "story/Diary.h"
#include "story/DiaryScenes.h"
#include "story/Ending.h"
#include "world/CutScenes.h"

namespace {

using SF::CutScenesManager;

class EndingSceneTest : public Testing::StageGame {};

TEST_F(EndingSceneTest, AnEndingsEndWaitsForTheEndingScreenAndItsSkipEndsTheStory) {
    SF::UseNewsDiaryAndEnding();
    ASSERT_TRUE(PlayTo("started a new game"));
    ASSERT_TRUE(RunUntil(
        [] {
            const CutScenesManager* m = CutScenesManager::I();
            return m && !m->setuppable.IsToBeSetupped();
        },
        10));
    CutScenesManager* m = CutScenesManager::I();
    SF::EndingScreen* screen = SF::EndingScreen::I();
    ASSERT_TRUE(m && screen);
    m->currentScene = &m->GetSceneByName("ENDING_DEMO");
    m->EndScene();
    EXPECT_TRUE(screen->Showing());
    EXPECT_TRUE(screen->Panel->activeSelf());
    RunSeconds(30); // long past the story's wait for its cut scene
    EXPECT_FALSE(m->Reported()) << "the story heard of the end before the player read on";
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "CutScenes");

    screen->ToDiary();
    SF::DiaryManager* diary = screen->Diary.Get();
    ASSERT_TRUE(diary && diary->showing);
    diary->SkipTheDiary();
    RunSeconds(SF::DiaryManager::kSkipAfter + 1);
    ASSERT_TRUE(diary->Skip->gameObject().activeSelf());
    diary->SkipPressed();
    EXPECT_TRUE(RunUntil([m] { return !CutScenesManager::I() || m->Reported(); }, 10));
    EXPECT_TRUE(RunUntil([] { return Engine::Scenes::ActiveSceneName() == "Intro"; }, 60));
}

} // namespace
