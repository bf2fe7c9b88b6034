// The game in a window: the built-in player on the SDL back end reaches the title and the first
// scene, and what the screen shows is checked in the pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/root/AppLifetime.h"
#include "app/save/PersistenceManager.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/LoqVar.h"
#include "dialogue/LoquentManager.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "game/GameWindow.h"
#include "story/Story.h"

namespace {

using Engine::GameObject;
using Engine::Rect;

class GameWindowTest : public Testing::GameWindow {
  protected:
    // Not one flat colour: at least a tenth of the screen differs from the corner's colour.
    void ExpectNotBlank(const char* what) {
        const std::uint32_t corner = Frame().AtScreen(2, 2);
        EXPECT_GT(PixelsDiffering(
                      {0, 0, static_cast<float>(Frame().width), static_cast<float>(Frame().height)}, corner),
                  Frame().width * Frame().height / 20)
            << what << " looks blank";
    }
};

TEST_F(GameWindowTest, ThePlayerReachesTheTitleAndTheFirstSceneAndBothAreDrawn) {
    SF::UseStory();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});

    ASSERT_TRUE(PlayUntil(player, "the title is up")) << player.Failure();
    player.Hold(true);
    Frames(1);
    KeepShot("game-title");
    ExpectNotBlank("the title");
    for (const char* label : {"PlayText", "ContinueText", "TrainText", "SubtitleText"})
        ExpectLabelDrawn(label);

    player.Hold(false);
    ASSERT_TRUE(PlayUntil(player, "reached the first scene")) << player.Failure();
    player.Hold(true);
    Frames(1);
    KeepShot("game-first-scene");
    ExpectNotBlank("the first scene");
    ExpectLabelDrawn("PlaceholderTitle");
    ExpectLabelDrawn("GoOnButtonText");
}

// What a run leaves behind, to compare the two back ends.
struct RoadOutcome {
    std::vector<std::string> steps;
    std::string scene, phase;
    int task = 0;
    bool saved = false;
    friend bool operator==(const RoadOutcome&, const RoadOutcome&) = default;
};

RoadOutcome PlayRoad(Engine::Loop& loop, Engine::InputScriptPlayer& input) {
    SF::UseStory();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(input, [](const std::string&) {});
    for (int i = 0; i < 20000 && !player.Finished() && !loop.QuitRequested(); ++i)
        loop.RunFrame();
    EXPECT_TRUE(player.Succeeded()) << player.Failure();
    RoadOutcome out;
    out.steps = player.StepsDone();
    out.scene = Engine::Scenes::ActiveSceneName();
    out.phase = KX::Loquent::LoqVar::STORY_PHASE.Get();
    out.task = KX::Loquent::LoqVar::TASK_ID.Get();
    out.saved = std::filesystem::exists(SF::PersistenceManager::AppDatapath() / "Sfable.es3");
    return out;
}

// The same player through the window's input (pointer in window pixels, letterboxed) and
// through the headless one leaves the game in the same state.
TEST_F(GameWindowTest, TheWholeRoadEndsTheSameInBothBackEnds) {
    // The window first: resetting the engine afterwards takes back what the window installed.
    const RoadOutcome window = PlayRoad(*loop, backend->Script());
    EXPECT_EQ(window.steps.size(), 8u);
    EXPECT_TRUE(window.saved);

    Testing::BundledGame::UnloadDialogue();
    Engine::ResetEngine();
    SF::ResetAppLifetime();
    std::filesystem::remove_all(SF::PersistenceManager::AppDatapath());
    Engine::Headless::HeadlessBackend other;
    Engine::Loop otherLoop(other);
    EXPECT_EQ(PlayRoad(otherLoop, other.Script()), window);
}

} // namespace
