// Fixture of the story's tests: a clean engine, shell registry and dialogue engine with every
// story variable of the catalogue defined, the cast's actors, small in-memory dialogues, a story
// with the eight characters, three teams and the objects the set-up touches, and fakes of the
// shell and of every staging the story hands work to. Each fake records what it was asked.
//
//   FakeShell    saves, scene requests (the scene a request leads to), panels, audio, pictures
//   FakeHouse    episode staging and movements (ends them when told to)
//   FakeTheatre  staged episodes by title
//   FakeFeed     posted cards; FakeEmitter emotional changes; FakeEvents fired tags
//   FakeWorld    lock states and inventory snapshots; FakeMatch training flag, next adversary
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/root/AppLifetime.h"
#include "app/transitions/TransitionConfig.h"
#include "dialogue/Actor.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "dialogue/LoquentData.h"
#include "dialogue/support/RunnerTest.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "story/Dramaturg.h"
#include "story/EmotionalChange.h"
#include "story/Hooks.h"
#include "story/MentalStateChanger.h"
#include "story/StoryOutcomeManager.h"
#include "story/StoryShell.h"
#include "support/EngineTest.h"

namespace Testing {

namespace LoqVar = KX::Loquent::LoqVar;

// ---- fakes

class FakeShell : public SF::StoryShell {
  public:
    bool playState = true;
    bool production = false;
    bool transitioning = false;
    bool handheld = false;
    std::string activeScene = "World";
    SavedAt saved;
    float musicVolume = 1;
    std::map<std::string, std::string> images{{"ENERGY_BONUS_CARD", "card_energy"},
                                              {"BANNER_PIC", "banner_pic"},
                                              {"TASK_PIC", "task_pic"},
                                              {"IMAGE_PIC", "image_pic"},
                                              {"BACK_PIC", "back_pic"}};
    // Scene requests change the active scene and the director's focus at once (no cover).
    bool followRequests = true;
    // Runs last in TransitionToRequired, once the director's focus and activeScene already name
    // the new scene, and is skipped when the request changes nothing.
    std::function<void(const std::string& scene)> onArrival;

    std::vector<bool> saves; // ignoreIfRecent of every save request
    std::vector<std::string> requests;
    int reloads = 0, openPanels = 0, hideCover = 0, resetLastShown = 0, clearedSaves = 0;
    std::vector<std::string> played, crossfaded, fadedOut;
    std::vector<int> smartness;
    bool training = false;
    std::size_t slowQueued = 0, fastQueued = 0;

