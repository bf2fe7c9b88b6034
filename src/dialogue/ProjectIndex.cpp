/*
 * Answers questions about the project's dialogues, textures and audio clips through maps built
 * from its lists. Each BuildLookups has to run after its lists are filled and again after they
 * change, because the maps hold positions in the lists, not the entries themselves. Dialogue
 * queries by GUID go through GetCollectionAndDialogueIndexes, where a negative collection stands
 * for an unknown GUID. The neighbour queries then step from the position found, following the
 * order of the lists.
 */
#include "dialogue/ProjectIndex.h"

#include <fmt/format.h>

#include "dialogue/Text.h"

namespace KX::Loquent {

// Also edits the collections: later entries with a GUID already seen are erased, and one message
// is returned for each. A second call on unchanged lists therefore returns no messages.
std::vector<std::string> ProjectIndex::BuildLookups() {
    std::vector<std::string> problems;
    byGuid_.clear();
    guidByName_.clear();
    // A GUID listed twice would put one collection's dialogue in another's list, and a NEXT jump
    // would land in the wrong collection: only its first entry is kept, in every list.
    StringMap<std::pair<std::size_t, std::string>> seen; // GUID -> collection and name of its entry
    for (std::size_t c = 0; c < collections.size(); ++c) {
        auto& dialogues = collections[c].dialogues;
        std::erase_if(dialogues, [&](const DialogueIndex& d) {
            // try_emplace leaves an existing entry alone, so on a repeat `it` still tells where
            // the GUID came first. The name is copied because erasing moves the entries of the
            // list while this runs.
            auto [it, added] = seen.try_emplace(d.guid, c, d.name);
            if (added) return false;
            problems.push_back(fmt::format(
                "dialogue {} (\"{}\", collection \"{}\") has the GUID of \"{}\" (collection \"{}\"); "
                "only the first entry is kept",
                Text::Excerpt(d.guid, 40), Text::Excerpt(d.name, 60), Text::Excerpt(collections[c].name, 60),
                Text::Excerpt(it->second.second, 60), Text::Excerpt(collections[it->second.first].name, 60)));
            return true;
        });
        // Positions are taken only after the erasing, which shifts later entries down: GUIDs A, B,
        // A, C become A, B, C, and C is recorded at 2, not 3.
        for (std::size_t d = 0; d < dialogues.size(); ++d) {
            byGuid_.try_emplace(dialogues[d].guid,
                                CollectionAndDialogueIndexes{static_cast<int>(c), static_cast<int>(d)});
            // The first entry of a name wins, as a search in index order finds it.
            guidByName_.try_emplace(dialogues[d].name, dialogues[d].guid);
        }
    }
    return problems;
}

// The pointer leads into the collection's own list, so it must not be kept across a change to the
// lists or another BuildLookups.
const DialogueIndex* ProjectIndex::DialogueByGuid(std::string_view dialogueGuid) const {
    auto at = GetCollectionAndDialogueIndexes(dialogueGuid);
    if (at.collection < 0) return nullptr;
    return &collections[static_cast<std::size_t>(at.collection)]
                .dialogues[static_cast<std::size_t>(at.dialogue)];
}

// Joins the collection's folder name and the dialogue's file name with "/"; none for an unknown
// GUID.
std::optional<std::string> ProjectIndex::GetRelativeFilepathByGuid(std::string_view dialogueGuid) const {
    auto at = GetCollectionAndDialogueIndexes(dialogueGuid);
    if (at.collection < 0) return std::nullopt;
    const CollectionIndex& c = collections[static_cast<std::size_t>(at.collection)];
    return c.GetFolderName() + "/" + c.dialogues[static_cast<std::size_t>(at.dialogue)].GetFileName();
}

CollectionAndDialogueIndexes
ProjectIndex::GetCollectionAndDialogueIndexes(std::string_view dialogueGuid) const {
    auto it = byGuid_.find(dialogueGuid);
    return it == byGuid_.end() ? CollectionAndDialogueIndexes{} : it->second;
}

// Steps forward in list order. With collections [A, B] and [C], A gives B, and B gives C, or none
// when withinSameCollection is set. C gives none.
std::optional<std::string> ProjectIndex::GetNextDialogueGuid(std::string_view dialogueGuid,
                                                             bool withinSameCollection) const {
    auto at = GetCollectionAndDialogueIndexes(dialogueGuid);
    if (at.collection < 0) return std::nullopt;
    const auto c = static_cast<std::size_t>(at.collection);
    const auto d = static_cast<std::size_t>(at.dialogue);
    if (d + 1 < collections[c].dialogues.size()) return collections[c].dialogues[d + 1].guid;
    // Only the very next collection is tried. If it is empty the answer is none, even when a later
    // one has dialogues.
    if (withinSameCollection || c + 1 >= collections.size() || collections[c + 1].dialogues.empty())
        return std::nullopt;
    return collections[c + 1].dialogues.front().guid;
}

// The mirror of GetNextDialogueGuid: with [A, B] and [C], C gives B, the last entry of the
// collection before, and A gives none.
std::optional<std::string> ProjectIndex::GetPrevDialogueGuid(std::string_view dialogueGuid,
                                                             bool withinSameCollection) const {
    auto at = GetCollectionAndDialogueIndexes(dialogueGuid);
    if (at.collection < 0) return std::nullopt;
    const auto c = static_cast<std::size_t>(at.collection);
    const auto d = static_cast<std::size_t>(at.dialogue);
    if (d > 0) return collections[c].dialogues[d - 1].guid;
    // c == 0 must be tested before collections[c - 1] is read, since the unsigned index would wrap
    // around.
    if (withinSameCollection || c == 0 || collections[c - 1].dialogues.empty()) return std::nullopt;
    return collections[c - 1].dialogues.back().guid;
}

std::optional<std::string> ProjectIndex::DialogueGuidByName(std::string_view name) const {
    auto it = guidByName_.find(name);
    if (it == guidByName_.end()) return std::nullopt;
    return it->second;
}

// Unlike the dialogue lists, these keep entries with a repeated GUID and report nothing; the first
// one is found by the lookups.
void ProjectReferences::BuildLookups() {
    textures_.clear();
    clips_.clear();
    for (std::size_t k = 0; k < texture2Ds.size(); ++k)
        textures_.try_emplace(texture2Ds[k].guid, k);
    for (std::size_t k = 0; k < audioClips.size(); ++k)
        clips_.try_emplace(audioClips[k].guid, k);
}

// The returned view doesn't own its characters, so copy it if it has to outlast the lists.
std::optional<std::string_view> ProjectReferences::Texture2DByGuid(std::string_view guid) const {
    // Answered before the map is asked, so an entry listed with an empty GUID can't be returned.
    if (guid.empty()) return std::nullopt;
    auto it = textures_.find(guid);
    if (it == textures_.end()) return std::nullopt;
    return std::string_view(texture2Ds[it->second].asset);
}

// Works as Texture2DByGuid does, with the same limit on how long the view may be kept.
std::optional<std::string_view> ProjectReferences::AudioClipByGuid(std::string_view guid) const {
    if (guid.empty()) return std::nullopt;
    auto it = clips_.find(guid);
    if (it == clips_.end()) return std::nullopt;
    return std::string_view(audioClips[it->second].asset);
}

} // namespace KX::Loquent
