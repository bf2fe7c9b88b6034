// Services the framework needs but does not own. Higher layers (or the engine, once it offers the
// service) register a function at start-up; tests register fakes. An empty slot falls back to the
// behaviour written next to it, so the framework runs headless without any of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace BW::Hooks {

// Screen sleep time-out in seconds; -1 keeps the screen awake. Empty: nothing happens.
inline std::function<void(int)> SetSleepTimeout;

// The application's version text, the first half of the build label. Empty: "0.1.0".
inline std::function<std::string()> ApplicationVersion;

// True when running inside an editor. We have none, so empty means false.
inline std::function<bool()> IsEditor;

// The tweening library's safe mode (drop tweens whose target is gone, log callback errors).
// Empty: a flag kept here, off at start.
inline std::function<bool()> GetTweenSafeMode;
inline std::function<void(bool)> SetTweenSafeMode;

// Seed of the engine random stream at the game root's creation. Empty: the current millisecond
// (0-999), as the game root has always done; the program passes --seed through here.
inline std::function<std::uint32_t()> RootSeed;

// Moves the mixer of an audio group ("Music", "UI") to a named snapshot over `seconds`.
// Empty: nothing happens (no audio).
inline std::function<void(std::string_view group, std::string_view snapshot, float seconds)> TransitionToSnapshot;

// Helpers that apply the fallbacks.
std::string AppVersion();
bool InEditor();
bool TweenSafeMode();
void TweenSafeMode(bool on);

} // namespace BW::Hooks
