// The debug console's one entry for game code: enable it (once per run; later calls return the
// same console), and ask whether it exists and is open. Development builds only: in a Production
// build EnableConsole does nothing and the console's code is not part of the program.
//
//   DebugConsole::Console::EnableConsole();          // key, gesture, tolerance, auto-open from
//                                                    // the options asset, else the defaults
//   DebugConsole::Console::EnableConsole(Engine::Key::F9, DebugConsole::Gesture::None);
//   if (auto* c = DebugConsole::Console::EnableConsole()) c->Open();   // a panel's debug button
//
// First use loads the options asset ("DebugConsoleOptions") and sets the GUI scale; the styles
// are built at the first drawing.
#pragma once

#include <optional>
#include <string_view>

#include "debug_console/ConsoleOptions.h"

namespace DebugConsole {

class RuntimeConsole;

class Console {
  public:
    static constexpr std::string_view Version = "1.0.0";

    // Creates and configures the console on the first call; each setting comes from its argument,
    // else the options asset, else the console's default (F8, Circle, Precise, auto-open on).
    // A second call logs a warning and returns the console unchanged. Null in Production.
    static RuntimeConsole*
    EnableConsole(std::optional<Engine::Key> toggleOpenKey = std::nullopt,
                  std::optional<Gesture> toggleOpenGesture = std::nullopt,
                  std::optional<ConsoleGesture::GestureTolerance> gestureTolerance = std::nullopt,
                  std::optional<bool> autoOpenOnError = std::nullopt);
    static bool isConsoleActive();
    static bool isConsoleOpen();
    // The options asset, loaded at first use; none when there is none.
    static std::optional<DebugConsoleOptions>& options();

    // Forgets the first use and the options asset (tests).
    static void ResetForTests();
};

} // namespace DebugConsole
