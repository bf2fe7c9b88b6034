#include "dialogue/LoquentNotifier.h"

namespace KX::Loquent {

Engine::Event<const ProjectIndex&, const std::string&>& LoquentNotifier::OnProjectLoad() {
    static Engine::Event<const ProjectIndex&, const std::string&> e;
    return e;
}
Engine::Event<const Dialogue&>& LoquentNotifier::OnDialogueLoad() {
    static Engine::Event<const Dialogue&> e;
    return e;
}
Engine::Event<DialogueNodeStepType, const Dialogue&, const DialogueNode*>& LoquentNotifier::OnDialogueStep() {
    static Engine::Event<DialogueNodeStepType, const Dialogue&, const DialogueNode*> e;
    return e;
}
Engine::Event<const ChangedVarsSummary&>& LoquentNotifier::OnVarsChanged() {
    static Engine::Event<const ChangedVarsSummary&> e;
    return e;
}
Engine::Event<const DialogueNode&, TriggerType, std::string_view>& LoquentNotifier::OnDetailedTrigger() {
    static Engine::Event<const DialogueNode&, TriggerType, std::string_view> e;
    return e;
}
Engine::Event<TriggerType, std::string_view>& LoquentNotifier::OnTrigger() {
    static Engine::Event<TriggerType, std::string_view> e;
    return e;
}
Engine::Event<const std::string&>& LoquentNotifier::OnLanguageChanged() {
    static Engine::Event<const std::string&> e;
    return e;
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
