#include "app/root/DialogueServices.h"

#include "app/root/AppLifetime.h"
#include "app/save/LoquentDialogueSave.h"
#include "dialogue/FileManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoquentManager.h"
#include "engine/GameObject.h"

namespace SF {
namespace {

// The dialogue whose nodes hold the screens' labels, by custom id.
constexpr const char* kLabelDialogue = "UI Labels";

void MakeI18n() {
    if (BW::I18n::I()) return;
    Engine::GameObject* host = Engine::GameObject::Create("I18n");
    Engine::GameObject::DontDestroyOnLoad(host);
    auto* i18n = host->AddComponent<BW::I18n>();
    KX::Loquent::DialogueReference labels;
    labels.mode = KX::Loquent::ReferenceMode::ByName;
    labels.name = kLabelDialogue;
    labels.projectPath = std::string(KX::Loquent::FileManager::DefaultProjectPath);
    i18n->LabelDialogues.push_back(std::move(labels));
}

} // namespace

void UseDialogueServices() {
    UseLoquentSaveFile();
    MakeI18n();
    ShellServices& services = TheApp().Services;
    services.SetupI18n = [] {
        BW::I18n* i18n = BW::I18n::I();
        if (!i18n) return;
        i18n->Setup = BW::Setuppable::NewInstance();
        i18n->SetupI18n();
    };
    services.GetLanguageCode = [] { return BW::I18n::CurrentLanguage; };
    services.SetLanguageCode = [](const std::string& code) { BW::I18n::CurrentLanguage = code; };
    services.SwitchDialogueLanguage = [](KX::Loquent::SystemLanguage language) {
        KX::Loquent::LoquentManager::SwitchLanguage(language);
    };
}

} // namespace SF
