// The vocabulary of audio: groups, clip records, source ids, mixer parameters, and the record of
// one audio call that tests and the headless recorder read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Time.h"

namespace Engine {

// Each group has its own volume and its own mixer.
enum class AudioGroup : std::uint8_t { Ambient, Cutscene, Dialogue, FX, Music, Special, UI };
inline constexpr int kAudioGroupCount = 7;
inline constexpr std::array<AudioGroup, kAudioGroupCount> kAllAudioGroups = {
    AudioGroup::Ambient, AudioGroup::Cutscene, AudioGroup::Dialogue, AudioGroup::FX,
    AudioGroup::Music,   AudioGroup::Special,  AudioGroup::UI};
std::string_view AudioGroupName(AudioGroup group);                // "Ambient", ..., "UI"
std::optional<AudioGroup> ParseAudioGroup(std::string_view name); // exact names

// What to play and how: a catalogue clip id on a group, at a volume and pitch, looping or not.
struct AudioClipRecord {
    std::string clip;
    AudioGroup group = AudioGroup::FX;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

// A playing sound. Ids are never reused, so a stale id just reads as stopped.
struct SourceId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(SourceId, SourceId) = default;
};

// A group mixer's parameters; snapshots are named sets of them.
struct MixerParams {
    float gain = 1;           // 0..1, multiplies the group's sources
    float lowpassHz = 22'000; // cut-off of the group's low-pass filter; 22 kHz is open
    friend bool operator==(const MixerParams&, const MixerParams&) = default;
};

// One call into the audio manager, as the recorder and tests see it.
struct AudioCall {
    Micros time = 0; // real time of the call
    int frame = 0;
    std::string op; // the manager's method name: "Play", "Crossfade", "TransitionToSnapshot", ...
    std::string clip;
    std::optional<AudioGroup> group;
    bool loop = false;
    float volume = 0;
    float pitch = 0;
    float value = 0;  // by op: start time, fade duration, level, volume or transition seconds
    std::string name; // snapshot or exposed-parameter name
    SourceId source;  // the source made or addressed
    bool ok = true;   // false when the call was refused (and logged)
};

} // namespace Engine
