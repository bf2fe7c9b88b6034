// The game's saves with the dialogue engine's real save file.
#include "app/AppTest.h"
#include "app/save/LoquentDialogueSave.h"
#include "app/save/PersistenceManager.h"
#include "dialogue/FileManager.h"
#include "dialogue/LoqVar.h"
#include "dialogue/ProjectFiles.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;

// These tests run PersistenceManager against the dialogue engine's own project and save file, so
// LoqVar values are set and read directly. SetUp loads the project and switches to the Loquent
// save before the world and the manager are made.
class LoquentSaveTest : public Testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        KX::Loquent::ProjectFiles::SetDataLocation(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets");
        auto load =
            KX::Loquent::LoquentManager::LoadProject(KX::Loquent::FileManager::DefaultProjectPath, true);
        // The load advances with the frames run here. The limit of 600 turns a load that never
        // finishes into a failed assertion below instead of a hang.
        for (int i = 0; i < 600 && !load.IsDone(); ++i)
            loop.RunFrame();
        ASSERT_TRUE(load.Succeeded());
        ASSERT_TRUE(SF::UseLoquentSaveFile());
        MakeWorld();
        pm = Engine::GameObject::Create("PersistenceManager")->AddComponent<SF::PersistenceManager>();
    }
    SF::PersistenceManager* pm = nullptr;
};

TEST_F(LoquentSaveTest, TheStoryVariablesComeBackWithTheGameFile) {
    LoqVar::STORY_PHASE = "TRAITORS";
    LoqVar::TASK_ID = 12;
    dera->data.questPlayed = 4;
    ASSERT_TRUE(SF::PersistenceManager::SaveTwoFiles(SF::SaveSlot::Main()));
    EXPECT_TRUE(Exists(DialogueFile("Skatefable.Loquent")));
    const std::string text = ReadText(DialogueFile("Skatefable.Loquent"));
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF{")); // the engine's own file, byte-order mark first
    // All three values now differ from the saved ones, so whatever matches afterwards was brought
    // back by the restore.
    LoqVar::STORY_PHASE = "BETTING";
    LoqVar::TASK_ID = 3;
    dera->data.questPlayed = 9;
    const auto result = pm->RestoreState();
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "TRAITORS");
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 12);
    EXPECT_EQ(dera->data.questPlayed, 4);
    EXPECT_EQ(pm->SavedAtTASK_ID, 12);
}

TEST_F(LoquentSaveTest, ADamagedDialogueFileIsSetAsideAndNothingChanges) {
    LoqVar::STORY_PHASE = "TRAITORS";
    ASSERT_TRUE(SF::PersistenceManager::SaveTwoFiles(SF::SaveSlot::Main()));
    std::string text = ReadText(DialogueFile("Skatefable.Loquent"));
    // Half the text leaves the opening brace without its end, so the file exists but cannot be
    // parsed.
    WriteText(DialogueFile("Skatefable.Loquent"), text.substr(0, text.size() / 2));
    LoqVar::STORY_PHASE = "BETTING";
    EXPECT_FALSE(pm->Continue());
    // The value set after the save must survive, since the refused file would have brought back
    // TRAITORS.
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "BETTING");
    EXPECT_FALSE(pm->ContinueEnabled());
}

} // namespace
