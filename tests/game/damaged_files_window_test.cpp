// The title's notice of damaged files in the game's window, at its longest (a save pair, the
// settings and a dialogue file at once): every paragraph is drawn inside the card, above its OK
// button and under its title (SKATEFABLE_TEST_SHOTS keeps the screenshot for a person).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "debug_console/Console.h"
#include "debug_console/RuntimeConsole.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Files.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScreenLocator.h"
#include "game/GameWindow.h"

namespace {

namespace fs = std::filesystem;

class DamagedFilesWindowTest : public Testing::GameWindow {
  protected:
    void BeforeOpen() override {
        GameWindow::BeforeOpen();
        const fs::path saves = Engine::Files::PersistentDataPath();
        fs::create_directories(saves / "SAVES");
        for (const char* file :
             {"SAVES/Sfable.es3", "loquent_Skatefable.Loquent.sav", "SAVES/SfableSettings.es3"})
            std::ofstream(saves / file) << "{\"format\": 1, \"ke";
        // The bundled data with one dialogue file cut short.
        const fs::path bundled = fs::path(SKATEFABLE_SOURCE_DIR) / "assets";
        data = fs::temp_directory_path() / ("skatefable-damaged-window-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        for (const auto& e : fs::directory_iterator(bundled)) {
            const std::string name = e.path().filename().string();
            if (name == "dialogue")
                fs::copy(e.path(), data / name, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(e.path(), data / name);
        }
        std::ofstream(data / "dialogue" / "05_Quests" / "Quest Strange Day.txt") << "{\"guid\": ";
        Engine::Files::SetDataFolder(data);
        KX::Loquent::ProjectFiles::SetDataLocation(data);
    }
    void TearDown() override {
        GameWindow::TearDown();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    fs::path data;
};

TEST_F(DamagedFilesWindowTest, TheLongestNoticeIsDrawnWholeInsideItsCard) {
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    // A development build opens its console on the errors the damaged files log; the player's
    // build does not, and the notice is what is looked at here.
    auto runUntil = [&](const std::function<bool()>& reached) {
        for (int i = 0; i < 3000 && !reached(); ++i) {
            if (DebugConsole::Console::isConsoleOpen()) DebugConsole::RuntimeConsole::Instance()->Close();
            loop->RunFrame();
        }
        return reached();
    };
    // The content warning shows once a run.
    ASSERT_TRUE(runUntil([] {
        return SF::AutoPlayer::Clickable("ContentWarningGoOn") || SF::AutoPlayer::Clickable("SaveNoticeOk");
    }));
    if (SF::AutoPlayer::Clickable("ContentWarningGoOn")) {
        Engine::ScriptEvent click;
        click.at = Engine::ScriptTime::Frame(0);
        click.op = Engine::ScriptOp::ClickOn;
        click.object = "ContentWarningGoOn";
        backend->Script().Add(click);
    }
    ASSERT_TRUE(runUntil([] { return SF::AutoPlayer::Clickable("SaveNoticeOk"); }));
    Frames(30);
    if (DebugConsole::Console::isConsoleOpen()) DebugConsole::RuntimeConsole::Instance()->Close();
    Frames(2);
    KeepShot("title-damaged-files-notice");

    const Engine::Rect title = ScreenRectOfWorldText("SaveNoticeTitle");
    const Engine::Rect text = ScreenRectOfWorldText("SaveNoticeText");
    const auto ok = Engine::LocateOnScreen("SaveNoticeOk");
    ASSERT_TRUE(ok);
    for (const char* part : {"Sfable.es3.corrupt-1", "loquent_Skatefable.Loquent.sav.corrupt-1",
                             "SfableSettings.es3.corrupt-1", "dialogue/05_Quests/Quest Strange Day.txt"})
        EXPECT_NE(
            Engine::GameObject::Find("SaveNoticeText")->GetComponent<Engine::WorldText>()->text().find(part),
            std::string::npos)
            << part;
    // Screen origin bottom-left: the title above the text, the text above the button.
    EXPECT_GT(title.y, text.y + text.height) << "the text runs into the title";
    EXPECT_GT(text.y, ok->y + 20) << "the text runs into the OK button";
    EXPECT_GE(text.x, 0);
    EXPECT_LE(text.x + text.width, static_cast<float>(Frame().width));
}

} // namespace
