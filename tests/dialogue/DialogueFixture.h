// Test fixture for the dialogue engine: a clean engine and a clean dialogue engine, the bundled
// data folder, and helpers to make broken copies of the demo project.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "dialogue/FileManager.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "support/EngineTest.h"

namespace Testing {

inline std::filesystem::path SourceAssets() {
    return std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets";
}

class DialogueTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        KX::Loquent::LoquentManager::ResetForTests();
        KX::Loquent::ProjectFiles::SetDataLocation(SourceAssets());
    }
    void TearDown() override {
        KX::Loquent::LoquentManager::ResetForTests();
        KX::Loquent::ProjectFiles::SetDataLocation(SourceAssets());
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
        EngineTest::TearDown();
    }

    // A copy of the bundled data folder that the test may break; it becomes the data location.
    std::filesystem::path CopyAssets() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("skatefable-dialogue-") + info->test_suite_name() + "-" +
                           info->name() + "-" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        scratch_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(scratch_);
        std::filesystem::copy(SourceAssets(), scratch_, std::filesystem::copy_options::recursive);
        KX::Loquent::ProjectFiles::SetDataLocation(scratch_);
        return scratch_;
    }

    static std::string ReadText(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteText(const std::filesystem::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Replaces the first occurrence of `from` in the file; fails the test when it is not there.
    static void Edit(const std::filesystem::path& p, const std::string& from, const std::string& to) {
        std::string text = ReadText(p);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << p;
        text.replace(at, from.size(), to);
        WriteText(p, text);
    }

    KX::Loquent::WaitHandle LoadDemo(bool all = true) {
        return KX::Loquent::LoquentManager::LoadProject(KX::Loquent::FileManager::DefaultProjectPath, all);
    }

    int CountLogged(const std::string& part) {
        int n = 0;
        for (auto& e : logs)
            if (e.message.find(part) != std::string::npos) ++n;
        return n;
    }

  private:
    std::filesystem::path scratch_;
};

} // namespace Testing
