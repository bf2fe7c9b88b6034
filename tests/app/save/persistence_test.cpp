// Game saves: when a save request writes what, the round trip, the pair written as one, chapter
// restarts, and the ways a save could be lost or half restored.
#include <cstdlib>
#include <set>

#include "app/AppTest.h"
#include "app/root/Language.h"
#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"
#include "app/settings/SettingsConfig.h"
#include "engine/Platform.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/audio/AudioManager.h"
#include "engine/render/Screen.h"

namespace {

using SF::PersistenceManager;
using SF::SaveSlot;
using Outcome = SF::RestoreResult::Outcome;
namespace DT = SF::DramaturgTypes;

// Runs the save manager against a small world in a scratch folder. SetState(g) fills the story
// variables and the live objects with values computed from g, and ExpectState(g) checks many of
// them again. A typical test saves one state, sets another, restores, and then asks which number
// the game holds. Pairs lists the files on disk, while EditGameFile and RemoveSaves spoil or clear
// them between steps. The logs, recorded scene requests and replaceable services come from the
// AppTest base.
class PersistenceTest : public Testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        OpenScene("Intro");
        MakeWorld();
        pm = Engine::GameObject::Create("PersistenceManager")->AddComponent<PersistenceManager>();
    }

    // Every part of the saved state, derived from one number, so two states are told apart
    // everywhere at once.
    void SetState(int g, const std::string& phase = "STOLEN_SKATES") {
        // The phase is a separate argument and not derived from g, so ExpectState does not check
        // it. Tests that care about STORY_PHASE compare it themselves.
        SetVar("STORY_PHASE", phase);
        SetVar("QUEST_NEXT_SCENE", "S" + std::to_string(g));
        SetVar("TASK_ID", g);
        SetVar("MONEY", g * 10);
        // Assigning a whole new record first drops what an earlier state left in fields that are
        // not set below.
        dera->data = {true, SF::WorldLocationName::HOUSE_DERA, SF::RelativeFinNum::One,
                      SF::EvolutionPhase::INVOLUTION};
        dera->data.questPlayed = g;
        dera->data.questFailures = g % 3;
        SF::Relationship r;
        r.WithID = "ZAZE";
        r.TypeLove = SF::Relationship::LoveRelationship::PAST_LOVER_BROKEN;
        r.RelationshipQuality = SF::RelativeFinNum::MinusTwo;
        r.RecentEncounters = BW::Memory(0.2f);
        // Two episodes are added so that their order is tested too: ExpectState(1) wants exactly
        // E1, then A.
        r.RecentEncounters.AddEpisode("E" + std::to_string(g));
        r.RecentEncounters.AddEpisode("A");
        dera->data.relationships = {r};
        // Multiples of 0.25 are exact in a float, so state 3 stores 0.75 without rounding.
        dera->data.changeLogs = {{"argued", SF::RelativeFinNum::MinusOne, 0.25f * static_cast<float>(g),
                                  SF::Relationship::MentalStateChangeLog::ChangeType::LOVE, "ZAZE"}};
        // Several fields depend on whether g is odd. State 1 enables Zaze and gives her the
        // helmet, while state 2 disables her and leaves the helmet without an owner. A test that
        // saves 1 and then sets 2 therefore changes these flags as well as the numbers.
        zaze->data = {g % 2 == 1, SF::WorldLocationName::HOUSE_ZAZE, SF::RelativeFinNum::Zero,
                      SF::EvolutionPhase::EVOLUTION_SOCIAL};
        skates->data = {std::nullopt, g % 2 == 0, g, true, SF::WorldLocationName::HOUSE_KITCHEN};
        skates->owner = dera.get();
        helmet->data = {std::nullopt, false, 0, g > 0, SF::WorldLocationName::HOUSE_ATTIC};
        helmet->owner = g % 2 == 1 ? zaze.get() : nullptr;
        score->OpportunitiesByType = {{SF::OpportuniyHitEvent::GIRL_RELATIONSHIP, g},
                                      {SF::OpportuniyHitEvent::PERSONAL_EVOLUTION, 2 * g}};
        score->HitsByType = {{SF::OpportuniyHitEvent::MATCH_RESULTS, g + 1}};
        score->EvilCoachPrized = g % 2 == 0;
        director->Achievements = {
            {"won " + std::to_string(g), "plot", "img", g, g + 2, DT::SFAchievementType::MATCH}};
        director->AllNews = {{"news " + std::to_string(g), g % 2 == 0}};
        home->data = {g, g + 1, -g, {{"HOME_TEAM", g, "AWAY_TEAM", 3}}};
        away->data = {1, 2, 3, {}};
        // State 1 gives 1.5 here, which is the figure the round trip later expects in
        // SavedAtPriority.
        director->quest = SF::DramaturgServices::QuestFacts{static_cast<float>(g) + 0.5f, false};
    }

    // What a restore should have brought back for state g (read from the live objects).
    void ExpectState(int g) {
        // The trace names the expected state in each failure, which matters because a test may
        // call this for more than one state.
        SCOPED_TRACE(::testing::Message() << "state " << g);
        EXPECT_EQ(IntVar("TASK_ID"), g);
        EXPECT_EQ(IntVar("MONEY"), g * 10);
        EXPECT_EQ(StringVar("QUEST_NEXT_SCENE"), "S" + std::to_string(g));
        EXPECT_EQ(dera->data.questPlayed, g);
        // A fatal assertion in a helper leaves only the helper, not the calling test. It is fatal
        // so that index 0 below is not read from an empty list.
        ASSERT_EQ(dera->data.relationships.size(), 1u);
        EXPECT_EQ(dera->data.relationships[0].RecentEncounters.AllEpisodes(),
                  (std::vector<std::string>{"E" + std::to_string(g), "A"}));
        EXPECT_FLOAT_EQ(dera->data.changeLogs.at(0).SelfEsteemDelta, 0.25f * static_cast<float>(g));
        EXPECT_EQ(zaze->data.enabled, g % 2 == 1);
        EXPECT_EQ(skates->data.latestSetInSlot, g);
        EXPECT_EQ(skates->owner, dera.get());
        EXPECT_EQ(helmet->owner, g % 2 == 1 ? zaze.get() : nullptr);
        EXPECT_EQ(score->OpportunitiesByType.at(SF::OpportuniyHitEvent::GIRL_RELATIONSHIP), g);
        EXPECT_EQ(score->HitsByType.at(SF::OpportuniyHitEvent::MATCH_RESULTS), g + 1);
        EXPECT_EQ(score->EvilCoachPrized, g % 2 == 0);
        EXPECT_EQ(director->Achievements.at(0).Description, "won " + std::to_string(g));
        EXPECT_EQ(director->AllNews.at(0).Content, "news " + std::to_string(g));
        EXPECT_EQ(home->data.teamPrestigeLevel, g);
        EXPECT_EQ(home->data.playedWith.at(0).HomeScore, g);
    }

    // Game files and dialogue files present, by slot name: "main", "0".."9".
    std::set<std::string> Pairs(bool dialogue) const {
        // One call looks at one kind of file only. Tests compare the sets for false and true to
        // learn whether both halves of each pair are there. Files set aside under a longer name,
        // such as Sfable3.es3.corrupt-1, are not counted.
        std::set<std::string> out;
        if (Exists(dialogue ? DialogueFile("Skatefable.Loquent") : GameFile("Sfable.es3")))
            out.insert("main");
        for (int n = 0; n <= 9; ++n)
            if (Exists(dialogue ? DialogueFile("Skatefable" + std::to_string(n) + ".Loquent")
                                : GameFile("Sfable" + std::to_string(n) + ".es3")))
                out.insert(std::to_string(n));
        return out;
    }
    void RemoveSaves() {
        std::filesystem::remove_all(Saves());
        // Dialogue files lie directly in the scratch folder among other things, so they are picked
        // out by prefix. Matching only the start of the name also removes copies that were set
        // aside, which would otherwise be left for the next row of a table.
        for (const auto& e : std::filesystem::directory_iterator(scratch))
            if (e.path().filename().string().starts_with("loquent_")) std::filesystem::remove(e.path());
    }
    // Rewrites one key of a game file's JSON.
    void EditGameFile(const std::string& file, const std::function<void(nlohmann::json& keys)>& edit) {
        // The file stays well-formed JSON after the edit, so a spoiled value gets past the parser
        // and has to be caught by the checks on the content.
        auto j = nlohmann::json::parse(ReadText(GameFile(file)));
        edit(j["keys"]);
        WriteText(GameFile(file), j.dump());
    }

    PersistenceManager* pm = nullptr;
};

