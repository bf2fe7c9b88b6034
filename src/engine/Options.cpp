/*
 * Turns the command line into an Options value and then applies it to the engine. CLI11 collects
 * each value as text and runs a check on it while parsing; only when the whole line is accepted
 * are the texts converted and copied into the optional fields, so an option that was not given
 * stays empty. ApplyOptions is a separate step, which lets a caller look at the result or leave
 * with the exit code before any engine state changes.
 */
#include "engine/Options.h"

#include <cctype>
#include <charconv>
#include <iostream>
#include <limits>

#include <CLI/CLI.hpp>

#include "engine/Files.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Strings.h"

namespace Engine {
namespace {

// Whole decimal numbers only: no sign, no spaces, nothing after the digits.
template <class T> std::optional<T> ParseWhole(const std::string& text) {
    // The first character must be a digit because from_chars accepts a minus sign for signed
    // types, so "-5" would otherwise parse as an int.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    T v{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both tests are needed: "12x" parses without an error but stops at the x, while 4294967296 is
    // read to its end and reports an overflow for 32 bits.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// As CLI11 expects of a check, the function returns an empty text to accept the value and an error
// message to refuse it. The checks below follow the same pattern.
CLI::Validator SeedCheck() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            return ParseWhole<std::uint32_t>(s) ? ""
                                                : "'" + s + "' is not a whole number from 0 to 4294967295";
        },
        "");
}

CLI::Validator FramesCheck() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            // Zero parses but is refused, since a frame limit has to be at least 1; a number too
            // large for an int fails in ParseWhole and gets the same message.
            auto v = ParseWhole<int>(s);
            return v && *v > 0 ? ""
                               : "'" + s + "' is not a whole number from 1 to " +
                                     std::to_string(std::numeric_limits<int>::max());
        },
        "");
}

CLI::Validator LanguageCheck() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            // Codes match in any case, so "it" passes here and is raised to "IT" after parsing.
            if (Platform::LanguageFromGameCode(s) == Platform::SystemLanguage::Unknown)
                return "'" + s + "' is not one of EN IT FR DE ES PT CH JP";
            return "";
        },
        "");
}

CLI::Validator SaveFolderCheck() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            if (s.empty()) return "the folder name is empty";
            // A folder that does not exist yet is accepted; only an existing path of another kind
            // is refused. DataFolderCheck differs in that its folder must already be there.
            if (Files::Exists(s) && !Files::IsFolder(s)) return "'" + s + "' exists and is not a folder";
            return "";
        },
        "");
}

CLI::Validator DataFolderCheck() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            if (s.empty()) return "the folder name is empty";
            if (!Files::Exists(s)) return "there is no folder '" + s + "'";
            if (!Files::IsFolder(s)) return "'" + s + "' is not a folder";
            return "";
        },
        "");
}

CLI::Validator NonEmptyCheck() {
    return CLI::Validator(
        [](std::string& s) -> std::string { return s.empty() ? "the file name is empty" : ""; }, "");
}

} // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Skatefable: a narrative roller-derby management game.", "skatefable"};
    Options o;
    // Parsing writes into these strings, so they must outlive the call to parse.
    std::string seed, frames, data, saveDir, language, screenshot, shots;
    // Validators carry no description, so that the help shows "--seed N", not "--seed N:N".
    app.set_version_flag("--version", "skatefable " + Platform::ApplicationVersion(),
                         "Print the version and exit");
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_flag("--autoplay", o.autoplay, "Let the built-in player drive the input");
    auto* seedOpt = app.add_option("--seed", seed, "Master random seed (default: the clock's millisecond)")
                        ->check(SeedCheck())
                        ->type_name("N");
    auto* framesOpt = app.add_option("--frames", frames, "Stop after this many frames")
                          ->check(FramesCheck())
                          ->type_name("N");
    auto* dataOpt =
        app.add_option("--data", data, "Read-only data folder (default: assets next to the program)")
            ->check(DataFolderCheck())
            ->type_name("DIR");
    auto* saveOpt = app.add_option("--save-dir", saveDir,
                                   "Folder for saves and settings (default: the user's data folder)")
                        ->check(SaveFolderCheck())
                        ->type_name("DIR");
    auto* langOpt =
        app.add_option("--language", language, "Language instead of the system's: EN IT FR DE ES PT CH JP")
            ->check(LanguageCheck())
            ->type_name("CODE");
    auto* shotOpt = app.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE")
                        ->check(NonEmptyCheck())
                        ->type_name("FILE");
    auto* shotsOpt =
        app.add_option(
               "--shots", shots,
               "Write a PNG of each kind of scene, the first time it settles, to DIR (needs a window)")
            ->check(SaveFolderCheck())
            ->type_name("DIR");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive as a ParseError, with exit code 0. CLI11 has a
        // different code for each kind of real error; they all become 2 here.
        int code = app.exit(e, out, err);
        return {std::nullopt, code == 0 ? 0 : 2};
    }
    // An option pointer tests true when the option was given. The text has already passed its
    // check, so ParseWhole yields a value here.
    if (*seedOpt) o.seed = ParseWhole<std::uint32_t>(seed);
    if (*framesOpt) o.frames = ParseWhole<int>(frames);
    if (*dataOpt) o.dataFolder = data;
    if (*saveOpt) o.saveFolder = saveDir;
    if (*langOpt) {
        o.language = Strings::Upper(language);
    }
    if (*shotOpt) o.screenshot = screenshot;
    if (*shotsOpt) o.shots = shots;
    return {std::move(o), 0};
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    return ParseOptions(argc, argv, std::cout, std::cerr);
}

// Folders and language are left as they are when their option is absent, but the master seed is
// set on each call.
void ApplyOptions(const Options& options) {
    if (options.dataFolder) Files::SetDataFolder(*options.dataFolder);
    if (options.saveFolder) Files::SetPersistentDataPath(*options.saveFolder);
    if (options.language) Platform::SetLanguageOverride(Platform::LanguageFromGameCode(*options.language));
    // Tests whether a seed is present, not its value, so "--seed 0" gives seed 0 and not the
    // clock.
    Random::SetMasterSeed(options.seed ? *options.seed : Random::SeedFromClock());
}

} // namespace Engine
