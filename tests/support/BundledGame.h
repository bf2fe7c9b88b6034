// For tests that run the game's own scenes: the bundled data folder and dialogue project, a
// scratch save folder of the test's own, and the shell's and dialogue engine's state cleared
// before and after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/root/AppLifetime.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Files.h"

namespace Testing {

class BundledGame {
  public:
    // Before the test's first frame.
    void Use() {
        SF::ResetAppLifetime();
        KX::Loquent::LoquentManager::ResetForTests();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        saves_ = std::filesystem::temp_directory_path() /
                 ("skatefable-game-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(saves_);
        std::filesystem::create_directories(saves_);
        Engine::Files::SetPersistentDataPath(saves_);
        const std::filesystem::path assets = std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets";
        Engine::Files::SetDataFolder(assets);
        KX::Loquent::ProjectFiles::SetDataLocation(assets);
    }
    // Before the engine is reset: the project goes before the objects that watch it.
    static void UnloadDialogue() {
        KX::Loquent::LoquentManager::ResetForTests();
        KX::Loquent::LoquentVars::ResetStore();
    }
    // After the engine is reset.
    void Release() {
        SF::ResetAppLifetime();
        Engine::Files::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(saves_, ec);
    }

  private:
    std::filesystem::path saves_;
};

} // namespace Testing
