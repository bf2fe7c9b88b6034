// Every call the story makes up a layer (the house, the theatre, the match) and into the story's
// own scene components that come with those scenes (message feed, task box and panels, emotion
// emitter, special events), declared here so the story builds and is tested before they exist.
//
// Two kinds of slot, as in the shell's hooks, emptied together by ResetStoryHooks():
//   - a std::function for a single call, assigned by its owner at start-up;
//   - an Engine::Ref to the one object that answers, through the base class declared below, which
//     that object derives from; the base's Awake fills the slot (the first live one counts) and the
//     slot reads as none once the object is destroyed.
// An empty slot means the fallback written beside it, so the story runs headless without any of
// them. The static I() of each base reads its slot.
//
//   WorldModel       house world model: alignment with the story variables, locks, inventory snapshots
//   HouseStaging     the World scene: staging an episode, moving characters, Vido's avatar
//   TheatreStaging   the theatre: staging a conversation (a TheatreEpisode)
//   MessageFeed      the message feed's posting and its buttons (with the feed's drop switch)
//   StoryPanels      task box, team-state meter, news marker
//   EmotionEmitter   the scene's emotion events
//   SpecialEvents    the scripted special events of STORY_SPECIAL_EVENT
//   ClearJamFiveSecs, UnlockAchievement   single calls into the match and the platform
//
// Cut scenes and matches need no call from the director: it asks for their scene through
// QUEST_NEXT_SCENE, and they report back (Dramaturg::TheCutSceneEnded, the shell's MatchEnded
// hook, DramaturgConfig::NewQuest). Every staging ends its task by calling the director: movements
// over -> TheMovementsEnded, conversation over -> TheTheatreDialogueEnded.
//
// The shell the story runs on is a seam downwards, not a hook: StoryShell.h.
//
// Sections: the bases | the slots.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Hooks.h"
#include "engine/GameObject.h"
#include "engine/HookSet.h"
#include "story/StoryTypes.h"

namespace SF {

struct EmotionalChange;
struct QuestBark;
class NPC;

// ---- the bases

// WorldState: the house world model (persistent). Empty: the story publishes its own numbers
// (DramaturgConfig::PublishStoryNumbers) and nothing else changes.
class WorldModel : public Engine::Component {
  public:
    static WorldModel* I();
    // WorldState.AlignWorldAndLoquentVars: every tick and at the story set-up.
    virtual void AlignWorldAndLoquentVars() = 0;
    // A location's lock state (LOCATION_LOCK_SPECIFIC).
    virtual void SetLockState(WorldLocationName location, LocationLockState state) = 0;
    // VidoInventoryManager.SaveStateAtQuest / ResetToQuest.
    virtual void SaveInventoryAtQuest() = 0;
    virtual void ResetInventoryToQuest() = 0;

  protected:
    void Awake() override;
};

// The house scene's staging. Empty: a world-moves task ends at once (TheMovementsEnded), as if
// every actor had walked to its target; Vido's place is only recorded (his LatestVisited).
class HouseStaging : public Engine::Component {
  public:
    static HouseStaging* I();
    // SlapstickManager.SetupEpisode: places the quest's cast for its episode.
    virtual void SetupEpisode(bool setupOnStart) = 0;
    // SlapstickManager.MoveCharacters: walks the quest's actors towards their targets; calls
    // Dramaturg::TheMovementsEnded once all of them arrived.
    virtual void MoveCharacters() = 0;
    // Vido's avatar takes clicks or not (VIDO_INTERACTABLE).
    virtual void SetVidoInteractable(bool interactable) = 0;
    // Places Vido's avatar at a location (LOCATION_VIDO_SETUP).
    virtual void PlaceVido(WorldLocationName location) = 0;
    // A house figure's movement state, for the story's debug panel.
    struct MovementState {
        std::string ObjectName; // the figure's object
        const NPC* Character;   // who it is, or null
        bool InCurrentQuest;    // it takes part in the current quest
        std::string State;      // "" when it has none
    };
    // Every house figure. None by default.
    virtual std::vector<MovementState> MovementStates() const { return {}; }

  protected:
    void Awake() override;
};

// A staged conversation (TheatreDialogue), as the director and the scene transitions hold it.
class TheatreEpisode : public TheatreDialogueServices {
  public:
    // The title of the dialogue it stages (QUEST_DIALOGUE).
    virtual const std::string& DialogueTitle() const = 0;
};

// The theatre (persistent: a conversation is made before its scene is there). Empty: an
// episode that only knows its dialogue by title, which the theatre scene ends through
// TheTheatreDialogueEnded.
class TheatreStaging : public Engine::Component {
  public:
    enum class TeamStage { NONE = 0, MEETING = 1, POST_MATCH = 2 };
    static TheatreStaging* I();
    // A new TheatreDialogue for the titled dialogue, with Setup, DialogueSetup and Talk called.
    virtual std::shared_ptr<TheatreEpisode> StageDialogue(const std::string& dialogueTitle) = 0;
    // TheatreSceneManager.RedoSetup: restage while already in the theatre.
    virtual void RedoSetup() = 0;
    // The current stage is a team stage (meeting or post-match), for the characters' sprites.
    virtual TeamStage CurrentTeamStage() const = 0;

