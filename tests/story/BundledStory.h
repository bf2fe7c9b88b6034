// Fixture of the tests that play the bundled demo story: the real data folder, its dialogue
// project loaded whole, the story assets of config/, the UI strings of "UI Labels", and the fake
// staging of StoryTest.h.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "StoryTest.h"
#include "app/root/AppLifetime.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/FileManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Files.h"

namespace Testing {

inline std::filesystem::path BundledAssets() {
    return std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets";
}

// Builds on EngineTest rather than StoryTest, so no variables, actors or dialogues are defined by
// hand here; they have to come with the loaded project. The resets at the start of SetUp clear
// process-wide state before anything is registered or loaded.
class BundledStoryTest : public EngineTest, public FakeStages {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SF::ResetAppLifetime();
        SF::ResetStoryHooks();
        SF::MentalStateChanger::ResetMusicCut();
        KX::Loquent::LoquentManager::ResetForTests();
        Engine::Files::SetDataFolder(BundledAssets());
        KX::Loquent::ProjectFiles::SetDataLocation(BundledAssets());
        KX::Loquent::WaitHandle load =
            KX::Loquent::LoquentManager::LoadProject(KX::Loquent::FileManager::DefaultProjectPath, true);
        // The handle is read straight after the call without running a frame, so the load has to
        // be finished by then. A fatal failure here ends SetUp and gtest skips the test body, but
        // TearDown still runs and has to cope with a half-built fixture.
        ASSERT_TRUE(load && load.IsDone() && load.Succeeded()) << "the bundled project did not load";
        InstallStages();
        storyAssets = SF::StoryAssets::Load(BundledAssets());
        ASSERT_TRUE(storyAssets->Problems.empty()) << storyAssets->Problems.front();
        SF::StoryAssets::SetForRun(storyAssets);
        Engine::GameObject* strings = Engine::GameObject::Create("I18n");
        auto* i18n = strings->AddComponent<BW::I18n>();
        // Needs the project loaded above, because the label dialogue is looked up by its name; it
        // is added before SetupI18n runs.
        i18n->LabelDialogues.push_back(SF::DialogueByName("UI Labels"));
        i18n->SetupI18n();
    }
    void TearDown() override {
        UninstallStages();
        SF::StoryAssets::SetForRun(nullptr);
        SF::MentalStateChanger::ResetMusicCut();
        KX::Loquent::LoquentManager::ResetForTests();
        KX::Loquent::LoquentVars::ResetStore();
        EngineTest::TearDown();
        SF::ResetAppLifetime();
    }

    static std::shared_ptr<const KX::Loquent::Dialogue> Loaded(const std::string& title) {
        // A title without a guid gives a null result rather than a failure, so a test has to check
        // the pointer before using it.
        const auto guid = KX::Loquent::FileManager::DialogueNameToDialogueGuid(title);
        return guid ? KX::Loquent::FileManager::GetLoadedDialogueByGuid(*guid) : nullptr;
    }

    std::shared_ptr<const SF::StoryAssets> storyAssets;
};

} // namespace Testing
