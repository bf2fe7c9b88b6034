// The game's own scenes, the real story and the built-in player, headless, on the bundled project:
// the main road of a run from the title to a save, back, continue and quit, the way `--autoplay`
// plays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/save/PersistenceManager.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/settings/SettingsManager.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/LoqVar.h"
#include "dialogue/LoquentManager.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"
#include "story/Dramaturg.h"
#include "story/Story.h"
#include "support/BundledGame.h"
#include "support/EngineTest.h"

namespace {

class GameRoadTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game.Use();
        SF::UseStory();
        SF::RegisterGameScenes();
    }
    void TearDown() override {
        game.UnloadDialogue();
        EngineTest::TearDown();
        game.Release();
    }

    // Plays until the player is done or the frame budget is spent.
    static void Play(Engine::Loop& on, SF::AutoPlayer& player, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && !player.Finished() && !on.QuitRequested(); ++i)
            on.RunFrame();
    }
    bool Saved(const std::string& file) const {
        return std::filesystem::exists(SF::PersistenceManager::AppDatapath() / file);
    }

    Testing::BundledGame game;
};

const std::vector<std::string> kRoad = {
    "the title is up", "started a new game",     "reached the first scene", "went on to the house",
    "the game saved",  "went back to the title", "continued the save",      "quit"};

// A layer above the shell adds its steps after the house and plays its own scene while they wait.
TEST_F(GameRoadTest, ALayersStepsComeAfterTheHouseAndItsScenePlayerActsWhileTheyWait) {
    int played = 0;
    SF::Hooks().AutoPlayScenes["World"] = [&played](SF::AutoPlayer&) { ++played; };
    SF::Hooks().AutoPlayRoad.push_back({"a layer's step", [&played] { return played >= 2; }, nullptr});
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend.Script(), [](const std::string&) {});
    Play(loop, player);

    ASSERT_TRUE(player.Succeeded()) << player.Failure();
    std::vector<std::string> road = kRoad;
    road.insert(road.begin() + 4, "a layer's step");
    EXPECT_EQ(player.StepsDone(), road);
}

TEST_F(GameRoadTest, ThePlayerGoesFromTheTitleToASaveBackAndContinues) {
    Engine::Scenes::LoadScene("Intro");
    std::vector<std::string> said;
    SF::AutoPlayer player(backend.Script(), [&said](const std::string& line) { said.push_back(line); });
    Play(loop, player);

    ASSERT_TRUE(player.Succeeded()) << player.Failure();
    EXPECT_EQ(player.StepsDone(), kRoad);
    ASSERT_EQ(said.size(), kRoad.size() + 1);
    EXPECT_EQ(said.back(), "autoplay: all 8 steps done");
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_FALSE(LoggedError(""));
    // The opening moved the story into its first phase, whose first quest saved the main pair and
    // the phase's chapter snapshot; the settings were written when the player quit.
    EXPECT_TRUE(Saved("Sfable.es3"));
    EXPECT_TRUE(Saved("Sfable1.es3"));
    EXPECT_TRUE(Saved("SfableSettings.es3"));
    EXPECT_EQ(KX::Loquent::LoqVar::STORY_PHASE.Get(), "TOWARDS_FIRST_MATCH");
    // The house after "continue" is the restored game, not a second new one.
    ASSERT_NE(SF::PersistenceManager::I(), nullptr);
    EXPECT_EQ(SF::PersistenceManager::I()->SavedAtPhase, "TOWARDS_FIRST_MATCH");
}

// A second run finds the first one's save: it continues it instead of starting a new game over it.
TEST_F(GameRoadTest, ASecondRunContinuesTheSaveItFinds) {
    Engine::Scenes::LoadScene("Intro");
    {
        SF::AutoPlayer first(backend.Script(), [](const std::string&) {});
        Play(loop, first);
        ASSERT_TRUE(first.Succeeded()) << first.Failure();
        EXPECT_FALSE(first.Continuing());
    }
    // The program ends and starts again on the same save folder.
    game.UnloadDialogue();
    Engine::ResetEngine();
    SF::ResetAppLifetime();
    SF::UseStory();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    Engine::Loop again(backend); // the first loop was asked to quit
    SF::AutoPlayer second(backend.Script(), [](const std::string&) {});
    bool asked = false;
    for (int i = 0; i < 20000 && !second.Finished() && !again.QuitRequested(); ++i) {
        again.RunFrame();
        asked = asked || SF::AutoPlayer::Clickable("AskBeforeGo");
    }
    ASSERT_TRUE(second.Succeeded()) << second.Failure();
    EXPECT_TRUE(second.Continuing());
    EXPECT_FALSE(asked);
    ASSERT_FALSE(second.StepsDone().empty());
    EXPECT_EQ(second.StepsDone()[1], "continued the save");
}

