#include "framework/Hooks.h"

#include "engine/Platform.h"
#include "engine/Random.h"

namespace BW::Hooks {
namespace {
bool localSafeMode = false;
}

bool InEditor() { return IsEditor ? IsEditor() : Engine::Platform::IsEditor(); }

bool TweenSafeMode() { return GetTweenSafeMode ? GetTweenSafeMode() : localSafeMode; }

void TweenSafeMode(bool on) {
    if (SetTweenSafeMode)
        SetTweenSafeMode(on);
    else
        localSafeMode = on;
}

std::uint32_t RootSeedValue() { return RootSeed ? RootSeed() : Engine::Random::MasterSeed(); }

} // namespace BW::Hooks
