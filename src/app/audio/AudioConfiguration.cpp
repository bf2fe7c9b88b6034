/*
 * Turns audio ids into clip records, and reads and checks the catalogue that makes this possible.
 * ReadConfig fills the eight lists; Validate then removes entries whose names would clash with
 * group ids, and MissingClips compares what is left with the engine's clip catalogue. Lookups walk
 * the lists through Ordered and try the id as a group before trying it as a name. The catalogue
 * holds no play history: the caller passes in the memory that decides which variant of a group
 * comes next.
 */
#include "app/audio/AudioConfiguration.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/audio/AudioManager.h"

namespace SF {

// The pointers lead into the list vectors, so they go stale once a list grows or loses entries. A
// new list has to be added here, in Validate, in the list ReadConfig and in kListNames.
std::vector<const AudioConfiguration::AudioEntry*> AudioConfiguration::Ordered() const {
    std::vector<const AudioEntry*> out;
    for (const auto* list : {&INTRO, &SFX, &UI, &CUTSCENES, &STORY, &STORY_SPECIAL, &LOCATIONS, &MATCH})
        for (const AudioEntry& e : *list)
            out.push_back(&e);
    return out;
}

std::vector<AudioConfiguration::AudioEntry> AudioConfiguration::All() const {
    std::vector<AudioEntry> out;
    for (const AudioEntry* e : Ordered())
        out.push_back(*e);
    return out;
}

// Where a name occurs twice the earlier list wins: "CLICK" in both SFX and UI gives the SFX entry.
const AudioConfiguration::AudioEntry* AudioConfiguration::FirstNamed(std::string_view name) const {
    for (const AudioEntry* e : Ordered())
        if (e->Name == name) return e;
    return nullptr;
}

// With variants "STEP_A" and "STEP_B" in group "STEP" and "STEP_A" played last, the memory picks
// "STEP_B" and records it. Each call therefore moves the rotation on, although the catalogue
// itself is const.
const AudioConfiguration::AudioEntry* AudioConfiguration::PickFromGroup(std::string_view groupId,
                                                                        BW::Memory& played) const {
    if (groupId.empty()) return nullptr; // entries without a group are no group of ""
    std::vector<std::string> candidates;
    for (const AudioEntry* e : Ordered())
        if (e->GroupID == groupId) candidates.push_back(e->Name);
    if (candidates.empty()) return nullptr;
    const std::optional<std::string> chosen = played.GetMostFresh(candidates, true);
    // The chosen name is looked up by name only: Validate keeps names apart from group ids, so
    // this cannot lead back into a group.
    return chosen ? FirstNamed(*chosen) : nullptr;
}

// Calling this twice with one group id may give two different entries, so resolve once and keep
// the result. The reference points into the catalogue's lists.
const AudioConfiguration::AudioEntry& AudioConfiguration::ResolveEntry(std::string_view id,
                                                                       BW::Memory& played) const {
    if (const AudioEntry* e = PickFromGroup(id, played)) return *e;
    if (const AudioEntry* e = FirstNamed(id)) return *e;
    throw AudioLookupError("no AudioEntry for " + std::string(id));
}

const Engine::AudioClipRecord* AudioConfiguration::GetAudioByGroup(std::string_view groupId,
                                                                   BW::Memory& played) const {
    const AudioEntry* e = PickFromGroup(groupId, played);
    return e && e->Audio ? &*e->Audio : nullptr;
}

const Engine::AudioClipRecord* AudioConfiguration::GetAudioByName(std::string_view name,
                                                                  BW::Memory& played) const {
    const AudioEntry& e = ResolveEntry(name, played);
    return e.Audio ? &*e.Audio : nullptr;
}

std::vector<std::string> AudioConfiguration::Validate() {
    // Group ids are copied and collected before anything is erased, because erasing shifts the
    // entries. An id counts even if its own entry is dropped: a lone entry with both Name and
    // GroupID "X" goes, and "X" is then unknown to ResolveEntry.
    std::set<std::string, std::less<>> groups;
    for (const AudioEntry* e : Ordered())
        if (!e->GroupID.empty()) groups.insert(e->GroupID);
    std::vector<std::string> problems;
    for (auto* list : {&INTRO, &SFX, &UI, &CUTSCENES, &STORY, &STORY_SPECIAL, &LOCATIONS, &MATCH}) {
        std::erase_if(*list, [&](const AudioEntry& e) {
            if (e.Name.empty()) {
                problems.push_back(
                    fmt::format("audio catalogue: an entry of group \"{}\" has no Name; dropped", e.GroupID));
            } else if (groups.contains(e.Name)) {
                problems.push_back(fmt::format("audio catalogue: entry \"{}\" dropped: its Name is also a "
                                               "GroupID, so it would be resolved as "
                                               "that group again and again (rename the entry or the group)",
                                               e.Name));
            } else {
                // Kept entries leave here; the two dropping branches fall through to log the line
                // they have just added.
                return false;
            }
            Engine::Log::Error(problems.back());
            return true;
        });
    }
    return problems;
}

// An entry is listed here but stays in the catalogue, and a name held by two such entries is
// returned twice. The engine's clip catalogue has to be filled first, or each entry with a clip is
// reported as well.
std::vector<std::string> AudioConfiguration::MissingClips() const {
    std::vector<std::string> missing;
    const auto& clips = Engine::TheAudio().Catalogue();
    for (const AudioEntry* e : Ordered()) {
        if (!e->Audio) {
            Engine::Log::Warning(
                fmt::format("audio catalogue: \"{}\" has no clip yet; it plays nothing", e->Name));
            missing.push_back(e->Name);
        } else if (!clips.Find(e->Audio->clip)) {
            Engine::Log::Warning(fmt::format("audio catalogue: \"{}\" names clip \"{}\", which is not in the "
                                             "clip catalogue; it plays nothing",
                                             e->Name, e->Audio->clip));
            missing.push_back(e->Name);
        }
    }
    return missing;
}

void ReadConfig(const Engine::ConfigReader& r, AudioConfiguration::AudioEntry& out) {
    r.Field("Name", out.Name);
    r.Optional("GroupID", out.GroupID);
    // Clears a clip left from an earlier read, so an absent or null "Audio" really means no clip.
    out.Audio.reset();
    if (!r.Has("Audio") || r.Node()["Audio"].is_null()) return;
    const Engine::ConfigReader a = r.Child("Audio");
    Engine::AudioClipRecord record;
    a.Field("clip", record.clip);
    const auto groupName = a.Field<std::string>("group");
    const auto group = Engine::ParseAudioGroup(groupName);
    // The next statement dereferences group, so this relies on Fail not returning.
    if (!group)
        a.Fail(a.Path() + ".group", "must be one of Ambient, Cutscene, Dialogue, FX, Music, Special, UI");
    record.group = *group;
    a.Optional("volume", record.volume);
    a.Optional("pitch", record.pitch);
    a.Optional("loop", record.loop);
    // Stored only once the whole record has been read; a failure further up leaves the entry
    // without a clip instead of with half of one.
    out.Audio = std::move(record);
}

void ReadConfig(const Engine::ConfigReader& r, AudioConfiguration& out) {
    auto lists = {&out.INTRO, &out.SFX,           &out.UI,        &out.CUTSCENES,
                  &out.STORY, &out.STORY_SPECIAL, &out.LOCATIONS, &out.MATCH};
    // Names and lists are paired by position, so both must keep the same order: index 1 is "SFX"
    // and out.SFX.
    std::size_t i = 0;
    for (auto* list : lists)
        r.Optional(AudioConfiguration::kListNames[i++], *list);
}

} // namespace SF