    bool PlayStateRunning() const override { return playState; }
    bool Production() const override { return production; }
    void SetBlockQueueUntil(float) override {}
    // Returns the sizes from before the clearing, slow queue first: with slowQueued 2 and
    // fastQueued 3 the first call gives {2, 3} and a second gives {0, 0}.
    std::pair<std::size_t, std::size_t> ClearBarkQueues() override {
        auto sizes = std::make_pair(slowQueued, fastQueued);
        slowQueued = fastQueued = 0;
        return sizes;
    }
    std::string ActiveSceneName() const override { return activeScene; }
    bool OnHandheldOrPhone() const override { return handheld; }
    void SaveState(bool ignoreIfRecent) override { saves.push_back(ignoreIfRecent); }
    SavedAt Saved() const override { return saved; }
    void SetSavedTaskId(int taskId) override { saved.TaskId = taskId; }
    void SetSavedPriority(float priority) override { saved.Priority = priority; }
    void ClearPersistence() override { ++clearedSaves; }
    bool Transitioning() const override { return transitioning; }
    void TransitionToRequired() override;
    void TransitionByReload() override { ++reloads; }
    void ResetLastShown() override { ++resetLastShown; }
    void NumberOfOpenPanelsAdd() override { ++openPanels; }
    void HideCoverIfUnused() override { ++hideCover; }
    void PlayAudio(std::string_view id, bool) override { played.emplace_back(id); }
    void Crossfade(std::string_view id, bool, float) override { crossfaded.emplace_back(id); }
    void FadeOutAudio(std::string_view id) override { fadedOut.emplace_back(id); }
    float MusicVolume() const override { return musicVolume; }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    std::string ImageId(std::string_view name) override {
        // A listed name gives its id, for example BANNER_PIC gives banner_pic. For an unlisted one
        // `production` decides: a fallback id when it is on, an exception when it is off, which
        // lets a test reach the error path of a missing picture.
        auto it = images.find(std::string(name));
        if (it != images.end()) return it->second;
        if (production) return "fallback";
        throw std::runtime_error("No image with name " + std::string(name));
    }
    bool LaunchAsTraining() const override { return training; }
    void ApplyMatchSmartness(int s) override { smartness.push_back(s); }
};

// The scene of a focus name, as the game's scenes are called.
inline std::string SceneOf(const std::string& focus) {
    if (focus == "WORLD") return "World";
    if (focus == "THEATRE") return "Theatre";
    if (focus == "MATCH") return "Match";
    if (focus == "CUTSCENES") return "CutScenes";
    return "Intro";
}

inline void FakeShell::TransitionToRequired() {
    const std::string next = LoqVar::QUEST_NEXT_SCENE.Get();
    // An ended story outranks the requested scene: INTRO is recorded, QUEST_NEXT_SCENE keeps its
    // value, and neither the focus nor activeScene moves.
    if (SF::StoryOutcomeServices* outcome = SF::StoryOutcomeServices::I(); outcome && outcome->Ended) {
        requests.push_back("INTRO");
        return;
    }
    if (next.empty()) return;
    // Cleared before the early exits below, so a request that isn't followed is still used up and
    // a second call records nothing.
    LoqVar::QUEST_NEXT_SCENE.Set("");
    requests.push_back(next);
    if (!followRequests) return;
    const auto scene = SF::ParseFocusedScene(next);
    SF::DramaturgServices* director = SF::DramaturgServices::I();
    // An unparsable name, a missing director or a request for the scene already in focus leaves
    // the focus alone and does not call onArrival, though the request itself has been recorded.
    if (!scene || !director || *scene == director->CurrentFocusedScene) return;
    // Focus and activeScene change together, before onArrival, so the callback can't see one
    // without the other. For example THEATRE gives the focus of that name and activeScene
    // "Theatre".
    director->CurrentFocusedScene = *scene;
    activeScene = SceneOf(next);
    if (onArrival) onArrival(next);
}

class FakeHouse {
  public:
    int setups = 0, setupsOnStart = 0, moves = 0;
    std::vector<bool> interactable;
    std::vector<SF::WorldLocationName> placed;
    // Movements end at once (TheMovementsEnded) when set.
    bool endMovesAtOnce = false;

    void SetupEpisode(bool setupOnStart) {
        ++setups;
        if (setupOnStart) ++setupsOnStart;
    }
    void MoveCharacters() {
        // Counted before the movements end, because TheMovementsEnded runs inside this call and
        // what it triggers may look at the count or call back in here. Without endMovesAtOnce the
        // test has to report the end itself.
        ++moves;
        if (endMovesAtOnce)
            if (SF::Dramaturg* d = SF::Dramaturg::I()) d->TheMovementsEnded();
    }
    void SetVidoInteractable(bool on) { interactable.push_back(on); }
    void PlaceVido(SF::WorldLocationName location) { placed.push_back(location); }
};

class FakeEpisode : public SF::TheatreEpisode {
  public:
    explicit FakeEpisode(std::string title) : title_(std::move(title)) {}
    const std::string& DialogueTitle() const override { return title_; }
    std::shared_ptr<const KX::Loquent::Dialogue> TheDialogue() const override { return nullptr; }

