// The game in a window with no pointer at all: every screen that exists is reached, used and left
// with the keyboard (and the pad where it differs), the focus is always on a visible button, and
// back (Escape, the pad's B) closes what is open. With $SKATEFABLE_TEST_SHOTS set, each screen is
// kept as a picture for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "app/save/PersistenceManager.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/SpriteButton.h"
#include "debug_console/Console.h"
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/GameWindow.h"
#include "story/Story.h"

namespace {

using Engine::GameObject;
using Engine::Key;
using Engine::PadButton;
using Engine::ScriptEvent;
using Engine::ScriptOp;

class KeyboardRoadTest : public Testing::GameWindow {
  protected:
    void TearDown() override {
        GameWindow::TearDown();
        DebugConsole::Console::ResetForTests();
    }
    // One input event, due at once, then a few frames for the game to take it.
    void Send(ScriptOp op, const std::function<void(ScriptEvent&)>& fill, int frames = 6) {
        ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(0);
        e.op = op;
        fill(e);
        backend->Script().Add(e);
        Frames(frames);
    }
    void Press(Key key) {
        Send(ScriptOp::KeyPress, [key](ScriptEvent& e) { e.key = key; });
    }
    void PressPad(PadButton button) {
        Send(ScriptOp::PadPress, [button](ScriptEvent& e) { e.button = button; });
    }
    void ConnectPad() {
        Send(
            ScriptOp::Connect,
            [](ScriptEvent& e) {
                e.controller = {"Test pad", 0, "xbox"};
            },
            2);
    }
    bool RunUntil(const std::function<bool()>& reached, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames && !reached(); ++i)
            loop->RunFrame();
        return reached();
    }
    static bool Active(const char* name) {
        GameObject* o = GameObject::Find(name);
        return o && o->activeInHierarchy();
    }
    static std::string Focused() {
        SF::SpriteButton* b = SF::SpriteButton::LastSelected();
        return b && b->gameObject().activeInHierarchy() ? b->gameObject().name() : std::string("(none)");
    }
    // The focused button shows its marker: the focus can be seen.
    static bool FocusVisible() {
        SF::SpriteButton* b = SF::SpriteButton::LastSelected();
        if (!b || !b->gameObject().activeInHierarchy()) return false;
        GameObject* marker = b->SelectedMarker.Get();
        return marker && marker->activeInHierarchy();
    }
    static std::string TextOf(const char* name) {
        GameObject* o = GameObject::Find(name);
        auto* t = o ? o->GetComponent<Engine::WorldText>() : nullptr;
        return t ? t->text() : std::string("(none)");
    }
    // Moves the focus with `step` until `name` has it; false when the ring never gets there.
    bool FocusOn(const std::string& name, Key step = Key::Down) {
        for (int i = 0; i < 16 && Focused() != name; ++i)
            Press(step);
        return Focused() == name;
    }
    // Settles the screen (fades, typing) and keeps a picture of it.
    void Shot(const std::string& name) {
        Frames(90);
        KeepShot("keys-" + name);
    }
    void InScene(const char* scene) {
        ASSERT_TRUE(RunUntil([&] { return Engine::Scenes::ActiveSceneName() == scene; }, 3000))
            << scene << ", in " << Engine::Scenes::ActiveSceneName() << ", focus on " << Focused();
        Settled();
    }
    // The scene's title is shown and the cover lifted. The story's panels over the cover (the
    // quest completed, the new quest) are closed from the keys as they come: each holds the focus
    // on its close button.
    void Settled() {
        for (int i = 0; i < 6000 && !SF::AutoPlayer::Clickable("SettingsButton"); ++i) {
            for (const char* panel : {"QuestCompletedClose", "QuestIntroClose"})
                if (SF::AutoPlayer::Clickable(panel)) {
                    Frames(60); // past the panel's press guard
                    Engine::EventSystem* ui = Engine::UI::CurrentEventSystem().Get();
                    GameObject* selected = ui ? ui->currentSelectedGameObject() : nullptr;
                    EXPECT_EQ(selected ? selected->name() : std::string("(none)"), panel);
                    Shot(panel);
                    Press(Key::Return);
                    ASSERT_TRUE(RunUntil([&] { return !Active(panel); })) << panel << " stays open";
                }
            loop->RunFrame();
        }
        ASSERT_TRUE(SF::AutoPlayer::Clickable("SettingsButton")) << Engine::Scenes::ActiveSceneName();
        Frames(40);
    }

