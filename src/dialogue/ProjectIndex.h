// The project index ("index.txt"): the collections and dialogues in project order, the project's
// languages and the behaviour settings the engine copies at load. Also the references resource
// that maps GUIDs to textures and audio clips.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/DialogueVars.h"
#include "dialogue/LoquentTypes.h"
#include "engine/Math.h"

namespace KX::Loquent {

struct DialogueIndex {
    std::string systemGuid;
    std::string guid;
    std::string name;
    std::string prefix;
    Engine::Vec2 areaShift;

    std::string GetFileName() const { return prefix + name + ".txt"; }
};

struct CollectionIndex {
    std::string systemGuid;
    std::string guid;
    std::string name;
    CollectionType type = CollectionType::Default;
    std::string prefix;
    Engine::Color color = Engine::Color::White();
    CollectionDecorationType decoration = CollectionDecorationType::None;
    Engine::Color decorationColor = Engine::Color::White();
    std::string comment;
    std::vector<DialogueIndex> dialogues;

    std::string GetFolderName(bool forceIgnorePrefix = false) const {
        return (forceIgnorePrefix ? "" : prefix) + name;
    }
};

struct ProjectCSVOptions {
    bool addPreviousNodeColumn = false;
    bool addNodeTypeColumn = false;
    bool addCommentColumn = false;
    bool addActorColumn = false;
    std::vector<std::string> dontAddExtraColumnsToLanguages;
};

struct CollectionAndDialogueIndexes {
    int collection = -1;
    int dialogue = -1;
};

class ProjectIndex {
  public:
    std::string projectName;
    std::string lastSaveTime;
    std::string loquentVersion;
    std::string engineVersion;
    std::string system;
    std::string currEditorSelectedDialogueGuid;
    bool filenamesPrefixedByIndex = false;
    std::string localizationDirectoryName;
    std::vector<std::string> languages;
    LocalizationFormat localizationFormat = LocalizationFormat::PO;
    ProjectCSVOptions csvOptions;
    std::string projectReferencesResourceId;
    ChoiceMode choiceMode = ChoiceMode::KeepSelectedChoices;
    int maxChoicesToReturn = 0;
    RandomBehaviour randomBehaviour = RandomBehaviour::Random;
    NoteNodeBehaviour noteNodeBehaviour = NoteNodeBehaviour::Traverse;
    NoteNodeEnterCondition noteNodeEnterCondition = NoteNodeEnterCondition::HasAttributes;
    std::string projectNotes;
    std::vector<CollectionIndex> collections;

    // Look-up tables over the collections; the loader builds them once the index is read. A
    // dialogue GUID listed again is dropped from its collection (the first entry is kept);
    // returns a warning for each.
    std::vector<std::string> BuildLookups();

    // "collection folder/dialogue file" of the first dialogue with that GUID; none when absent.
    std::optional<std::string> GetRelativeFilepathByGuid(std::string_view dialogueGuid) const;
    CollectionAndDialogueIndexes GetCollectionAndDialogueIndexes(std::string_view dialogueGuid) const;
    std::optional<std::string> GetNextDialogueGuid(std::string_view dialogueGuid,
                                                   bool withinSameCollection) const;
    std::optional<std::string> GetPrevDialogueGuid(std::string_view dialogueGuid,
                                                   bool withinSameCollection) const;
    // The GUID of the first dialogue (index order) with exactly that name.
    std::optional<std::string> DialogueGuidByName(std::string_view name) const;
    const DialogueIndex* DialogueByGuid(std::string_view dialogueGuid) const;

  private:
    StringMap<CollectionAndDialogueIndexes> byGuid_;
    StringMap<std::string> guidByName_;
};

// GUID -> asset name tables for textures and audio clips ("ProjectReferences" resources).
class ProjectReferences {
  public:
    struct Entry {
        std::string guid;
        std::string asset;
    };
    std::vector<Entry> texture2Ds;
    std::vector<Entry> audioClips;

    void BuildLookups();
    // The first entry's asset, or none for an empty GUID or no match.
    std::optional<std::string_view> Texture2DByGuid(std::string_view guid) const;
    std::optional<std::string_view> AudioClipByGuid(std::string_view guid) const;

  private:
    StringMap<std::size_t> textures_;
    StringMap<std::size_t> clips_;
};

} // namespace KX::Loquent
