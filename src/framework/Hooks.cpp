#include "framework/Hooks.h"

namespace BW::Hooks {
namespace {
bool localSafeMode = false;
}

std::string AppVersion() { return ApplicationVersion ? ApplicationVersion() : std::string("0.1.0"); }

bool InEditor() { return IsEditor ? IsEditor() : false; }

bool TweenSafeMode() { return GetTweenSafeMode ? GetTweenSafeMode() : localSafeMode; }

void TweenSafeMode(bool on) {
    if (SetTweenSafeMode)
        SetTweenSafeMode(on);
    else
        localSafeMode = on;
}

} // namespace BW::Hooks
