// Every call the framework makes up a layer, in one struct. A higher layer fills the slots it
// answers at start-up (the shell in SF::RegisterFrameworkHooks; the world and the match fill the
// house and match input); tests fill them with fakes. An empty slot means the fallback written beside it, so
// the framework runs headless without any of them; where the fallback is more than "nothing",
// the function named with it applies it. ResetHooks() empties every slot at once.
#pragma once

#include "engine/HookSet.h"

#include <cstdint>
#include <functional>
#include <string>

namespace BW {

enum class InputTypeEvent : int;
class InputReactionConfig;
struct EventsReaction;

// Mark, bold and italic replacements and the slow-down of tagged text the typewriter reads.
struct TypewriterUISettings {
    std::string ReplaceForMarkTagOpen;
    std::string ReplaceForMarkTagClose;
    std::string ReplaceForBoldTagOpen;
    std::string ReplaceForBoldTagClose;
    std::string ReplaceForItalicTagOpen;
    std::string ReplaceForItalicTagClose;
    float SlowdownOnSpecialTag = 1;
};

struct FrameworkHooks {
    // ---- platform (no layer fills these on a desktop; tests do)

    // Screen sleep time-out in seconds; -1 keeps the screen awake. Empty: nothing happens (a
    // desktop window does not sleep the screen).
    std::function<void(int)> SetSleepTimeout;
    // True when running inside an editor. Empty: Engine::Platform::IsEditor() (we have none). InEditor().
    std::function<bool()> IsEditor;
    // Seed of the engine random stream at the game root's creation. Empty: the master seed, which
    // is --seed when given and otherwise the current millisecond (0-999), so a seeded run
    // replays. RootSeedValue().
    std::function<std::uint32_t()> RootSeed;
    // Confirm and cancel are swapped (mobile and handheld console, emulated ones included outside
    // Production); the shell. Empty: the platform detection of Engine::Platform. SwitchOrMobile().
    std::function<bool(bool alsoIfEmulated)> IsSwitchOrMobile;

    // ---- story and scene flow (the shell)

    // Story variables STORY_PHASE and TASK_ID. Empty: "" and 0.
    std::function<std::string()> StoryPhase;
    std::function<int()> TaskId;
    // A scene transition of the game's scene flow is running. Empty: false. InTransition().
    std::function<bool()> Transitioning;
    // Opens or closes the scene's settings screen; false when the scene has none. Empty: none.
    std::function<bool()> OpenCloseSettings;

    // ---- house and match input (the world, the match)

    // Moves the pep-talk grid's focus; false when no pep-talk panel exists. Empty: none.
    std::function<bool(InputTypeEvent)> MoveInPepTalk;
    // The house map's navigation and its default focus (the room the player is in). Empty: nothing.
    std::function<void(EventsReaction* focused, InputTypeEvent e, InputReactionConfig& context)> MoveInHouse;
    std::function<void(InputReactionConfig& context)> SetFocusedLocation;
    // Holds a running jam when a controller goes away. Empty: nothing (no match).
    std::function<void()> ControllerDisconnected;

    // ---- typewriter (the shell)

    // The UI settings asset's typewriter values. Empty: no replacements, slow-down 1. UISettings().
    std::function<TypewriterUISettings()> GlobalUISettings;
    // The audio facade: a looping sound from a random start, and its stop. Empty: nothing plays.
    std::function<void(const std::string& id)> PlayFromRandom;
    std::function<void(const std::string& id)> StopSound;

    // The slots with their fallbacks applied.
    bool InEditor() const;
    std::uint32_t RootSeedValue() const;
    bool SwitchOrMobile(bool alsoIfEmulated = true) const;
    bool InTransition() const { return Transitioning && Transitioning(); }
    TypewriterUISettings UISettings() const {
        return GlobalUISettings ? GlobalUISettings() : TypewriterUISettings{};
    }
};

// The framework's one set of hooks.
inline FrameworkHooks& Hooks() {
    return Engine::HookSet<FrameworkHooks>();
}
// Empties every slot (tests).
inline void ResetHooks() {
    Engine::ResetHookSet<FrameworkHooks>();
}

} // namespace BW
