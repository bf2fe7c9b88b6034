// Every service the story calls in the layers above it (the house, the theatre, the match) and in
// story parts that live in scenes (message feed, task box, panels, emotion emitter, special
// events), plus the application shell it uses (StoryShell.h). Each is an interface that its owner
// fills at start-up or when its scene component wakes; tests fill them with fakes. An empty slot
// falls back to the behaviour written next to it, so the story runs headless without any of them.
//
//   WorldModel       house world model: alignment with the story variables, locks, inventory snapshots
//   HouseStaging     the World scene: staging an episode, moving characters, Vido's avatar
//   TheatreStaging   the Theatre scene: staging a conversation (a TheatreEpisode)
//   MatchSide        the match: training test, next adversary, jam switches
//   MessageFeed      the message feed's posting and its buttons
//   StoryPanels      task box, team-state meter, news marker
//   EmotionEmitter   the scene's emotion events
//   SpecialEvents    the scripted special events of STORY_SPECIAL_EVENT
//
// Cut scenes and matches need no call from the director: it asks for their scene through
// QUEST_NEXT_SCENE, and they report back (Dramaturg::TheCutSceneEnded, MatchEnded and
// DramaturgConfig::NewQuest). Every staging ends its task by calling the director: movements
// over -> TheMovementsEnded, conversation over -> TheTheatreDialogueEnded.
//
// A slot registered with an owner reads as empty once that owner is destroyed, so a scene
// component's registration cannot outlive its scene.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Neighbours.h"
#include "engine/Object.h"
#include "story/StoryShell.h"
#include "story/StoryTypes.h"

