// Loading the bundled project and broken copies of it; the look-ups the rest of the game uses.
#include <gtest/gtest.h>

#include "DialogueFixture.h"
#include "dialogue/DialogueProject.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/ProjectFiles.h"
#include "dialogue/References.h"

using namespace KX::Loquent;

namespace {

// Loads the bundled project, or a damaged copy of it, and checks what the load leaves behind: the
// dialogues in memory, the events raised, the messages logged and the answers of the look-ups. A
// test that needs damage takes a copy with CopyAssets, changes it with Edit, WriteText or a file
// removal, and only then calls LoadDemo, because the files are read during the load. FileManager,
// LoquentManager and LoquentNotifier are reached through static calls, so what one load leaves
// there is seen by the next one in the same test.
class ProjectLoadTest : public Testing::DialogueTest {};

// The bundled project grows with the story: what a test expects of it is counted from its index.
// The dialogues a load reads: every one listed outside the storyboard collections.
std::size_t ListedDialogues() {
    // Needs a current project, since the index pointer is used unchecked; call it after a load.
    // With ordinary collections of 3 and 2 dialogues and a storyboard one of 4, the result is 5.
    std::size_t n = 0;
    for (const CollectionIndex& c : FileManager::currProjectIndex()->collections)
        if (c.type != CollectionType::Storyboard) n += c.dialogues.size();
    return n;
}

TEST_F(ProjectLoadTest, DemoProjectLoadsCompletelyInsideTheCall) {
    // Both kinds of event go into one list, so that their order relative to each other can be
    // checked and not just their number.
    std::vector<std::string> events;
    // The subscriptions come before the load: it finishes inside the call, so a later subscriber
    // would hear nothing of it.
    LoquentNotifier::OnDialogueLoad().Subscribe(
        [&](const Dialogue& d) { events.push_back("dialogue " + d.title()); });
    LoquentNotifier::OnProjectLoad().Subscribe(
        [&](const ProjectIndex&, const std::string& path) { events.push_back("project " + path); });

    WaitHandle h = LoadDemo();
    ASSERT_TRUE(h);
    EXPECT_TRUE(h.IsDone()); // direct reads finish in the first pass
    EXPECT_TRUE(h.Succeeded()) << (h.Errors().empty() ? "" : h.Errors()[0]);
    EXPECT_TRUE(LoquentManager::IsProjectLoaded(FileManager::DefaultProjectPath));
    EXPECT_EQ(FileManager::currProjectName(), "dialogue");
    EXPECT_EQ(FileManager::LoadedDialogues().size(),
              ListedDialogues()); // the storyboard collection is not loaded
    EXPECT_TRUE(FileManager::DialoguesBeingLoaded().empty());
    // One event for each dialogue and one for the project. It is an assert because front() and
    // back() below are undefined on an empty vector.
    ASSERT_EQ(events.size(), ListedDialogues() + 1);
    EXPECT_EQ(events.front(), "dialogue UI Labels");
    EXPECT_EQ(events.back(), std::string("project ") + std::string(FileManager::DefaultProjectPath));
    EXPECT_FALSE(LoggedError(""));
    EXPECT_FALSE(LoggedWarning(""));
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<LoquentManager>(true).size(), 1u);

    // The same path again reloads nothing.
    EXPECT_FALSE(LoadDemo());
    // The unchanged count shows that the repeated call also raised no events, which the empty
    // handle alone would not prove.
    EXPECT_EQ(events.size(), ListedDialogues() + 1);
}

