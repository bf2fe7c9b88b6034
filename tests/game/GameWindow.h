// Test fixture for the game in a window: the bundled game's data on the SDL back end, and frames
// until the built-in player has done a step of the road.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Text.h"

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

    // The pixels that change inside and outside the screen rectangle `r` (grown by 3 px) when
    // `text` alone is switched off for a frame.
    std::pair<int, int> PixelsOf(Engine::WorldText& text, const Engine::Rect& r) {
        const std::vector<std::uint32_t> with = Frame().pixels;
        const int w = Frame().width, h = Frame().height;
        text.SetEnabled(false);
        Frames(1);
        int inside = 0, outside = 0;
        const Engine::Rect grown{r.x - 3, r.y - 3, r.width + 6, r.height + 6};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x);
                if (Distance(with[i], Frame().pixels[i]) <= 24) continue;
                (grown.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) ? inside
                                                                                              : outside)++;
            }
        text.SetEnabled(true);
        Frames(1);
        return {inside, outside};
    }

    BundledGame game;
};

} // namespace Testing
