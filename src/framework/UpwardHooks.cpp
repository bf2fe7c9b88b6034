/*
 * Applies fallbacks for slots held as inline globals and empties them together for tests.
 */
#include "framework/UpwardHooks.h"

#include "engine/Platform.h"

namespace BW::Hooks {

bool SwitchOrMobile(bool alsoIfEmulated) {
    if (IsSwitchOrMobile) return IsSwitchOrMobile(alsoIfEmulated);
    using Engine::Platform::PlatformKind;
    return Engine::Platform::IsPlatform(PlatformKind::Mobile, alsoIfEmulated) ||
           Engine::Platform::IsPlatform(PlatformKind::HandheldConsole, alsoIfEmulated);
}

// The slot is tested first because calling an empty std::function throws.
bool InTransition() { return Transitioning && Transitioning(); }

TypewriterUISettings UISettings() { return GlobalUISettings ? GlobalUISettings() : TypewriterUISettings{}; }

void ResetUpwardHooks() {
    // Slots are cleared by name, so a slot added to the header needs its own line here, or a
    // test's fake would outlive the reset.
    StoryPhase = nullptr;
    TaskId = nullptr;
    Transitioning = nullptr;
    OpenCloseSettings = nullptr;
    MoveInPepTalk = nullptr;
    MoveInHouse = nullptr;
    SetFocusedLocation = nullptr;
    ControllerDisconnected = nullptr;
    IsSwitchOrMobile = nullptr;
    GlobalUISettings = nullptr;
    PlayFromRandom = nullptr;
    StopSound = nullptr;
}

} // namespace BW::Hooks