TEST_F(ProjectLoadTest, LookupsByGuidNameAndCustomId) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    // The name is a dialogue title, a slash and a node's custom id. This look-up gives the GUID of
    // the dialogue; DialogueNameToNodeGuid gives that of the node.
    auto guid = FileManager::DialogueNameToDialogueGuid("Morning Talk/GREETING");
    ASSERT_TRUE(guid);
    auto talk = LoquentManager::GetLoadedDialogueByGuid(*guid);
    ASSERT_TRUE(talk);
    EXPECT_EQ(talk->title(), "Morning Talk");
    // Index 0 is the GREETING node because the entry node is kept apart from nodes() and has its
    // own accessor.
    EXPECT_EQ(FileManager::DialogueNameToNodeGuid(*talk, "Morning Talk/GREETING"),
              std::string(talk->nodes()[0].guid));
    EXPECT_FALSE(FileManager::DialogueNameToDialogueGuid("morning talk")); // case-sensitive
    // Without the part after the slash no node is named, so the answer is empty although the
    // dialogue exists.
    EXPECT_FALSE(FileManager::DialogueNameToNodeGuid(*talk, "Morning Talk"));

    const DialogueNode* greeting = talk->GetNodeByCustomId("GREETING");
    ASSERT_TRUE(greeting);
    // A node points back to its dialogue, and the look-ups hand out pointers to the same object
    // rather than copies, which is why the checks here can compare addresses.
    EXPECT_EQ(greeting->dialogue, talk.get());
    EXPECT_EQ(talk->GetNodeByGuid(greeting->guid), greeting);
    EXPECT_EQ(LoquentManager::GetNodeByGuid(greeting->guid), greeting);
    EXPECT_EQ(LoquentManager::GetNodeByCustomId("WHEELS")->type, DialogueNodeType::Item);
    EXPECT_EQ(talk->GetNodeByGuid(talk->entryNode().guid), nullptr); // the entry node is not searched
    EXPECT_EQ(talk->GetFirstContentNode(), greeting);
    ASSERT_EQ(greeting->texts().size(), 3u);
    // texts() holds the raw text. The bracket that picks a wording by visit count is worked out
    // only when a walk shows the node.
    EXPECT_EQ(greeting->texts()[0], "[$count$?Hi.|Hi again.|You again?]");
    EXPECT_EQ(greeting->GetActor()->name, "DERA");

    // Labels are text nodes found by custom id.
    auto labels =
        LoquentManager::GetLoadedDialogueByGuid(*FileManager::DialogueNameToDialogueGuid("UI Labels"));
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->GetNodeByCustomId("ONLY_CHOICE_REMAINING")->texts()[0], "Only one way left: %%");
    // The literal's doubled backslashes are single ones in the text. They are still there because
    // the text has not been parsed.
    EXPECT_EQ(labels->GetNodeByCustomId("BRACKETS_SAMPLE")->texts()[0], "Press \\[A\\] to skate");

    // Collections and the index order.
    DialogueCollection* boards = DialogueCollection::ByName("Boards");
    ASSERT_TRUE(boards);
    // A load leaves this collection's dialogues out, yet the next line finds one by name, so that
    // look-up does not depend on what is loaded.
    EXPECT_TRUE(boards->loadedDialogues.empty());
    EXPECT_TRUE(boards->GetDialogueGuidByName("Story Board"));
    auto names = LoquentManager::GetProjectDialogueNames();
    ASSERT_TRUE(names);
    // The names follow the index order and include dialogues that are not loaded.
    EXPECT_EQ(names->back(), "Story Board");
    auto walk =
        LoquentManager::GetLoadedDialogueByGuid(*FileManager::DialogueNameToDialogueGuid("Test Walk"));
    EXPECT_EQ(LoquentManager::GetNextDialogueGuid(*walk),
              FileManager::DialogueNameToDialogueGuid("Test Choices"));
    EXPECT_EQ(LoquentManager::GetPrevDialogueGuid(*walk), *guid); // across the collection boundary
    // With true the search stays inside the collection of Test Walk. Nothing comes before it
    // there, although the call above finds Morning Talk in the collection before.
    EXPECT_FALSE(LoquentManager::GetPrevDialogueGuid(*walk, true));
    const DialogueNode* jump = walk->GetNodeByCustomId("JUMP");
    EXPECT_EQ(jump->GetJumpToDialogueData().dialogueGuid,
              FileManager::DialogueNameToDialogueGuid("Test Choices"));
    // A non-content node found with traversal gives the next content node.
    const DialogueNode* note = &walk->nodes()[1];
    EXPECT_EQ(note->type, DialogueNodeType::Note);
    EXPECT_EQ(walk->GetNodeByGuid(note->guid, true), walk->GetNodeByCustomId("SECOND"));
}

