// The debug console in the game's window: the root enables it in a development build, F8 opens
// it over the house, a tap selects a line, and the toolbar, the list and the details are drawn
// with the console's own pictures (SKATEFABLE_TEST_SHOTS keeps the screenshot for a person).
#include <gtest/gtest.h>

#include <string>

#include "app/root/AppLifetime.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "debug_console/Console.h"
#include "debug_console/ConsoleGUI.h"
#include "debug_console/RuntimeConsole.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/input/InputScript.h"
#include "game/GameWindow.h"

namespace {

class ConsoleWindowTest : public Testing::GameWindow {
  protected:
    void TearDown() override {
        GameWindow::TearDown();
        DebugConsole::Console::ResetForTests();
    }
    void Input(Engine::ScriptOp op, Engine::Vec3 at = {}, Engine::Key key = Engine::Key::None) {
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(1);
        e.op = op;
        e.position = at;
        e.key = key;
        backend->Script().Add(e);
    }
};

TEST_F(ConsoleWindowTest, F8OpensTheConsoleOverTheHouseWithItsToolbarListAndDetails) {
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(HoldInTheHouse(player)) << player.Failure();
    ASSERT_TRUE(DebugConsole::Console::isConsoleActive()) << "the root enables it in a development build";
    DebugConsole::RuntimeConsole* console = DebugConsole::RuntimeConsole::Instance();
    Engine::Log::Info("<color=#6b854a>Dramaturg</color> \u25BA Updating mental state meter");
    Engine::Log::Warning("Missing any translation for HOUSE_DOOR_LOCKED");
    Engine::Log::Info("SFAudioManager \u25BA Crossfade MUSIC_HOUSE over 1.5 s");
    Engine::Log::Warning("TransitionManager DUPLICATED!");
    Frames(1);
    EXPECT_FALSE(DebugConsole::Console::isConsoleOpen());

    Input(Engine::ScriptOp::KeyPress, {}, Engine::Key::F8);
    Frames(25);
    ASSERT_TRUE(DebugConsole::Console::isConsoleOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "the game stops behind it";
    // Tap the second warning's row (screen coordinates: origin bottom-left).
    const float rowH = static_cast<float>(DebugConsole::ScaledInt(28));
    const float toolbarH = static_cast<float>(DebugConsole::ScaledInt(40));
    const float h = static_cast<float>(Frame().height);
    const std::size_t n = console->logDB.filteredCount();
    ASSERT_GE(n, 4u);
    const float firstShown = console->window().logsScrollView().scrollPosition().y / rowH;
    const float rowY = toolbarH + (static_cast<float>(n - 1) - firstShown) * rowH + rowH / 2;
    Input(Engine::ScriptOp::Move, {300, h - rowY, 0});
    Input(Engine::ScriptOp::MouseDown);
    Frames(1);
    Input(Engine::ScriptOp::MouseUp);
    Frames(3);
    ASSERT_TRUE(console->window().hasLogEvidence());
    EXPECT_EQ(console->window().currLogEvidence()->message, "TransitionManager DUPLICATED!");
    Frames(2);
    KeepShot("console-over-the-house");

    // The toolbar strip's dusk plum along the top, the details bar's blue under the list.
    const float w = static_cast<float>(Frame().width);
    EXPECT_GT(PixelsNear({0, h - toolbarH + 4, w, toolbarH - 8}, Rgb(0x2B, 0x22, 0x33), 30),
              static_cast<int>(w * 10));
    const Engine::Rect details = console->window().layout().details;
    EXPECT_GT(PixelsNear({0, h - details.y - rowH + 4, w, rowH - 8},
                         Rgb(DebugConsole::ConsoleGUI::EvidenceColor), 30),
              static_cast<int>(w * 5));
    // The close button's red, drawn from its picture.
    EXPECT_GT(PixelsNear({0, h - toolbarH, 50, toolbarH}, Rgb(0xD4, 0x54, 0x4B), 40), 100);

    Input(Engine::ScriptOp::KeyPress, {}, Engine::Key::F8);
    Frames(2);
    EXPECT_FALSE(DebugConsole::Console::isConsoleOpen());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

} // namespace
