// Test fixture for the game in a window: the bundled game's data on the SDL back end, and frames
// until the built-in player has done a step of the road.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

    // The pixels that change inside and outside `where` (screen, origin bottom-left) when `show`
    // hides one thing for a frame; it is shown again after.
    std::pair<int, int> OwnPixels(const std::function<void(bool shown)>& show, const Engine::Rect& where) {
        const std::vector<std::uint32_t> with = Frame().pixels;
        show(false);
        Frames(1);
        const int w = Frame().width, h = Frame().height;
        int inside = 0, outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x);
                if (Distance(with[i], Frame().pixels[i]) <= 24) continue;
                (where.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) ? inside
                                                                                              : outside)++;
            }
        show(true);
        Frames(1);
        return {inside, outside};
    }

    BundledGame game;
};

} // namespace Testing