    // Each page of the open settings screen in turn: opened from the button list with the keys,
    // `onPage` run on it, closed with back.
    void VisitSettingsPages(const std::function<void(const std::string& page)>& onPage) {
        const struct {
            const char* button;
            const char* page;
        } pages[] = {{"OpenGameSettingsButton", "GameSettingsPanel"},
                     {"OpenGameplayButton", "GameplayPanel"},
                     {"OpenControlsButton", "ControlsPanel"},
                     {"OpenAboutButton", "AboutPanel"}};
        for (const auto& p : pages) {
            ASSERT_TRUE(FocusOn(p.button)) << p.button << ", focus on " << Focused();
            Press(Key::Return);
            ASSERT_TRUE(RunUntil([&] { return Active(p.page); })) << p.page;
            Frames(30);
            onPage(p.page);
            Press(Key::Escape);
            ASSERT_TRUE(RunUntil([&] { return !Active(p.page) && Active("ButtonList"); })) << p.page;
            Frames(40);
        }
    }
    // From the title's focused play button through the opening into the house; `atOpening` runs
    // in the opening.
    void NewGameToTheHouse(const std::function<void()>& atOpening = {}) {
        ASSERT_TRUE(FocusOn("PlayButton"));
        Press(Key::Return);
        InScene("CutScenes");
        if (atOpening) atOpening();
        ASSERT_TRUE(FocusOn("GoOnButton", Key::Right));
        Press(Key::Return);
        InScene("World");
    }
};

