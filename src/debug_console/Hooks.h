// Every call the debug console makes up a layer, in one struct. The console sees only the engine
// and the framework; what it needs of the dialogue engine the shell hands it here
// (SF::UseDialogueServices). An empty slot means the fallback written beside it. ResetHooks()
// empties every slot.
#pragma once

#include "engine/HookSet.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace DebugConsole {

struct ConsoleHooks {
    // ---- the dialogue engine's console (the shell, from the dialogue engine)

    // Whether the dialogue engine's settings allow its console. Empty: not allowed.
    std::function<bool()> ConsoleAllowed;
    // The audio clips of the loaded dialogue project, in its reference table's order ("" for a
    // clip without an asset); none when no project is loaded. Empty: none.
    std::function<std::optional<std::vector<std::string>>()> AudioClips;
};

// The debug console's one set of hooks.
inline ConsoleHooks& Hooks() {
    return Engine::HookSet<ConsoleHooks>();
}
// Empties every slot (tests).
inline void ResetHooks() {
    Engine::ResetHookSet<ConsoleHooks>();
}

} // namespace DebugConsole