TEST_F(ProjectLoadTest, ReferencesResolveOnceAndKeepTheirGuids) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    // GetNode looks the name up and writes the GUIDs it finds into the reference itself, so the
    // object changes on first use.
    DialogueReference ref;
    ref.mode = ReferenceMode::ByName;
    ref.name = "UI Labels/NEW_QUEST";
    const DialogueNode* node = ref.GetNode();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->texts()[0], "New quest");
    EXPECT_FALSE(ref.guid.empty());
    EXPECT_EQ(ref.nodeGuid, std::string(node->guid));

    DialogueReference whole;
    whole.mode = ReferenceMode::ByName;
    whole.name = "Test Walk";
    // A name without a node part still gives a node, so a whole dialogue can be referred to
    // without knowing the id of its first node.
    EXPECT_EQ(whole.GetNode()->customId, "FIRST");

    // The copy is already resolved and its name is still valid. Getting null for the altered
    // nodeGuid shows that a filled GUID is used before the name.
    DialogueReference missingNode = ref;
    missingNode.nodeGuid = "no-such-node";
    EXPECT_EQ(missingNode.GetNode(), nullptr);

    LoquentManager::UnloadProject();
    EXPECT_EQ(ref.GetNode(), nullptr); // not loaded
    EXPECT_FALSE(ref.guid.empty());    // but the GUIDs stay

    // The bundled project does have an actor called SHRINK, but the project has just been
    // unloaded, so the look-up gives null and logs an error.
    ActorReference actor;
    actor.mode = ReferenceMode::ByName;
    actor.name = "SHRINK";
    EXPECT_EQ(actor.Get(), nullptr);
    EXPECT_TRUE(LoggedError("Actor could not be found"));
}

TEST_F(ProjectLoadTest, ActorsFromTheProject) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    auto dera = Actor::ByName("DERA");
    ASSERT_TRUE(dera);
    EXPECT_EQ(dera->gender, Gender::Female);
    EXPECT_TRUE(dera->Is(ActorType::NPC));
    // None matches an NPC as well, so as a filter it lets actors of other types through instead of
    // standing for a type of its own.
    EXPECT_TRUE(dera->Is(ActorType::None));
    EXPECT_EQ(Actor::ByGuid(dera->guid), dera);
    EXPECT_EQ(Actor::ByType(ActorType::Player)->name, "VIDO");
    EXPECT_EQ(Actor::GetAll(ActorType::Star), nullptr); // null, not an empty list
    // Without an argument nothing is filtered out, so the count equals that of the list in
    // LoquentData.
    EXPECT_EQ(Actor::GetAll()->size(), LoquentData::I()->actors.size());
    EXPECT_TRUE(Actor::ByName("SHRINK"));
    EXPECT_TRUE(dera->GetPortraitByMood(":)").isBlank()); // no texture in the references: the blank one
    // Comparing addresses shows that a reference to the actor's own sprite comes back and not a
    // copy.
    EXPECT_EQ(&dera->GetPortraitByMood(":O"), &dera->portraitSprite);
    // The extra colours are resized on a copy to leave the shared actor as it is. Of the five
    // colours Clone carries over two.
    Actor many = *dera;
    many.extraColors.resize(5);
    EXPECT_EQ(many.Clone().extraColors.size(), 2u);
    EXPECT_EQ(Actor::ByGuid("nobody"), nullptr);
    EXPECT_TRUE(LoggedWarning("No actor exists with the given GUID (nobody)"));
}

// ---- broken copies