  private:
    std::string title_;
};

class FakeTheatre {
  public:
    using TeamStage = SF::TheatreStaging::TeamStage;
    std::vector<std::string> staged;
    int redoSetups = 0;
    TeamStage stage = TeamStage::NONE;
    // Each call makes a new episode, even for a title staged before, and the fake keeps the title
    // rather than the episode, so the caller holds the sole reference.
    std::shared_ptr<SF::TheatreEpisode> StageDialogue(const std::string& title) {
        staged.push_back(title);
        return std::make_shared<FakeEpisode>(title);
    }
    void RedoSetup() { ++redoSetups; }
    TeamStage CurrentTeamStage() const { return stage; }
};

class FakeFeed {
  public:
    std::vector<std::shared_ptr<SF::QuestBark>> posted;
    int updates = 0, resets = 0, alreadySaidResets = 0, clears = 0, bounces = 0;
    void Message(std::shared_ptr<SF::QuestBark> bark) { posted.push_back(std::move(bark)); }
    void UpdateUI() { ++updates; }
    void ResetPassingMessages() { ++resets; }
    void ResetAlreadySaid() { ++alreadySaidResets; }
    void ClearSlots() { ++clears; }
    void BounceMindStateButton() { ++bounces; }
    bool DebugLogMessages() const { return false; }
};

class FakePanels {
  public:
    bool hasTaskBox = true;
    int taskUpdates = 0, taskSetups = 0, meterUpdates = 0, newsBlinks = 0, itemsRefreshed = 0;
    bool HasTaskBox() const { return hasTaskBox; }
    void UpdateTask() { ++taskUpdates; }
    void SetupTaskBox() { ++taskSetups; }
    void UpdateTeamStateMeter() { ++meterUpdates; }
    void UpdateNewsBlink() { ++newsBlinks; }
    void UpdateItemsInBox() { ++itemsRefreshed; }
};

class FakeEmitter {
  public:
    std::vector<SF::EmotionalChange> changes;
    void EmotionalChangeHappened(const SF::EmotionalChange& change) { changes.push_back(change); }
};

class FakeEvents {
  public:
    std::vector<std::string> fired, reinstalled;
    // Side effects a test attaches to a tag, which stand in for what the real event would set off.
    // A tag without an entry is just recorded.
    std::map<std::string, std::function<void()>> actions;
    void FireEvent(const std::string& tag) {
        fired.push_back(tag);
        // The tag is recorded first, then its action runs inside this call, so variables it sets
        // are there when the caller continues. An action may add entries to the map but must not
        // erase its own while it is running.
        if (auto it = actions.find(tag); it != actions.end()) it->second();
    }
    void Reinstall(const std::string& tag) { reinstalled.push_back(tag); }
};

class FakeWorld {
  public:
    int alignments = 0, snapshots = 0, resets = 0;
    std::vector<std::pair<SF::WorldLocationName, SF::LocationLockState>> locks;
    void AlignWorldAndLoquentVars() { ++alignments; }
    void SetLockState(SF::WorldLocationName l, SF::LocationLockState s) { locks.emplace_back(l, s); }
    void SaveInventoryAtQuest() { ++snapshots; }
    void ResetInventoryToQuest() { ++resets; }
};

// The fakes as the story finds them: components whose Awake registers them in the story's hooks,
// each passing its calls to the record the test reads.
struct WorldStage final : SF::WorldModel {
    explicit WorldStage(FakeWorld& r) : r(r) {}
    void AlignWorldAndLoquentVars() override { r.AlignWorldAndLoquentVars(); }
    void SetLockState(SF::WorldLocationName l, SF::LocationLockState s) override { r.SetLockState(l, s); }
    void SaveInventoryAtQuest() override { r.SaveInventoryAtQuest(); }
    void ResetInventoryToQuest() override { r.ResetInventoryToQuest(); }
    // A reference to the fixture's member, not a copy: a test may assign a fresh FakeWorld to that
    // member and the component keeps writing to it. The fixture has to outlive the component. The
    // other stages below follow the same pattern.
    FakeWorld& r;
};
struct HouseStage final : SF::HouseStaging {
    explicit HouseStage(FakeHouse& r) : r(r) {}
    void SetupEpisode(bool onStart) override { r.SetupEpisode(onStart); }
    void MoveCharacters() override { r.MoveCharacters(); }
    void SetVidoInteractable(bool on) override { r.SetVidoInteractable(on); }
    void PlaceVido(SF::WorldLocationName l) override { r.PlaceVido(l); }
    FakeHouse& r;
};
struct TheatreStage final : SF::TheatreStaging {
    explicit TheatreStage(FakeTheatre& r) : r(r) {}
    std::shared_ptr<SF::TheatreEpisode> StageDialogue(const std::string& title) override {
        return r.StageDialogue(title);
    }
    void RedoSetup() override { r.RedoSetup(); }
    TeamStage CurrentTeamStage() const override { return r.CurrentTeamStage(); }
    FakeTheatre& r;
};
struct FeedStage final : SF::MessageFeed {
    explicit FeedStage(FakeFeed& r) : r(r) {}
    void Message(std::shared_ptr<SF::QuestBark> bark) override { r.Message(std::move(bark)); }
    void UpdateUI() override { r.UpdateUI(); }
    void ResetPassingMessages() override { r.ResetPassingMessages(); }
    void ResetAlreadySaid() override { r.ResetAlreadySaid(); }
    void ClearSlots() override { r.ClearSlots(); }
    void BounceMindStateButton() override { r.BounceMindStateButton(); }
    bool DebugLogMessages() const override { return r.DebugLogMessages(); }
    FakeFeed& r;
};
struct PanelsStage final : SF::StoryPanels {
    explicit PanelsStage(FakePanels& r) : r(r) {}
    bool HasTaskBox() const override { return r.HasTaskBox(); }
    void UpdateTask() override { r.UpdateTask(); }
    void SetupTaskBox() override { r.SetupTaskBox(); }
    void UpdateTeamStateMeter() override { r.UpdateTeamStateMeter(); }
    void UpdateNewsBlink() override { r.UpdateNewsBlink(); }
    void UpdateItemsInBox() override { r.UpdateItemsInBox(); }
    FakePanels& r;
};
struct EmitterStage final : SF::EmotionEmitter {
    explicit EmitterStage(FakeEmitter& r) : r(r) {}
    void EmotionalChangeHappened(const SF::EmotionalChange& c) override { r.EmotionalChangeHappened(c); }
    FakeEmitter& r;
};
struct EventsStage final : SF::SpecialEvents {
    explicit EventsStage(FakeEvents& r) : r(r) {}
    void FireEvent(const std::string& tag) override { r.FireEvent(tag); }
    void Reinstall(const std::string& tag) override { r.Reinstall(tag); }
    FakeEvents& r;
};

// ---- content helpers

struct TaskDef {
    std::string assign;                                     // the task node's text (assignments)
    // The name is joined to "actor-" to find the speaker, so it has to be written as in
    // StoryTest::SetUp, for example DERA.
    std::vector<std::pair<std::string, std::string>> barks; // (actor name, line), spoken after it
};

// Story assets of the tests: the eight characters (ids upper case, asset names as the cast is
// named), three teams and the objects the new-game set-up touches.
inline std::shared_ptr<SF::StoryAssets> TestAssets() {
    auto assets = std::make_shared<SF::StoryAssets>();
    assets->Config.NARRATIVE_TICK_TIME = 1.0f;
    assets->World.RepeatBarkInterval = 20;
    const std::pair<const char*, SF::WorldLocationName> cast[] = {
        {"Vido", SF::WorldLocationName::HOUSE_VIDO},     {"Dera", SF::WorldLocationName::HOUSE_DERA},
        {"Zarezu", SF::WorldLocationName::HOUSE_ZAREZU}, {"Zidevize", SF::WorldLocationName::HOUSE_ZIDEVIZE},
        {"Vira", SF::WorldLocationName::HOUSE_ZAZE},     {"Duvodo", SF::WorldLocationName::HOUSE_DUVODO},
        {"Shrink", SF::WorldLocationName::NONE},         {"PrettyBoy", SF::WorldLocationName::TOWN_PASSING}};
    for (const auto& [name, room] : cast) {
        SF::NPCAsset npc;
        npc.Name = name;
        // Upper case turns PrettyBoy into PRETTYBOY, the spelling StoryTest::SetUp gives the
        // actor. If the two lists drift apart, a speaker no longer has a character to go with it.
        npc.ID = SF::Upper(name);
        npc.MyRoom = room;
        assets->Characters.push_back(npc);
    }
    for (const char* team : {"Home", "Rivals", "Wheels"}) {
        SF::TeamAsset t;
        t.Name = team;
        t.TeamID = SF::Upper(team);
        t.TeamName = std::string(team) + " Team";
        assets->Teams.push_back(t);
    }
    assets->HomeTeam = "Home";
    for (const char* object : {"CAT", "FIRE_EXTINGUISHER", "FAKE_CAT", "TRAITOR_CONTRACT", "WINNING_CODE",
                               "ENERGY_BONUS", "SHRINK"}) {
        SF::InventoryObjectAsset o;
        // Name and ID are the same here, unlike for characters and teams, and the seven objects
        // start in one place, so a test that cares about a location has to move the object itself.
        o.Name = object;
        o.ID = object;
        o.InitialLocation = SF::WorldLocationName::HOUSE_LIVING;
        assets->Objects.push_back(o);
    }
    return assets;
}

// Every fake at once, registered as the story finds its staging: the shell through UseShell, the
// rest as components on one object.
struct FakeStages {
    void InstallStages() {
        // The shell is handed over to the story and the fixture keeps a plain pointer to it, which
        // is valid while that shell is in use. The cast holds because the object was created as a
        // FakeShell on this line.
        shell = static_cast<FakeShell*>(SF::UseShell(std::make_unique<FakeShell>()));
        Engine::GameObject* stages = Engine::GameObject::Create("Stages");
        // Components register themselves as they are added, so SetUp has to reset the hooks before
        // this and not after, or the story would find no staging.
        stages->AddComponent<WorldStage>(world);
        stages->AddComponent<HouseStage>(house);
        stages->AddComponent<TheatreStage>(theatre);
        stages->AddComponent<FeedStage>(feed);
        stages->AddComponent<PanelsStage>(panels);
        stages->AddComponent<EmitterStage>(emitter);
        stages->AddComponent<EventsStage>(events);
    }
    static void UninstallStages() {
        // The hooks go before the shell. `shell` is left as it is, since a static method can't
        // reach it, and must not be used after this call.
        SF::ResetStoryHooks();
        SF::UseShell(nullptr);
    }

