// A scene component that shows one text of a dialogue node in a UI text widget (on its object or
// any child, inactive ones included): the node its start-up reference names, once the project
// and that dialogue are loaded, or whatever node the game hands it with SetText. After a language
// switch it shows the same node and text again in the new language, with assignments held back
// and without counting a visit, so a switch never changes a variable or a count.
//
// Fields set before the component wakes (pass the reference to AddComponent, or add it to an
// inactive object) take part in its start-up, as scene data would.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogue/LoquentTypes.h"
#include "dialogue/NodeContent.h"
#include "dialogue/References.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace Engine {
class UIText;
}

namespace KX::Loquent {

class Dialogue;
class DialogueNode;

class LoquentTextField : public Engine::Component {
  public:
    // (field, the node's content, its parsed text) -> the text to show.
    using TextParser =
        std::function<std::string(LoquentTextField&, const NodeContentInfo&, const std::string&)>;

    explicit LoquentTextField(DialogueReference startup = {}) : startupNodeReference(std::move(startup)) {}
    // A copy (an instantiated template) starts afresh, with the same settings.
    LoquentTextField(const LoquentTextField& other);
    ~LoquentTextField() override;

    DialogueReference startupNodeReference;
    StringParserMode defaultParseMode = StringParserMode::IgnoreAssignments;
    bool defaultIncreaseNodeCount = false;
    // Empty: the dialogue engine's DefaultTextParser hook (Hooks.h), read when the text is set.
    TextParser textParser;

    bool textApplied() const { return textApplied_; }
    bool startupCompleted() const { return startupCompleted_; }
    const DialogueNode* currNode() const { return currNode_; }
    int currTxtIndex() const { return currTxtIndex_; }

    // The widget: found on first use (this object or a child, inactive ones included), then kept.
    Engine::UIText* textField();

    // SetText with defaultParseMode and defaultIncreaseNodeCount.
    void SetText(const DialogueNode* node, int txtIndex = 0, TextParser parser = {});
    // Completes start-up when it is not complete, shows text txtIndex of the node (its dialogue is
    // held while shown) and keeps the parser: the given one, else the field's, else the DefaultTextParser
    // hook.
    void SetText(const DialogueNode* node, int txtIndex, StringParserMode parseMode,
                 bool increaseNodeCount = true, TextParser parser = {});
    // Shows the current node's text again: the record a walk resting on the node stores, as it
    // is, or else the text evaluated now with the mode and count flag.
    void Refresh(StringParserMode parseMode, bool increaseNodeCount);

  protected:
    // Runs once, before the first text is shown; for subclasses.
    virtual void Init() {}

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Engine::Routine StartupRoutine();
    void StartStartup();
    void CompleteStartup(bool stopRoutines);
    void RunInitOnce();
    bool ReferenceNamesNothing() const;

    bool textApplied_ = false;
    bool startCalled_ = false;
    bool startupCompleted_ = false;
    bool initialized_ = false;
    const DialogueNode* currNode_ = nullptr;
    std::shared_ptr<const Dialogue> currDialogue_; // keeps the shown node alive
    int currTxtIndex_ = 0;
    Engine::Ref<Engine::UIText> tf_;
    int languageListener_ = 0;
};

} // namespace KX::Loquent
