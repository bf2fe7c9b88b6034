// Every call the shell makes up a layer: to the story director, the world, the match simulation
// and the match presentation, declared here so that the shell builds and is tested on its own.
//
// Two kinds of slot, filled the same way and emptied together by ResetHooks():
//   - a std::function for a single call, assigned by its owner at start-up;
//   - an Engine::Ref to the one object of a higher layer the shell talks to, through the base
//     class declared below, which that object derives from; the base's Awake fills the slot
//     (the first live one counts) and the slot reads as none once the object is destroyed.
// An empty slot means the fallback written beside it; the static I() of each base class reads
// its slot.
//
//   Persistable<T>, PersistableAsset<T>   the records' owners: NPC, InventoryObject, TeamData
//   story director       DramaturgServices (Dramaturg), StoryOutcomeServices (StoryOutcomeManager),
//                        StoryDebugSpeedUp, MatchEnded
//   world and staging    TheatreDialogueServices (TheatreDialogue), TheatreDialogueManagerServices,
//                        DirectorServices (the scene's camera director)
//   match simulation     TeamServices (TeamData), MatchManagerServices (MatchManager),
//                        ApplyMatchSmartness
//   match presentation   TeamStandingsServices (TeamStandings), InfosManagerServices (InfosManager)
//
// Sections: records | story director | world and staging | match simulation | match presentation |
// the slots (the parts every game scene gets and the built-in player's road are extended there too).
#pragma once

#include "engine/HookSet.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/save/GameRecords.h"
#include "app/scenes/AutoPlayer.h"
#include "engine/GameObject.h"

namespace KX::Loquent {
class Dialogue;
}

namespace SF {

class TheatreDialogueServices;

// ---- records

// The record interface of an owner: take a stored record, make one of the current state.
template <class T> class Persistable {
  public:
    virtual ~Persistable() = default;
    virtual void SetPersistence(const T& data) = 0;
    virtual T GetPersistence() const = 0;
};

// A saved asset: its key in the game file is a prefix and this name ("NPC_" + AssetName()).
template <class T> class PersistableAsset : public Persistable<T> {
  public:
    virtual std::string AssetName() const = 0;
};

using PersistableNPC = PersistableAsset<NPCChangingData>;
using PersistableInventoryObject = PersistableAsset<InventoryChangingData>;
using PersistableTeam = PersistableAsset<TeamChangingData>;

// ---- story director

// The story director as the shell uses it. The director derives from this component.
class DramaturgServices : public Engine::Component {
  public:
    // The registered director of the run, or null.
    static DramaturgServices* I();

    // Set by a save restore; the next DoSetup keeps the restored records and clears it.
    bool RestoringPersistence = false;
    // Switch of the narrative tick.
    bool DoTick = true;
    DramaturgTypes::FocusedScene CurrentFocusedScene = DramaturgTypes::FocusedScene::INTRO;
    // Run and cleared by the house scene once it is set up. Capture handles, not scene objects.
    std::function<void()> CallbackOnNextSceneLoaded;
    // Saved whole and replaced whole by a restore.
    std::vector<DramaturgTypes::SFAchievement> Achievements;
    std::vector<News> AllNews;

    // The staged episode the theatre starts when its cover message closes.
    Engine::Ref<TheatreDialogueServices> FocusedEpisodeOnTransition;
    // Outside Production: the next quest choice passes over the HYMN quest of priority 3 once.
    bool DebugJumpToRevolution = false;
    // A story-phase name for the next set-up that does not restore a save ("" when unset).
    // Survives the return to the title (it lives in the app-lifetime object).
    static std::string& JumpPhaseTo();

    // What the shell reads of the current quest.
    struct QuestFacts {
        float Priority = 0;
        bool JustForMatch = false; // the director never asks for a save for it
        Engine::Ref<TheatreDialogueServices> CurrentTheatreDialogue;
    };
    // What the next cover message reads of the last completed quest; quests are told apart by
    // Id, never by address (the director that owns them may be gone).
    struct CompletedQuestFacts {
        std::string Id;
        std::string SpriteSaved; // task image of the completed panel; "" for none
    };

    // Once per run, from the game root's start-up: a new game, or the end of a restore.
    virtual void DoSetup() = 0;
    // Named apart from the director's own fields (CurrentQuest, AllTeams, ...) so that it can
    // keep them under their names.
    // CurrentQuest, as the save reads it; none while there is no quest.
    virtual std::optional<QuestFacts> CurrentQuestFacts() const = 0;
    // World.InventoryObjects, in the world's order.
    virtual std::vector<PersistableInventoryObject*> SavedInventoryObjects() = 0;
    // GetActiveNPCs(true): every character, enabled or not, in authored order.
    virtual std::vector<PersistableNPC*> SavedNPCs() = 0;
    // AllTeams, in list order.
    virtual std::vector<PersistableTeam*> SavedTeams() = 0;
    // LatestCompletedQuest, or none.
    virtual std::optional<CompletedQuestFacts> LatestCompletedQuestFacts() const = 0;

