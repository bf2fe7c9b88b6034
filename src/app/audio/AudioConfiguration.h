// The audio catalogue: audio ids (short upper-case texts such as "PRESSED" or a story variable's
// value) to the clip records the audio-group manager plays. An id names one entry, or a group
// of interchangeable variants that are played least recently played first.
//
// Loaded from config/audio.json:
//   {"INTRO": [{"Name": "TITLE_MUSIC", "GroupID": "", "Audio": {"clip": "music_title",
//               "group": "Music", "volume": 0.8, "pitch": 1, "loop": true}}, ...],
//    "SFX": [...], "UI": [...], "CUTSCENES": [...], "STORY": [...], "STORY_SPECIAL": [...],
//    "LOCATIONS": [...], "MATCH": [...]}
// "Audio" may be null or absent: the entry exists but has no clip yet.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ConfigAssets.h"
#include "engine/audio/AudioTypes.h"
#include "framework/memory/Memory.h"

namespace SF {

// An id the catalogue does not know: "no AudioEntry for " + id.
class AudioLookupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AudioConfiguration {
  public:
    struct AudioEntry {
        std::string Name;
        std::string GroupID; // may be empty
        std::optional<Engine::AudioClipRecord> Audio;
    };

    // Editor order of the themed lists; the catalogue order is their concatenation.
    static constexpr std::string_view kListNames[] = {"INTRO", "SFX",           "UI",        "CUTSCENES",
                                                      "STORY", "STORY_SPECIAL", "LOCATIONS", "MATCH"};

    std::vector<AudioEntry> INTRO, SFX, UI, CUTSCENES, STORY, STORY_SPECIAL, LOCATIONS, MATCH;

    // A new list: INTRO, SFX, UI, CUTSCENES, STORY, STORY_SPECIAL, LOCATIONS, MATCH joined.
    std::vector<AudioEntry> All() const;

    // The clip record of the least recently played entry of the group (recorded in `played`);
    // null when no entry has that group id, or when the chosen entry has no clip record.
    const Engine::AudioClipRecord* GetAudioByGroup(std::string_view groupId, BW::Memory& played) const;
    // The group's pick when `name` is a group id, else the first entry of that name in catalogue
    // order. Throws AudioLookupError for an unknown id; null for an entry without a clip record.
    const Engine::AudioClipRecord* GetAudioByName(std::string_view name, BW::Memory& played) const;
    // The same resolution, giving the entry (so callers can tell "no clip" from "no entry").
    const AudioEntry& ResolveEntry(std::string_view id, BW::Memory& played) const;

    // Drops every entry whose Name is also some entry's GroupID: such a name would be resolved
    // as a group again and again. Returns one line per dropped entry (also logged as errors).
    std::vector<std::string> Validate();
    // Warns (never fails) for entries whose clip is not in the engine's clip catalogue: clips
    // may be missing while the sounds are being made. Returns the names of those entries.
    std::vector<std::string> MissingClips() const;

  private:
    std::vector<const AudioEntry*> Ordered() const;
    const AudioEntry* PickFromGroup(std::string_view groupId, BW::Memory& played) const;
    const AudioEntry* FirstNamed(std::string_view name) const;
};

void ReadConfig(const Engine::ConfigReader& r, AudioConfiguration::AudioEntry& out);
void ReadConfig(const Engine::ConfigReader& r, AudioConfiguration& out);

} // namespace SF
