// The skatefable program's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace Engine {

struct Options {
    bool headless = false;                           // --headless
    bool autoplay = false;                           // --autoplay: the built-in player drives the input
    std::optional<std::uint32_t> seed;               // --seed N; none: seeded from the clock
    std::optional<int> frames;                       // --frames N (> 0): stop after N frames
    std::optional<std::filesystem::path> dataFolder; // --data DIR (an existing folder)
    std::optional<std::filesystem::path> saveFolder; // --save-dir DIR (created when missing)
    std::optional<std::string> language;             // --language CODE, upper case: EN IT FR DE ES PT CH JP
    std::optional<std::filesystem::path> screenshot; // --screenshot FILE: PNG of the last frame
    std::optional<std::filesystem::path> shots;      // --shots DIR: a PNG of each kind of scene
};

// Either options to run with, or the exit code to leave with; messages are already written
// (help to `out`, errors to `err`).
struct ParsedOptions {
    std::optional<Options> options;
    int exitCode = 0; // 0 after --help, 2 after a bad command line
};

ParsedOptions ParseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
ParsedOptions ParseOptions(int argc, const char* const* argv);

// Hands the options to the engine: data folder, save folder, language override and the master
// seed (the clock's millisecond when none was given).
void ApplyOptions(const Options& options);

} // namespace Engine