  protected:
    void Awake() override;
};

// LogCollectorDrawer, the message feed. Empty: messages are dropped (logged at the verbose level).
class MessageFeed : public Engine::Component {
  public:
    static MessageFeed* I();
    // LogCollectorDrawer.DropMessages: while set, posted messages are dropped (the new-game set-up
    // of the minds posts nothing). ResetStoryHooks clears it.
    static inline bool DropMessages = false;
    // Posts to the scene's feed unless messages are dropped or there is no feed.
    static void Post(std::shared_ptr<QuestBark> bark);
    // LogCollectorConfig.BounceMindStateButton, when there is a feed.
    static void Bounce();

    virtual void Message(std::shared_ptr<QuestBark> bark) = 0;
    virtual void UpdateUI() = 0;
    virtual void ResetPassingMessages() = 0;
    virtual void ResetAlreadySaid() = 0;
    // LogCollectorConfig.ClearSlots / BounceMindStateButton.
    virtual void ClearSlots() = 0;
    virtual void BounceMindStateButton() = 0;
    virtual bool DebugLogMessages() const = 0;

  protected:
    void Awake() override;
};

// The story's HUD parts of a scene. Empty: nothing to refresh.
class StoryPanels : public Engine::Component {
  public:
    static StoryPanels* I();
    // A task box exists in the scene.
    virtual bool HasTaskBox() const = 0;
    virtual void UpdateTask() = 0;
    virtual void SetupTaskBox() = 0;
    // The mental-state panel's overall team-state meter (when that panel exists).
    virtual void UpdateTeamStateMeter() = 0;
    // The news panel's blinking marker (when that panel exists).
    virtual void UpdateNewsBlink() = 0;
    // TaskBox.UpdateItemsInBox: the task box's object thumbnails. Nothing by default.
    virtual void UpdateItemsInBox() {}

  protected:
    void Awake() override;
};

// InSceneEmotionEmitter. Empty: the change is not shown.
class EmotionEmitter : public Engine::Component {
  public:
    static EmotionEmitter* I();
    // Raised on the scene's emitter, when there is one.
    static void Raise(const EmotionalChange& change);
    virtual void EmotionalChangeHappened(const EmotionalChange& change) = 0;

  protected:
    void Awake() override;
};

// StorySpecialEvents. Empty: STORY_SPECIAL_EVENT waits for a scene that has them.
class SpecialEvents : public Engine::Component {
  public:
    static SpecialEvents* I();
    virtual void FireEvent(const std::string& tag) = 0;
    // A restored game: installs again the callbacks that the event `tag` left on the current
    // quest (RefillCallbackOnTick) and on the room explorer (CallbacksOnReveal) before the save.
    // Events that leave such callbacks keep their tag with DramaturgConfig::KeepPendingEvent.
    virtual void Reinstall(const std::string& tag) = 0;
    // The last tag fired, for the story's debug panel. "" by default.
    virtual std::string LatestSpecialEventDebug() const { return {}; }

  protected:
    void Awake() override;
};

// ---- the slots

struct StoryHooks {
    // ---- the house (the world)
    Engine::Ref<WorldModel> World;
    Engine::Ref<HouseStaging> House;

    // ---- the theatre (the world)
    Engine::Ref<TheatreStaging> Theatre;

    // ---- the story's scene components
    Engine::Ref<MessageFeed> Feed;
    Engine::Ref<StoryPanels> Panels;
    Engine::Ref<EmotionEmitter> Emotions;
    Engine::Ref<SpecialEvents> Events;

    // ---- the match
    // A match manager exists: its MatchParams.JamFiveSecs becomes false. Empty: nothing.
    std::function<void()> ClearJamFiveSecs;

    // ---- the platform
    // AchievementManager.UnlockAchievement: a platform achievement. Empty: nothing.
    std::function<void(const std::string& id)> UnlockAchievement;

    // ---- the built-in player
    // The director began a task of a quest (its TASK_ID and TASK_TYPE). Empty: nothing.
    std::function<void(const std::string& quest, int taskId, int taskType)> TaskStarted;
};

// The story's one set of hooks.
inline StoryHooks& TheStoryHooks() {
    return Engine::HookSet<StoryHooks>();
}
// Empties every slot and clears the feed's drop switch (tests).
void ResetStoryHooks();

} // namespace SF