    // The score keeper and the director, on objects of their own, as the title scene makes them.
    SF::Dramaturg&
    MakeDirector(SF::DramaturgTypes::FocusedScene focus = SF::DramaturgTypes::FocusedScene::WORLD) {
        score = Engine::GameObject::Create("StoryOutcomeManager")->AddComponent<SF::StoryOutcomeManager>();
        director = Engine::GameObject::Create("Dramaturg")->AddComponent<SF::Dramaturg>();
        director->CurrentFocusedScene = focus;
        // Keeps the shell in step with the focus; TransitionToRequired compares the focus alone,
        // so a mismatch made here would go unnoticed. It also means InstallStages has to have run,
        // because `shell` is null before that.
        shell->activeScene = SceneOf(SF::FocusedSceneName(focus));
        return *director;
    }
    // A director with its new game set up and no quest.
    SF::Dramaturg& NewGame(SF::DramaturgTypes::FocusedScene focus = SF::DramaturgTypes::FocusedScene::WORLD) {
        MakeDirector(focus);
        // The focus is set before DoSetup, so the set-up runs with the scene the test asked for.
        // MakeDirector alone suits tests that need to prepare something between the two.
        director->DoSetup();
        return *director;
    }
    SF::NPC& Npc(const char* name) { return SF::NPC::GetNPCFromName(name, true); }