    // The story's own records beyond the characters, objects and teams, each saved under its key
    // in the game file. None by default.
    virtual std::vector<std::pair<std::string, nlohmann::json>> SavedStoryRecords() const { return {}; }
    // Takes them back from a restore: the records the save held, by key (one a save made before
    // it existed did not hold is absent, and keeps its new-game value). Throws, naming the key,
    // on a record it cannot take.
    virtual void RestoreStoryRecords(const std::map<std::string, nlohmann::json>& records) { (void)records; }

    // What the shell's placeholder scenes report in place of the real scene's staging: the current
    // task waits for that scene's staging to end it (a cut scene, a staged talk); a cut scene ended
    // (its name upper-cased); a staged talk ended. Nothing by default.
    virtual bool WaitsFor(DramaturgTypes::FocusedScene scene) const {
        (void)scene;
        return false;
    }
    virtual void TheCutSceneEnded(const std::string& id) { (void)id; }
    virtual void TheTheatreDialogueEnded() {}

  protected:
    // Registers this director unless a live one is registered already. A subclass that
    // overrides Awake calls this first.
    void Awake() override;
};

// The coach score as the shell uses it.
class StoryOutcomeServices : public Engine::Component {
  public:
    static StoryOutcomeServices* I();

    std::map<OpportuniyHitEvent, int> OpportunitiesByType;
    std::map<OpportuniyHitEvent, int> HitsByType;
    bool EvilCoachPrized = false;
    // The story reached an ending; the scene-request handling then returns to the title.
    bool Ended = false;

    // Totals over all kinds.
    int Hits() const;
    int Opportunities() const;
    // The coach level 0..6 of the current totals.
    virtual int GetLevelNormalized_0_6() const = 0;
    // The localised label of a level ("" outside 0..6).
    virtual std::string GetLabelForNormLevel(int level) const = 0;
    // Adds `power` to the kind's opportunities while the score keeper counts.
    virtual void CreateOpportunity(OpportuniyHitEvent kind, int power) = 0;

  protected:
    void Awake() override;
};

// ---- world and staging

// A staged episode (TheatreDialogue). An engine object, so the shell holds it by a Ref that reads
// as none once the episode is gone.
class TheatreDialogueServices : public Engine::Object {
  public:
    // The dialogue the theatre stages for it.
    virtual std::shared_ptr<const KX::Loquent::Dialogue> TheDialogue() const = 0;
};

// The theatre's staging (TheatreDialogueManager).
class TheatreDialogueManagerServices : public Engine::Component {
  public:
    static TheatreDialogueManagerServices* I();
    virtual void StartDialogue(std::shared_ptr<const KX::Loquent::Dialogue> dialogue) = 0;
    // The staged conversation's "go on" (what the click area does); a closing full-screen line
    // that advances the conversation calls it. Nothing by default.
    virtual void CollectorClicked() {}

  protected:
    void Awake() override;
};

// The active scene's camera director.
class DirectorServices : public Engine::Component {
  public:
    // Which director it is; GetInstance prefers them in this order.
    enum class Kind { House = 0, Match = 1, Theatre = 2, CutScenes = 3 };

    explicit DirectorServices(Kind kind) : kind_(kind) {}
    // The house director when present, else the match, theatre or cut-scene one, else null.
    static DirectorServices* GetInstance();
    Kind DirectorKind() const { return kind_; }

    // Towards the default size minus the zoom amount over 1 s (fast) or 3 s; returns at once.
    virtual void ZoomOutLeavingScene(bool fast) = 0;
    // From the default size plus the zoom amount back to the default over `time`, then `callback`.
    virtual void ZoomInEnteringScene(float time, std::function<void()> callback) = 0;

  protected:
    void Awake() override;

  private:
    Kind kind_;
};

// ---- match simulation

// A team (TeamData, an asset). An engine object, so the shell holds it by a Ref that reads as none
// once the team is gone.
class TeamServices : public Engine::Object, public PersistableTeam {
  public:
    // TeamData.Home: the player's team; TeamData.Away: the current adversary; null when unset or
    // gone.
    static TeamServices* Home();
    static void SetHome(TeamServices* team);
    static TeamServices* Away();
    static void SetAway(TeamServices* team);

