/*
 * Runs the CSV reader and the download routine against a throwaway folder tree in the system's
 * temporary directory. Before each test the engine's data folder is pointed at that tree and three
 * small sheets are written into it; afterwards the folder settings are put back and the tree is
 * deleted. Downloads run as routines on a new object, so a helper steps some frames and returns
 * what the callback received, where an empty optional means that it was not called.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/FrameworkTest.h"
#include "framework/toolkit/TTCsvFiles.h"

namespace {

namespace TT = BW::TT;
namespace fs = std::filesystem;

class CsvFilesTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The test name keeps the folders of different tests apart. An aborted run can leave a
        // folder of the same name, so it is removed before being built again.
        root = fs::temp_directory_path() /
               ("fw_csv_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data" / "sheets");
        previousData = Engine::Files::DataFolder();
        Engine::Files::SetDataFolder(root / "data");
        TT::SpreadsheetFolder.clear();
        // SetUp does not create this folder, so a save that succeeds has to create it as well.
        TT::EditorResourceFolder = root / "Resources";
        // The title holds a comma and doubled quotes, and the two lines end differently (LF, then
        // CR LF), so one sheet covers quoting and both line endings.
        Write(root / "data" / "sheets" / "quests.csv", "id,title\nQ1,\"Find, the \"\"skates\"\"\"\r\n");
        Write(root / "data" / "sheets" / "DOC1.csv", "a,b\n1,2");
        Write(root / "data" / "sheets" / "DOC1.7.csv", "a,b\n3,4");
    }
    void TearDown() override {
        Engine::Files::SetDataFolder(previousData);
        TT::SpreadsheetFolder.clear();
        TT::EditorResourceFolder = "Assets/Resources";
        fs::remove_all(root);
        FrameworkTest::TearDown();
    }
    static void Write(const fs::path& path, const std::string& text) {
        // Binary mode keeps the line endings exactly as given on every platform. The temporary
        // stream closes at the end of the statement, so the file is complete when the caller goes
        // on.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Runs the download to its end and gives what the callback received (nothing when not called).
    std::optional<std::string> Download(std::string docId, std::string sheetId = {}, bool save = false,
                                        std::string assetName = {}) {
        owner = Engine::GameObject::Create("Downloader");
        std::optional<std::string> got;
        // The callback writes to a local by reference, so it has to run before this function
        // returns.
        Engine::StartRoutine(*owner, TT::DownloadCSVRoutine(
                                         std::move(docId), [&](const std::string& text) { got = text; }, save,
                                         std::move(assetName), std::move(sheetId)));
        Frames(3);
        return got;
    }

    fs::path root, previousData;
    Engine::GameObject* owner = nullptr;
};

TEST_F(CsvFilesTest, ReadsASheetOfTheDataFolder) {
    // The header row is left out, doubled quotes come back as single ones, and the final line
    // break gives a last row with one empty field.
    const std::vector<std::vector<std::string>> rows{{"Q1", "Find, the 'skates'"}, {""}};
    EXPECT_EQ(TT::ReadCSV("sheets/quests"), rows);
    EXPECT_EQ(TT::ReadCSV("sheets/quests.csv"), rows);
    EXPECT_TRUE(TT::ReadCSV("sheets/missing").empty());
    EXPECT_TRUE(LoggedError("TT.ReadCSV"));
    EXPECT_TRUE(TT::ReadCSV("../outside").empty()) << "paths stay inside the data folder";
}

TEST_F(CsvFilesTest, DownloadReadsTheLocalExportOnALaterFrame) {
    EXPECT_EQ(Download("DOC1"), "a,b\n1,2");
    EXPECT_EQ(Download("DOC1", "7"), "a,b\n3,4");
    EXPECT_EQ(Download("NOPE"), std::nullopt);
    EXPECT_TRUE(Logged("Error downloading: ", Engine::LogType::Info));
    for (const char* bad : {"../data/sheets/DOC1", "a/b", ""}) {
        // Without this, the message logged for the previous id would satisfy the check for the
        // next one.
        logs.clear();
        EXPECT_EQ(Download(bad), std::nullopt) << bad;
        EXPECT_TRUE(Logged("Error downloading: ", Engine::LogType::Info)) << bad;
    }
    // The sheet id is checked too, since it becomes part of the file name, as in DOC1.7.csv.
    EXPECT_EQ(Download("DOC1", "../x"), std::nullopt);
}

TEST_F(CsvFilesTest, SavingHappensOnlyInsideAnEditor) {
    EXPECT_EQ(Download("DOC1", {}, true, "Saved"), "a,b\n1,2");
    EXPECT_FALSE(fs::exists(root / "Resources" / "Saved.csv")) << "no editor: nothing written";

    BW::Hooks().IsEditor = [] { return true; };
    EXPECT_EQ(Download("DOC1", {}, true, "Saved"), "a,b\n1,2");
    std::ifstream in(root / "Resources" / "Saved.csv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a,b\n1,2");

    EXPECT_EQ(Download("DOC1", {}, true, ""), "a,b\n1,2") << "the callback runs before the name is checked";
    EXPECT_TRUE(LoggedError("assetName is null"));
    logs.clear();
    // Taken relative to Resources, this name would land on root/escape.csv, the path checked
    // below.
    Download("DOC1", {}, true, "../escape");
    EXPECT_TRUE(LoggedError("TT.DownloadCSVRoutine"));
    EXPECT_FALSE(fs::exists(root / "escape.csv"));
}

} // namespace