TEST_F(KeyboardRoadTest, EveryScreenIsUsedAndLeftWithKeysAlone) {
    // A save left damaged by an earlier run: the title tells of it once the warning is closed.
    const std::filesystem::path damaged = SF::PersistenceManager::GameFilePath(SF::SaveSlot::Main());
    std::filesystem::create_directories(damaged.parent_path());
    std::ofstream(damaged) << "{ \"format\": 1, ";
    std::ofstream(SF::PersistenceManager::DialogueFilePath(SF::SaveSlot::Main())) << "{}";
    // The damaged save is logged as an error, which would open the development console over the
    // title and stop the game's clock; the road is the player's, so the console stays shut.
    DebugConsole::Console::EnableConsole(std::nullopt, std::nullopt, std::nullopt, false);
    SF::UseStory();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");

    // The content warning: its OK comes with the text, focused.
    ASSERT_TRUE(RunUntil([] { return SF::AutoPlayer::Clickable("ContentWarningGoOn"); }));
    EXPECT_FALSE(TextOf("ContentWarningDescription").empty());
    Shot("warning");
    EXPECT_EQ(Focused(), "ContentWarningGoOn");
    EXPECT_TRUE(FocusVisible());
    Press(Key::Return);
    ASSERT_TRUE(RunUntil([] { return Active("SaveNoticePanel"); }));
    Frames(30);
    EXPECT_EQ(Focused(), "SaveNoticeOk");
    EXPECT_NE(TextOf("SaveNoticeText").find("Sfable.es3.corrupt-1"), std::string::npos);
    Shot("save-notice");
    Press(Key::Escape);
    ASSERT_TRUE(RunUntil([] { return !Active("SaveNoticePanel"); }));
    ASSERT_TRUE(RunUntil([] { return SF::AutoPlayer::Clickable("PlayButton"); }));
    Frames(30);
    Shot("title");
    EXPECT_TRUE(FocusVisible()) << Focused();

    // The settings and each of their pages; back closes the page, then the screen.
    Press(Key::Tab);
    ASSERT_TRUE(RunUntil([] { return Active("ButtonList"); }));
    Shot("settings");
    EXPECT_TRUE(FocusVisible()) << Focused();
    VisitSettingsPages([&](const std::string& page) {
        EXPECT_TRUE(FocusVisible()) << page << ": " << Focused();
        Shot(page);
        if (page == "GameSettingsPanel") {
            // A switch says what it is and how it stands, and the state flips, not the label.
            ASSERT_TRUE(FocusOn("AudioMusicOnOffBtn"));
            const std::string before = TextOf("AudioMusicOnOffBtnText");
            Press(Key::Return);
            Frames(80); // past the button's press guard
            EXPECT_NE(TextOf("AudioMusicOnOffBtnText"), before);
            EXPECT_EQ(TextOf("MusicTitle"), "Music");
            Shot("GameSettingsPanel-music-off");
            Press(Key::Return);
            Frames(80);
            EXPECT_EQ(TextOf("AudioMusicOnOffBtnText"), before);
        }
        if (page == "ControlsPanel") {
            // The controls map opens and closes from the keys.
            ASSERT_TRUE(FocusOn("OpenControlsMapButton"));
            Press(Key::Return);
            ASSERT_TRUE(RunUntil([] { return Active("ControlsMap"); }));
            Frames(30);
            EXPECT_EQ(Focused(), "CloseControlsMapButton");
            EXPECT_EQ(TextOf("CloseControlsMapButtonText"), "Close");
            Shot("ControlsMap");
            Press(Key::Escape);
            ASSERT_TRUE(RunUntil([] { return !Active("ControlsMap"); })) << "Escape closes the map";
            Frames(40);
            EXPECT_TRUE(Active("ControlsPanel"));
        }
    });
    Press(Key::Escape);
    ASSERT_TRUE(RunUntil([] { return !Active("SettingsPanel"); }));
    Frames(40);

    // The language picker marks the current language; back closes it.
    ASSERT_TRUE(FocusOn("LanguagesButton"));
    Press(Key::Return);
    ASSERT_TRUE(RunUntil([] { return Active("LanguagePickPanel"); }));
    Frames(40);
    EXPECT_EQ(Focused(), "Language_EN");
    EXPECT_TRUE(Active("Language_ENCurrent"));
    EXPECT_FALSE(Active("Language_ITCurrent"));
    Shot("languages");
    Press(Key::Escape);
    ASSERT_TRUE(RunUntil([] { return !Active("LanguagePickPanel"); }));
    Frames(40);

    // The training match ends on the title.
    ASSERT_TRUE(FocusOn("TrainButton"));
    Press(Key::Return);
    InScene("Match");
    EXPECT_TRUE(FocusVisible()) << Focused();
    Shot("training");
    ASSERT_TRUE(FocusOn("ToTitleButton", Key::Right));
    Press(Key::Return);
    ASSERT_TRUE(RunUntil([] { return SF::AutoPlayer::Clickable("PlayButton"); }, 3000));
    Frames(40);

    // A new game, the opening, the house; its scenes and back, all from the keys.
    NewGameToTheHouse([&] { Shot("opening"); });
    Shot("house");
    const struct {
        const char* exit;
        const char* scene;
        const char* back;
    } exits[] = {{"ToMatchButton", "Match", "ToWorldButton"},
                 {"ToCutScenesButton", "CutScenes", "GoOnButton"},
                 {"ToTheatreButton", "Theatre", "ToWorldButton"}};
    for (const auto& e : exits) {
        ASSERT_TRUE(FocusOn(e.exit, Key::Right)) << e.exit;
        Press(Key::Return);
        InScene(e.scene);
        EXPECT_TRUE(FocusVisible()) << e.scene << ": " << Focused();
        Shot(std::string("scene-") + e.scene);
        // The story may take the player back itself when its task is not there.
        if (Engine::Scenes::ActiveSceneName() == e.scene) {
            ASSERT_TRUE(RunUntil([&] {
                return SF::AutoPlayer::Clickable(e.back) || Engine::Scenes::ActiveSceneName() != e.scene;
            })) << e.back;
            if (Engine::Scenes::ActiveSceneName() == e.scene) {
                ASSERT_TRUE(FocusOn(e.back, Key::Right)) << e.back;
                Press(Key::Return);
            }
        }
        // The way out of the story's own staged talk ends it, and the story takes the player on to
        // its next task wherever that is; every other way out leads home.
        if (std::string_view(e.scene) == "Theatre") {
            ASSERT_TRUE(RunUntil([&] { return Engine::Scenes::ActiveSceneName() != "Theatre"; }, 3000))
                << "the staged talk's way out leads nowhere";
            Settled();
            break;
        }
        InScene("World");
    }

    // The pad: Start opens the settings, the cross moves, B closes.
    ConnectPad();
    PressPad(PadButton::Start);
    ASSERT_TRUE(RunUntil([] { return Active("ButtonList"); }));
    Frames(30);
    PressPad(PadButton::DPadDown);
    EXPECT_TRUE(FocusVisible());
    PressPad(PadButton::B);
    ASSERT_TRUE(RunUntil([] { return !Active("SettingsPanel"); }));
    Frames(40);

    // Once the story's scene has settled, Escape opens the settings: back to the title through
    // its question.
    Settled();
    Press(Key::Escape);
    ASSERT_TRUE(RunUntil([] { return Active("ButtonList"); })) << Engine::Scenes::ActiveSceneName();
    Frames(30);
    ASSERT_TRUE(FocusOn("OpenSaveLoadButton"));
    Press(Key::Return);
    ASSERT_TRUE(RunUntil([] { return Active("SaveLoadPanel"); }));
    Frames(30);
    EXPECT_EQ(TextOf("BackToIntroButtonText"), "Back to the title");
    Shot("back-to-title");
    ASSERT_TRUE(FocusOn("BackToIntroButton"));
    Press(Key::Return);
    ASSERT_TRUE(RunUntil([] { return SF::AutoPlayer::Clickable("ContinueButton"); }, 3000));
    Frames(40);

    // Continue the save, then quit through the settings.
    ASSERT_TRUE(FocusOn("ContinueButton"));
    Press(Key::Return);
    ASSERT_TRUE(RunUntil([] { return Engine::Scenes::ActiveSceneName() != "Intro"; }, 3000));
    Settled();
    Press(Key::Tab);
    ASSERT_TRUE(RunUntil([] { return Active("ButtonList"); }));
    Frames(30);
    ASSERT_TRUE(FocusOn("QuitButton"));
    Press(Key::Return);
    EXPECT_TRUE(RunUntil([&] { return loop->QuitRequested(); }, 60));
}