    FakeShell* shell = nullptr;
    SF::StoryOutcomeManager* score = nullptr;
    SF::Dramaturg* director = nullptr;
    FakeHouse house;
    FakeTheatre theatre;
    FakeFeed feed;
    FakePanels panels;
    FakeEmitter emitter;
    FakeEvents events;
    FakeWorld world;
};

class StoryTest : public RunnerTest, public FakeStages {
  protected:
    void SetUp() override {
        RunnerTest::SetUp();
        SF::ResetAppLifetime();
        SF::ResetStoryHooks();
        SF::MentalStateChanger::ResetMusicCut();
        SF::MentalStateChanger::ResetGuard();
        // A new variable store for this test, filled from the whole catalogue before Init, so a
        // story step can read or clear a variable the test doesn't mention.
        data().vars = std::make_shared<KX::Loquent::LoquentVars>();
        for (const auto& entry : LoqVar::All)
            Define(std::string(entry.name), entry.type);
        data().vars->Init();
        // Eleven actors for eight characters: HELP, SYSTEM and NOBODY have no entry in TestAssets,
        // so a line spoken by one of them has a speaker but no known character.
        for (const char* name : {"VIDO", "DERA", "ZAREZU", "ZIDEVIZE", "VIRA", "DUVODO", "SHRINK",
                                 "PRETTYBOY", "HELP", "SYSTEM", "NOBODY"}) {
            auto actor = std::make_shared<KX::Loquent::Actor>();
            actor->name = name;
            // The prefix is a convention shared with QuestLogic and the tests' own nodes: VIDO is
            // reached as actor-VIDO. Changing it here means changing it there too.
            actor->guid = std::string("actor-") + name;
            data().actors.push_back(actor);
            data().actorByGuid[actor->guid] = actor;
        }
        Engine::Random::SetMasterSeed(11);

        InstallStages();
        SF::StoryAssets::SetForRun(assets);

        Engine::GameObject* strings = Engine::GameObject::Create("I18n");
        strings->AddComponent<BW::I18n>()->SetupI18n();
    }
    void TearDown() override {
        // Staging and assets go while the engine of the base fixture is still there, and
        // ResetAppLifetime comes last, after the engine's own tear-down.
        UninstallStages();
        SF::StoryAssets::SetForRun(nullptr);
        SF::MentalStateChanger::ResetMusicCut();
        SF::MentalStateChanger::ResetGuard();
        RunnerTest::TearDown();
        SF::ResetAppLifetime();
    }

