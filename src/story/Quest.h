// A quest: a piece of the story written as a logic dialogue that the game never shows. It is
// walked headlessly (DialogueParser.h) with CMD saying what is asked:
//
//   "COMPUTE_RUNNABLE_AND_PRIORITY"  -> QUEST_CAN_RUN, QUEST_PRIORITY, QUEST_FOR_PHASE, QUEST_AFFECTED_NPC
//   "COMPUTE_WORLD_SETUP"            -> the cast, their places, the title (the quest's set-up)
//   "SET_TASK_AND_PARAMS"            -> TASK_TYPE and its parameters for the current TASK_ID
//
// After every node the command bus applies the node's commands; in the task walk every text node
// with a speaker becomes a QuestBark for the message feed, through the quest's repeat filter.
//
// The four answers are not cleared before a walk: a script that leaves one unset inherits the
// value of the quest asked before it (the content check test holds the demo story to setting all
// four on every branch).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "dialogue/References.h"
#include "story/QuestBark.h"
#include "story/StoryTypes.h"

namespace KX::Loquent {
class Dialogue;
class DialogueNode;
class DialogueRunner;
} // namespace KX::Loquent

namespace SF {

class NPC;
class TheatreEpisode;

// Where a quest's logic dialogue comes from: a reference into the loaded project, or a dialogue
// held directly (tests, tools).
struct LogicDialogue {
    KX::Loquent::DialogueReference reference;
    std::shared_ptr<const KX::Loquent::Dialogue> held;

    static LogicDialogue Named(const std::string& title);
    static LogicDialogue Held(std::shared_ptr<const KX::Loquent::Dialogue> dialogue);
    // The loaded dialogue, or null.
    std::shared_ptr<const KX::Loquent::Dialogue> Get();
    // The dialogue's title (or the reference's name while it is not loaded).
    std::string Name() const;
};

class Quest {
  public:
    enum class State : int {
        TO_BE_RUN = 0,
        SETUPPING = 1,
        SETUPPED = 2,
        RUNNING_DO_TICK = 3,
        RUNNING_NO_TICK = 4,
        COMPLETED = 5
    };
    static std::string_view StateName(State state);
    using QuestBark = SF::QuestBark;
    using WorldFlowRequest = SF::WorldFlowRequest;

    explicit Quest(LogicDialogue logicDialogue);

    bool CanRunNow = false;
    std::shared_ptr<TheatreEpisode> CurrentTheatreDialogue;
    std::shared_ptr<const KX::Loquent::Dialogue> dialogue; // set at every walk
    int index = 0;                                         // barks made in the current walk
    LogicDialogue logicDialogue;
    float Priority = 0;
    std::string Phase;
    NPC* AffectedCharacter = nullptr;
    State QuestState = State::TO_BE_RUN;
    std::map<std::string, float> barksBarked; // repeat key -> engine time last queued
    std::deque<std::shared_ptr<QuestBark>> TaskBarks;
    std::function<void()> RefillCallbackOnTick; // run at the start of every task tick
    bool JustForMatch = false;
    std::string TitleSaved, SpriteSaved, CompletedFeedbackSaved;
    const KX::Loquent::DialogueNode* latestNode = nullptr;
    std::string sb; // development: the quoted texts of the visited nodes
    float lastTimeCharacterBarkedInHouse = 0;

    // The three requests.
    void LogicComputeRunnableAndPriority();
    void LogicWorldComputeSetup();
    void LogicWorldUpdateTaskAndParams();
    // The headless walk; with collectMessages, text nodes with a speaker become barks.
    void RunTheFullLogicDialogue(bool collectMessages);
    // Clears the task-scoped story variables (every next task).
    static void ResetLoqVarsTaskScoped();
    // The quest's repeat and frequency filter; a bark that passes joins TaskBarks.
    void DoBarkForQuest(std::shared_ptr<QuestBark> questBark);
    // "QUEST: <title> QuestState: <state> TASK #<id> EL.<elapsed> TYPE <type> TK: <ticks>\n<sb>"
    std::string DebugInfo() const;
    std::shared_ptr<const KX::Loquent::Dialogue> GetCurrentDialogue() const { return dialogue; }
    static void ResetLoquentForLogic();
    // What tells quests apart across a director's life: the logic dialogue's name.
    std::string Id() const { return logicDialogue.Name(); }

  private:
    std::shared_ptr<QuestBark> MakeBark(const KX::Loquent::DialogueNode& node, std::string_view text);
};

} // namespace SF
