// The skatefable program as a player starts it, run as real processes: two copies on one save
// folder, what a copy that died left behind, a data folder that cannot be used, a language given
// on the command line, the command line's own help, and the built-in player's whole story.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/save/PersistenceManager.h"
#include "engine/Files.h"
#include "engine/FolderLock.h"
#include "engine/SaveStore.h"
#include "game/Program.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct Ran {
    int exitCode = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("skatefable-program-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        saves = dir / "saves";
    }
    void TearDown() override {
        for (pid_t pid : running)
            Stop(pid);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Starts the program with its output going to files of its own; its pid.
    pid_t Start(std::vector<std::string> args, const std::string& tag,
                const std::vector<std::string>& extraEnv = {}) {
        const pid_t pid =
            Testing::StartProgram(std::move(args), dir / (tag + ".out"), dir / (tag + ".err"), extraEnv);
        EXPECT_GT(pid, 0) << "could not start " << SKATEFABLE_PROGRAM;
        if (pid > 0) running.push_back(pid); // never kill(-1): that would reach every process
        return pid;
    }
    // Waits for a started program (at most `seconds`, then it is killed and the test fails).
    Ran Wait(pid_t pid, const std::string& tag, double seconds = 60) {
        Ran r;
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << tag << " did not end within " << seconds << " s";
                Stop(pid);
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::erase(running, pid);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadAll(dir / (tag + ".out"));
        r.err = ReadAll(dir / (tag + ".err"));
        return r;
    }
    Ran Run(const std::vector<std::string>& args, const std::string& tag,
            const std::vector<std::string>& extraEnv = {}) {
        return Wait(Start(args, tag, extraEnv), tag);
    }
    void Stop(pid_t pid) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::erase(running, pid);
    }
    static std::string Assets() { return std::string(SKATEFABLE_SOURCE_DIR) + "/assets"; }
    // The built-in player from a new game past its first save, its continue and the first bout
    // (the whole story would end it, and the ending leaves no save to continue).
    void SavesOfAFirstRun(const char* seed) {
        const Ran run = Run({"--headless", "--autoplay", "--seed", seed, "--frames", "30000", "--data",
                             Assets(), "--save-dir", saves.string()},
                            "seed");
        EXPECT_THAT(run.out, HasSubstr("autoplay: continued the save (")) << run.out;
    }
    std::vector<std::string> Headless(int frames) const {
        return {"--headless", "--frames",   std::to_string(frames), "--data",
                Assets(),     "--save-dir", saves.string()};
    }

    // Every file under a folder with its size, time and content: what "not touched" means.
    static std::map<std::string, std::string> Snapshot(const fs::path& folder) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            struct stat st {};
            ::stat(e.path().c_str(), &st);
            out[e.path().lexically_relative(folder).string()] =
                std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                std::to_string(st.st_mtim.tv_nsec) + ":" + (e.is_regular_file() ? ReadAll(e.path()) : "");
        }
        return out;
    }
    static std::vector<std::string> Hidden(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with(".") && name != Engine::FolderLock::kFileName) out.push_back(name);
        }
        return out;
    }

    fs::path dir, saves;
    std::vector<pid_t> running;
};