  public:
    // A quest logic dialogue that answers the three requests: `answer` for the runnable question,
    // `setup` for the world set-up and one task per TASK_ID.
    std::shared_ptr<const KX::Loquent::Dialogue> QuestLogic(const std::string& name,
                                                            const std::string& answer,
                                                            const std::string& setup,
                                                            const std::vector<TaskDef>& tasks) {
        // The dialogue is a tree: `route` picks a branch by CMD, the answer and set-up branches
        // are one text node long, and the tasks branch picks again by TASK_ID and then runs
        // through the barks of that task. Node ids start with the quest's name, apart from
        // `route`.
        std::vector<NodeDef> nodes;
        // Three conditions and four outputs: outputs pair with conditions by position, and the
        // extra empty one is for a CMD that matches none of them.
        nodes.push_back({"route",
                         NodeType::MultiCondition,
                         {"CMD == \"COMPUTE_RUNNABLE_AND_PRIORITY\"", "CMD == \"COMPUTE_WORLD_SETUP\"",
                          "CMD == \"SET_TASK_AND_PARAMS\""},
                         {name + "-answer", name + "-setup", name + "-tasks", ""}});
        nodes.push_back({name + "-answer", NodeType::Text, {answer}, {""}});
        nodes.push_back(
            {name + "-setup", NodeType::Text, {setup.empty() ? "{QUEST_RESUME = \"\"}" : setup}, {""}});
        NodeDef pick{name + "-tasks", NodeType::MultiCondition, {}, {}};
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const std::string id = name + "-t" + std::to_string(i);
            // TASK_ID is the position in `tasks`, counted from 0, so reordering the list changes
            // which task an id means.
            pick.texts.push_back("TASK_ID == " + std::to_string(i));
            pick.outputs.push_back(id);
            // With two barks, task 0 of quest q runs q-t0, q-t0-b0, q-t0-b1 and stops; with none,
            // q-t0 has an empty output and stops at once.
            std::string next = tasks[i].barks.empty() ? "" : id + "-b0";
            nodes.push_back({id, NodeType::Text, {tasks[i].assign}, {next}});
            for (std::size_t b = 0; b < tasks[i].barks.size(); ++b) {
                const std::string bid = id + "-b" + std::to_string(b);
                const std::string after =
                    b + 1 < tasks[i].barks.size() ? id + "-b" + std::to_string(b + 1) : "";
                NodeDef bark{bid, NodeType::Text, {tasks[i].barks[b].second}, {after}};
                bark.actorGuid = "actor-" + tasks[i].barks[b].first;
                nodes.push_back(bark);
            }
        }
        // The output for a TASK_ID beyond the list, added after the loop so it stays one past the
        // last condition: two tasks give two texts and three outputs. With no tasks it is the sole
        // output.
        pick.outputs.push_back("");
        nodes.push_back(pick);
        return Add(name, "route", nodes);
    }
    // A runnable answer with the four results.
    static std::string Answer(bool canRun, float priority, const std::string& phase,
                              const std::string& npc = "") {
        // Builds the assignments as dialogue text. Answer(true, 2, "A") gives {QUEST_CAN_RUN =
        // true}{QUEST_PRIORITY = 2.000000}{QUEST_FOR_PHASE = "A"}{QUEST_AFFECTED_NPC = ""}. The
        // flag is spelled out because std::to_string would give 1, and the strings are put in
        // unescaped, so they can't contain a quotation mark.
        return "{QUEST_CAN_RUN = " + std::string(canRun ? "true" : "false") +
               "}{QUEST_PRIORITY = " + std::to_string(priority) + "}{QUEST_FOR_PHASE = \"" + phase +
               "\"}{QUEST_AFFECTED_NPC = \"" + npc + "\"}";
    }
    void AddQuest(std::shared_ptr<const KX::Loquent::Dialogue> logic) {
        // Needs a director, so it comes after MakeDirector or NewGame.
        director->AllQuestSources.push_back({SF::LogicDialogue::Held(std::move(logic)), true});
    }
    // Frames until `seconds` of engine time passed.
    void Play(double seconds) { RunSeconds(seconds); }

    // Created with the fixture, before SetUp, so a derived fixture can change the assets before it
    // calls StoryTest::SetUp, which hands them to the run. gtest makes a new fixture for each
    // test, so changes don't carry over.
    std::shared_ptr<SF::StoryAssets> assets = TestAssets();
};

} // namespace Testing
