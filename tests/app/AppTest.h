// Test fixture of the shell: a clean engine, dialogue engine and app-lifetime object, a scratch
// save folder, a small story-variable store, and fakes of the neighbours the shell reads (story
// director, characters, objects, teams, coach score, dialogue save file).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/root/GameAssets.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/LoquentManager.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "support/EngineTest.h"

namespace Testing {

// ---- neighbours

class FakeNPC : public SF::PersistableNPC {
  public:
    // The flag goes into data.enabled, the field FakeObject reads when it looks for an owner, so a
    // later record can bring a character into that look-up or take it out.
    FakeNPC(std::string name, bool enabled) : name_(std::move(name)) { data.enabled = enabled; }
    std::string AssetName() const override { return name_; }
    const std::string& ID() const { return name_; }
    void SetPersistence(const SF::NPCChangingData& d) override {
        // The throw comes before the assignment, so a refused record leaves the previous data as
        // it was. The flag stays set: the character refuses each record until the test clears it.
        if (throwOnSet) throw std::runtime_error("character " + name_ + " refused its record");
        data = d;
    }
    SF::NPCChangingData GetPersistence() const override { return data; }

    SF::NPCChangingData data;
    bool throwOnSet = false;

  private:
    std::string name_;
};

// Owner look-up as the world does it: among the enabled characters only.
class FakeObject : public SF::PersistableInventoryObject {
  public:
    // The list is borrowed, not copied. It must outlive the object, and characters added to it
    // later are found as well.
    FakeObject(std::string name, std::vector<FakeNPC*>* npcs) : name_(std::move(name)), npcs_(npcs) {}
    std::string AssetName() const override { return name_; }
    void SetPersistence(const SF::InventoryChangingData& d) override {
        // The owner is cleared first, so a record with no id, or an empty one, leaves the object
        // unowned. When the id matches no enabled character the call throws with the owner already
        // null, while data still holds the previous record.
        owner = nullptr;
        if (d.inPossessionOfId && !d.inPossessionOfId->empty()) {
            // ZAZE starts disabled in MakeWorld, so a record that gives him the skates throws
            // until his own record has enabled him: characters must be restored before objects.
            for (FakeNPC* n : *npcs_)
                if (n->data.enabled && n->ID() == *d.inPossessionOfId) owner = n;
            if (!owner) throw std::runtime_error("No NPC for " + *d.inPossessionOfId);
        }
        data = d;
    }
    SF::InventoryChangingData GetPersistence() const override {
        // The owner id is rebuilt from the live pointer and not taken from the stored record, so a
        // test may set owner by hand and see it saved. An empty id that came in goes out as no id.
        SF::InventoryChangingData d = data;
        if (owner)
            d.inPossessionOfId = owner->ID();
        else
            d.inPossessionOfId.reset();
        return d;
    }

    SF::InventoryChangingData data;
    FakeNPC* owner = nullptr;

  private:
    std::string name_;
    std::vector<FakeNPC*>* npcs_;
};

// Prestige level and match number are answered from the record, so a restore through
// SetPersistence changes them at once; the win count stays 0 whatever is restored.
class FakeTeam : public SF::TeamServices {
  public:
    explicit FakeTeam(std::string name) : name_(std::move(name)) {}
    int TeamPrestigeLevel() const override { return data.teamPrestigeLevel; }
    int MatchNumber() const override { return data.matchNumber; }
    int WonCount() const override { return 0; }
    std::string AssetName() const override { return name_; }
    void SetPersistence(const SF::TeamChangingData& d) override {
        // The count drops before the throw, so with throwOnSet at 1 the first record is refused
        // and the second is taken. That lets a test make a restore fail and a following one
        // succeed on the same team.
        if (throwOnSet > 0) {
            --throwOnSet;
            throw std::runtime_error("team " + name_ + " refused its record");
        }
        data = d;
    }
    SF::TeamChangingData GetPersistence() const override { return data; }
    SF::TeamChangingData data;
    int throwOnSet = 0; // how many of the next records it refuses

