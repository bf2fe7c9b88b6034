// Test fixture for the game in a window: the bundled game's data on the SDL back end, and frames
// until the built-in player has done a step of the road.
#pragma once

#include <string>

#include "app/scenes/AutoPlayer.h"
#include "sdl/SdlTest.h"
#include "support/BundledGame.h"

namespace Testing {

class GameWindow : public SdlTest {
  protected:
    void BeforeOpen() override { game.Use(); }
    void TearDown() override {
        game.UnloadDialogue();
        SdlTest::TearDown();
        game.Release();
    }

    // Frames until the player has done `step` (or failed, or the budget is spent).
    bool PlayUntil(SF::AutoPlayer& player, const std::string& step, int maxFrames = 6000) {
        auto done = [&] {
            for (const std::string& s : player.StepsDone())
                if (s == step) return true;
            return false;
        };
        for (int i = 0; i < maxFrames && !done() && !player.Finished(); ++i)
            loop->RunFrame();
        return done();
    }

    BundledGame game;
};

} // namespace Testing