struct Fault {
    // Becomes the last part of the test's name through the generator at the end of the table.
    // GoogleTest wants it unique and made of letters, digits and underscores.
    const char* name;
    const char* file; // relative to the data folder; "" for none
    const char*
        from; // text replaced in it; "" with an empty `to`: the file is deleted; else `to` is the whole file
    const char* to;
    // The texts about missing files stop at the opening quote, because the path that follows
    // depends on where CopyAssets put the copy.
    const char* message; // an error that must be logged
    bool projectLoaded;  // the project still counts as loaded (a dialogue failed, not the project)
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one DialogueTest already has.
class ProjectFaultTest : public Testing::DialogueTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ProjectFaultTest, FailsCleanlyNamingTheFile) {
    const Fault& f = GetParam();
    auto root = CopyAssets();
    // The strings choose the damage. MalformedIndex has a `from`, so that text is swapped;
    // IndexNotAnObject has only a `to`, so the whole file becomes [1, 2]; MissingIndex has
    // neither, so the file is removed.
    if (*f.file) {
        if (*f.from)
            Edit(root / f.file, f.from, f.to);
        else if (*f.to)
            WriteText(root / f.file, f.to);
        else
            std::filesystem::remove(root / f.file);
    }
    WaitHandle h = LoadDemo();
    // A load that fails still gives a handle, which carries the errors. An empty handle would mean
    // that no load was started.
    ASSERT_TRUE(h);
    // Gives work put off to later frames a chance to end, so that the next check is about hanging
    // and not about speed.
    Frames(3);
    EXPECT_TRUE(h.IsDone()); // never waits for ever
    EXPECT_FALSE(h.Succeeded());
    EXPECT_TRUE(LoggedError(f.message)) << "expected: " << f.message;
    EXPECT_FALSE(h.Errors().empty());
    // The index, vars and actors files belong to the project itself, and a fault in one of them
    // undoes the load. A bad dialogue file costs only that dialogue, though the handle still
    // reports failure.
    EXPECT_EQ(LoquentManager::IsAnyProjectLoaded(), f.projectLoaded);
    EXPECT_TRUE(FileManager::DialoguesBeingLoaded().empty());
    if (f.projectLoaded) {
        // The broken dialogue leaves no empty placeholder behind.
        for (auto& c : FileManager::currProject()->collections)
            for (auto& d : c->loadedDialogues)
                EXPECT_TRUE(d->isFilled()) << d->title();
        // A row that gets here breaks a single dialogue, so one fewer is loaded than listed. In
        // TraversalInIndex the renamed entry stays in the index and is the one missing.
        EXPECT_EQ(FileManager::LoadedDialogues().size(), ListedDialogues() - 1);
    } else {
        // A failed load leaves no current project: the same path can be tried again.
        EXPECT_FALSE(FileManager::currProjectName());
        // For a project that is already current LoadDemo gives an empty handle, so a filled one
        // proves that the load was started again.
        EXPECT_TRUE(LoadDemo());
    }
}

// TruncatedVars cuts out a key and leaves its colon behind, which JSON does not allow;
// MalformedIndex puts an opening bracket between a key and its colon. EmptyDialogue writes a space
// and a newline, so a file of nothing but white space counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Faults, ProjectFaultTest,
    ::testing::Values(
        Fault{"MissingIndex", "dialogue/index.txt", "", "", "Project index file doesn't exist: \"", false},
        Fault{"MalformedIndex", "dialogue/index.txt", "\"collections\"", "\"collections\" [",
              "index.txt: not valid JSON", false},
        Fault{"IndexNotAnObject", "dialogue/index.txt", "", "[1, 2]",
              "index.txt: the file must hold one JSON object", false},
        Fault{"MissingVars", "dialogue/vars.txt", "", "", "Project vars file doesn't exist: \"", false},
        Fault{"TruncatedVars", "dialogue/vars.txt", "\"floatVals\"", "", "vars.txt: not valid JSON", false},
        Fault{"MissingActors", "dialogue/actors.txt", "", "", "Project actors file doesn't exist: \"", false},
        Fault{"MissingDialogueFile", "dialogue/03_Theatre/Morning Talk.txt", "", "",
              "Dialogue file doesn't exist: \"", true},
        Fault{"MalformedDialogue", "dialogue/09_Tests/Test Walk.txt", "\"nodes\"", "\"nodes\": {",
              "Test Walk.txt: not valid JSON", true},
        Fault{"EmptyDialogue", "dialogue/09_Tests/Test Walk.txt", "", " \n",
              "Test Walk.txt: the file is empty", true},
        Fault{"Utf16Garbage", "dialogue/actors.txt", "", "\xFF\xFE{\x00", "actors.txt: not valid JSON",
              false},
        Fault{"TraversalInIndex", "dialogue/index.txt", "\"name\": \"Morning Talk\"",
              "\"name\": \"../../../etc/passwd\"",
              "which is refused: '../../../etc/passwd.txt' holds a path separator", true}),
    [](const ::testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

TEST_F(ProjectLoadTest, BadValuesKeepDefaultsWithWarningsNamingTheFile) {
    auto root = CopyAssets();
    const auto walk = root / "dialogue/09_Tests/Test Walk.txt";
    // The first two edits damage a dialogue, where a bad value gives a warning and the default
    // stays. The last two damage variable definitions, which are logged as errors, yet the load as
    // a whole still succeeds.
    Edit(walk, "\"locMode\": 1", "\"locMode\": \"one\"");
    Edit(walk, "\"type\": 2", "\"type\": 99");
    const auto vars = root / "dialogue/vars.txt";
    // intVals has 38 entries, as the message below says, so 35 is a valid index and 350 is not.
    Edit(vars, "\"id\": \"TASK_ID\", \"index\": 35", "\"id\": \"TASK_ID\", \"index\": 350");
    // One edit causes two effects: MATCH_TITLE now has two definitions, and MATCH_OBJECTIVE has
    // none left, so its type is Unset.
    Edit(vars, "\"id\": \"MATCH_OBJECTIVE\"", "\"id\": \"MATCH_TITLE\"");

    WaitHandle h = LoadDemo();
    EXPECT_TRUE(h.Succeeded());
    EXPECT_TRUE(
        LoggedWarning("Test Walk.txt: entryNode: \"locMode\" should be a whole number; the default is kept"));
    EXPECT_TRUE(LoggedWarning("Test Walk.txt: node 0: \"type\" is 99, outside 0..12; the default is kept"));
    EXPECT_TRUE(LoggedError("vars.txt: index 350 of TASK_ID is outside intVals (size 38)"));
    EXPECT_TRUE(LoggedError("vars.txt: MATCH_TITLE is defined twice"));
    // An id whose index was refused can still be asked for: the answer is 0, not a read outside
    // the array.
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 0);
    EXPECT_EQ(LoquentVars::GetType("MATCH_OBJECTIVE"), DialogueVarType::Unset);
}