// A second copy on the same save folder says so and leaves without touching it; once the first
// copy is gone (killed, not closed), the folder is free again.
TEST_F(ProgramTest, ASecondCopyOnOneSaveFolderIsRefusedAndTouchesNothing) {
    // A save pair to guard, written by a first run of the game.
    SavesOfAFirstRun("3");
    ASSERT_TRUE(fs::exists(saves / "SAVES" / "Sfable.es3"));

    const pid_t first = Start(Headless(2'000'000'000), "first");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Engine::FolderLock::IsHeld(saves) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Engine::FolderLock::IsHeld(saves)) << "the first copy never took the folder";
    const auto before = Snapshot(saves);

    const Ran second = Run(Headless(10), "second");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_THAT(second.err, HasSubstr("already running with the save folder " + saves.string()));
    EXPECT_EQ(Snapshot(saves), before) << "the refused copy changed the save folder";

    Stop(first);
    const Ran third = Run(Headless(10), "third");
    EXPECT_EQ(third.exitCode, 0) << third.err;
    EXPECT_TRUE(fs::exists(saves / "SAVES" / "Sfable.es3"));
}

// A copy that died mid-save left a committed pair half renamed and a temporary file of another
// write: the next start completes the pair and removes the rest before the game reads anything.
TEST_F(ProgramTest, WhatADeadCopyLeftHalfWrittenIsFinishedAtTheNextStart) {
    // A real pair first; the interrupted save writes the first chapter's snapshot pair over it.
    SavesOfAFirstRun("4");
    const fs::path game = saves / "SAVES" / "Sfable.es3";
    const fs::path dialogue = saves / "loquent_Skatefable.Loquent.sav";
    const std::string newGame = ReadAll(saves / "SAVES" / "Sfable1.es3");
    const std::string newDialogue = ReadAll(saves / "loquent_Skatefable1.Loquent.sav");
    ASSERT_FALSE(newGame.empty()) << "the first run left no chapter snapshot";
    ASSERT_NE(newDialogue, ReadAll(dialogue)) << "the two saves must differ for the test to tell them apart";
    const auto bytes = [](const std::string& s) {
        return Engine::Files::ByteView(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    Engine::Files::SetWriteFaultForTests(Engine::Files::WriteStage::FirstRenamed);
    EXPECT_FALSE(Engine::Files::WritePairAtomically({game, bytes(newGame)}, {dialogue, bytes(newDialogue)}));
    Engine::Files::SetWriteFaultForTests(Engine::Files::WriteStage::TempWritten);
    EXPECT_FALSE(Engine::Files::WriteAtomically(saves / "SAVES" / "SfableSettings.es3", bytes("{}")));
    ASSERT_FALSE(Hidden(saves).empty()) << "the crash left nothing behind";

    const Ran next = Run(Headless(10), "next");
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_THAT(Hidden(saves), ::testing::IsEmpty());
    EXPECT_EQ(ReadAll(game), newGame);
    EXPECT_EQ(ReadAll(dialogue), newDialogue);
}

// A data folder without the game's data is refused before anything opens or is written.
TEST_F(ProgramTest, ADataFolderThatCannotBeUsedIsRefusedSayingWhatIsMissing) {
    const fs::path empty = dir / "empty";
    fs::create_directories(empty);
    const fs::path configOnly = dir / "config-only";
    fs::create_directories(configOnly / "config");
    fs::copy_file(Assets() + "/config/game_root.json", configOnly / "config" / "game_root.json");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        fs::path folder;
        std::vector<std::string> missing, present;
    } cases[] = {
        {"empty", {"--data", empty.string()}, {}, empty, {"dialogue/index.txt", "config/game_root.json"}, {}},
        {"no dialogue project",
         {"--data", configOnly.string()},
         {},
         configOnly,
         {"dialogue/index.txt"},
         {"config/game_root.json"}},
        {"the environment's folder is gone",
         {},
         {"SKATEFABLE_DATA=" + (dir / "gone").string()},
         dir / "gone",
         {"dialogue/index.txt"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--save-dir", saves.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Ran r = Run(args, "data", c.env);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_THAT(r.err, HasSubstr("the data folder " + c.folder.string() + " cannot be used"));
        for (const auto& m : c.missing)
            EXPECT_THAT(r.err, HasSubstr(m));
        for (const auto& p : c.present)
            EXPECT_THAT(r.err, Not(HasSubstr(p)));
        EXPECT_THAT(r.out, Not(HasSubstr("frames"))) << "the game did not run";
        EXPECT_FALSE(fs::exists(saves)) << "nothing was written";
    }
}

// --language wins for the run; the saved language stays the player's for the next one.
TEST_F(ProgramTest, TheCommandLinesLanguageWinsForThatRunOnly) {
    Engine::SaveStore store(saves / "SAVES");
    store.Save("LANG", std::string("IT"), SF::PersistenceManager::SETTINGS_SAVE_KEY);
    const Ran french = Run({"--headless", "--frames", "240", "--language", "fr", "--data", Assets(),
                            "--save-dir", saves.string()},
                           "french");
    EXPECT_EQ(french.exitCode, 0) << french.err;
    EXPECT_THAT(french.out, HasSubstr("texts in French"));
    const Ran saved = Run(Headless(240), "saved");
    EXPECT_THAT(saved.out, HasSubstr("texts in Italian"));
    EXPECT_EQ(store.Load<std::string>("LANG", SF::PersistenceManager::SETTINGS_SAVE_KEY), "IT");
}

TEST_F(ProgramTest, TheHelpNamesItsValuesPlainlyAndTheVersionIsThere) {
    const Ran help = Run({"--help"}, "help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("--seed N "));
    EXPECT_THAT(help.out, HasSubstr("--save-dir DIR "));
    EXPECT_THAT(help.out, HasSubstr("--version"));
    EXPECT_THAT(help.out, Not(HasSubstr(":N")));
    EXPECT_THAT(help.out, Not(HasSubstr(":DIR")));
    const Ran version = Run({"--version"}, "version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, HasSubstr("skatefable " SKATEFABLE_VERSION));
}

} // namespace

// The built-in player from a new game to the story's ending, as `make play` runs it: one line per
// task and match, the ending's diary and credits, the title without Continue; the same seed
// replays the same lines, another seed takes other answers and walks.
TEST_F(ProgramTest, TheBuiltInPlayerPlaysTheStoryToItsEndingAndItsSeedChoosesTheWay) {
    auto args = [this](const char* seed, const char* saveDir) {
        return std::vector<std::string>{"--headless", "--autoplay", "--seed",     seed,
                                        "--data",     Assets(),     "--save-dir", (dir / saveDir).string()};
    };
    const pid_t first = Start(args("3", "saves-first"), "first");
    const pid_t again = Start(args("3", "saves-again"), "again");
    const pid_t other = Start(args("2", "saves-other"), "other");
    const Ran a = Wait(first, "first", 900), b = Wait(again, "again", 900), c = Wait(other, "other", 900);
    // The player's own lines, and those of its choices.
    auto lines = [](const std::string& out, const std::vector<std::string>& kinds) {
        std::vector<std::string> picked;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            for (const std::string& kind : kinds)
                if (line.starts_with("autoplay: " + kind)) picked.push_back(line);
        return picked;
    };
    EXPECT_EQ(a.exitCode, 0) << a.out;
    for (const char* expected :
         {"autoplay: task Quest Opening #0 CUT_SCENE (", "autoplay: task Quest Settling In #1 WORLD_FREE (",
          "autoplay: task Quest Pretty Boy #2 THEATRE_DIALOGUE (",
          "autoplay: task Quest Season End #2 CUT_SCENE (", "autoplay: match 1 against ",
          "autoplay: match 3 against ", "autoplay: reached the ending (",
          "autoplay: read the diary at the end (", "autoplay: saw the credits (",
          "autoplay: back at the title without Continue (", "autoplay: quit ("})
        EXPECT_THAT(a.out, HasSubstr(expected));
    EXPECT_THAT(a.out, Not(HasSubstr("FAILED")));
    EXPECT_EQ(lines(a.out, {""}), lines(b.out, {""}));
    EXPECT_EQ(c.exitCode, 0) << c.out;
    EXPECT_THAT(c.out, HasSubstr("autoplay: reached the ending ("));
    const std::vector<std::string> choices = {"chose ", "walked Vido to HOUSE"};
    EXPECT_FALSE(lines(a.out, choices).empty());
    EXPECT_NE(lines(a.out, choices), lines(c.out, choices));
}
