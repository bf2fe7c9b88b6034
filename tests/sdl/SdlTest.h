// Test fixture: a clean engine on the SDL back end (software renderer, fixed 1/60 s step, frames
// kept for pixel checks), the log captured. Skips when no display can be had at all.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlDraw.h"
#include "engine/ui/Canvas.h"

namespace Testing {

class SdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetEngine();
        Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
        listener_ = Engine::Log::AddListener([this](const Engine::LogEntry& e) {
            std::lock_guard lock(mutex_);
            logs.push_back(e);
        });
        setenv("SDL_AUDIODRIVER", "dummy", 0); // a sound device that is always there, unless a test picks one
        if (!Engine::Sdl::DisplayAvailable()) GTEST_SKIP() << "no display (run under tools/with-display)";
        BeforeOpen();
        Open();
    }
    void TearDown() override {
        loop.reset();
        backend.reset();
        Engine::Log::RemoveListener(listener_);
        Engine::ResetEngine();
    }

    // Runs before the window opens (a data folder to set, an environment variable).
    virtual void BeforeOpen() {}
    virtual Engine::Sdl::WindowSettings Settings() const {
        Engine::Sdl::WindowSettings s;
        s.width = 960;
        s.height = 540;
        s.softwareRenderer = true;
        s.fixedStep = 16'667;
        s.keepFrames = true;
        return s;
    }
    void Open() {
        std::string why;
        backend = Engine::Sdl::SdlBackend::Open(Settings(), &why);
        ASSERT_TRUE(backend) << why;
        loop = std::make_unique<Engine::Loop>(*backend);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            loop->RunFrame();
    }

    // Loads a scene and runs frames until it is active (loads take a few frames), then `settle` more.
    void LoadAndWait(const std::string& name, int settle = 2) {
        Engine::Scenes::LoadScene(name);
        for (int i = 0; i < 200 && Engine::Scenes::ActiveSceneName() != name; ++i)
            loop->RunFrame();
        ASSERT_EQ(Engine::Scenes::ActiveSceneName(), name);
        Frames(settle);
    }

    // With $SKATEFABLE_TEST_SHOTS set, the last frame goes there as NAME.png, for a person to look at.
    void KeepShot(const std::string& name) const {
        const char* dir = std::getenv("SKATEFABLE_TEST_SHOTS");
        if (dir && *dir) backend->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    const Engine::Sdl::SdlBackend::FrameImage& Frame() const { return backend->LastFrame(); }

    static int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
    static int Distance(std::uint32_t a, std::uint32_t b) {
        return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
               std::abs(Channel(a, 0) - Channel(b, 0));
    }
    // Pixels inside a screen rectangle (origin bottom-left) that differ from `reference` by more
    // than `tolerance` (sum over red, green and blue).
    int PixelsDiffering(Engine::Rect r, std::uint32_t reference, int tolerance = 48) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (Distance(Frame().AtScreen(x, y), reference) > tolerance) ++n;
        return n;
    }
    // Pixels of the rectangle close to a colour.
    int PixelsNear(Engine::Rect r, std::uint32_t colour, int tolerance = 60) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (Distance(Frame().AtScreen(x, y), colour) <= tolerance) ++n;
        return n;
    }
    static std::uint32_t Rgb(int r, int g, int b) {
        return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
               static_cast<std::uint32_t>(b);
    }
    static std::uint32_t Rgb(Engine::Color c) {
        return Rgb(static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                   static_cast<int>(std::lround(c.b * 255)));
    }
    Engine::Rect ScreenRectOf(const char* name) const {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? Engine::UI::ScreenRect(*o) : Engine::Rect{};
    }

    bool Logged(const std::string& part, Engine::LogType type) {
        std::lock_guard lock(mutex_);
        for (auto& e : logs)
            if (e.type == type && e.message.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Engine::Sdl::SdlBackend> backend;
    std::unique_ptr<Engine::Loop> loop;
    std::vector<Engine::LogEntry> logs;

  private:
    std::mutex mutex_;
    int listener_ = 0;
};

} // namespace Testing
