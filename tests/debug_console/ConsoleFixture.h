// Shared set-up of the debug console's tests: a clean engine on the headless back end with a
// recording GUI (the console's images at the sizes their files declare), a fixed device
// record, the pointer driven through the input script in GUI coordinates, and the console's
// first-use state forgotten between tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "debug_console/Console.h"
#include "debug_console/RuntimeConsole.h"
#include "engine/DeviceInfo.h"
#include "engine/Files.h"
#include "engine/Platform.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/headless/RecordingGui.h"
#include "engine/input/InputScript.h"
#include "engine/render/Images.h"
#include "support/EngineTest.h"

namespace ConsoleTesting {

inline Engine::Platform::DeviceInfo FakeDevice() {
    Engine::Platform::DeviceInfo d;
    d.appVersion = "0.1.0";
    d.engineVersion = "headless";
    d.operatingSystem = "Linux 6.1.0 Debian GNU/Linux 12 (bookworm)";
    d.systemLanguage = "English";
    d.systemMemoryMB = 16000;
    d.processorType = "Test CPU";
    d.processorCount = 8;
    d.processorFrequencyMHz = 3600;
    d.deviceModel = "Desktop";
    d.screenWidth = 1920;
    d.screenHeight = 1080;
    d.refreshRate = 60;
    d.screenDpi = 96;
    d.screenOrientation = "LandscapeLeft";
    return d;
}

class ConsoleTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dataFolder_ = Engine::Files::DataFolder();
        DebugConsole::Console::ResetForTests();
        Engine::Platform::SetFixedDeviceInfo(FakeDevice());
        Engine::ResetGui();
        Engine::SetGuiBackend(&gui);
        for (std::size_t i = 0; i < DebugConsole::kImageCount; ++i) {
            const auto img = static_cast<DebugConsole::Img>(i);
            const std::string id = DebugConsole::ImgDB::ResourceId(img);
            const auto size = Engine::Images::ReadDeclaredSize(std::filesystem::path(SKATEFABLE_SOURCE_DIR) /
                                                               "assets/images" / (id + ".svg"));
            ASSERT_TRUE(size) << id;
            gui.SetTexture(id, size->pixelWidth, size->pixelHeight);
        }
        backend.LoadInputScript({});
    }
    void TearDown() override {
        Engine::ResetGui();
        Engine::Platform::SetFixedDeviceInfo(std::nullopt);
        Engine::Platform::SetUrlOpener({});
        Engine::Files::SetDataFolder(dataFolder_);
        DebugConsole::ConsoleGesture::Circle::Cancel();
        EngineTest::TearDown();
        DebugConsole::Console::ResetForTests();
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
    }

    // A data folder without the options asset (or with the given text as the asset).
    void UseDataFolder(const std::string& optionsJson = {}) {
        scratch_ =
            std::filesystem::temp_directory_path() /
            ("skatefable-console-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_ / "config");
        if (!optionsJson.empty()) std::ofstream(scratch_ / "config/DebugConsoleOptions.json") << optionsJson;
        Engine::Files::SetDataFolder(scratch_);
    }

    // ---- the pointer, in GUI coordinates (origin top left, y down); each applies next frame
    void Add(Engine::ScriptEvent e) {
        e.at = Engine::ScriptTime::Frame(1);
        backend.Script().Add(e);
    }
    void MoveTo(float x, float y) {
        Engine::ScriptEvent e;
        e.op = Engine::ScriptOp::Move;
        e.position = {x, gui.ScreenSize().y - y, 0};
        Add(e);
    }
    void Down() {
        Engine::ScriptEvent e;
        e.op = Engine::ScriptOp::MouseDown;
        Add(e);
    }
    void Up() {
        Engine::ScriptEvent e;
        e.op = Engine::ScriptOp::MouseUp;
        Add(e);
    }
    void Key(Engine::Key key) {
        Engine::ScriptEvent e;
        e.op = Engine::ScriptOp::KeyPress;
        e.key = key;
        Add(e);
    }
    // Press at a point, release `framesHeld` frames later at the same point.
    void Tap(float x, float y, int framesHeld = 1) {
        MoveTo(x, y);
        Down();
        Frames(framesHeld);
        Up();
        Frames(1);
    }

    Engine::Headless::RecordingGui gui;

  private:
    std::filesystem::path dataFolder_, scratch_;
};

} // namespace ConsoleTesting