TEST_F(ProjectLoadTest, DuplicateGuidsKeepTheFirstWithAWarning) {
    auto root = CopyAssets();
    const auto file = root / "dialogue/09_Tests/Test Choices.txt";
    std::string text = ReadText(file);
    // Give the second node the first node's GUID.
    auto firstGuid = [&](std::size_t from) {
        // Finds the next GUID from `from` on and gives the position of its key together with its
        // value. The searched key, with its colon, space and opening quote, is 9 characters long,
        // so the value starts at at + 9 and runs for the 36 characters of a GUID.
        auto at = text.find("\"guid\": \"", from);
        return std::pair{at, text.substr(at + 9, 36)};
    };
    auto entry = firstGuid(text.find("\"entryNode\""));
    auto pick = firstGuid(text.find("\"nodes\""));
    // pick.first is where the first node's key begins. Starting 10 characters further on skips
    // that match, so the search finds the GUID after it.
    auto left = firstGuid(pick.first + 10);
    // The old and the new GUID are both 36 characters long, so the rest of the text keeps its
    // place.
    text.replace(left.first + 9, 36, pick.second);
    (void)entry;
    WriteText(file, text);
    EXPECT_TRUE(LoadDemo().Succeeded());
    EXPECT_TRUE(LoggedWarning("has the GUID " + pick.second + " of an earlier node"));
    auto d =
        LoquentManager::GetLoadedDialogueByGuid(*FileManager::DialogueNameToDialogueGuid("Test Choices"));
    // Two nodes now share this GUID, and PICK is the earlier of them.
    EXPECT_EQ(d->GetNodeByGuid(pick.second)->customId, "PICK");
}

// Reading files ahead on worker threads must not change what a load does or says, in what order.
TEST_F(ProjectLoadTest, ReadingAheadChangesNothingObservable) {
    auto root = CopyAssets();
    // The copy is damaged on purpose: a missing file and a bad value make both runs log errors and
    // warnings, so the comparison covers messages as well as loaded data.
    std::filesystem::remove(root / "dialogue/03_Theatre/Morning Talk.txt");
    Edit(root / "dialogue/09_Tests/Test Walk.txt", "\"time\": 2.5", "\"time\": \"long\"");
    auto run = [&](int workers) {
        // Without the reset the second run would find the same path already loaded, and LoadDemo
        // would do nothing.
        LoquentManager::ResetForTests();
        ProjectFiles::SetDataLocation(root);
        FileManager::readAheadWorkers = workers;
        // Drops the messages of the run before, which would otherwise stand at the head of this
        // run's list.
        logs.clear();
        WaitHandle h = LoadDemo();
        std::vector<std::string> seen;
        for (auto& e : logs) {
            const auto at = e.message.find("Loquent :: "); // the frame colour differs from run to run
            // The log type goes in front of the text, so a message that turned from a warning into
            // an error would also count as a difference.
            seen.push_back(std::to_string(int(e.type)) +
                           (at == std::string::npos ? e.message : e.message.substr(at)));
        }
        // Title and node count are added in the order in which the dialogues are held, so a
        // changed loading order would show up too.
        for (auto& d : FileManager::LoadedDialogues())
            seen.push_back(d->title() + " " + std::to_string(d->nodes().size()));
        seen.push_back(h.Succeeded() ? "ok" : "failed");
        return seen;
    };
    const auto alone = run(0);
    const auto ahead = run(4);
    EXPECT_EQ(alone, ahead);
    // Equal lists alone would not prove that the damaged copy was loaded; the removed dialogue
    // must show up as a failure.
    EXPECT_NE(std::find(alone.begin(), alone.end(), "failed"), alone.end());
}

