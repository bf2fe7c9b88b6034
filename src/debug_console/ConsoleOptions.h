// The console's options asset, "DebugConsoleOptions" (config/DebugConsoleOptions.json), read once
// per run: a missing file is no error (every setting keeps the console's own default), a broken
// one counts as missing after one warning. Enumerations are written by name ("F8", "Circle",
// "Tolerant"), the kind arrays as [normal, warning, error].
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "debug_console/ConsoleGesture.h"
#include "engine/input/InputTypes.h"

namespace DebugConsole {

// The gesture that toggles the console (RuntimeConsole::Gesture).
enum class Gesture : std::uint8_t { None = 0, Circle = 1 };

struct ConsoleOptions {
    std::array<bool, 3> trackedLogTypes{true, true, true};
    std::array<bool, 3> logTypesVisibility{true, true, true};
    bool useBigFonts = false;
    bool showTimeLabel = true;
    bool showSceneLabel = false;
    bool advancedStackTrace = true; // not read at run time
    std::string extraReportInfo;
    bool showPopupOnError = false;
    std::string errorPopupMessage =
        "Oops, <b>an error happened</b>!!!\n\nPlease send the log to the developers";
    bool canSendMail = false;
    std::string mailAddress;
    std::string mailSubject = "Game log report";
    Engine::Key toggleOpenKey = Engine::Key::F8; // Key::None: no key
    Gesture toggleOpenGesture = Gesture::Circle;
    ConsoleGesture::GestureTolerance gestureTolerance = ConsoleGesture::GestureTolerance::Tolerant;
    bool autoOpenOnError = true;
};

struct DebugConsoleOptions {
    static constexpr std::string_view ResourceId = "DebugConsoleOptions";
    ConsoleOptions console;
    bool extraHelpInfo = true; // not read at run time

    // The asset of the run, loaded at the first call; none when there is none.
    static std::optional<DebugConsoleOptions>& I();
    // Reads a JSON text; throws Engine::ConfigError naming the field that is wrong.
    static DebugConsoleOptions Parse(std::string_view json,
                                     std::string_view file = "config/DebugConsoleOptions.json");
    // Forgets the loaded asset, so the next I() reads the file again (tests).
    static void Reset();
};

} // namespace DebugConsole
