/*
 * Connects the dialogue engine to the shell and to the debug console by filling their hook objects
 * with small functions. Most of these look up the current data or I18n object when called, so they
 * can be installed before a project is loaded. The language functions installed here are the ones
 * Language.cpp goes through, and SFManager runs SetupI18n as its second set-up stage.
 */
#include "app/root/DialogueServices.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/root/AppLifetime.h"
#include "app/save/LoquentDialogueSave.h"
#include "debug_console/Hooks.h"
#include "debug_console/LoqConsole.h"
#include "dialogue/FileManager.h"
#include "dialogue/Hooks.h"
#include "dialogue/I18n.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentManager.h"
#include "engine/GameObject.h"

namespace SF {
namespace {

// The dialogue whose nodes hold the screens' labels, by custom id.
constexpr const char* kLabelDialogue = "UI Labels";

void MakeI18n() {
    // The object survives scene changes, so a return to the title finds it here and must not add a
    // second one with the same label dialogue.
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

// The dialogue engine's logger lines go to the debug console, which learns from the dialogue
// engine whether it may open and which audio clips the project has.
void ConnectTheConsole() {
    KX::Loquent::DialogueHooks& dialogue = KX::Loquent::Hooks();
    dialogue.ConsoleLine = [](std::string_view line) { DebugConsole::LoqConsole::AddLine(line); };
    dialogue.OpenConsole = [] { DebugConsole::LoqConsole::Open(); };
    DebugConsole::ConsoleHooks& console = DebugConsole::Hooks();
    console.ConsoleAllowed = [] {
        // With no dialogue data there are no options to ask, and the console stays closed.
        const KX::Loquent::LoquentData* data = KX::Loquent::LoquentData::I();
        return data && data->options.consoleAllowed();
    };
    console.AudioClips = []() -> std::optional<std::vector<std::string>> {
        const KX::Loquent::ProjectReferences* refs = KX::Loquent::FileManager::projectRefs();
        // No value means that no project is open; an empty list means that the open project has no
        // clips.
        if (!refs || !KX::Loquent::FileManager::currProjectIndex()) return std::nullopt;
        std::vector<std::string> clips;
        for (const auto& clip : refs->audioClips)
            clips.push_back(clip.asset);
        return clips;
    };
}

} // namespace

void UseDialogueServices() {
    // ResetAppLifetime empties the services filled below, so this must run again after a reset.
    ConnectTheConsole();
    UseLoquentSaveFile();
    MakeI18n();
    ShellServices& services = TheApp().Services;
    services.SetupI18n = [] {
        // Runs after the project has loaded, since the labels are nodes of a dialogue in it.
        // Without an I18n object it does nothing, and the root's set-up still goes on.
        BW::I18n* i18n = BW::I18n::I();
        if (!i18n) return;
        // The I18n object outlives the root, so the set-up state left by an earlier root is
        // replaced before the set-up runs again.
        i18n->Setup = BW::Setuppable::NewInstance();
        i18n->SetupI18n();
    };
    // From here on the language code lives in I18n, and TheApp().languageCode is no longer
    // consulted.
    services.GetLanguageCode = [] { return BW::I18n::CurrentLanguage; };
    services.SetLanguageCode = [](const std::string& code) { BW::I18n::CurrentLanguage = code; };
    services.SwitchDialogueLanguage = [](KX::Loquent::SystemLanguage language) {
        KX::Loquent::LoquentManager::SwitchLanguage(language);
    };
}

} // namespace SF
