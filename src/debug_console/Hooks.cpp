/*
 * Builds one hook set on first use; a reset assigns an empty one over it.
 */
#include "debug_console/Hooks.h"

namespace DebugConsole {

ConsoleHooks& Hooks() {
    static ConsoleHooks hooks;
    return hooks;
}

void ResetHooks() { Hooks() = ConsoleHooks{}; }

} // namespace DebugConsole
