// The front door of the dialogue engine: a static facade on one component, the persistent scene
// object "[Loquent]" that hosts every loading routine. Its set-up runs once, at the first use:
// the settings asset, the host, the logger's settings, the console.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueProject.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/SystemLanguage.h"
#include "dialogue/WaitHandle.h"
#include "engine/GameObject.h"

namespace KX::Loquent {

class DialogueReference;

class LoquentManager final : public Engine::Component {
  public:
    static constexpr std::string_view Version = "1.2.805";
    static constexpr std::string_view HostName = "[Loquent]";

    // Makes sure the set-up has run.
    static void Init();
    // The one instance; null before the set-up, or when the settings were missing.
    static LoquentManager* component();
    static DialogueProject* currProject();
    static const std::optional<std::string>& currLanguage();
    static SystemLanguage currLanguageSL();
    // The project's variable record; null when no project is loaded.
    static const LoquentVars* currVars();
    static int maxChoicesReturned();

    static WaitHandle LoadProject(std::string_view projectPath, std::optional<SystemLanguage> language = {});
    static WaitHandle LoadProject(std::string_view projectPath, bool andLoadAllDialogues,
                                  std::optional<SystemLanguage> language = {});
    static void UnloadProject();
    // FileManager::SwitchLanguage with the language's name ("Italian").
    static WaitHandle SwitchLanguage(SystemLanguage language);
    static void SetPooling(int poolLimit = 20);
    // Drops every walk's pending jump-backs.
    static void ResetFlow();
    static WaitHandle LoadDialogue(std::string_view guid, std::shared_ptr<const Dialogue>* out,
                                   LoadDialogueOptions options = LoadDialogueOptions::None,
                                   std::string_view startNodeGuid = {});
    static WaitHandle LoadDialogueByName(std::string_view name, std::shared_ptr<const Dialogue>* out,
                                         LoadDialogueOptions options = LoadDialogueOptions::None,
                                         std::string_view startNodeGuid = {});
    static WaitHandle LoadDialogues(std::span<DialogueReference> references, bool lockAll = false);
    static WaitHandle LoadDialogues(std::span<const std::string> guids, bool lockAll = false);
    static void UnloadDialogue(std::string_view guid);
    static bool IsProjectLoaded(std::string_view projectPath);
    static bool IsAnyProjectLoaded();
    static std::shared_ptr<const Dialogue> GetLoadedDialogueByGuid(std::string_view guid);
    static std::optional<std::string> GetNextDialogueGuid(const Dialogue& dialogue,
                                                          bool withinSameCollection = false);
    static std::optional<std::string> GetPrevDialogueGuid(const Dialogue& dialogue,
                                                          bool withinSameCollection = false);
    static const DialogueNode* GetNodeByGuid(std::string_view guid, bool traverseToFirstContentNode = false);
    static const DialogueNode* GetNodeByCustomId(std::string_view customId,
                                                 bool traverseToFirstContentNode = false);
    // Every dialogue name of the index, of every collection type; none without a project.
    static std::optional<std::vector<std::string>> GetProjectDialogueNames();

    // Back to the state before the first use: project unloaded, settings, stores, logger, console
    // and listeners forgotten, host gone. Tests call it between cases.
    static void ResetForTests();

  private:
    static void Setup();
    static void CreateHost();
};

} // namespace KX::Loquent