// ---- when a save happens and what it writes

TEST_F(PersistenceTest, SaveDecisionTable) {
    // One row is one save request. An empty lastSavedAgo means that no earlier save is known, and
    // written must match both the game files and the dialogue files. The last two numbers count
    // log messages, so a save that is skipped silently is told apart from one that is skipped as
    // too recent.
    struct Case {
        const char* name;
        std::string phase;
        std::string latestPhaseSaved;
        std::optional<float> lastSavedAgo;
        bool ignoreIfRecent;
        bool hasQuest;
        std::set<std::string> written;
        int frequent, notSavingAgain;
    };
    // The ages 1.5 and 2.5 seconds lie on either side of the limit for a recent save. With 1.5 and
    // ignoreIfRecent set, both messages are logged and nothing is written. With 1.5 and the flag
    // clear, the request is still reported as frequent, but chapter 3 and the main pair are
    // written, because STOLEN_SKATES differs from the phase saved last.
    const std::vector<Case> cases = {
        {"title phase", "INTRO", "", {}, false, true, {}, 0, 0},
        {"crisis", "CRISIS", "HYMN", {}, false, true, {}, 0, 0},
        {"new phase HYMN", "HYMN", "BETTING", {}, false, true, {"9", "main"}, 0, 0},
        {"first save ever", "START", "", {}, false, true, {"0", "main"}, 0, 0},
        {"same phase", "HYMN", "HYMN", {}, false, true, {"main"}, 0, 0},
        {"END has no chapter", "END", "HYMN", {}, false, true, {"main"}, 0, 0},
        {"recent, next task", "STOLEN_SKATES", "STOLEN_SKATES", 1.5f, true, true, {}, 1, 1},
        {"recent, phase change", "STOLEN_SKATES", "PRETTY_BOY_STORY", 1.5f, false, true, {"3", "main"}, 1, 0},
        {"not recent, next task", "STOLEN_SKATES", "STOLEN_SKATES", 2.5f, true, true, {"main"}, 0, 0},
        {"no current quest", "STOLEN_SKATES", "", {}, false, false, {}, 0, 0},
        {"phase text unknown", "SOMETHING", "", {}, false, true, {"main"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSaves();
        logs.clear();
        SetState(1, c.phase);
        // This has to come after SetState, which always gives the director a quest.
        if (!c.hasQuest) director->quest.reset();
        pm->latestPhaseSaved = c.latestPhaseSaved;
        pm->lastSavedOn.reset();
        // Moving the time of the last save into the past stands for waiting, so a row needs no
        // extra frames before its request.
        if (c.lastSavedAgo) pm->lastSavedOn = Engine::Time::time() - *c.lastSavedAgo;
        pm->SaveState(c.ignoreIfRecent);
        // One second is enough for both delayed steps, the chapter after about half a second and
        // the main pair after it. Rows that expect no files also wait, so a late write would be
        // noticed.
        RunSeconds(1.0);
        EXPECT_EQ(Pairs(false), c.written);
        EXPECT_EQ(Pairs(true), c.written);
        EXPECT_EQ(CountLogged("frequent saves"), c.frequent);
        EXPECT_EQ(CountLogged("not saving again"), c.notSavingAgain);
    }
}

TEST_F(PersistenceTest, AChapterComesHalfASecondAfterTheRequestAndTheMainSaveFollows) {
    SetState(1, "HYMN");
    pm->SaveState(false);
    // The checks fall at about 0.45, 0.55 and 0.9 seconds after the request: nothing yet, then
    // chapter 9 alone, then chapter 9 with the main pair.
    RunSeconds(0.45);
    EXPECT_TRUE(Pairs(false).empty());
    RunSeconds(0.1);
    EXPECT_EQ(Pairs(false), std::set<std::string>{"9"});
    RunSeconds(0.35);
    EXPECT_EQ(Pairs(false), (std::set<std::string>{"9", "main"}));
    EXPECT_EQ(pm->latestPhaseSaved, "HYMN");
    // A second save in the same phase writes the main pair only.
    RemoveSaves();
    RunSeconds(2.0);
    pm->SaveState(false);
    RunSeconds(1.0);
    EXPECT_EQ(Pairs(false), std::set<std::string>{"main"});
}

// A phase change followed by a scene change: the scene change kills every delayed call, and
// with a delayed main save the new phase would have only its chapter, the next Continue would
// find the older main save, and the chapter would be rewritten later with later state.
TEST_F(PersistenceTest, ASceneChangeAfterAChapterSnapshotDoesNotLoseTheMainSave) {
    // The chapter is written from state 3 and the main pair from state 4. The number found after
    // Continue therefore tells which of the two was read.
    SetState(3, "STOLEN_SKATES");
    pm->SaveState(false);
    RunSeconds(0.6);
    ASSERT_EQ(Pairs(false), std::set<std::string>{"3"});
    SetState(4, "STOLEN_SKATES"); // the game moves on before the main save
    // Killing every tween does what a scene change does to delayed calls. The main save still has
    // to appear in the next half second, so it must not depend on one of them.
    Engine::Tweens().KillAll();
    OpenScene("World");
    RunSeconds(0.5);
    EXPECT_EQ(Pairs(false), (std::set<std::string>{"3", "main"}));
    EXPECT_EQ(Pairs(true), (std::set<std::string>{"3", "main"}));
    EXPECT_EQ(pm->latestPhaseSaved, "STOLEN_SKATES");

    // Continue reads the main pair, not the chapter the snapshot wrote.
    SetState(9);
    ASSERT_TRUE(pm->Continue());
    ExpectState(4);
    EXPECT_EQ(sceneRequests, std::vector<std::string>{"World"});
}

TEST_F(PersistenceTest, WithoutADialogueSaveSourceNothingIsWritten) {
    // The game file could be written without this service, but a lone half cannot be continued
    // from, so the save has to fail before it writes either file.
    SF::TheApp().Services.DialogueSave.reset();
    SetState(1);
    EXPECT_FALSE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
    EXPECT_TRUE(Pairs(false).empty());
    EXPECT_TRUE(LoggedError("no dialogue save source"));
}

// ---- round trip

TEST_F(PersistenceTest, SaveChangeRestoreGivesTheSavedGameBack) {
    SetState(1, "DOPPELGANGER");
    ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
    // Both the number and the phase change here, so a value that the restore forgets shows up as
    // state 2 or as BETTING.
    SetState(2, "BETTING");
    ASSERT_TRUE(pm->ContinueEnabled());
    const auto result = pm->RestoreState();
    ASSERT_TRUE(result.ok()) << result.error;
    ExpectState(1);
    EXPECT_EQ(StringVar("STORY_PHASE"), "DOPPELGANGER");
    // The flag stays raised after a successful restore. The failing restores further down expect
    // it to be still false.
    EXPECT_TRUE(director->RestoringPersistence);
    EXPECT_EQ(pm->SavedAtPhase, "DOPPELGANGER");
    EXPECT_EQ(pm->latestPhaseSaved, "DOPPELGANGER");
    EXPECT_FLOAT_EQ(pm->SavedAtPriority, 1.5f);
    EXPECT_EQ(pm->SavedAtTASK_ID, 1);
    // Every record compares equal, lists included.
    SetState(1, "DOPPELGANGER");
    const auto expectedDera = dera->data;
    ASSERT_TRUE(pm->RestoreState().ok());
    EXPECT_EQ(dera->data, expectedDera);
}

// A save made before an object was authored: the rest comes back and the object keeps what the
// game holds for it (a Continue's new game), rather than the whole save being set aside.
TEST_F(PersistenceTest, AnObjectTheSaveDoesNotKnowKeepsItsStateAndTheRestIsRestored) {
    SetState(1);
    ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
    // State 1 had given the helmet to Zaze. If the missing key were filled from anywhere but the
    // live object, the owner would not stay null in state 2.
    EditGameFile("Sfable.es3", [](nlohmann::json& k) { k.erase("INVENTORY_HELMET"); });
    SetState(2);
    const auto helmetBefore = helmet->data;
    const auto result = pm->RestoreState();
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(skates->data.latestSetInSlot, 1);
    EXPECT_EQ(helmet->data, helmetBefore);
    EXPECT_EQ(helmet->owner, nullptr) << "state 2 left the helmet with nobody";
}

// The saved game has Zaze enabled and owning the helmet; now she is disabled. Characters are
// restored before objects, so the owner is found.
TEST_F(PersistenceTest, AnOwnerEnabledOnlyInTheSaveIsFound) {
    SetState(1); // Zaze enabled, owns the helmet
    ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
    // State 2 also takes the helmet from her, so finding Zaze as its owner at the end can only
    // come from the file.
    SetState(2); // Zaze disabled
    const auto result = pm->RestoreState();
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(helmet->owner, zaze.get());
}

// ---- the pair: both files or neither

// A crash at each point of the write, then a restore: the game file and the dialogue file
// always come from the same save (the story variable TASK_ID and the game file's
// LATEST_TASK_ID agree).
TEST_F(PersistenceTest, ACrashWhileSavingLeavesAConsistentPair) {
    using Stage = Engine::Files::WriteStage;
    struct Case {
        const char* name;
        Stage stage;
        int expected; // the save found afterwards
    };
    // The journal is the point of no return. A crash before it leaves save 1 in force, and a crash
    // at any stage from it onwards must end with save 2, even though the save call itself reported
    // failure.
    const std::vector<Case> cases = {
        {"temporary files written, nothing committed", Stage::TempWritten, 1},
        {"committed, nothing replaced", Stage::JournalWritten, 2},
        {"after the game file", Stage::FirstRenamed, 2},
        {"after the dialogue file", Stage::AllRenamed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSaves();
        SetState(1);
        ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
        SetState(2);
        // The fault is set only after state 1 has been saved properly. It must not outlast the
        // next save, because the following row starts with one that has to succeed.
        Engine::Files::SetWriteFaultForTests(c.stage);
        EXPECT_FALSE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
        // State 7 was never saved, so a restore that quietly did nothing could not pass for state
        // 1 or state 2.
        SetState(7);
        EXPECT_TRUE(pm->ContinueEnabled());
        const auto result = pm->RestoreState();
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(IntVar("TASK_ID"), c.expected);
        EXPECT_EQ(pm->SavedAtTASK_ID, c.expected);
        ExpectState(c.expected);
    }
}

TEST_F(PersistenceTest, ContinueNeedsBothFiles) {
    SetState(1);
    ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
    std::filesystem::remove(DialogueFile("Skatefable.Loquent"));
    EXPECT_FALSE(pm->ContinueEnabled());
    SetState(2);
    EXPECT_FALSE(pm->Continue());
    ExpectState(2);
    // The missing file is noticed before the dialogue side is asked to restore, so its counter
    // stays at zero and no story variable changes.
    EXPECT_EQ(dialogueSave->restores, 0);
    EXPECT_TRUE(sceneRequests.empty());
    EXPECT_FALSE(director->RestoringPersistence);
    EXPECT_TRUE(LoggedError("the dialogue file loquent_Skatefable.Loquent.sav is missing"));
}

// ---- files that cannot be used: reported, set aside, never half applied

TEST_F(PersistenceTest, AnUnusableSaveLeavesTheGameUntouchedAndIsSetAside) {
    // spoil damages a good pair that has just been written, and reported is a piece of text that
    // the error log must then contain. Each row breaks one thing only, so the message shows which
    // check refused the save.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* reported;
    };
    const std::vector<Case> cases = {
        {"game file is not JSON", [this] { WriteText(GameFile("Sfable.es3"), "{\"format\": 1, \"ke"); },
         "the game file cannot be used: it is not valid JSON"},
        {"a team's key is missing",
         [this] { EditGameFile("Sfable.es3", [](nlohmann::json& k) { k.erase("TEAM_AWAY_TEAM"); }); },
         "TEAM_AWAY_TEAM"},
        {"a self-esteem outside -3..3",
         [this] {
             EditGameFile("Sfable.es3", [](nlohmann::json& k) { k["NPC_DERA"]["value"]["selfEsteem"] = 7; });
         },
         "selfEsteem"},
        {"a location outside the list",
         [this] {
             EditGameFile("Sfable.es3",
                          [](nlohmann::json& k) { k["INVENTORY_SKATES"]["value"]["currentLocation"] = 39; });
         },
         "currentLocation"},
        {"a score kind outside the list",
         [this] {
             // Score kinds are stored as numeric text keys, so an entry under 12 parses well but
             // names no kind in the list.
             EditGameFile("Sfable.es3", [](nlohmann::json& k) { k["HitsByType"]["value"]["12"] = 1; });
         },
         "score kinds"},
        {"a score count below zero",
         [this] {
             EditGameFile("Sfable.es3", [](nlohmann::json& k) { k["HitsByType"]["value"]["3"] = -2; });
         },
         "a count below zero"},
        {"quests played below zero",
         [this] {
             EditGameFile("Sfable.es3",
                          [](nlohmann::json& k) { k["NPC_DERA"]["value"]["questFailures"] = -1; });
         },
         "questFailures"},
        {"a memory strength above 1",
         [this] {
             EditGameFile("Sfable.es3", [](nlohmann::json& k) {
                 // An episode is stored as a list with its strength at index 1. The value 5 is a
                 // valid number but lies above the upper limit of 1.
                 k["NPC_DERA"]["value"]["relationships"][0]["RecentEncounters"]["episodes"][0][1] = 5;
             });
         },
         "strength"},
        {"dialogue file of another save",
         [this] {
             auto j = nlohmann::json::parse(ReadText(DialogueFile("Skatefable.Loquent")));
             // State 1 wrote 1 as the task number in both files. With 7 in the dialogue file each
             // half is still readable, and only comparing the two shows that they do not belong
             // together.
             j["TASK_ID"] = 7;
             WriteText(DialogueFile("Skatefable.Loquent"), j.dump());
         },
         "the two files come from different saves"},
        {"dialogue file is not a dialogue save",
         [this] { WriteText(DialogueFile("Skatefable.Loquent"), "garbage"); }, "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSaves();
        // The fixture is built once for the whole table, so logs, scene requests and the restoring
        // flag must be cleared here. Otherwise a row could pass or fail on what the row before it
        // left.
        logs.clear();
        sceneRequests.clear();
        director->RestoringPersistence = false;
        SetState(1);
        ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
        c.spoil();
        SetState(2);
        EXPECT_FALSE(pm->Continue());
        ExpectState(2); // story variables included: nothing was applied
        EXPECT_FALSE(director->RestoringPersistence);
        EXPECT_TRUE(sceneRequests.empty());
        EXPECT_TRUE(LoggedError(c.reported));
        EXPECT_TRUE(Exists(GameFile("Sfable.es3.corrupt-1")));
        // Both halves are set aside together, whichever of them was damaged, so no good half stays
        // behind to be paired with a later save.
        EXPECT_TRUE(Exists(DialogueFile("Skatefable.Loquent") += ".corrupt-1"));
        EXPECT_FALSE(pm->ContinueEnabled()); // the title offers a new game
    }
}

// Applying fails after the story variables and most records were replaced: everything is put
// back as it was before the restore.
TEST_F(PersistenceTest, ARestoreThatFailsHalfWayIsRolledBack) {
    SetState(1);
    ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
    SetState(2);
    away->throwOnSet = 1; // the last record to be applied
    const auto result = pm->RestoreState();
    // RolledBack differs from Refused: here records had already been replaced when the error came,
    // so the old state had to be put back.
    EXPECT_EQ(result.outcome, Outcome::RolledBack);
    ExpectState(2);
    EXPECT_EQ(StringVar("STORY_PHASE"), "STOLEN_SKATES");
    EXPECT_FALSE(director->RestoringPersistence);
    EXPECT_TRUE(LoggedError("the game is as it was before"));
    EXPECT_TRUE(pm->ContinueEnabled()); // the files themselves are fine
}

TEST_F(PersistenceTest, ARefusedDialogueRestoreTouchesNothing) {
    SetState(1);
    ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
    SetState(2);
    dialogueSave->refuse = true;
    // Refused, and not RolledBack, means that no record had been changed when the dialogue side
    // said no.
    EXPECT_EQ(pm->RestoreState().outcome, Outcome::Refused);
    ExpectState(2);
    EXPECT_TRUE(pm->ContinueEnabled()); // not set aside: the refusal says nothing of the file
}

// ---- chapters

class ChapterTest : public PersistenceTest {
  protected:
    // Every possible source gets its own range of numbers: chapter n holds state 100 + n, the main
    // pair holds 200 and the live game holds 300. ExpectState(103) thus proves that chapter 3 was
    // read, and ExpectState(300) that nothing was applied. Saving directly to each slot avoids the
    // delays of SaveState.
    void SetUp() override {
        PersistenceTest::SetUp();
        for (int n = 0; n <= 9; ++n) {
            SetState(100 + n, std::string(DT::StoryPhaseName(static_cast<DT::StoryPhasePush>(n))));
            ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Chapter(n)));
        }
        SetState(200, "BETTING");
        ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
        SetState(300);
    }
    const std::set<std::string> all = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "main"};
};

