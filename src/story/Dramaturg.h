// The story director: the persistent component that moves the story on. Once per frame it runs
// the narrative tick: when the story clock is on and a tick period has passed it chooses the next
// quest when none runs, sets the chosen quest up in the same tick, and on every later tick asks
// the quest's logic dialogue for the current task and hands it to its staging (StoryHooks.h):
// characters walk, a conversation is staged in the theatre, a free task runs in the house, a cut
// scene plays, a match is asked for, or the quest completes. The end of each task advances
// TASK_ID and saves the game.
//
//   DramaturgConfig   the director's fields (references, switches, run state) and the operations
//                     other parts call: NextTask, NewQuest, NewQuestForMatch, CheckQuests, DoSetup
//   Dramaturg         the tick and the ends of tasks: ForceTickNow, TheMovementsEnded,
//                     TheTheatreDialogueEnded, TheCutSceneEnded, ResetQuest, ...
//
// The director owns the game's store (StoryRun): a new director (after a return to the title)
// starts with a fresh one. The tick's order, the quest choice and the task table are written out
// next to their code in Dramaturg.cpp; the set-up in DramaturgSetup.cpp.
//
// Two guards are time stamps on the delayed-call clock rather than flags cleared by a delayed
// call: a scene change kills every delayed call, and a flag left set by a killed call would turn
// ForceTickNow off, or stop every later world-moves task from ending, for the rest of the game.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Hooks.h"
#include "engine/Time.h"
#include "story/Quest.h"
#include "story/StoryAssets.h"
#include "story/StoryRun.h"

namespace SF {

namespace DramaturgTypes {
// One quest's logic dialogue in the director's list.
struct QuestContainer {
    LogicDialogue DialogueRef;
    bool Enabled = true;
};
} // namespace DramaturgTypes

class DramaturgConfig : public DramaturgServices {
  public:
    // ---- development
    std::string StoryDebug;
    std::string DebugFilter;
    std::string LocalVarsDebug; // the logic dialogue's local variables: "id: value, " each
    DramaturgTypes::StoryPhasePush StoryPhasePushDebug = DramaturgTypes::StoryPhasePush::START;
    bool FollowShortcutsInLoquent = false;
    bool DoDebugFlow = false;
    bool TickDebug = false;

    // ---- references (from the story assets when the director wakes; tests may replace them)
    std::vector<DramaturgTypes::QuestContainer> AllQuestSources;
    LogicDialogue MatchLogic;

    // ---- run state
    std::string CurrentStoryPhase; // STORY_PHASE as the previous frame saw it
    std::vector<std::unique_ptr<Quest>> AllPossibleQuests;
    // Actions run once when the room explorer reveals that object (by object id).
    std::map<std::string, std::function<void()>> CallbacksOnReveal;
    bool SlapstickNeedsSetup = false;
    bool DoOneTick = false;
    bool TickingByHand = false, TickingByHandDoOne = false;
    DramaturgTypes::NextByHandDebug NextDebug = DramaturgTypes::NextByHandDebug::AUTO;
    Quest* CurrentQuest = nullptr;
    Quest* LatestCompletedQuest = nullptr;
    float lastTickedOn = 0;
    float taskIdSetAt = 0;

    // The game's store; the director that owns it keeps it current.
    StoryRun& Run() { return *run_; }
    const StoryRun& Run() const { return *run_; }
    int& ReputationAsCoach() { return run_->ReputationAsCoach; }

    // ---- operations
    void DoSetup() override;
    void NextTask();
    void NewQuest();
    void NewQuestForMatch();
    // Fills `possibleQuests` with the runnable quests, in list order.
    void CheckQuests(std::vector<Quest*>& possibleQuests);
    // Alone: the configured characters; otherwise the enabled ones, in list order.
    std::vector<NPC*> GetActiveNPCs(bool alsoDisabled) const;
    // True when already seen; otherwise remembered and false.
    bool ComicContentIsSeenAndAdd(const std::string& content);
    // Sends the current quest's queued barks, in order, to the message feed.
    void DoBarks();
    // WorldState.AlignWorldAndLoquentVars through the world model; without one the story's own
    // numbers are published.
    void AlignWorldAndLoquentVars();
    // The story's numbers a world model publishes with the house: NARRATIVE_TICK, CURRENT_HITS,
    // CURRENT_OPPORTUNITIES, MATCH_NUMBER, HOME_PRESTIGE_LEVEL, HOME_TEAM_NAME, NEXT_MATCH and the
    // five *_REL_WITH_VIDO.
    static void PublishStoryNumbers(const StoryRun& run);