  private:
    std::string name_;
};

class FakeDirector : public SF::DramaturgServices {
  public:
    void DoSetup() override {
        // Counted before the throw, so a failed set-up shows in the count and a retry would raise
        // it to 2.
        ++setups;
        if (throwOnSetup) throw std::runtime_error("quest sources missing");
    }
    std::optional<QuestFacts> CurrentQuestFacts() const override { return quest; }
    // A vector of fake pointers does not convert to a vector of base pointers, so this list and
    // the two below are rebuilt from the iterator range on each call. The objects themselves stay
    // with whoever made them.
    std::vector<SF::PersistableInventoryObject*> SavedInventoryObjects() override {
        return {objects.begin(), objects.end()};
    }
    std::vector<SF::PersistableNPC*> SavedNPCs() override { return {npcs.begin(), npcs.end()}; }
    std::vector<SF::PersistableTeam*> SavedTeams() override { return {teams.begin(), teams.end()}; }
    std::optional<CompletedQuestFacts> LatestCompletedQuestFacts() const override { return latestCompleted; }

    // A quest is present from the start; a test that needs the state without one has to reset
    // this.
    std::optional<QuestFacts> quest = QuestFacts{2.5f, false};
    std::vector<FakeObject*> objects;
    std::vector<FakeNPC*> npcs;
    std::vector<FakeTeam*> teams;
    std::optional<CompletedQuestFacts> latestCompleted;
    int setups = 0;
    bool throwOnSetup = false;
};

class FakeScore : public SF::StoryOutcomeServices {
  public:
    int GetLevelNormalized_0_6() const override { return 0; }
    std::string GetLabelForNormLevel(int) const override { return {}; }
    // Powers of one kind add up in the inherited table: calls with 2 and then 3 for the same kind
    // leave 5 more than before.
    void CreateOpportunity(SF::OpportuniyHitEvent kind, int power) override {
        OpportunitiesByType[kind] += power;
    }
};

// The dialogue engine's save file as bytes: the fixture's story variables as JSON, behind a
// byte-order mark as the real file has. A restore checks everything before it sets anything.
class FakeDialogueSave : public SF::DialogueSaveSource {
  public:
    // Both InitStoryVars and InitSceneFlowVars declare these four ids. An id added here must be
    // declared there too, as SaveBytes reads each from the store and a restore demands each in the
    // JSON.
    static inline const std::vector<std::string> kStrings = {"STORY_PHASE", "QUEST_NEXT_SCENE"};
    static inline const std::vector<std::string> kInts = {"TASK_ID", "MONEY"};