TEST_F(ProjectLoadTest, InvalidProjectPathsAreRefused) {
    // Covers an empty path, one without the expected folders, one that stops before a project
    // name, one that climbs with "..", one under another root and one with a backslash.
    for (const char* path : {"", "short", "Skatefable/data/assets/", "Skatefable/data/assets/../secrets",
                             "Elsewhere/data/assets/dialogue", "Skatefable/data/assets/a\\b"}) {
        // Keeps the error logged for one path from satisfying the check for the next.
        logs.clear();
        EXPECT_FALSE(LoquentManager::LoadProject(path, true)) << path;
        EXPECT_TRUE(LoggedError("invalid project path")) << path;
    }
    // A trailing separator still names the project.
    EXPECT_TRUE(LoquentManager::LoadProject("Skatefable/data/assets/dialogue/", true).Succeeded());
    EXPECT_EQ(FileManager::currProjectName(), "dialogue");
}

TEST_F(ProjectLoadTest, MissingSettingsLeaveTheFacadeAnsweringNone) {
    auto root = CopyAssets();
    // Without this file the engine does not start. LoadDemo then gives an empty handle, and the
    // static calls below answer null or 0 instead of needing a component.
    std::filesystem::remove(root / "Loquent/Resources/-LoquentData.json");
    EXPECT_FALSE(LoadDemo());
    // Guards the two indexed reads. Their order counts as well: the cause is logged before the
    // consequence.
    ASSERT_GE(logs.size(), 2u);
    EXPECT_NE(logs[0].message.find("No \"-LoquentData\" file present in the \"Loquent/Resources\" directory"),
              std::string::npos);
    EXPECT_NE(logs[1].message.find("Exit with startup error. Beware, nothing will work"), std::string::npos);
    EXPECT_EQ(LoquentManager::component(), nullptr);
    EXPECT_EQ(LoquentManager::maxChoicesReturned(), 0);
    std::shared_ptr<const Dialogue> d;
    EXPECT_FALSE(LoquentManager::LoadDialogue("x", &d));
    EXPECT_EQ(d, nullptr);
    EXPECT_TRUE(LoggedError("LoadDialogue: the engine did not start"));
}

TEST_F(ProjectLoadTest, SimulatedLoadingTimesSpreadTheLoadOverFramesAndUnloadStopsIt) {
    auto root = CopyAssets();
    Edit(root / "Loquent/Resources/-LoquentData.json", "\"isDebug\": false", "\"isDebug\": true");
    Edit(root / "Loquent/Resources/-LoquentData.json", "\"fooSimulateLoadingTimes\": false",
         "\"fooSimulateLoadingTimes\": true");
    // Shortens the wait per dialogue to a tenth of a second, on which the lengths of the
    // RunSeconds calls below are based.
    Edit(root / "Loquent/Resources/-LoquentData.json", "\"loadingTimePerDialogue\": 1.0",
         "\"loadingTimePerDialogue\": 0.1");
    WaitHandle h = LoadDemo();
    ASSERT_TRUE(h);
    EXPECT_FALSE(h.IsDone());
    EXPECT_TRUE(LoquentManager::IsAnyProjectLoaded()); // loaded before its dialogues
    // The first collection's dialogues load side by side.
    EXPECT_EQ(FileManager::DialoguesBeingLoaded().size(),
              FileManager::currProjectIndex()->collections[0].dialogues.size());

    // A dialogue being loaded is not handed out twice.
    std::shared_ptr<const Dialogue> again;
    EXPECT_FALSE(FileManager::LoadDialogue(FileManager::DialoguesBeingLoaded()[0], &again));
    EXPECT_EQ(again, nullptr);

    // Long enough for two waits of 0.1 seconds but not for the whole project, so the unload
    // strikes in the middle of the load.
    RunSeconds(0.25);
    EXPECT_FALSE(h.IsDone());
    EXPECT_GE(FileManager::LoadedDialogues().size(), 1u);
    LoquentManager::UnloadProject();
    EXPECT_TRUE(h.IsDone());
    // A stopped load counts as done, so nothing goes on waiting for it, but not as a success.
    EXPECT_TRUE(h.WasStopped());
    EXPECT_FALSE(h.Succeeded());
    EXPECT_TRUE(FileManager::LoadedDialogues().empty());
    EXPECT_TRUE(Logged("Project \"dialogue\" unloaded", Engine::LogType::Info));
    // Runs well past the waits that were under way, so a load that had survived the unload would
    // show itself here.
    RunSeconds(1.0);
    EXPECT_TRUE(FileManager::LoadedDialogues().empty()); // nothing completes into the unloaded project

    // Loaded again, it completes after one simulated wait per dialogue, collection by collection.
    h = LoadDemo();
    // Leaves room for twenty waits of 0.1 seconds one after another.
    RunSeconds(2.0);
    EXPECT_TRUE(h.Succeeded());
    EXPECT_EQ(FileManager::LoadedDialogues().size(), ListedDialogues());
}