// No pointer at all: the keyboard closes the warning, opens and closes the settings and starts
// a new game from the focused button.
TEST_F(GameRoadTest, TheKeyboardAloneGetsFromTheWarningToANewGame) {
    using Engine::ScriptEvent;
    Engine::Scenes::LoadScene("Intro");
    auto press = [this](Engine::Key key) {
        ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(0);
        e.op = Engine::ScriptOp::KeyPress;
        e.key = key;
        backend.Script().Add(e);
    };
    auto runUntil = [this](const std::function<bool()>& reached) {
        for (int i = 0; i < 1200 && !reached(); ++i)
            loop.RunFrame();
        return reached();
    };
    auto active = [](const char* name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        return o && o->activeInHierarchy();
    };

    ASSERT_TRUE(runUntil([] { return SF::AutoPlayer::Clickable("ContentWarningGoOn"); }));
    RunSeconds(0.5);
    press(Engine::Key::Return);
    ASSERT_TRUE(runUntil([] { return SF::AutoPlayer::Clickable("PlayButton"); }));
    RunSeconds(0.5);

    press(Engine::Key::Tab);
    ASSERT_TRUE(runUntil([&] { return active("SettingsPanel"); }));
    RunSeconds(1);
    press(Engine::Key::Escape);
    ASSERT_TRUE(runUntil([&] { return !active("SettingsPanel"); }));
    RunSeconds(1);

    press(Engine::Key::Return); // the play button has the focus
    EXPECT_TRUE(runUntil([] { return Engine::Scenes::ActiveSceneName() == "CutScenes"; }));
}

// Every placeholder scene can be left the way the story leaves it: by its way out, or by the story
// itself when its task is not there (a free task in the house brings the player back from the
// theatre and the cut scenes).
TEST_F(GameRoadTest, EveryPlaceholderSceneCanBeLeft) {
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend.Script(), [](const std::string&) {});
    auto runUntil = [&](const std::function<bool()>& reached) {
        for (int i = 0; i < 3000 && !reached(); ++i)
            loop.RunFrame();
        return reached();
    };
    auto stepDone = [&](const std::string& step) {
        for (const std::string& s : player.StepsDone())
            if (s == step) return true;
        return false;
    };
    ASSERT_TRUE(runUntil([&] { return stepDone("went on to the house"); })) << player.Failure();
    player.Hold(true);

    auto clickWhenReady = [&](const char* name) {
        ASSERT_TRUE(runUntil([&] { return SF::AutoPlayer::Clickable(name); })) << name;
        Engine::ScriptEvent click;
        click.at = Engine::ScriptTime::Frame(0);
        click.op = Engine::ScriptOp::ClickOn;
        click.object = name;
        backend.Script().Add(click);
    };
    auto inScene = [&](const char* scene) {
        return runUntil([&] { return Engine::Scenes::ActiveSceneName() == scene; });
    };
    const struct {
        const char* exit;
        const char* scene;
    } exits[] = {
        {"ToTheatreButton", "Theatre"}, {"ToMatchButton", "Match"}, {"ToCutScenesButton", "CutScenes"}};
    for (const auto& e : exits) {
        RunSeconds(1.2); // past the button's press guard
        clickWhenReady(e.exit);
        ASSERT_TRUE(inScene(e.scene)) << e.exit;
        const char* wayOut = e.scene == std::string("CutScenes") ? "GoOnButton" : "ToWorldButton";
        ASSERT_TRUE(runUntil([&] {
            return SF::AutoPlayer::Clickable(wayOut) || Engine::Scenes::ActiveSceneName() == "World";
        })) << e.scene;
        if (Engine::Scenes::ActiveSceneName() != "World") clickWhenReady(wayOut);
        ASSERT_TRUE(inScene("World")) << "back from " << e.scene;
    }
    EXPECT_FALSE(LoggedError(""));
}

