// Every call the dialogue engine makes up a layer, in one struct. A higher layer fills the slots
// it answers at start-up; tests fill them with fakes. An empty slot means the fallback written
// beside it. ResetHooks() empties every slot (LoquentManager::ResetForTests calls it too).
#pragma once

#include "engine/HookSet.h"

#include <functional>
#include <string>
#include <string_view>

namespace KX::Loquent {

class LoquentTextField;
struct NodeContentInfo;

struct DialogueHooks {
    // ---- text fields (the game's labels and balloons)

    // The parser of every text field that has none of its own: (field, the node's content, its
    // parsed text) -> the text to show. Empty: the parsed text as it is.
    std::function<std::string(LoquentTextField&, const NodeContentInfo&, const std::string&)>
        DefaultTextParser;

    // ---- the console (the debug console, through the shell)

    // A logger line for the console, sent while the settings allow the console; errors and
    // warnings come coloured. Empty: not mirrored.
    std::function<void(std::string_view line)> ConsoleLine;
    // Opens the console at start-up when the settings ask for it (showConsole). Empty: nothing.
    std::function<void()> OpenConsole;
};

// The dialogue engine's one set of hooks.
inline DialogueHooks& Hooks() {
    return Engine::HookSet<DialogueHooks>();
}
// Empties every slot (tests).
inline void ResetHooks() {
    Engine::ResetHookSet<DialogueHooks>();
}

} // namespace KX::Loquent
