// The engine's events live for the whole process and are never destroyed: collections, text
// fields and walks held in other statics unsubscribe when they go, which at exit can be after
// any function-local static would have been destroyed.
#include "dialogue/LoquentNotifier.h"

namespace KX::Loquent {

Engine::Event<const ProjectIndex&, const std::string&>& LoquentNotifier::OnProjectLoad() {
    static auto* e = new Engine::Event<const ProjectIndex&, const std::string&>;
    return *e;
}
Engine::Event<const Dialogue&>& LoquentNotifier::OnDialogueLoad() {
    static auto* e = new Engine::Event<const Dialogue&>;
    return *e;
}
Engine::Event<DialogueNodeStepType, const Dialogue&, const DialogueNode*>& LoquentNotifier::OnDialogueStep() {
    static auto* e = new Engine::Event<DialogueNodeStepType, const Dialogue&, const DialogueNode*>;
    return *e;
}
Engine::Event<const ChangedVarsSummary&>& LoquentNotifier::OnVarsChanged() {
    static auto* e = new Engine::Event<const ChangedVarsSummary&>;
    return *e;
}
Engine::Event<const DialogueNode&, TriggerType, std::string_view>& LoquentNotifier::OnDetailedTrigger() {
    static auto* e = new Engine::Event<const DialogueNode&, TriggerType, std::string_view>;
    return *e;
}
Engine::Event<TriggerType, std::string_view>& LoquentNotifier::OnTrigger() {
    static auto* e = new Engine::Event<TriggerType, std::string_view>;
    return *e;
}
Engine::Event<const std::string&>& LoquentNotifier::OnLanguageChanged() {
    static auto* e = new Engine::Event<const std::string&>;
    return *e;
}

void LoquentNotifier::ClearAll() {
    OnProjectLoad().Clear();
    OnDialogueLoad().Clear();
    OnDialogueStep().Clear();
    OnVarsChanged().Clear();
    OnDetailedTrigger().Clear();
    OnTrigger().Clear();
    OnLanguageChanged().Clear();
}

} // namespace KX::Loquent
