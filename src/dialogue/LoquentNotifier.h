// The engine's events. Listeners run synchronously, in the order they were added, inside the
// operation that raises the event; adding or removing listeners from a listener is safe.
#pragma once

#include <string>
#include <string_view>

#include "dialogue/LoquentTypes.h"
#include "engine/Event.h"

namespace KX::Loquent {

class Dialogue;
class DialogueNode;
class ProjectIndex;
class ChangedVarsSummary;

class LoquentNotifier {
  public:
    // A project load completed (after its dialogues, when they were asked for).
    static Engine::Event<const ProjectIndex&, const std::string&>& OnProjectLoad();
    // A dialogue load completed; the dialogue is in the loaded list.
    static Engine::Event<const Dialogue&>& OnDialogueLoad();
    // A running dialogue started, entered or left a node, or ended (node may be null).
    static Engine::Event<DialogueNodeStepType, const Dialogue&, const DialogueNode*>& OnDialogueStep();
    static Engine::Event<const ChangedVarsSummary&>& OnVarsChanged();
    static Engine::Event<const DialogueNode&, TriggerType, std::string_view>& OnDetailedTrigger();
    static Engine::Event<TriggerType, std::string_view>& OnTrigger();
    static Engine::Event<const std::string&>& OnLanguageChanged();

    static void DispatchOnProjectLoad(const ProjectIndex& index, const std::string& path) {
        OnProjectLoad().Raise(index, path);
    }
    static void DispatchOnDialogueLoad(const Dialogue& d) { OnDialogueLoad().Raise(d); }
    static void DispatchOnDialogueStep(DialogueNodeStepType step, const Dialogue& d,
                                       const DialogueNode* node) {
        OnDialogueStep().Raise(step, d, node);
    }
    static void DispatchOnVarsChanged(const ChangedVarsSummary& summary) { OnVarsChanged().Raise(summary); }
    // Raises OnDetailedTrigger, then OnTrigger for the same trigger.
    static void DispatchOnDetailedTrigger(const DialogueNode& node, TriggerType type, std::string_view text) {
        OnDetailedTrigger().Raise(node, type, text);
        OnTrigger().Raise(type, text);
    }
    static void DispatchOnLanguageChanged(const std::string& language) {
        OnLanguageChanged().Raise(language);
    }

    // Drops every listener (tests).
    static void ClearAll();
};

} // namespace KX::Loquent