    virtual int TeamPrestigeLevel() const = 0;
    // Matches played + 1.
    virtual int MatchNumber() const = 0;
    // Recorded results that are a win for the home side.
    virtual int WonCount() const = 0;
};

// The match scene's manager (MatchManager); none outside the match scene.
class MatchManagerServices : public Engine::Component {
  public:
    enum class JamState {
        UNDEFINED = 0,
        ENTER = 1,
        PREPARE = 2,
        RUNNING_NORMAL = 3,
        PAUSED = 4,
        ENDED = 5,
        STRATEGY = 6
    };

    static MatchManagerServices* I();

    bool IsTraining = false;
    // The match shows its controls tutorial again at the next opportunity.
    bool ShowTutorial = false;

    // MatchConfig.Jam.State.
    virtual JamState CurrentJamState() const = 0;
    // Jam.PauseState() / Jam.RestoreState(): called in pairs by the settings screen.
    virtual void PauseJam() = 0;
    virtual void RestoreJam() = 0;
    virtual void ControllerDisconnected() = 0;

  protected:
    void Awake() override;
};

// ---- match presentation

// The match-day flow (InfosManager).
class InfosManagerServices : public Engine::Component {
  public:
    static InfosManagerServices* I();
    virtual void StartMatch() = 0;

  protected:
    void Awake() override;
};

// The league standings, for the development match generator.
class TeamStandingsServices : public Engine::Component {
  public:
    static TeamStandingsServices* I();

    // Chooses the home team's next adversary and makes it the story's next one.
    virtual void SetNextAdversary(TeamServices& home) = 0;
    virtual TeamServices* GetNextAdversary() = 0;

  protected:
    void Awake() override;
};

// ---- the slots

struct AppHooks {
    // ---- story director (the story)

    // Makes the run's persistent story director and score keeper; the title scene calls it. Empty:
    // no story (a new game starts no quest, and saves hold no characters, objects or teams).
    std::function<void()> MakeStory;

    // Registered by DramaturgServices::Awake and StoryOutcomeServices::Awake. Empty: no story;
    // whoever reads them skips what needs the story.
    Engine::Ref<DramaturgServices> Dramaturg;
    Engine::Ref<StoryOutcomeServices> StoryOutcome;
    // StoryDebugManager.DoSpeedUp. Empty: off.
    std::function<bool()> StoryDebugSpeedUp;
    // DramaturgTypes.MatchResult.MatchEnded(homeScore, awayScore, home, away). Empty: the result
    // is only logged.
    std::function<void(DramaturgTypes::MatchResult& result, int homeScore, int awayScore, TeamServices& home,
                       TeamServices& away)>
        MatchEnded;

    // ---- world and staging (the world)

    Engine::Ref<TheatreDialogueManagerServices> TheatreDialogueManager;
    // Every camera director that woke; dead ones read absent. Empty: no zoom.
    std::vector<Engine::Ref<DirectorServices>> Directors;

    // ---- match simulation (the match)

    Engine::Ref<MatchManagerServices> MatchManager;
    // TeamData.Home and TeamData.Away. Empty: none.
    Engine::Ref<TeamServices> HomeTeam;
    Engine::Ref<TeamServices> AwayTeam;
    // Writes the computer coach's smartness into MatchParams (AI_SMARTNESS and
    // AI_SMARTNESS_START). Empty: nothing.
    std::function<void(int smartness)> ApplyMatchSmartness;

    // ---- match presentation (the match)

    Engine::Ref<InfosManagerServices> InfosManager;
    Engine::Ref<TeamStandingsServices> TeamStandings;

    // ---- parts of every game scene (the layers above the shell)

    // Built into every game scene but the title, after the scene's own content, in the order
    // added; called with the scene's name (the story's debug panel of development builds). Empty:
    // none.
    std::vector<std::function<void(const std::string& sceneName)>> SceneParts;

    // ---- the built-in player (every layer with a scene)

    // Steps added to the auto-player's road after the house is first reached, in the order added.
    // Read when an auto-player is made.
    std::vector<AutoPlayStep> AutoPlayRoad;
    // Steps played after the save was continued (on both roads: a new game's, once it went back to
    // the title and continued, and a run that starts by continuing a save it finds), before the
    // player quits: the rest of the story to its ending.
    std::vector<AutoPlayStep> AutoPlayEnding;
    // What the auto-player does in a scene, by scene name ("Theatre", "Match", ...), while its step
    // finds nothing to click. Empty: it waits.
    std::map<std::string, AutoPlayScene> AutoPlayScenes;
    // Called with the player at every frame it looks, before its step: a layer's log of what its
    // part of the run did (AutoPlayer::Say). Empty: none.
    std::vector<AutoPlayScene> AutoPlayWatchers;
};

// The shell's one set of hooks.
inline AppHooks& Hooks() {
    return Engine::HookSet<AppHooks>();
}
// Empties every slot (tests; ResetAppLifetime() calls it too).
inline void ResetHooks() {
    Engine::ResetHookSet<AppHooks>();
}

} // namespace SF