// The save folder cannot be written: the house's save fails, the player reads so on screen in
// their language, nothing claims the game was saved, and the game goes on.
TEST_F(GameRoadTest, ASaveThatFailsIsToldOnScreenAndTheGameGoesOn) {
    const struct {
        const char* name;
        Engine::Platform::SystemLanguage language;
        const char* notice;
        const char* question;
    } cases[] = {
        {"English", Engine::Platform::SystemLanguage::English,
         "The game could not be saved. Your last save is kept, and the game goes on.",
         "Go back to the title? What happened since your last save will be lost."},
        {"Italian", Engine::Platform::SystemLanguage::Italian,
         "Non è stato possibile salvare la partita. L'ultimo salvataggio resta e il gioco continua.",
         "Tornare al titolo? Quello che è successo dall'ultimo salvataggio andrà perso."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.UnloadDialogue();
        Engine::ResetEngine();
        SF::ResetAppLifetime();
        SF::UseStory();
        SF::RegisterGameScenes();
        Engine::Platform::SetLanguageOverride(c.language);
        Engine::Loop run(backend);
        // Read-only for the player; root writes anywhere, so the test plays as a user without
        // that right while the game runs.
        const std::filesystem::path folder = Engine::Files::PersistentDataPath();
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        struct AsPlayer {
            bool dropped = ::geteuid() == 0 && ::seteuid(65534) == 0;
            ~AsPlayer() {
                if (dropped) (void)::seteuid(0);
            }
        } asPlayer;
        Engine::Scenes::LoadScene("Intro");
        SF::AutoPlayer player(backend.Script(), [](const std::string&) {});
        auto stepDone = [&](const std::string& step) {
            for (const std::string& s : player.StepsDone())
                if (s == step) return true;
            return false;
        };
        for (int i = 0; i < 6000 && !stepDone("went on to the house") && !player.Finished(); ++i)
            run.RunFrame();
        ASSERT_TRUE(stepDone("went on to the house")) << player.Failure();
        player.Hold(true);
        auto active = [](const char* name) {
            Engine::GameObject* o = Engine::GameObject::Find(name);
            return o && o->activeInHierarchy();
        };
        for (int i = 0; i < 600 && !active("Notice"); ++i)
            run.RunFrame();
        ASSERT_TRUE(active("Notice"));
        EXPECT_EQ(Engine::GameObject::Find("NoticeText")->GetComponent<Engine::UIText>()->text(), c.notice);
        EXPECT_TRUE(LoggedError("Saving the main save failed"));
        EXPECT_FALSE(SF::PersistenceManager::I()->ContinueEnabled());
        auto worldText = [](const char* name) {
            return Engine::GameObject::Find(name)->GetComponent<Engine::WorldText>()->text();
        };
        EXPECT_EQ(worldText("PlaceholderText").find("saved"), std::string::npos) << "nothing claims it saved";
        // The question before the title does not claim it either.
        SF::SettingsManager::I()->OpenSettings();
        SF::SettingsManager::I()->OpenSaveLoad();
        EXPECT_EQ(SF::SettingsManager::I()->BackToIntroSure->text(), c.question);
        // Closed at once, within the overlay's fade: the house must come back all the same.
        SF::SettingsManager::I()->CloseSettings();
        // The game goes on: the house's ways out still lead on.
        for (int i = 0; i < 120; ++i)
            run.RunFrame();
        Engine::ScriptEvent click;
        click.at = Engine::ScriptTime::Frame(0);
        click.op = Engine::ScriptOp::ClickOn;
        click.object = "ToTheatreButton";
        for (int i = 0; i < 600 && !SF::AutoPlayer::Clickable("ToTheatreButton"); ++i)
            run.RunFrame();
        backend.Script().Add(click);
        for (int i = 0; i < 600 && Engine::Scenes::ActiveSceneName() != "Theatre"; ++i)
            run.RunFrame();
        EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Theatre");
    }
    Engine::Platform::SetLanguageOverride(Engine::Platform::SystemLanguage::Unknown);
    std::filesystem::permissions(Engine::Files::PersistentDataPath(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

// The story's own records ride in the real game file: the coach's reputation and the events a
// quest left pending come back from a restore; a save made before they existed restores without
// them, and a record that cannot be read puts the game back as it was.
TEST_F(GameRoadTest, TheStorysRecordsComeBackFromTheGameFile) {
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend.Script(), [](const std::string&) {});
    auto saved = [&] {
        for (const std::string& s : player.StepsDone())
            if (s == "the game saved") return true;
        return false;
    };
    for (int i = 0; i < 3000 && !saved() && !player.Finished(); ++i)
        loop.RunFrame();
    ASSERT_TRUE(saved()) << player.Failure();
    player.Hold(true);
    RunSeconds(2);

    auto* director = dynamic_cast<SF::Dramaturg*>(SF::DramaturgServices::I());
    SF::PersistenceManager* saves = SF::PersistenceManager::I();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(saves, nullptr);
    director->ReputationAsCoach() = 41;
    director->KeepPendingEvent("DERA_GETS_SKATES");
    ASSERT_TRUE(SF::PersistenceManager::SaveTwoFiles(SF::SaveSlot::Main()));

    const std::filesystem::path file = SF::PersistenceManager::GameFilePath(SF::SaveSlot::Main());
    auto edit = [&file](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
        change(j["keys"]);
        std::ofstream(file) << j.dump();
    };
    auto played = [&] {
        director->ReputationAsCoach() = 10;
        director->DropPendingEvent("DERA_GETS_SKATES");
    };
    const std::vector<std::string> pending{"DERA_GETS_SKATES"};

    played();
    ASSERT_TRUE(saves->RestoreState().ok());
    EXPECT_EQ(director->ReputationAsCoach(), 41);
    EXPECT_EQ(director->Run().PendingSpecialEvents, pending);

    // Corrupt: the restore is refused and nothing of the game changes.
    ASSERT_TRUE(SF::PersistenceManager::SaveTwoFiles(SF::SaveSlot::Main()));
    played();
    edit([](nlohmann::json& keys) { keys["ReputationAsCoach"]["value"] = "lots"; });
    const SF::RestoreResult broken = saves->RestoreState();
    EXPECT_EQ(broken.outcome, SF::RestoreResult::Outcome::RolledBack);
    EXPECT_NE(broken.error.find("ReputationAsCoach"), std::string::npos) << broken.error;
    EXPECT_EQ(director->ReputationAsCoach(), 10);
    EXPECT_TRUE(director->Run().PendingSpecialEvents.empty());

    // From before the records: what the run holds stays (a continue's run holds the new game's).
    ASSERT_TRUE(SF::PersistenceManager::SaveTwoFiles(SF::SaveSlot::Main()));
    director->ReputationAsCoach() = 50;
    edit([](nlohmann::json& keys) {
        keys.erase("ReputationAsCoach");
        keys.erase("PendingSpecialEvents");
    });
    logs.clear();
    EXPECT_TRUE(saves->RestoreState().ok());
    EXPECT_EQ(director->ReputationAsCoach(), 50);
    EXPECT_FALSE(LoggedError(""));
}

// A player whose system speaks Italian gets the placeholder scenes in Italian too, line breaks of
// the translation file included.
TEST_F(GameRoadTest, ThePlaceholderScenesSpeakThePlayersLanguage) {
    Engine::Platform::SetLanguageOverride(Engine::Platform::SystemLanguage::Italian);
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend.Script(), [](const std::string&) {});
    auto reached = [&] {
        for (const std::string& s : player.StepsDone())
            if (s == "reached the first scene") return true;
        return false;
    };
    for (int i = 0; i < 3000 && !reached() && !player.Finished(); ++i)
        loop.RunFrame();
    Engine::Platform::SetLanguageOverride(Engine::Platform::SystemLanguage::Unknown);
    ASSERT_TRUE(reached()) << player.Failure();
    auto text = [](const char* name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        return o ? o->GetComponent<Engine::WorldText>()->text() : std::string("(none)");
    };
    EXPECT_EQ(text("PlaceholderTitle"), "L'inizio");
    EXPECT_EQ(text("PlaceholderText"),
              "La scena d'apertura non c'è ancora in questa versione.\nLa storia continua nella casa.");
    EXPECT_EQ(text("GoOnButtonText"), "Avanti");
    EXPECT_EQ(text("SettingsButtonText"), "Impostazioni");
}

} // namespace
