// Services the framework needs but the engine does not offer. Higher layers register a function at
// start-up; tests register fakes. An empty slot falls back to the behaviour written next to it, so
// the framework runs headless without any of them.
#pragma once

#include <cstdint>
#include <functional>

namespace BW::Hooks {

// Screen sleep time-out in seconds; -1 keeps the screen awake. Empty: nothing happens (a desktop
// window does not sleep the screen).
inline std::function<void(int)> SetSleepTimeout;

// True when running inside an editor. Empty: Engine::Platform::IsEditor() (we have none).
inline std::function<bool()> IsEditor;

// The tweening library's safe mode (drop tweens whose target is gone, log callback errors). Our
// scheduler always behaves so; the flag is kept for the root's creation step and for tools that
// show it. Empty: a flag kept here, off at start.
inline std::function<bool()> GetTweenSafeMode;
inline std::function<void(bool)> SetTweenSafeMode;

// Seed of the engine random stream at the game root's creation. Empty: the master seed, which is
// --seed when given and otherwise the current millisecond (0-999), so a seeded run replays.
inline std::function<std::uint32_t()> RootSeed;

// Helpers that apply the fallbacks.
bool InEditor();
bool TweenSafeMode();
void TweenSafeMode(bool on);
std::uint32_t RootSeedValue();

} // namespace BW::Hooks
