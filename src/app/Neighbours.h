// What the shell needs of the story director, the world, the match simulation and the match
// presentation, declared here so the shell builds and is tested before those subsystems exist.
// Each of them derives from these classes (or registers a hook in ShellHooks) and fills them in:
//
//   Persistable<T>, PersistableAsset<T>   the records' owners: NPC, InventoryObject, TeamData
//   DramaturgServices                     the story director (Dramaturg): set-up, restore flag,
//                                         quest facts, the saved lists
//   StoryOutcomeServices                  the coach score (StoryOutcomeManager)
//   TeamStandingsServices                 the league standings (TeamStandings), for TestsManager
//
// Registration: a director, score keeper or standings component registers itself when it wakes
// (the first live one of each kind counts); the registrations sit in the app-lifetime object,
// read through I(), and read as none once the component is destroyed.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GameRecords.h"
#include "engine/GameObject.h"

namespace SF {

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

    // What a save reads of the current quest.
    struct QuestFacts {
        float Priority = 0;
        bool JustForMatch = false;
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

protected:
    void Awake() override;
};

// A team as the development match generator uses it.
class TeamServices : public PersistableTeam {
public:
    // TeamData.Home: the player's team, or null.
    static TeamServices* Home();
    static void SetHome(TeamServices* team);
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

} // namespace SF
