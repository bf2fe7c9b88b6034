// The story's debug panel in the game's window, at the size the game opens: over the house, M
// shows it with the story's text, its controls and the system line, drawn as text; its step
// control holds the story; the tab hides it again with the mouse (SKATEFABLE_TEST_SHOTS keeps the
// screenshot for a person).
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "engine/input/InputScript.h"
#include "game/GameWindow.h"
#include "story/Dramaturg.h"
#include "story/Story.h"
#include "story/StoryDebugManager.h"

namespace {

class StoryPanelWindowTest : public Testing::GameWindow {
  protected:
    Engine::Sdl::WindowSettings Settings() const override {
        Engine::Sdl::WindowSettings s = GameWindow::Settings();
        s.width = 1280; // the program's own window
        s.height = 720;
        return s;
    }
    void TearDown() override {
        SF::StoryDebugManager::showDebug = false;
        GameWindow::TearDown();
    }
    void Key(Engine::Key key) {
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(1);
        e.op = Engine::ScriptOp::KeyPress;
        e.key = key;
        backend->Script().Add(e);
    }
};

TEST_F(StoryPanelWindowTest, MShowsThePanelOverTheHouseWithTheStorysTextAndItsControls) {
    SF::UseStory();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(HoldInTheHouse(player)) << player.Failure();
    SF::StoryDebugManager* panel = SF::StoryDebugManager::I();
    ASSERT_NE(panel, nullptr) << "a development build's house carries the panel";
    EXPECT_FALSE(panel->DebugPanel.Get()->activeSelf()) << "hidden until asked for";
    ExpectLabelDrawn("StoryDebugTabText");

    Key(Engine::Key::M);
    Frames(40);
    ASSERT_TRUE(panel->DebugPanel.Get()->activeSelf());
    // The focused first control, pressed with Return, holds the story (and its text still).
    Key(Engine::Key::Return);
    Frames(5);
    ASSERT_NE(SF::Dramaturg::I(), nullptr);
    EXPECT_TRUE(SF::Dramaturg::I()->TickingByHand);

    KeepShot("story-panel-over-the-house");
    for (const char* label : {"DebugText0", "DebugText1", "DebugText6", "TickByHandButtonText", "PhaseText",
                              "ConsoleButtonText", "SystemContent"})
        ExpectLabelDrawn(label);
    // The panel's dark card down the left of the screen.
    const float h = static_cast<float>(Frame().height);
    EXPECT_GT(PixelsNear({20, 40, 500, h - 120}, Rgb(15, 15, 23), 20), 500 * 300);

    Frames(80); // a sprite button takes no second press within 1.1 s
    player.Click("StoryDebugTab");
    Frames(5);
    EXPECT_FALSE(panel->DebugPanel.Get()->activeSelf());
}

} // namespace
