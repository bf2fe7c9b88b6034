// A whole play-through: the game program of this build run headless with the built-in player, one
// process per seed, each in a scratch save folder of its own. Prints per seed the wall time, the
// frames the run took, its processor time and its peak resident memory (the kernel's own counts,
// from wait4), then the median and the largest of each against the goals (a play-through under
// 10 s and under 64 MB). On a busy machine the processor time is the steadier figure.
//
//   bench_playthrough [--seeds N] [--first S] [--program PATH] [--data DIR]
//
// Exits 1 when a run fails (a non-zero exit or no summary line): a failed run's figures mean nothing.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kGoalSeconds = 10.0;
constexpr double kGoalMegabytes = 64.0;

struct Figures {
    double seconds = 0;
    long frames = -1;
    double cpuSeconds = 0;
    double megabytes = 0;
};

// The frames of the summary line ("skatefable 0.1.0: 28702 frames headless, ..."), or -1.
long FramesOf(const std::string& output) {
    constexpr std::string_view kStart = "skatefable ";
    long frames = -1;
    std::size_t at = 0;
    while ((at = output.find(kStart, at)) != std::string::npos) {
        const std::size_t colon = output.find(": ", at);
        const std::size_t word = output.find(" frames ", at);
        const std::size_t end = output.find('\n', at);
        if (colon != std::string::npos && word != std::string::npos && word < end && colon < word)
            frames = std::strtol(output.c_str() + colon + 2, nullptr, 10);
        at += kStart.size();
    }
    return frames;
}

// Runs one seed; false (and why on stderr) when the run failed.
bool PlayOnce(const std::string& program, const std::string& data, int seed, Figures& out) {
    std::string folder = (std::filesystem::temp_directory_path() / "bench-playthrough-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("bench_playthrough: mkdtemp");
        return false;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("bench_playthrough: pipe");
        return false;
    }
    const std::string seedText = std::to_string(seed);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_playthrough: fork");
        return false;
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(program.c_str(), program.c_str(), "--data", data.c_str(), "--headless", "--autoplay", "--seed",
              seedText.c_str(), "--save-dir", folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[65536];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    out.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    out.frames = FramesOf(output);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.frames < 0) {
        std::fprintf(stderr, "bench_playthrough: seed %d failed (%s %d, %s)\n", seed,
                     WIFEXITED(status) ? "exit status" : "signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status),
                     out.frames < 0 ? "no summary line" : "summary line there");
        return false;
    }
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char** argv) {
    std::string program = SKATEFABLE_PROGRAM;
    std::string data = std::string(SKATEFABLE_SOURCE_DIR) + "/assets";
    int seeds = 5, first = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seeds" && hasValue) {
            seeds = std::atoi(argv[++i]);
        } else if (arg == "--first" && hasValue) {
            first = std::atoi(argv[++i]);
        } else if (arg == "--program" && hasValue) {
            program = argv[++i];
        } else if (arg == "--data" && hasValue) {
            data = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--seeds N] [--first S] [--program PATH] [--data DIR]\n",
                         argv[0]);
            return 2;
        }
    }
    if (seeds < 1) {
        std::fprintf(stderr, "bench_playthrough: --seeds must be at least 1\n");
        return 2;
    }
    std::printf("play-through of %s, headless, built-in player, %d seeds from %d\n", program.c_str(), seeds,
                first);
    std::vector<double> seconds, frames, cpu, megabytes;
    for (int seed = first; seed < first + seeds; ++seed) {
        Figures f;
        if (!PlayOnce(program, data, seed, f)) return 1;
        std::printf("  seed %-4d %7.2f s %8ld frames %7.2f s processor %7.1f MB peak resident\n", seed,
                    f.seconds, f.frames, f.cpuSeconds, f.megabytes);
        std::fflush(stdout);
        seconds.push_back(f.seconds);
        frames.push_back(static_cast<double>(f.frames));
        cpu.push_back(f.cpuSeconds);
        megabytes.push_back(f.megabytes);
    }
    std::printf("wall time      median %7.2f s   max %7.2f s   (goal under %.0f s)\n", Median(seconds),
                Max(seconds), kGoalSeconds);
    std::printf("processor      median %7.2f s   max %7.2f s\n", Median(cpu), Max(cpu));
    std::printf("frames         median %7.0f     max %7.0f\n", Median(frames), Max(frames));
    std::printf("peak resident  median %7.1f MB  max %7.1f MB  (goal under %.0f MB)\n", Median(megabytes),
                Max(megabytes), kGoalMegabytes);
    const bool met = Max(seconds) < kGoalSeconds && Max(megabytes) < kGoalMegabytes;
    std::printf("%s\n", met ? "goals met" : "GOALS MISSED");
    return 0;
}
