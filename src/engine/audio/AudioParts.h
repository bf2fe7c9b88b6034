// What the audio-group manager's files share (AudioManager.cpp, AudioMixing.cpp): limits, the
// default snapshot's name, and the arithmetic of durations, progress and mixer blends.
#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Time.h"
#include "engine/audio/AudioManager.h"

namespace Engine::AudioParts {

inline constexpr float kMinPitch = 0.05f, kMaxPitch = 3.0f;
inline constexpr std::string_view kDefaultSnapshot = "defaultSnapshot";

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Durations from callers: not a number or negative is 0; a day is longer than any fade, and the
// cap keeps the time arithmetic in range.
inline Micros Duration(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return SecondsToMicros(std::min(seconds, 86'400.0f));
}

inline MixerParams Lerp(MixerParams a, MixerParams b, float t) {
    return {a.gain + (b.gain - a.gain) * t, a.lowpassHz + (b.lowpassHz - a.lowpassHz) * t};
}

// Progress 0..1 of something that started at `start` and lasts `duration`.
inline float Progress(Micros now, Micros start, Micros duration) {
    if (duration <= 0) return 1;
    return std::clamp(static_cast<float>(static_cast<double>(now - start) / static_cast<double>(duration)),
                      0.0f, 1.0f);
}

inline bool ValidGroup(AudioGroup g) {
    return static_cast<int>(g) < kAudioGroupCount;
}

} // namespace Engine::AudioParts
