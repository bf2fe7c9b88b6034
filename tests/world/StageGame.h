// Fixture of the tests that run the real staged scenes: the bundled game with the real story, the
// theatre and the cut scenes registered, headless; the built-in player takes the game to where a
// test wants it (a new game's cut scene, the first staged conversation) and is then held, so the
// test drives the scene itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Hooks.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "engine/Scene.h"
#include "story/Story.h"
#include "support/BundledGame.h"
#include "support/EngineTest.h"
#include "world/StagedScenes.h"
#include "world/theatre/TheatreDialogueManager.h"

namespace Testing {

class StageGame : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game.Use();
        SF::UseStory();
        SF::UseStagedScenes();
        SF::RegisterGameScenes();
        Engine::Scenes::LoadScene("Intro");
        player = std::make_unique<SF::AutoPlayer>(backend.Script(), [](const std::string&) {});
    }
    void TearDown() override {
        player.reset();
        game.UnloadDialogue();
        EngineTest::TearDown();
        game.Release();
    }

    // Frames until `reached` holds (false when `seconds` of game time pass first).
    bool RunUntil(const std::function<bool()>& reached, double seconds = 120) {
        const auto frames = static_cast<int>(seconds * 1e6 / static_cast<double>(backend.Step()));
        for (int i = 0; i < frames; ++i) {
            if (reached()) return true;
            loop.RunFrame();
        }
        return reached();
    }

    // The player plays up to the named step (done), then holds.
    bool PlayTo(const std::string& step) {
        const bool done = RunUntil(
            [&] {
                const auto& steps = player->StepsDone();
                return player->Finished() || std::find(steps.begin(), steps.end(), step) != steps.end();
            },
            400);
        player->Hold(true);
        return done && !player->Finished();
    }

    // The staged conversation is running and waits for a click.
    bool WaitsForAClick(double seconds = 10) {
        return RunUntil(
            [] {
                const SF::TheatreDialogueManager* m = SF::TheatreDialogueManager::I();
                return m && m->Advanceable();
            },
            seconds);
    }

    BundledGame game;
    std::unique_ptr<SF::AutoPlayer> player;
};

} // namespace Testing