    Engine::Files::Bytes SaveBytes() override {
        nlohmann::json j;
        for (const auto& id : kStrings)
            j[id] = KX::Loquent::LoquentVars::GetString(id);
        for (const auto& id : kInts)
            j[id] = KX::Loquent::LoquentVars::GetInt(id);
        return Engine::Files::EncodeUtf8(j.dump(), true);
    }
    Restored RestoreFromBytes(Engine::Files::ByteView bytes) override {
        // Counted before any check, so refused and failed restores are included.
        ++restores;
        // The second flag tells the two failures apart: false here, where the bytes were not even
        // looked at, and true below, where the bytes themselves are unusable.
        if (refuse) return {false, false, "no project is open"};
        const std::string text = Engine::Files::DecodeText(bytes, Engine::Files::TextEncoding::Utf8);
        // With the last argument false the parser does not throw on bad text but returns a
        // discarded value, which the next line turns into a failed result.
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return {false, true, "not JSON"};
        for (const auto& id : kStrings)
            if (!j.contains(id) || !j[id].is_string()) return {false, true, id + " missing"};
        for (const auto& id : kInts)
            if (!j.contains(id) || !j[id].is_number_integer()) return {false, true, id + " missing"};
        // Both checking loops have passed by now, so the conversions below meet the types they
        // expect, and a file that lacks only MONEY has changed none of the other three variables.
        for (const auto& id : kStrings)
            KX::Loquent::LoquentVars::SetString(id, j[id].get<std::string>());
        for (const auto& id : kInts)
            KX::Loquent::LoquentVars::SetInt(id, j[id].get<int>());
        return {true, false, {}};
    }
    int restores = 0;
    bool refuse = false;
};

// ---- fixture

class AppTest : public EngineTest {
  protected:
    // Fixtures built on this one call it first and then replace what it has set up, such as
    // services or story variables.
    void SetUp() override {
        EngineTest::SetUp();
        SF::ResetAppLifetime();
        KX::Loquent::LoquentManager::ResetForTests();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep tests that run at the same time in
        // different processes out of each other's folders.
        std::string name = std::string("skatefable-app-") + info->test_suite_name() + "-" + info->name() +
                           "-" + std::to_string(::getpid());
        // Parameterised tests have slashes in their names, which would turn the one folder name
        // into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        scratch = std::filesystem::temp_directory_path() / name;
        // Process ids are reused, so a folder left by a run that ended early may already have this
        // name.
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        Engine::Files::SetPersistentDataPath(scratch);
        InitStoryVars();
        dialogueSave = std::make_shared<FakeDialogueSave>();
        // The app and the fixture share one object, so a test can set refuse or read restores
        // through dialogueSave while the shell is using it. It is set after ResetAppLifetime,
        // which gives the app a clean state.
        SF::TheApp().Services.DialogueSave = dialogueSave;
        // OpenScene raises openingScene only around its own LoadScene call. Loads that the shell
        // asks for while OpenScene is running its frames are therefore still recorded.
        Engine::Scenes::LoadRequested().Subscribe([this](const std::string& scene) {
            if (!openingScene) sceneRequests.push_back(scene);
        });
    }
    void TearDown() override {
        // A write fault set by a test would otherwise still be in force for the next test in the
        // same process.
        Engine::Files::SetWriteFaultForTests(Engine::Files::WriteStage::None);
        KX::Loquent::LoquentManager::ResetForTests();
        KX::Loquent::LoquentVars::ResetStore();
        EngineTest::TearDown(); // destroys the objects before the app state goes
        SF::ResetAppLifetime();
        Engine::Files::SetPersistentDataPath({});
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    // The story variables the shell and the fake dialogue file use.
    static void InitStoryVars() {
        using KX::Loquent::DialogueVarType;
        // The number after each name is an index into the value list of its own type: MONEY has 1
        // and so starts as intVals[1], which is 0, while TASK_ID has 0 and starts at -1. The
        // struct is a local; Init is what makes its values reachable through the static getters.
        KX::Loquent::LoquentVars vars;
        vars.globalVars = {{DialogueVarType::String, false, "g1", "STORY_PHASE", 0, {}, {}},
                           {DialogueVarType::String, false, "g2", "QUEST_NEXT_SCENE", 1, {}, {}},
                           {DialogueVarType::Int, false, "g3", "TASK_ID", 0, {}, {}},
                           {DialogueVarType::Int, false, "g4", "MONEY", 1, {}, {}}};
        vars.stringVals = {"INTRO", ""};
        vars.intVals = {-1, 0};
        vars.Init();
    }
    // The story variables the scene flow, the title and the settings read and write.
    static void InitSceneFlowVars() {
        using KX::Loquent::DialogueVarType;
        // SetUp has already filled the store through InitStoryVars, so it is emptied before this
        // larger set goes in. TASK_ID starts at 0 here, not at -1.
        KX::Loquent::LoquentVars::ResetStore();
        KX::Loquent::LoquentVars vars;
        const char* strings[] = {"STORY_PHASE",
                                 "QUEST_NEXT_SCENE",
                                 "CUT_SCENE_ID",
                                 "QUEST_META_DESCRIPTION",
                                 "QUEST_META_DESCRIPTION_IMAGE",
                                 "QUEST_COMPLETED",
                                 "MUSIC_PLAY",
                                 "THEATRE_TITLE",
                                 "MATCH_TITLE"};
        // Each name is pushed together with one empty value, so index and position stay equal:
        // CUT_SCENE_ID is third and gets 2. The numbering starts again at 0 for the Bool and the
        // Int variables below.
        int i = 0;
        for (const char* id : strings) {
            vars.globalVars.push_back(
                {DialogueVarType::String, false, std::string("s_") + id, id, i++, {}, {}});
            vars.stringVals.emplace_back();
        }
        vars.globalVars.push_back({DialogueVarType::Bool, false, "b_1", "QUEST_INHIBIT_FEEDBACK", 0, {}, {}});
        vars.boolVals.push_back(false);
        vars.globalVars.push_back({DialogueVarType::Int, false, "i_1", "TASK_ID", 0, {}, {}});
        vars.globalVars.push_back({DialogueVarType::Int, false, "i_2", "MONEY", 1, {}, {}});
        vars.intVals = {0, 0};
        vars.Init();
    }

    static void SetVar(const std::string& id, const std::string& v) {
        KX::Loquent::LoquentVars::SetString(id, v);
    }
    static void SetVar(const std::string& id, int v) { KX::Loquent::LoquentVars::SetInt(id, v); }
    static std::string StringVar(const std::string& id) { return KX::Loquent::LoquentVars::GetString(id); }
    static int IntVar(const std::string& id) { return KX::Loquent::LoquentVars::GetInt(id); }

    // Scenes "Intro", "World", "CutScenes" with empty builders; `scene` becomes the active one.
    void OpenScene(const std::string& scene) {
        // A scene the test registered itself keeps its builder, and further calls in the same test
        // register nothing twice.
        for (const char* s : {"Intro", "World", "Theatre", "Match", "CutScenes"})
            if (!Engine::Scenes::IsRegistered(s)) Engine::Scenes::Register(s, [] {});
        openingScene = true;
        Engine::Scenes::LoadScene(scene);
        openingScene = false;
        // A requested scene becomes active only some frames later, so the frames run here also
        // advance whatever the test has already made. When the scene is active already, no frame
        // runs.
        for (int i = 0; i < 200 && Engine::Scenes::ActiveSceneName() != scene; ++i)
            loop.RunFrame();
        // A failed ASSERT leaves only this helper; the calling test records the failure and
        // carries on.
        ASSERT_EQ(Engine::Scenes::ActiveSceneName(), scene);
    }

    // A story director on a persistent object, with two characters (Dera enabled, Zaze not),
    // two objects, two teams and a coach score.
    void MakeWorld() {
        // The host survives scene loads, so a test can make the world first and open its scene
        // afterwards.
        auto* host = Engine::GameObject::Create("Dramaturg");
        Engine::GameObject::DontDestroyOnLoad(host);
        director = host->AddComponent<FakeDirector>();
        score = host->AddComponent<FakeScore>();
        dera = std::make_unique<FakeNPC>("DERA", true);
        zaze = std::make_unique<FakeNPC>("ZAZE", false);
        // The objects point at this member, while the director gets a copy of it below. A
        // character added later must go into both lists.
        npcList = {dera.get(), zaze.get()};
        skates = std::make_unique<FakeObject>("SKATES", &npcList);
        helmet = std::make_unique<FakeObject>("HELMET", &npcList);
        home = std::make_unique<FakeTeam>("HOME_TEAM");
        away = std::make_unique<FakeTeam>("AWAY_TEAM");
        director->npcs = npcList;
        director->objects = {skates.get(), helmet.get()};
        director->teams = {home.get(), away.get()};
    }

    static bool Exists(const std::filesystem::path& p) { return std::filesystem::exists(p); }
    std::filesystem::path Saves() const { return scratch / "SAVES"; }
    std::filesystem::path GameFile(const std::string& name) const { return Saves() / name; }
    // The dialogue files lie directly in the scratch folder, not in SAVES with the game files.
    std::filesystem::path DialogueFile(const std::string& id) const {
        return scratch / ("loquent_" + id + ".sav");
    }
    static void WriteText(const std::filesystem::path& p, const std::string& text) {
        // The parent folder is made first, so a test can place a file before the shell has saved
        // anything.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string ReadText(const std::filesystem::path& p) {
        // A missing file reads as an empty string; use Exists to tell the two apart.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts entries of any level, not occurrences: a message that holds the text twice counts
    // once.
    int CountLogged(const std::string& part) {
        int n = 0;
        for (auto& e : logs)
            if (e.message.find(part) != std::string::npos) ++n;
        return n;
    }

    std::filesystem::path scratch;
    std::shared_ptr<FakeDialogueSave> dialogueSave;
    // Every scene load asked for, in order, but the fixture's own (OpenScene).
    std::vector<std::string> sceneRequests;
    bool openingScene = false;
    // Director and score belong to the engine object MakeWorld creates and are null until it has
    // run; the characters, objects and teams below belong to the fixture.
    FakeDirector* director = nullptr;
    FakeScore* score = nullptr;
    std::unique_ptr<FakeNPC> dera, zaze;
    std::vector<FakeNPC*> npcList;
    std::unique_ptr<FakeObject> skates, helmet;
    std::unique_ptr<FakeTeam> home, away;
};

} // namespace Testing
