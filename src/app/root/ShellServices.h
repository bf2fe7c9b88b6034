// The dialogue engine's and the platform's services as the shell uses them, in one place so that
// tests can put fakes in. They are not hooks (no layer above fills them): UseDialogueServices()
// fills the dialogue engine's with the real ones when the title scene is built. An empty slot
// falls back to the behaviour written next to it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/save/DialogueSaveSource.h"
#include "dialogue/SystemLanguage.h"
#include "dialogue/WaitHandle.h"
#include "engine/Platform.h"

namespace SF {

struct ShellServices {
    // ---- dialogue engine

    // Start-up stage 1: the project and all its dialogues.
    // Empty: KX::Loquent::LoquentManager::LoadProject(path, true, language).
    std::function<KX::Loquent::WaitHandle(const std::string& path, KX::Loquent::SystemLanguage language)>
        LoadProject;
    // The dialogue engine's save file. Empty: saves are refused with an error (a game file is
    // never written without its dialogue file) and restores fail.
    std::shared_ptr<DialogueSaveSource> DialogueSave;
    // Asks the dialogue engine to switch to a language. Empty: logged only.
    std::function<void(KX::Loquent::SystemLanguage language)> SwitchDialogueLanguage;

    // ---- UI strings (I18n)

    // Start-up stage 2: gives the UI string service a fresh latch and readies it.
    // Empty: nothing to ready.
    std::function<void()> SetupI18n;
    // I18n.CurrentLanguage. Empty: a code kept in the app-lifetime object ("EN" at first).
    std::function<std::string()> GetLanguageCode;
    std::function<void(const std::string& code)> SetLanguageCode;

    // ---- platform

    // The real device's kind (tests stand in other devices). Empty: Engine::Platform::RealPlatform().
    std::function<Engine::Platform::PlatformKind()> RealPlatform;
};

} // namespace SF
