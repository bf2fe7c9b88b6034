// The engine settings asset "-LoquentData": the options set for the engine, and, while a project is
// loaded, its actors, its variable record and the behaviour settings copied from its index.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/Actor.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentTypes.h"

namespace KX::Loquent {

enum class InvalidConditionBehaviour { BreakWithError = 0, WarnAndEvaluateAsFalse = 1 };
enum class SaveFileMode { Minified = 0, PrettyPrint = 1 };
enum class DialogueNextBehaviourWithNullNode {
    DoNothingAndReturnNull = 0,
    RestartDialogueAndReturnFirstNode = 1
};
enum class DialogueNextBehaviourAtJumpTo {
    DoNothingAndReturnJumpToNode = 0,
    AutoJumpToTargetDialogueNode = 1
};

struct LoquentOptions {
    LogLevel logLevel = LogLevel::Normal;
    bool logFlowIfVerbose = true;
    bool logWebRequestsIfVerbose = true;
    bool stripHtmlTagsFromBuildLogs = true;
    InvalidConditionBehaviour invalidConditionBehaviour = InvalidConditionBehaviour::BreakWithError;
    SaveFileMode saveFileMode = SaveFileMode::Minified;
    std::string charsToRemove;
    DialogueNextBehaviourWithNullNode dialogueNextBehaviourWithNullNode =
        DialogueNextBehaviourWithNullNode::DoNothingAndReturnNull;
    DialogueNextBehaviourAtJumpTo dialogueNextBehaviourAtJumpTo =
        DialogueNextBehaviourAtJumpTo::DoNothingAndReturnJumpToNode;
    bool isDebug = false;
    bool fooSimulateLoadingTimes = false;
    float loadingTimePerDialogue = 1;
    bool fooConsoleAllowed = false;
    float consoleBGAlpha = 0.9f;
    bool fooShowConsole = false;
    bool forceUseEngineWebRequestInEditor = false;

    bool simulateLoadingTimes() const { return isDebug && fooSimulateLoadingTimes; }
    bool consoleAllowed() const { return isDebug && fooConsoleAllowed; }
    bool showConsole() const { return isDebug && fooConsoleAllowed && fooShowConsole; }
};

class LoquentData {
  public:
    static constexpr std::string_view ResourceId = "-LoquentData";

    bool isReset = true;
    LoquentOptions options;
    // Per project: set by the project load, emptied by Unload.
    std::vector<std::shared_ptr<const Actor>> actors;
    std::shared_ptr<LoquentVars> vars;
    ChoiceMode choiceMode = ChoiceMode::KeepSelectedChoices;
    int maxChoicesToReturn = 0;
    RandomBehaviour randomBehaviour = RandomBehaviour::Random;
    NoteNodeBehaviour noteNodeBehaviour = NoteNodeBehaviour::Traverse;
    NoteNodeEnterCondition noteNodeEnterCondition = NoteNodeEnterCondition::HasAttributes;
    StringMap<std::shared_ptr<const Actor>> actorByGuid;

    // The loaded asset; null before Init or when the asset is missing.
    static LoquentData* I() { return instance_.get(); }
    // Runs once; later calls answer at once. Reads the named resource "-LoquentData"; false when
    // it is missing (with the error line) or unreadable.
    static bool Init();
    // Where a named resource of the engine lives: <data>/Loquent/Resources/<name>.json.
    static std::string ResourcePath(std::string_view name);
    // Reads the settings from a JSON text (missing keys keep their defaults). `source` names the
    // text in messages. False, with an error, when the text is not a JSON object.
    static bool ParseOptions(std::string_view json, std::string_view source, LoquentOptions& out);

    void Unload();
    // Fills the actor map (the first actor of a GUID wins) and initialises the variable store.
    void RefreshOnProjectLoaded();
    bool HasActors() const { return !actors.empty(); }

    // Tests: forget the asset so that the next Init reads it again; or install one directly.
    static void ResetForTests();
    static void InstallForTests(LoquentOptions options);

  private:
    static inline std::unique_ptr<LoquentData> instance_;
    static inline bool initDone_ = false;
};

} // namespace KX::Loquent
