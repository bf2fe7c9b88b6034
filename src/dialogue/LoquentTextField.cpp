#include "dialogue/LoquentTextField.h"

#include <fmt/format.h>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManager.h"
#include "dialogue/Hooks.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/Text.h"
#include "engine/ui/Graphic.h"

namespace KX::Loquent {

LoquentTextField::LoquentTextField(const LoquentTextField& other)
    : Engine::Component(other), startupNodeReference(other.startupNodeReference),
      defaultParseMode(other.defaultParseMode), defaultIncreaseNodeCount(other.defaultIncreaseNodeCount),
      textParser(other.textParser) {}

// No unsubscription here: the notifier may be gone already at exit, and the handler holds the
// field by handle, so a field destroyed without its OnDestroy is only skipped.
LoquentTextField::~LoquentTextField() = default;

Engine::UIText* LoquentTextField::textField() {
    if (Engine::UIText* tf = tf_.Get()) return tf;
    tf_ = gameObject().GetComponentInChildren<Engine::UIText>(true);
    return tf_.Get();
}

bool LoquentTextField::ReferenceNamesNothing() const {
    const DialogueReference& r = startupNodeReference;
    return Text::IsBlank(r.guid) && Text::IsBlank(r.nodeGuid) && Text::IsBlank(r.name);
}

void LoquentTextField::RunInitOnce() {
    if (initialized_) return;
    initialized_ = true;
    Init();
}

// ---- start-up

void LoquentTextField::OnEnable() {
    if (startupCompleted_) return;
    if (!textField()) {
        startupCompleted_ = true;
        Loqlogger::IntLogWarning("LoquentTextField",
                                 fmt::format("No text component present on \"{}\"", gameObject().name()));
        return;
    }
    if (ReferenceNamesNothing()) {
        CompleteStartup(true);
        return;
    }
    // Enabled again after a disable that broke off the start-up: it begins anew.
    if (startCalled_) StartStartup();
}

void LoquentTextField::Start() {
    startCalled_ = true;
    if (startupCompleted_) return;
    if (Engine::UIText* tf = textField()) tf->SetText("");
    if (ReferenceNamesNothing())
        CompleteStartup(true);
    else
        StartStartup();
}

void LoquentTextField::OnDisable() {
    Engine::StopAllRoutines(*this);
}

void LoquentTextField::OnDestroy() {
    Engine::StopAllRoutines(*this);
    if (languageListener_) LoquentNotifier::OnLanguageChanged().Unsubscribe(languageListener_);
    languageListener_ = 0;
}

void LoquentTextField::StartStartup() {
    Engine::StartRoutine(*this, StartupRoutine());
}

Engine::Routine LoquentTextField::StartupRoutine() {
    RunInitOnce();
    while (!startupNodeReference.IsProjectLoaded())
        co_await Engine::NextFrame{};
    if (!startupNodeReference.GetLoadedDialogue()) {
        std::shared_ptr<const Dialogue> loading;
        startupNodeReference.LoadDialogue(&loading, LoadDialogueOptions::None);
    }
    // A dialogue that never loads keeps the field waiting, one check per frame, while it is enabled.
    std::shared_ptr<const Dialogue> dialogue;
    while (!(dialogue = startupNodeReference.GetLoadedDialogue()))
        co_await Engine::NextFrame{};
    CompleteStartup(false); // this routine is the one that would be stopped, and it ends here
    currDialogue_ = dialogue;
    currNode_ = startupNodeReference.GetNode();
    currTxtIndex_ = 0;
    Refresh(defaultParseMode, defaultIncreaseNodeCount);
}

void LoquentTextField::CompleteStartup(bool stopRoutines) {
    RunInitOnce();
    if (stopRoutines) Engine::StopAllRoutines(*this);
    startupCompleted_ = true;
    if (!textParser) textParser = Hooks().DefaultTextParser;
    if (!languageListener_) {
        // Held by handle: a field gone without its OnDestroy is skipped, never reached.
        const Engine::Ref<LoquentTextField> self(this);
        languageListener_ = LoquentNotifier::OnLanguageChanged().Subscribe([self](const std::string&) {
            if (LoquentTextField* field = self.Get())
                field->Refresh(StringParserMode::IgnoreAssignments, false);
        });
    }
}

// ---- texts

void LoquentTextField::SetText(const DialogueNode* node, int txtIndex, TextParser parser) {
    SetText(node, txtIndex, defaultParseMode, defaultIncreaseNodeCount, std::move(parser));
}

void LoquentTextField::SetText(const DialogueNode* node, int txtIndex, StringParserMode parseMode,
                               bool increaseNodeCount, TextParser parser) {
    if (!startupCompleted_) CompleteStartup(true);
    currNode_ = node;
    currTxtIndex_ = txtIndex;
    currDialogue_.reset();
    if (node && node->dialogue) {
        // Held only when it is the loaded object itself; a node of an unloaded dialogue is the
        // caller's to keep.
        auto loaded = FileManager::GetLoadedDialogueByGuid(node->dialogue->guid());
        if (loaded.get() == node->dialogue) currDialogue_ = std::move(loaded);
    }
    if (parser)
        textParser = std::move(parser);
    else if (!textParser)
        textParser = Hooks().DefaultTextParser;
    Refresh(parseMode, increaseNodeCount);
}

void LoquentTextField::Refresh(StringParserMode parseMode, bool increaseNodeCount) {
    if (!currNode_) return;
    Engine::UIText* tf = textField();
    if (!tf) return;
    NodeContentInfo info;
    if (const NodeContentInfo* stored = DialogueRunner::StoredContent(*currNode_, currTxtIndex_))
        info = *stored;
    else
        info = DialogueRunner::ReadContent(*currNode_, currTxtIndex_, parseMode, increaseNodeCount);
    std::string text = info.parsedText.value_or("");
    if (textParser) text = textParser(*this, info, text);
    tf->SetText(std::move(text));
    textApplied_ = true;
}

} // namespace KX::Loquent
