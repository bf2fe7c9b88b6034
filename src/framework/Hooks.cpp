/*
 * Answers three questions from hook slots: a filled slot wins, and an empty one, which would throw
 * std::bad_function_call if called, gives way to the engine's own value.
 */
#include "framework/Hooks.h"

#include "engine/Platform.h"
#include "engine/Random.h"

namespace BW {

bool FrameworkHooks::InEditor() const {
    return IsEditor ? IsEditor() : Engine::Platform::IsEditor();
}

std::uint32_t FrameworkHooks::RootSeedValue() const {
    return RootSeed ? RootSeed() : Engine::Random::MasterSeed();
}

bool FrameworkHooks::SwitchOrMobile(bool alsoIfEmulated) const {
    if (IsSwitchOrMobile) return IsSwitchOrMobile(alsoIfEmulated);
    using Engine::Platform::PlatformKind;
    return Engine::Platform::IsPlatform(PlatformKind::Mobile, alsoIfEmulated) ||
           Engine::Platform::IsPlatform(PlatformKind::HandheldConsole, alsoIfEmulated);
}

} // namespace BW