TEST_F(ChapterTest, RestartingFromAChapterDeletesExactlyTheLaterChapters) {
    ASSERT_TRUE(pm->ContinueAtChapter("3"));
    // Going back to chapter 3 removes 4 to 8 in both kinds of file. Chapter 9 stays although its
    // number is higher, and so does the main pair.
    const std::set<std::string> kept = {"0", "1", "2", "3", "9", "main"};
    EXPECT_EQ(Pairs(false), kept);
    EXPECT_EQ(Pairs(true), kept);
    ExpectState(103);
    EXPECT_EQ(StringVar("STORY_PHASE"), "STOLEN_SKATES");
    // SetState(103) gave the quest 103.5, so the 4.0 expected here is not that figure read back
    // from the file.
    EXPECT_FLOAT_EQ(pm->SavedAtPriority, 4.0f);
    EXPECT_EQ(sceneRequests, std::vector<std::string>{"World"});
    // The main save on disk is still the main one, not the chapter.
    SetState(300);
    ASSERT_TRUE(pm->RestoreState().ok());
    ExpectState(200);
}

TEST_F(ChapterTest, ChapterNumbersAreParsedToZeroToNine) {
    // The list covers empty text, numbers above 9, signs, trailing characters, path parts, a digit
    // outside ASCII and two digits with a space between them. Each must be refused before it
    // becomes part of a file name or deletes a chapter.
    for (const char* bad : {"", "10", "-1", "3a", "a", "../3", "3/", "+3", "٣", "9 9"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(pm->ChapterExists(bad));
        EXPECT_FALSE(pm->ContinueAtChapter(bad));
        EXPECT_EQ(Pairs(false), all);
        EXPECT_TRUE(sceneRequests.empty());
        ExpectState(300);
    }
    EXPECT_TRUE(LoggedError("is no chapter number (0 to 9)"));
    EXPECT_TRUE(pm->ChapterExists("8"));
    // Spaces around a single digit are accepted, unlike the space inside "9 9" above.
    EXPECT_TRUE(pm->ChapterExists(" 8 "));
    EXPECT_EQ(SF::ParseChapterNumber("0"), 0);
}

// Its game file alone cannot be restored: it is kept aside, so that the next chapter 3 does not
// write over it.
TEST_F(ChapterTest, AChapterThatCannotBeRestoredDeletesNothing) {
    std::filesystem::remove(DialogueFile("Skatefable3.Loquent"));
    EXPECT_FALSE(pm->ChapterExists("3"));
    EXPECT_FALSE(pm->ContinueAtChapter("3"));
    auto expected = all;
    // Chapter 3 disappears from both lists for different reasons: the test removed its dialogue
    // file, and the refused restart renamed its game file. The later chapters must remain, so
    // deleting them has to wait until the restore has succeeded.
    expected.erase("3");
    EXPECT_EQ(Pairs(false), expected);
    EXPECT_TRUE(Exists(GameFile("Sfable3.es3.corrupt-1")));
    EXPECT_EQ(Pairs(true), expected);
    ExpectState(300);
    EXPECT_TRUE(sceneRequests.empty());
}

TEST_F(ChapterTest, ANewGameKeepsChapterZeroAndTheSettings) {
    // The settings have a file of their own, which must exist before the clearing for its survival
    // to mean anything.
    pm->PersistSettings();
    pm->ClearPersistence();
    EXPECT_EQ(Pairs(false), std::set<std::string>{"0"});
    EXPECT_EQ(Pairs(true), std::set<std::string>{"0"});
    EXPECT_TRUE(Exists(GameFile("SfableSettings.es3")));
    EXPECT_FALSE(pm->ContinueEnabled());
}

TEST_F(ChapterTest, AfterTheEndingOnlyTheMainGameFileGoes) {
    pm->ClearContinue();
    auto expected = all;
    expected.erase("main");
    EXPECT_EQ(Pairs(false), expected);
    // The main dialogue file remains, so the two lists differ here. Continue is still off because
    // it needs both halves.
    EXPECT_EQ(Pairs(true), all);
    EXPECT_FALSE(pm->ContinueEnabled());
    EXPECT_TRUE(pm->ChapterExists("1"));
}

// ---- settings

TEST_F(PersistenceTest, SettingsRoundTripAndAreAppliedOnReload) {
    // This is a reference to the shared settings, so assigning to it changes what the manager
    // saves and what it reloads into.
    auto& s = SF::SettingsConfig::Statics();
    s = {true, true, true, SF::SettingsConfig::MatchDifficulty::HARD, 1, 1, true, true};
    // The start value of -1 shows whether the hook was called at all. HARD must arrive as 9.
    int smartness = -1;
    SF::Hooks().ApplyMatchSmartness = [&](int v) { smartness = v; };
    pm->PersistSettings();
    // Resetting to the defaults makes sure that the values checked below come from the file.
    s = {};
    pm->ReloadSettings();
    EXPECT_TRUE(s.UseSlowTexts);
    EXPECT_TRUE(s.MusicOff);
    EXPECT_TRUE(s.DoNotShowJamFeedback);
    EXPECT_EQ(s.CurrentMatchDifficulty, SF::SettingsConfig::MatchDifficulty::HARD);
    EXPECT_EQ(s.RenderQuality, 1);
    EXPECT_EQ(s.AudioVolume, 1);
    EXPECT_FALSE(s.ScaledForMobile); // read on real consoles and phones only
    EXPECT_EQ(smartness, 9);
    EXPECT_EQ(Engine::RenderSettings::QualityLevel(), 1);
    // The stored volume is a step and not the loudness itself: step 1 gives a master volume of
    // 0.5. MusicOff acts separately, by setting the music group to zero.
    EXPECT_FLOAT_EQ(Engine::TheAudio().MasterVolume(), 0.5f);
    EXPECT_EQ(Engine::TheAudio().GroupVolume(Engine::AudioGroup::Music), 0.0f);

    // The file already holds true for ScaledForMobile. Only the reported platform changes before
    // the second reload, so that alone decides whether the value is read.
    SF::TheApp().Services.RealPlatform = [] { return Engine::Platform::PlatformKind::Mobile; };
    pm->ReloadSettings();
    EXPECT_TRUE(s.ScaledForMobile);
}

TEST_F(PersistenceTest, AbsentOrBadSettingsKeepTheirValuesAndAreStillApplied) {
    auto& s = SF::SettingsConfig::Statics();
    pm->PersistSettings();
    // One key is absent and the other holds a number outside its range. Both must leave the live
    // value alone, but only the bad number is expected to give a warning.
    EditGameFile("SfableSettings.es3", [](nlohmann::json& k) {
        k.erase("MusicOff");
        k["AudioVolume"]["value"] = 7;
    });
    s.MusicOff = true;
    s.AudioVolume = 2;
    // The music is made audible first. If it is silent after the reload, the kept MusicOff value
    // was applied again and not merely left in the settings.
    Engine::TheAudio().SetGroupVolume(Engine::AudioGroup::Music, 1);
    pm->ReloadSettings();
    EXPECT_TRUE(s.MusicOff);
    EXPECT_EQ(Engine::TheAudio().GroupVolume(Engine::AudioGroup::Music), 0.0f);
    EXPECT_EQ(s.AudioVolume, 2);
    EXPECT_TRUE(LoggedWarning("\"AudioVolume\" holds 7"));
}

TEST_F(PersistenceTest, LanguageRecoveryTable) {
    using SL = Engine::Platform::SystemLanguage;
    // An empty storedLang means that the file has no LANG key. An empty switched means that the
    // dialogue engine must not be asked to change language at all, which is a different result
    // from being asked for English.
    struct Case {
        const char* name;
        bool hideLanguageButton;
        std::optional<std::string> storedLang;
        const char* deviceLocale;
        SL commandLine; // Unknown: no --language
        std::string code;
        std::optional<KX::Loquent::SystemLanguage> switched;
    };
    // With en_GB and nothing stored, the code stays EN and no switch is made. With the button
    // hidden, the stored FR and the German device are both passed over and English is asked for
    // explicitly.
    const std::vector<Case> cases = {
        {"stored language", false, "FR", "it_IT.UTF-8", SL::Unknown, "FR",
         KX::Loquent::SystemLanguage::French},
        {"device language", false, std::nullopt, "it_IT.UTF-8", SL::Unknown, "IT",
         KX::Loquent::SystemLanguage::Italian},
        {"device language without a code", false, std::nullopt, "en_GB.UTF-8", SL::Unknown, "EN",
         std::nullopt},
        {"language button hidden", true, "FR", "de_DE.UTF-8", SL::Unknown, "EN",
         KX::Loquent::SystemLanguage::English},
        // An explicit choice on the command line wins over the saved one, for this run.
        {"command line over the stored language", false, "IT", "de_DE.UTF-8", SL::French, "FR",
         KX::Loquent::SystemLanguage::French},
        {"command line English over the stored language", false, "IT", "de_DE.UTF-8", SL::English, "EN",
         KX::Loquent::SystemLanguage::English},
    };
    // The locale variable belongs to the whole process, so its value is kept here and put back
    // after the table. The text is copied because later setenv calls may invalidate the pointer
    // from getenv.
    const std::string savedLocale = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    auto assets = std::make_shared<SF::GameAssets>();
    auto* root = Engine::GameObject::Create("SFManager")->AddComponent<SF::SFManager>(assets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSaves();
        // The file is written through the normal path, with the stored language as the current
        // one. For rows without a stored language the key is then cut out of the finished file.
        SF::TheApp().languageCode = c.storedLang.value_or("EN");
        pm->PersistSettings();
        if (!c.storedLang) EditGameFile("SfableSettings.es3", [](nlohmann::json& k) { k.erase("LANG"); });
        // Going back to EN means that a result such as FR or IT has to come from RecoverLanguage
        // and not from the setup above.
        SF::TheApp().languageCode = "EN";
        root->HideLanguageButton = c.hideLanguageButton;
        setenv("LC_ALL", c.deviceLocale, 1);
        Engine::Platform::SetLanguageOverride(c.commandLine);
        std::optional<KX::Loquent::SystemLanguage> switched;
        SF::TheApp().Services.SwitchDialogueLanguage = [&](KX::Loquent::SystemLanguage l) { switched = l; };
        pm->RecoverLanguage();
        EXPECT_EQ(SF::CurrentLanguageCode(), c.code);
        EXPECT_EQ(switched, c.switched);
        // The file keeps the player's own language for the next run.
        pm->PersistSettings();
        const auto stored =
            Engine::SaveStore(SF::PersistenceManager::AppDatapath())
                .Load<std::string>("LANG", "(none)", SF::PersistenceManager::SETTINGS_SAVE_KEY);
        // With IT stored and French on the command line, the run uses FR while the file must still
        // say IT after another save.
        if (c.commandLine != SL::Unknown) {
            EXPECT_EQ(stored, c.storedLang.value_or("(none)"));
        }
        // This value outlives the row in the shared app object, so it is cleared before the next
        // row writes its own settings file.
        SF::TheApp().languageKeptOnFile.reset();
    }
    // The override is global too, and Unknown switches it off so that later tests do not inherit
    // the last row's choice.
    Engine::Platform::SetLanguageOverride(SL::Unknown);
    if (savedLocale.empty())
        unsetenv("LC_ALL");
    else
        setenv("LC_ALL", savedLocale.c_str(), 1);
}

} // namespace

namespace {

// This build keeps no files on the handheld console.
TEST_F(PersistenceTest, OnTheConsoleNothingIsSavedOrOffered) {
    SetState(1);
    // The main pair is written while saving is still possible. Continue and the restore are then
    // refused because of the platform, not because files are absent.
    ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
    SF::TheApp().Services.RealPlatform = [] { return Engine::Platform::PlatformKind::HandheldConsole; };
    EXPECT_FALSE(PersistenceManager::StandardSave());
    EXPECT_FALSE(pm->ContinueEnabled());
    EXPECT_FALSE(pm->ChapterExists("0"));
    SetState(2);
    EXPECT_FALSE(PersistenceManager::SaveTwoFiles(SaveSlot::Main()));
    // The restore is refused outright, so state 2 stays in place although a complete save of state
    // 1 is on disk.
    EXPECT_EQ(pm->RestoreState().outcome, Outcome::Refused);
    ExpectState(2);
}

} // namespace
