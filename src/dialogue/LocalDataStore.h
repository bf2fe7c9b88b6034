// Per-dialogue data that outlives the dialogue object and is shared by every walk of it: its local
// variables, how often each node was entered, and which options or variants of a node were already
// selected (taken choices, smart-random picks). Keyed by dialogue and node GUID, so it survives
// unloading and reloading a dialogue and goes into the engine save file.
//
// The project's dialogues never change once loaded; everything a walk leaves behind for the next
// walk of the same dialogue lives here. None of the operations logs; unknown dialogues and nodes
// give neutral answers (0, false, -1).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/DialogueVars.h"
#include "dialogue/SaveRecords.h"

namespace KX::Loquent {

class LocalDataStore {
  public:
    // Drops everything (project unload).
    static void Clear();
    // Every local-variables object emptied (kept), all node data dropped (before a save is restored).
    static void ResetAllToDefault();
    // One dialogue's variables emptied (object kept), its counts and selections dropped.
    static void ResetToDefault(std::string_view dialogueGuid);
    static void SaveAllTo(std::vector<SDDialogueLocalData>& list);
    static void LoadAllFrom(const std::vector<SDDialogueLocalData>& list);

    class LocalVars {
      public:
        // The dialogue's object, made (and listed) on the first request; its address never changes
        // until the store is cleared.
        static LoquentLocalVars& Get(std::string_view dialogueGuid);
        static LoquentLocalVars* Find(std::string_view dialogueGuid);
        static const std::vector<std::string>& StoredDialogueGuids();
        static void Clear();
        static void ResetAllToDefault();
        static void ResetToDefault(std::string_view dialogueGuid);
        static void SaveDialogueDataTo(std::string_view dialogueGuid, SDDialogueLocalData& record);
        static void LoadDialogueDataFrom(const SDDialogueLocalData& record, LoqWarnings* warnings = nullptr);
    };

    class NodeLocalData {
      public:
        static int GetCount(std::string_view dialogueGuid, std::string_view nodeGuid);
        static void SetCount(std::string_view dialogueGuid, std::string_view nodeGuid, int count);
        static bool GetSelectedState(std::string_view dialogueGuid, std::string_view nodeGuid, int textIndex);
        static void SetSelectedState(std::string_view dialogueGuid, std::string_view nodeGuid, int textIndex,
                                     bool selected);
        static void ResetAllSelectedStatesForNode(std::string_view dialogueGuid, std::string_view nodeGuid);
        static int GetLastSelectedState(std::string_view dialogueGuid, std::string_view nodeGuid);
        // The node's selections in the order they were first made; null when it has none.
        static const std::vector<TextSelectedState>* GetSelectedStates(std::string_view dialogueGuid,
                                                                       std::string_view nodeGuid);
        // A pick among n elements that repeats none until all n were used; the first pick of a new
        // cycle is never the last of the old one. With `set` false it only looks ahead.
        static int GetSetSmartRandomTextIndex(std::string_view dialogueGuid, std::string_view nodeGuid,
                                              int totElements, bool set);
        static void ClearDialogue(std::string_view dialogueGuid);
        static void Clear();
        static const std::vector<std::string>& StoredDialogueGuids();
        static void SaveDialogueDataTo(std::string_view dialogueGuid, SDDialogueLocalData& record);
        static void LoadDialogueDataFrom(const SDDialogueLocalData& record);

        static std::unique_ptr<std::vector<TextSelectedState>>
        Clone(const std::vector<TextSelectedState>* list);
        static bool GetStateByTxtIndex(const std::vector<TextSelectedState>& list, int textIndex);
        static int GetTextSelectedStateIndexByTxtIndex(const std::vector<TextSelectedState>& list,
                                                       int textIndex);
    };
};

} // namespace KX::Loquent
