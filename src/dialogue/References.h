// References that configuration assets hold to engine data: a dialogue (or one of its nodes), an
// actor, a collection. They keep GUIDs and names only and resolve them against what is loaded;
// a GUID found once stays set, across project reloads too, since GUIDs do not change.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dialogue/LoquentTypes.h"
#include "dialogue/SystemLanguage.h"
#include "dialogue/WaitHandle.h"

namespace KX::Loquent {

class Actor;
class Dialogue;
class DialogueCollection;
class DialogueNode;

class LoquentReference {
  public:
    ReferenceMode mode = ReferenceMode::ByGuid;
    std::string guid;
    std::string name;
    std::string projectPath;
    std::string editorProjectPathGuid;

    WaitHandle LoadProject(std::optional<SystemLanguage> language = {}) const {
        return LoadProject(false, language);
    }
    WaitHandle LoadProject(bool andLoadAllDialogues, std::optional<SystemLanguage> language = {}) const;
    bool IsProjectLoaded() const;
};

class DialogueReference : public LoquentReference {
  public:
    std::string nodeGuid;

    bool isLoaded() const;
    // By name in ByName mode (the GUID is set from the name first, every time), else by GUID.
    // The reference's node is the start node; the dialogue may be pooled.
    WaitHandle LoadDialogue(std::shared_ptr<const Dialogue>* result,
                            LoadDialogueOptions options = LoadDialogueOptions::None);
    std::shared_ptr<const Dialogue> GetLoadedDialogue();
    // The referenced node: the node of nodeGuid (or of the custom id after "/" in the name), or
    // the dialogue's first content node; none when the dialogue is not loaded.
    const DialogueNode* GetNode();

    // The dialogue part of the name ("Name/customId" -> "Name").
    std::string_view DialogueName() const;
    void ResolveGuid();
};

class ActorReference : public LoquentReference {
  public:
    // The actor by name (ByName) or GUID; kept once found. None logs an error.
    std::shared_ptr<const Actor> Get();

  private:
    std::shared_ptr<const Actor> found_;
};

class DialogueCollectionReference : public LoquentReference {
  public:
    // The current project's collection with the reference's GUID; none without a project.
    DialogueCollection* GetCollection() const;
};

} // namespace KX::Loquent
