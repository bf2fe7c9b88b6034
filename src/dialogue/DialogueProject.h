// The loaded project: its collections in index order, each with the dialogues its load brought in.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/ProjectIndex.h"
#include "dialogue/WaitHandle.h"
#include "engine/Event.h"

namespace KX::Loquent {

class DialogueCollection {
  public:
    struct Entry {
        std::string guid;
        std::string name;
    };

    explicit DialogueCollection(const CollectionIndex& index);
    ~DialogueCollection();
    DialogueCollection(const DialogueCollection&) = delete;
    DialogueCollection& operator=(const DialogueCollection&) = delete;

    std::string guid;
    std::string name;
    CollectionType type = CollectionType::Default;
    Engine::Color color;
    std::vector<std::shared_ptr<const Dialogue>> loadedDialogues;
    std::vector<Entry> dialogueEntries;
    // Every step of a dialogue of this collection.
    Engine::Event<DialogueNodeStepType, const Dialogue&, const DialogueNode*> OnDialogueStep;

    // The first collection of the current project with that GUID or name; none (with a warning)
    // when no project is loaded.
    static DialogueCollection* ByGuid(std::string_view collectionGuid);
    static DialogueCollection* ByName(std::string_view collectionName);

    const Dialogue* GetDialogueByGuid(std::string_view dialogueGuid) const;
    const Dialogue* GetDialogueByName(std::string_view title) const;
    // From the index, loaded or not.
    std::optional<std::string> GetDialogueGuidByName(std::string_view dialogueName) const;
    const DialogueNode* GetNodeByGuid(std::string_view nodeGuid,
                                      bool traverseToFirstContentNode = false) const;
    const DialogueNode* GetNodeByCustomId(std::string_view customId,
                                          bool traverseToFirstContentNode = false) const;

    // Loads every dialogue of the collection (all started at once, then waited for in index order);
    // none, with a warning, while a previous call runs.
    WaitHandle LoadAllDialogues();
    void Dispose();

  private:
    Engine::Routine LoadAllRoutine(std::shared_ptr<LoadOutcome> outcome);
    int stepListener_ = 0;
    Engine::RoutineHandle loading_;
};

class DialogueProject {
  public:
    explicit DialogueProject(const ProjectIndex& index);
    ~DialogueProject();

    std::vector<std::unique_ptr<DialogueCollection>> collections;

    // Loads the dialogues of every Default collection, one collection after another; none, with a
    // warning, while a previous call runs. Storyboard and Player collections are not loaded.
    WaitHandle LoadAll();
    DialogueCollection* GetCollectionByGuid(std::string_view guid) const;
    void Dispose();

  private:
    Engine::Routine LoadAllRoutine(std::shared_ptr<LoadOutcome> outcome);
    Engine::RoutineHandle loading_;
};

} // namespace KX::Loquent
