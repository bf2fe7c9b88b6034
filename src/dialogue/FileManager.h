// The file layer: finds the project folder, reads the index, variables, actors and dialogue files,
// builds the project, and keeps the list of loaded dialogues. Loads run as routines on the engine's
// persistent host "[Loquent]"; direct reads finish inside the first pass, so a project on disk is
// loaded when LoadProject returns, while simulated loading times spread it over frames.
//
// Sections: paths | state | loading | look-ups | language.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueProject.h"
#include "dialogue/ProjectIndex.h"
#include "dialogue/SystemLanguage.h"
#include "dialogue/WaitHandle.h"

namespace KX::Loquent {

class DialogueReference;

class FileManager {
  public:
    // ---- paths
    // A project path is this fixed 23-character prefix (the read-only data folder as the
    // authoring tool records it) followed by the project folder inside the read-only data.
    static constexpr std::string_view ReadOnlyDataPrefix = "Skatefable/data/assets/";
    // The game's bundled project.
    static constexpr std::string_view DefaultProjectPath = "Skatefable/data/assets/dialogue";

    // "<data location>/<path without its prefix>/"; none (with the reason) when the path does not
    // start with the prefix or its folder names would leave the data folder.
    static std::optional<std::string> ADBProjectDirToSAPath(std::string_view projectPath,
                                                            std::string* why = nullptr);
    // The last part of the path, trailing separators ignored.
    static std::string ProjectNameOf(std::string_view projectPath);

    // ---- state
    static const std::optional<std::string>& currProjectName();
    static const std::optional<std::string>& currProjectLanguage();
    static SystemLanguage currProjectLanguageSL();
    static LocalizationFormat currProjectLocalizationFormat();
    static const ProjectIndex* currProjectIndex();
    static DialogueProject* currProject();
    static const ProjectReferences* projectRefs();
    static const std::optional<std::string>& currProjectSAPath();
    static const std::optional<std::string>& currProjectLangSAPath();
    static bool currProjectHasLoaded();
    // Loaded dialogues in the order their loads completed.
    static const std::vector<std::shared_ptr<const Dialogue>>& LoadedDialogues();
    static const std::vector<std::string>& DialoguesBeingLoaded();
    static inline int poolLimit = -1; // 0 or less: no pooling
    // Worker threads that read and parse dialogue files ahead during "load all": -1 picks one per
    // core but one (at most 8), 0 reads every file on the main thread. The outcome is the same.
    static inline int readAheadWorkers = -1;

    // ---- loading
    // The project-load routine's handle; none when the folder is the current project's (nothing
    // is reloaded), when the path is invalid, or when the engine has no host (settings missing).
    static WaitHandle LoadProject(std::string_view projectPath, bool andLoadAllDialogues,
                                  std::string_view language = {});
    static void UnloadProject();
    // The out dialogue is the dialogue object at once (filled when its load completes), or null
    // when it cannot be loaded. No handle when it is already loaded (the options act at once),
    // already loading, or not in the index.
    static WaitHandle LoadDialogue(std::string_view dialogueGuid, std::shared_ptr<const Dialogue>* out,
                                   LoadDialogueOptions options = LoadDialogueOptions::None,
                                   std::string_view fromNodeGuid = {}, bool preventPooling = false);
    static WaitHandle LoadDialogueByName(std::string_view dialogueName, std::shared_ptr<const Dialogue>* out,
                                         LoadDialogueOptions options = LoadDialogueOptions::None,
                                         std::string_view fromNodeGuid = {}, bool preventPooling = false);
    static WaitHandle LoadDialogueReferences(std::span<DialogueReference> references, bool lockAll);
    static WaitHandle LoadDialogues(std::span<const std::string> dialogueGuids, bool lockAll);
    static void UnloadDialogue(std::string_view dialogueGuid);
    static void Pool(int adding);
    static bool IsLocked(std::string_view dialogueGuid);

    // ---- look-ups
    static std::shared_ptr<const Dialogue> GetLoadedDialogueByGuid(std::string_view dialogueGuid);
    static bool IsDialogueLoaded(std::string_view dialogueGuid);
    static bool IsProjectLoaded(std::string_view projectPath);
    static bool IsAnyProjectLoaded();
    // "Name" or "Name/customId": the GUID of the first dialogue (index order) called Name.
    static std::optional<std::string> DialogueNameToDialogueGuid(std::string_view name);
    // "Name/customId": the GUID of the dialogue's first node with that (non-blank) custom id.
    static std::optional<std::string> DialogueNameToNodeGuid(const Dialogue& dialogue, std::string_view name);
    // The first node with that GUID over the loaded dialogues in load order.
    static const DialogueNode* FindLoadedNodeByGuid(std::string_view nodeGuid);
    static const DialogueNode* FindLoadedNodeByCustomId(std::string_view customId);

    // ---- language
    // A name the project does not list means its first language; a listed one whose translation
    // folder would leave the project is refused with a warning, and the first language is used.
    static void SetCurrProjectLanguage(std::optional<std::string_view> name);
    static std::string LocaleFileExtension(LocalizationFormat format);
    // Every loaded dialogue shows the texts of another language: the same objects, graphs, visit
    // counts and local data, another block of texts (read the first time a language is asked
    // for, kept for the next), then OnLanguageChanged is raised with the name asked for. A name the project
    // does not list means its first language. Refused (with a warning, no handle) without a loaded project,
    // for the current language, for a language whose translation folder would leave the project, and
    // while any dialogue or another switch is loading. Translation files are
    // read on worker threads (readAheadWorkers); with direct reads the switch is over when this returns.
    static WaitHandle SwitchLanguage(std::string_view name);

    // A dialogue built in memory counts as loaded, so walks find it by its GUID (tests).
    static void AddLoadedForTests(std::shared_ptr<const Dialogue> dialogue);
    // Everything forgotten (tests).
    // The data files the loads found damaged since the last call (paths as read), for the
    // player to be told once.
    static std::vector<std::string> TakeDamagedFiles();
    static void ResetForTests();
};

} // namespace KX::Loquent