TEST_F(ProjectLoadTest, LoadDialogueOfALoadedDialogueGivesItAtOnce) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    auto guid = *FileManager::DialogueNameToDialogueGuid("Test Walk");
    auto loaded = FileManager::GetLoadedDialogueByGuid(guid);
    std::shared_ptr<const Dialogue> out;
    // The handle is empty because there is nothing to wait for: the dialogue is handed over
    // through `out` within the call.
    EXPECT_FALSE(LoquentManager::LoadDialogue(guid, &out, LoadDialogueOptions::ResetLocalDataAndStart));
    EXPECT_EQ(out, loaded);
    // The engine's own walk of it starts at once, on its first content node.
    EXPECT_EQ(DialogueRunner::Staged(loaded).GetCurrNode(), loaded->GetFirstContentNode());
    EXPECT_FALSE(LoquentManager::LoadDialogue("not-a-guid", &out));
    // `out` held Test Walk before this call. A failed look-up sets it to null, so an old result
    // cannot be taken for a new one.
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(LoggedError("No dialogue exists with the given GUID (not-a-guid)"));

    // Unloaded, the held object stays valid; loading it again makes a new one with the same data.
    LoquentManager::UnloadDialogue(guid);
    EXPECT_FALSE(FileManager::IsDialogueLoaded(guid));
    EXPECT_EQ(loaded->title(), "Test Walk");
    WaitHandle h = LoquentManager::LoadDialogue(guid, &out);
    EXPECT_TRUE(h.Succeeded());
    // `loaded` still keeps the old object alive, so the new one cannot lie at the same address and
    // the comparison means something.
    EXPECT_NE(out, loaded);
    EXPECT_EQ(out->nodes().size(), loaded->nodes().size());
}

TEST_F(ProjectLoadTest, PoolUnloadsTheOldestUnlockedDialogues) {
    // Passing false opens the project without loading its dialogues, which lets the test choose
    // the order in which they come in.
    ASSERT_TRUE(LoadDemo(false).Succeeded());
    std::vector<std::string> guids;
    for (const char* n : {"UI Labels", "Quest Intro", "Morning Talk", "Test Walk"})
        guids.push_back(*FileManager::DialogueNameToDialogueGuid(n));
    // The oldest of the four is locked, so the pool has to pass over it.
    ASSERT_TRUE(LoquentManager::LoadDialogues(std::span(guids).first(1), true).Succeeded()); // locked
    std::shared_ptr<const Dialogue> d;
    LoquentManager::LoadDialogue(guids[1], &d);
    LoquentManager::LoadDialogue(guids[2], &d);
    // Three dialogues are loaded, which fits a pool of three. The fourth makes one too many:
    // guids[0] is the oldest but locked, so guids[1] goes and the two newest stay.
    LoquentManager::SetPooling(3);
    LoquentManager::LoadDialogue(guids[3], &d);
    EXPECT_TRUE(FileManager::IsDialogueLoaded(guids[0]));
    EXPECT_FALSE(FileManager::IsDialogueLoaded(guids[1]));
    EXPECT_TRUE(FileManager::IsDialogueLoaded(guids[2]));
    EXPECT_TRUE(FileManager::IsDialogueLoaded(guids[3]));
}

} // namespace
