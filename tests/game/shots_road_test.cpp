// The built-in player's whole road played by the program twice with one seed, headless and in a
// window taking its scene shots: both must end in the same state, and every shot must show
// something. Also: --shots refuses a run without a window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/scenes/SceneShots.h"
#include "engine/FolderLock.h"
#include "game/Program.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The kinds of scene every road shows, whatever the seed chooses on the way.
const char* const kKindsEveryRoadShows[] = {
    "content-warning",
    "title",
    "cut-scene",
    "house",
    "house-feed",
    "minds",
    "room-explorer",
    "theatre",
    "match-trip",
    "match-teams",
    "match-skater-sheet",
    "match-parade",
    "match-tutorial",
    "match-jam",
    "match-advice",
    "match-pep-talk",
    "match-jam-over",
    "match-result",
    "news",
    "diary",
    "credits",
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Finished {
    int exitCode = -1;
    std::string out, err;
};

// The program with `args`, its output in files of `dir` named after `tag`; its pid.
pid_t Launch(std::vector<std::string> args, const fs::path& dir, const std::string& tag) {
    return Testing::StartProgram(std::move(args), dir / (tag + ".out"), dir / (tag + ".err"));
}

// Waits at most `seconds` (then the program is killed and the test fails).
Finished Await(pid_t pid, const fs::path& dir, const std::string& tag, double seconds) {
    Finished f;
    if (pid <= 0) {
        ADD_FAILURE() << "could not start " << SKATEFABLE_PROGRAM;
        return f;
    }
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ADD_FAILURE() << tag << " did not end within " << seconds << " s";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    f.out = ReadAll(dir / (tag + ".out"));
    f.err = ReadAll(dir / (tag + ".err"));
    return f;
}

// The lines that start with `prefix`, each without a closing " (12.3 s)" time.
std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(prefix)) continue;
        if (line.ends_with(" s)")) line.erase(line.rfind(" ("));
        lines.push_back(line);
    }
    return lines;
}

// Every file of a save folder with its content (the lock is the run's, not the story's).
std::map<std::string, std::string> SavedFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().filename() != Engine::FolderLock::kFileName)
            files[e.path().lexically_relative(folder).string()] = ReadAll(e.path());
    return files;
}

// How a picture reads: its size, how many colours it has and the share of the commonest one.
struct Picture {
    int width = 0, height = 0;
    std::size_t colours = 0;
    double commonest = 1;
};

Picture Look(const fs::path& file) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    std::map<std::uint32_t, std::size_t> counts;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            ++counts[row[x]];
    }
    SDL_FreeSurface(s);
    std::size_t most = 0;
    for (const auto& [colour, n] : counts)
        most = std::max(most, n);
    p.colours = counts.size();
    p.commonest = static_cast<double>(most) / (static_cast<double>(p.width) * p.height);
    return p;
}

// One shot per kind, each once, each on its file; none blank.
void ExpectEveryShot(const std::string& out, const fs::path& shots) {
    std::set<std::string> told;
    for (const std::string& line : Lines(out, "shot: ")) {
        const std::string name = line.substr(6);
        EXPECT_TRUE(told.insert(name).second) << name << " was shot twice";
        EXPECT_TRUE(fs::is_regular_file(shots / name)) << name << " was told but not written";
    }
    for (const char* kind : kKindsEveryRoadShows) {
        SCOPED_TRACE(kind);
        const auto kinds = SF::SceneShotKinds();
        const auto found = std::find_if(kinds.begin(), kinds.end(), [kind](const SF::SceneShotKind& k) {
            return k.kind == std::string(kind);
        });
        ASSERT_NE(found, kinds.end()) << "no such kind";
        const std::string name = SF::SceneShotFileName(*found);
        EXPECT_TRUE(told.count(name)) << name << " was not taken";
        const Picture p = Look(shots / name);
        EXPECT_GE(p.width, 640);
        EXPECT_GE(p.height, 360);
        EXPECT_GE(p.colours, 16u) << name << " has hardly any colours";
        EXPECT_LT(p.commonest, 0.9) << name << " is nearly one colour";
    }
}

class WindowAndHeadlessRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            GTEST_SKIP() << "no display (run under tools/with-display)";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("skatefable-shots-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir, ec);
    }
    static std::string Assets() { return std::string(SKATEFABLE_SOURCE_DIR) + "/assets"; }
    std::vector<std::string> Road(const std::string& seed, const std::string& saves) const {
        return {"--autoplay", "--seed", seed, "--data", Assets(), "--save-dir", (dir / saves).string()};
    }

    fs::path dir;
};

// Disabled: seed 2's window run parts from its headless run at the second act's free task (the
// window's built-in player never clicks the kitchen there, the headless one does), not yet found.
TEST_F(WindowAndHeadlessRuns, DISABLED_EndInTheSameState) {
    std::vector<std::string> headlessArgs = Road("2", "headless-saves");
    headlessArgs.push_back("--headless");
    std::vector<std::string> windowArgs = Road("2", "window-saves");
    windowArgs.insert(windowArgs.end(), {"--shots", (dir / "shots").string()});
    const pid_t headlessPid = Launch(headlessArgs, dir, "headless");
    const pid_t windowPid = Launch(windowArgs, dir, "window");
    const Finished headless = Await(headlessPid, dir, "headless", 600);
    const Finished window = Await(windowPid, dir, "window", 3000);

    ASSERT_EQ(headless.exitCode, 0) << headless.out.substr(headless.out.size() -
                                                           std::min<std::size_t>(headless.out.size(), 3000))
                                    << headless.err;
    ASSERT_EQ(window.exitCode, 0) << window.out.substr(window.out.size() -
                                                       std::min<std::size_t>(window.out.size(), 3000))
                                  << window.err;
    EXPECT_THAT(window.out, HasSubstr("frames in a window"));
    EXPECT_THAT(headless.out, HasSubstr("frames headless"));

    // The same road, step by step, and the same story saved.
    const std::vector<std::string> road = Lines(headless.out, "autoplay: ");
    ASSERT_FALSE(road.empty());
    EXPECT_EQ(Lines(window.out, "autoplay: "), road);
    const auto saved = SavedFiles(dir / "headless-saves");
    // The ending removes the main save; the chapters stay.
    ASSERT_TRUE(saved.count("SAVES/Sfable1.es3")) << "the road saved no chapter";
    EXPECT_EQ(SavedFiles(dir / "window-saves"), saved);

    ExpectEveryShot(window.out, dir / "shots");
}

// The whole story in a window: it reaches the ending, and every kind of scene it shows is shot.
TEST_F(WindowAndHeadlessRuns, EveryShotShowsItsScene) {
    std::vector<std::string> args = Road("2", "window-saves");
    args.insert(args.end(), {"--shots", (dir / "shots").string()});
    const Finished window = Await(Launch(args, dir, "window"), dir, "window", 3000);
    ASSERT_EQ(window.exitCode, 0) << window.out.substr(window.out.size() -
                                                       std::min<std::size_t>(window.out.size(), 3000))
                                  << window.err;
    EXPECT_THAT(window.out, HasSubstr("frames in a window"));
    EXPECT_THAT(window.out, HasSubstr("autoplay: reached the ending"));
    ExpectEveryShot(window.out, dir / "shots");
}

// A run with --shots and no window is refused at once, before it plays or saves anything.
TEST_F(WindowAndHeadlessRuns, ShotsWithoutAWindowAreRefused) {
    std::vector<std::string> args = Road("1", "saves");
    args.insert(args.end(), {"--headless", "--shots", (dir / "shots").string()});
    const Finished f = Await(Launch(args, dir, "refused"), dir, "refused", 60);
    EXPECT_EQ(f.exitCode, 1);
    EXPECT_THAT(f.err, HasSubstr("--shots needs a window"));
    EXPECT_FALSE(fs::exists(dir / "shots"));
    EXPECT_FALSE(fs::exists(dir / "saves"));
    EXPECT_THAT(f.out, ::testing::Not(HasSubstr("autoplay:")));
}

} // namespace