namespace SF {

struct EmotionalChange;
struct QuestBark;
class TeamData;

// WorldState: the house world model. Empty: the story publishes its own numbers (scores, teams,
// relationships with Vido, the tick count) and nothing else changes.
class WorldModel {
  public:
    virtual ~WorldModel() = default;
    // WorldState.AlignWorldAndLoquentVars: every tick and at the story set-up.
    virtual void AlignWorldAndLoquentVars() = 0;
    // A location's lock state (LOCATION_LOCK_SPECIFIC).
    virtual void SetLockState(WorldLocationName location, LocationLockState state) = 0;
    // VidoInventoryManager.SaveStateAtQuest / ResetToQuest.
    virtual void SaveInventoryAtQuest() = 0;
    virtual void ResetInventoryToQuest() = 0;
};

// The house scene's staging. Empty: a world-moves task ends at once (TheMovementsEnded), as if
// every actor had walked to its target; the rest does nothing.
class HouseStaging {
  public:
    virtual ~HouseStaging() = default;
    // SlapstickManager.SetupEpisode: places the quest's cast for its episode.
    virtual void SetupEpisode(bool setupOnStart) = 0;
    // SlapstickManager.MoveCharacters: walks the quest's actors towards their targets; ends in
    // Dramaturg::TheMovementsEnded once all of them arrived.
    virtual void MoveCharacters() = 0;
    // Vido's avatar takes clicks or not (VIDO_INTERACTABLE).
    virtual void SetVidoInteractable(bool interactable) = 0;
    // Places Vido's avatar at a location (LOCATION_VIDO_SETUP).
    virtual void PlaceVido(WorldLocationName location) = 0;
};

// A staged conversation (TheatreDialogue), as the director and the scene transitions hold it.
class TheatreEpisode : public TheatreDialogueServices {
  public:
    // The title of the dialogue it stages (QUEST_DIALOGUE).
    virtual const std::string& DialogueTitle() const = 0;
};

// The theatre. Empty: an episode that only remembers its title (the theatre scene that comes
// ends it through TheTheatreDialogueEnded).
class TheatreStaging {
  public:
    enum class TeamStage { NONE = 0, MEETING = 1, POST_MATCH = 2 };
    virtual ~TheatreStaging() = default;
    // A new TheatreDialogue for the titled dialogue, with Setup, DialogueSetup and Talk called.
    virtual std::shared_ptr<TheatreEpisode> StageDialogue(const std::string& dialogueTitle) = 0;
    // TheatreSceneManager.RedoSetup: restage while already in the theatre.
    virtual void RedoSetup() = 0;
    // The current stage is a team stage (meeting or post-match), for the characters' sprites.
    virtual TeamStage CurrentTeamStage() const = 0;
};

// The match. Empty: no training match runs, and the next adversary is the first team of the
// league other than the home team.
class MatchSide {
  public:
    virtual ~MatchSide() = default;
    // A match manager exists and its match is a training match.
    virtual bool TrainingMatchRunning() const = 0;
    // A match manager exists: its MatchParams.JamFiveSecs becomes false.
    virtual void ClearJamFiveSecs() = 0;
    // TeamStandings.SetNextAdversary / GetNextAdversary.
    virtual void SetNextAdversary(TeamData& home) = 0;
    virtual TeamData* GetNextAdversary() = 0;
};

// LogCollectorDrawer, the message feed. Empty: messages are dropped (logged at the verbose level).
class MessageFeed {
  public:
    virtual ~MessageFeed() = default;
    virtual void Message(std::shared_ptr<QuestBark> bark) = 0;
    virtual void UpdateUI() = 0;
    virtual void ResetPassingMessages() = 0;
    virtual void ResetAlreadySaid() = 0;
    // LogCollectorConfig.ClearSlots / BounceMindStateButton.
    virtual void ClearSlots() = 0;
    virtual void BounceMindStateButton() = 0;
    virtual bool DebugLogMessages() const = 0;
};

// The story's HUD parts of a scene. Empty: nothing to refresh.
class StoryPanels {
  public:
    virtual ~StoryPanels() = default;
    // A task box exists in the scene.
    virtual bool HasTaskBox() const = 0;
    virtual void UpdateTask() = 0;
    virtual void SetupTaskBox() = 0;
    // The mental-state panel's overall team-state meter (when that panel exists).
    virtual void UpdateTeamStateMeter() = 0;
    // The news panel's blinking marker (when that panel exists).
    virtual void UpdateNewsBlink() = 0;
};

// InSceneEmotionEmitter. Empty: the change is not shown.
class EmotionEmitter {
  public:
    virtual ~EmotionEmitter() = default;
    virtual void EmotionalChangeHappened(const EmotionalChange& change) = 0;
};

// StorySpecialEvents. Empty: STORY_SPECIAL_EVENT waits for a scene that has them.
class SpecialEvents {
  public:
    virtual ~SpecialEvents() = default;
    virtual void FireEvent(const std::string& tag) = 0;
    // A restored game: installs again the callbacks that the event `tag` left on the current
    // quest (RefillCallbackOnTick) and on the room explorer (CallbacksOnReveal) before the save.
    virtual void Reinstall(const std::string& tag) = 0;
};

// One registration. With an owner, it reads as empty once the owner is destroyed.
template <class T> class StorySlot {
  public:
    void Set(T* impl, const Engine::Object* owner = nullptr) {
        impl_ = impl;
        owner_ = owner ? owner->InstanceId() : Engine::ObjectId{};
        owned_ = owner != nullptr;
    }
    void Reset() { Set(nullptr); }
    T* Get() const {
        if (!impl_) return nullptr;
        if (owned_ && !Engine::ResolveObject(owner_)) return nullptr;
        return impl_;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

  private:
    T* impl_ = nullptr;
    Engine::ObjectId owner_;
    bool owned_ = false;
};

struct StoryHooks {
    StorySlot<WorldModel> World;
    StorySlot<HouseStaging> House;
    StorySlot<TheatreStaging> Theatre;
    StorySlot<MatchSide> Match;
    StorySlot<MessageFeed> Feed;
    StorySlot<StoryPanels> Panels;
    StorySlot<EmotionEmitter> Emotions;
    StorySlot<SpecialEvents> Events;
    // The application shell. Empty: AppStoryShell, the real one.
    std::unique_ptr<StoryShell> Shell;
    // AchievementManager.UnlockAchievement: a platform achievement. Empty: nothing.
    std::function<void(const std::string& id)> UnlockAchievement;
    // LogCollectorDrawer.DropMessages: while set, posted messages are dropped (the new-game
    // set-up of the minds posts nothing).
    bool DropMessages = false;
};

StoryHooks& TheStoryHooks();
// Empties every slot (tests).
void ResetStoryHooks();
// The shell in use: the registered one, else the application shell.
StoryShell& Shell();

// Posts a message to the feed unless messages are dropped or there is no feed.
void PostToFeed(std::shared_ptr<QuestBark> bark);
// LogCollectorConfig.BounceMindStateButton, when a feed exists.
void BounceMindStateButton();
// Raises an emotional change on the scene's emitter, when there is one.
void RaiseEmotionalChange(const EmotionalChange& change);

} // namespace SF
