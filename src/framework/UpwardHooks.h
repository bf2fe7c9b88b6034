// The parts of the game the framework's input, typewriter and scene helpers call upward. As in
// Hooks.h, higher layers register a function (or derive from the base class below) and tests
// register fakes; an empty slot falls back to the behaviour written next to it.
#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"

namespace BW {

enum class InputTypeEvent : int;
class InputReactionConfig;
struct EventsReaction;

// The house map's sprite buttons derive from this, so contexts can highlight and launch them
// without knowing the game's button class.
class SpriteButtonBase : public Engine::Component {
public:
    // Set up lazily (the button may not have woken yet when a context focuses it).
    virtual void SetupOnAwake() {}
    virtual void Selected(bool fromPointer) = 0;
    virtual void UnSelected() = 0;
    virtual void Launched() = 0;
    virtual bool Disabled() const { return false; }
};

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

} // namespace BW

namespace BW::Hooks {

// Story variables STORY_PHASE and TASK_ID. Empty: "" and 0.
inline std::function<std::string()> StoryPhase;
inline std::function<int()> TaskId;

// A scene transition of the game's scene flow is running. Empty: false.
inline std::function<bool()> Transitioning;

// Opens or closes the scene's settings screen; false when the scene has none. Empty: none.
inline std::function<bool()> OpenCloseSettings;

// Moves the pep-talk grid's focus; false when no pep-talk panel exists. Empty: none.
inline std::function<bool(InputTypeEvent)> MoveInPepTalk;
// The house map's navigation and its default focus (the room the player is in). Empty: nothing.
inline std::function<void(EventsReaction* focused, InputTypeEvent e, InputReactionConfig& context)> MoveInHouse;
inline std::function<void(InputReactionConfig& context)> SetFocusedLocation;

// Holds a running jam when a controller goes away. Empty: nothing (no match).
inline std::function<void()> ControllerDisconnected;

// Confirm and cancel are swapped (mobile and handheld console, emulated ones included outside
// Production). Empty: the platform detection of Engine::Platform.
inline std::function<bool(bool alsoIfEmulated)> IsSwitchOrMobile;

// The UI settings asset's typewriter values. Empty: no replacements, slow-down 1.
inline std::function<TypewriterUISettings()> GlobalUISettings;

// The audio facade: a looping sound from a random start, and its stop. Empty: nothing plays.
inline std::function<void(const std::string& id)> PlayFromRandom;
inline std::function<void(const std::string& id)> StopSound;

// Fallback helpers.
bool SwitchOrMobile(bool alsoIfEmulated = true);
bool InTransition();
TypewriterUISettings UISettings();

// Empties every slot above (tests).
void ResetUpwardHooks();

} // namespace BW::Hooks
