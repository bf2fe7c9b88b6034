// Test fixture for the game in a window: the bundled game's data on the SDL back end, frames
// until the built-in player has done a step of the road, and whether a world label was drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/AutoPlayer.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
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

    // Frames until the player went on to the house; then it is held there, a few frames on.
    bool HoldInTheHouse(SF::AutoPlayer& player) {
        if (!PlayUntil(player, "went on to the house")) return false;
        player.Hold(true);
        for (int i = 0; i < 5; ++i)
            loop->RunFrame();
        return true;
    }

    // A world label's rectangle on the screen (origin bottom-left).
    static Engine::Rect ScreenRectOfWorldText(const char* name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        if (!o) return {};
        auto* text = o->GetComponent<Engine::WorldText>();
        Engine::Camera* camera = Engine::Camera::main();
        if (!text || !camera) return {};
        const Engine::Bounds b = text->bounds();
        const Engine::Vec3 lo = camera->WorldToScreenPoint(b.min());
        const Engine::Vec3 hi = camera->WorldToScreenPoint(b.max());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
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

    // The label's own pixels: what changes on the screen when it alone is switched off.
    void ExpectLabelDrawn(const char* name) {
        const Engine::Rect r = ScreenRectOfWorldText(name);
        ASSERT_GT(r.width, 1) << name;
        ASSERT_GT(r.height, 1) << name;
        auto* text = Engine::GameObject::Find(name)->GetComponent<Engine::WorldText>();
        const Engine::Rect grown{r.x - 3, r.y - 3, r.width + 6, r.height + 6};
        const auto [inside, outside] = OwnPixels([text](bool shown) { text->SetEnabled(shown); }, grown);
        EXPECT_GT(inside, static_cast<int>(r.width * r.height * 0.03f)) << name << " drew too few pixels";
        EXPECT_LT(inside, static_cast<int>(r.width * r.height * 0.9f)) << name << " is a block, not text";
        EXPECT_EQ(outside, 0) << name << " drew outside its rectangle";
    }

    BundledGame game;
};

} // namespace Testing