    // A special event that leaves callbacks (on the current quest or on the room explorer) keeps
    // its tag here, so that a restored game installs them again (SpecialEvents::Reinstall).
    void KeepPendingEvent(const std::string& tag);
    void DropPendingEvent(const std::string& tag);

    // ---- what the shell reads
    std::optional<QuestFacts> CurrentQuestFacts() const override;
    std::vector<PersistableInventoryObject*> SavedInventoryObjects() override;
    std::vector<PersistableNPC*> SavedNPCs() override;
    std::vector<PersistableTeam*> SavedTeams() override;
    std::optional<CompletedQuestFacts> LatestCompletedQuestFacts() const override;
    // "ReputationAsCoach" and "PendingSpecialEvents": what a restore needs beyond the records
    // (a reputation reset to 50, or callbacks of an event lost, would change the game).
    std::vector<std::pair<std::string, nlohmann::json>> SavedStoryRecords() const override;
    void RestoreStoryRecords(const std::map<std::string, nlohmann::json>& records) override;
    // The current task is a cut scene (CUTSCENES) or a staged talk (THEATRE) that waits to end.
    bool WaitsFor(DramaturgTypes::FocusedScene scene) const override;

  protected:
    DramaturgConfig();
    ~DramaturgConfig() override;

    // The match quests made in this game (the completed one stays readable).
    std::vector<std::unique_ptr<Quest>> matchQuests_;
    std::unique_ptr<StoryRun> run_;

  private:
    void SetupNewGame();
    void ApplyPhaseJump();
};

class Dramaturg final : public DramaturgConfig {
  public:
    static Dramaturg* I();

    // Asks for a tick on the next frame; nothing while the last request is less than a third of
    // a tick period old.
    void ForceTickNow();
    bool forcedTick() const { return Engine::MainClock().TweenUnscaled() < forcedTickUntil_; }
    bool ticking = false;
    // All movements of a world-moves task are over: 1 s later, NextTask when TASK_TYPE is still 0.
    void TheMovementsEnded();
    bool endingMovement() const { return Engine::MainClock().TweenUnscaled() < endingMovementUntil_; }
    void TheTheatreDialogueEnded() override { NextTask(); }
    // `ID`: the cut scene's name upper-cased; "ENDING_..." ends the story.
    void TheCutSceneEnded(const std::string& ID) override;
    void NextTaskByDebug() { NextTask(); }
    // Development: the current quest is COMPLETED and dropped, and the coach scores its
    // completion (an opportunity and a hit of 3); nothing without a current quest.
    void QuestDoneByDebug();
    // Restarts the current quest after a global failure.
    void ResetQuest();
    // After an episode is staged: the inventory snapshot, and the quest runs.
    void SetCurrentQuestToStart();
    bool CurrentQuestRunning() const;
    // Hides the cover, refreshes the feed's HUD, applies VIDO_INTERACTABLE and LOCATION_VIDO_SETUP.
    static void HideCoverAndVidoFix();
    // Refreshes the task box and the team-state meter.
    static void UpdateBoxAndMental();
    // The free-task step: actors move, barks go out, a scripted NEXT_TASK is scheduled.
    void BarkAndMoveNPCs();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Tick();
    void QuestSetupStep(Quest& quest);
    void TaskStep(Quest& quest);
    void ActOnTaskType(Quest& quest);
    void CompleteQuest(Quest& quest);
    // Runs `fn` later on this director only while it is alive.
    void After(float seconds, std::function<void(Dramaturg&)> fn);

    Engine::Micros forcedTickUntil_ = 0;
    Engine::Micros endingMovementUntil_ = 0;
    // The task last told to TaskStarted: the quest and its TASK_ID.
    std::pair<const Quest*, int> announcedTask_{nullptr, -1};
};

} // namespace SF