// At 1280 x 720, in French (the longest of the bundled languages): every label of every button on
// the screens the keys reach keeps inside its button with a margin, and the build label is whole.
class FrenchScreensTest : public KeyboardRoadTest {
  protected:
    Engine::Sdl::WindowSettings Settings() const override {
        Engine::Sdl::WindowSettings s = KeyboardRoadTest::Settings();
        s.width = 1280;
        s.height = 720;
        return s;
    }
    void TearDown() override {
        Engine::Platform::SetLanguageOverride(Engine::Platform::SystemLanguage::Unknown);
        KeyboardRoadTest::TearDown();
    }
    // Each label on screen inside its button's card, `margin` world units from every edge.
    static void ExpectLabelsInsideTheirButtons(const std::string& screen, float margin = 0.05f) {
        int checked = 0;
        for (SF::SpriteButton* b : GameObject::FindObjectsOfType<SF::SpriteButton>()) {
            if (!b->gameObject().activeInHierarchy()) continue;
            Engine::SpriteRenderer* card = b->GetCurrentSprite();
            GameObject* labelObject = GameObject::Find(b->gameObject().name() + "Text");
            auto* label = labelObject ? labelObject->GetComponent<Engine::WorldText>() : nullptr;
            if (!card || !label || label->text().empty() || !labelObject->activeInHierarchy()) continue;
            const Engine::Bounds c = card->bounds(), l = label->bounds();
            EXPECT_TRUE(l.min().x >= c.min().x + margin && l.max().x <= c.max().x - margin &&
                        l.min().y >= c.min().y + margin * 0.5f && l.max().y <= c.max().y - margin * 0.5f)
                << screen << ": \"" << label->text() << "\" runs over the edge of " << b->gameObject().name();
            ++checked;
        }
        EXPECT_GT(checked, 0) << screen;
    }
};

TEST_F(FrenchScreensTest, EveryLabelFitsItsButtonAndTheBuildLabelIsWhole) {
    Engine::Platform::SetLanguageOverride(Engine::Platform::SystemLanguage::French);
    SF::UseStory();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    ASSERT_TRUE(RunUntil([] { return SF::AutoPlayer::Clickable("ContentWarningGoOn"); }));
    Press(Key::Return);
    ASSERT_TRUE(RunUntil([] { return SF::AutoPlayer::Clickable("PlayButton"); }));
    Shot("fr-title");
    ExpectLabelsInsideTheirButtons("title");
    const Engine::Rect version = ScreenRectOf("Version");
    EXPECT_GE(version.x, 0);
    EXPECT_GE(version.y, 0);
    EXPECT_LE(version.x + version.width, 1280);
    const Engine::Bounds lines = GameObject::Find("Version")->GetComponent<Engine::UIText>()->textBounds();
    EXPECT_LE(lines.size.y, version.height) << "the build label's lines overflow their box";

    Press(Key::Tab);
    ASSERT_TRUE(RunUntil([] { return Active("ButtonList"); }));
    Shot("fr-settings");
    ExpectLabelsInsideTheirButtons("settings");
    VisitSettingsPages([&](const std::string& page) {
        Shot("fr-" + page);
        ExpectLabelsInsideTheirButtons(page);
    });
    Press(Key::Escape);
    ASSERT_TRUE(RunUntil([] { return !Active("SettingsPanel"); }));
    Frames(40);

    NewGameToTheHouse();
    Shot("fr-house");
    ExpectLabelsInsideTheirButtons("house");
    // The notice of a save that failed, over the house.
    SF::TransitionManager::Notify(SF::Translate("SAVE_FAILED"));
    Frames(20);
    ASSERT_TRUE(Active("Notice"));
    // Its lines within its box (both in the layout's pixels), clear of the settings button.
    GameObject* noticeText = GameObject::Find("NoticeText");
    const Engine::Bounds noticeLines = noticeText->GetComponent<Engine::UIText>()->textBounds();
    EXPECT_LE(noticeLines.size.x, noticeText->transform().rect.sizeDelta.x);
    EXPECT_LE(noticeLines.size.y, noticeText->transform().rect.sizeDelta.y);
    const Engine::Rect notice = ScreenRectOf("Notice");
    const Engine::Bounds button =
        GameObject::Find("SettingsButton")->GetComponent<Engine::SpriteRenderer>()->bounds();
    const float buttonLeft = Engine::Camera::main()->WorldToScreenPoint(button.min()).x;
    EXPECT_LE(notice.x + notice.width, buttonLeft) << "the notice hides the settings button";
    KeepShot("keys-fr-save-failed");
}

} // namespace
