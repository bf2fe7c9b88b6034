// The per-dialogue local data store: counts, selections, the smart random pick, resets and saves,
// and what one walk of a dialogue leaves for the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DialogueFixture.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LoquentManager.h"
#include "engine/Random.h"

using namespace KX::Loquent;
using Nodes = LocalDataStore::NodeLocalData;

namespace {

class LocalDataTest : public Testing::DialogueTest {};

TEST_F(LocalDataTest, CountsAreStoredOnlyWhenNonZero) {
    Nodes::SetCount("d", "n", 2);
    EXPECT_EQ(Nodes::GetCount("d", "n"), 2);
    EXPECT_EQ(Nodes::StoredDialogueGuids(), (std::vector<std::string>{"d"}));
    Nodes::SetCount("d", "n", 0);
    EXPECT_EQ(Nodes::GetCount("d", "n"), 0);
    EXPECT_TRUE(Nodes::StoredDialogueGuids().empty()); // pruned
    Nodes::SetCount("d", "absent", 0);
    EXPECT_TRUE(Nodes::StoredDialogueGuids().empty());

    // A node with a selection but no count is saved with count 0.
    Nodes::SetCount("d", "a", 1);
    Nodes::SetSelectedState("d", "b", 1, true);
    std::vector<SDDialogueLocalData> saved;
    LocalDataStore::SaveAllTo(saved);
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(saved[0].nodesData);
    EXPECT_EQ(saved[0].nodesData->nodesGuids, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(saved[0].nodesData->nodeData[1].count, 0);
}

TEST_F(LocalDataTest, SelectionsKeepTheOrderTheyWereFirstMade) {
    Nodes::SetSelectedState("d", "n", 2, true);
    Nodes::SetSelectedState("d", "n", 0, true);
    Nodes::SetSelectedState("d", "n", 2, true); // again: stays where it was
    EXPECT_EQ(Nodes::GetLastSelectedState("d", "n"), 0);
    EXPECT_TRUE(Nodes::GetSelectedState("d", "n", 2));
    Nodes::SetSelectedState("d", "n", 0, false);
    Nodes::SetSelectedState("d", "n", 2, false);
    EXPECT_EQ(Nodes::GetLastSelectedState("d", "n"), -1);
    EXPECT_TRUE(Nodes::StoredDialogueGuids().empty());
    Nodes::SetSelectedState("d", "n", 1, true);
    Nodes::ResetAllSelectedStatesForNode("d", "n");
    EXPECT_EQ(Nodes::StoredDialogueGuids().size(), 1u); // the emptied map stays listed
}

TEST_F(LocalDataTest, SmartRandomRepeatsNothingUntilEveryElementWasUsed) {
    Engine::Random::SetMasterSeed(7);
    // Two variants alternate strictly.
    int last = Nodes::GetSetSmartRandomTextIndex("d", "two", 2, true);
    for (int k = 0; k < 10; ++k) {
        int pick = Nodes::GetSetSmartRandomTextIndex("d", "two", 2, true);
        EXPECT_NE(pick, last);
        last = pick;
    }
    // Three: each cycle is a permutation, and a new cycle never starts with the last pick.
    for (int round = 0; round < 20; ++round) {
        std::set<int> cycle;
        int previous = Nodes::GetLastSelectedState("d", "three");
        for (int k = 0; k < 3; ++k) {
            int pick = Nodes::GetSetSmartRandomTextIndex("d", "three", 3, true);
            if (k == 0) {
                EXPECT_NE(pick, previous);
            }
            cycle.insert(pick);
        }
        EXPECT_EQ(cycle.size(), 3u);
    }
    EXPECT_EQ(Nodes::GetSetSmartRandomTextIndex("d", "one", 1, true), 0);
    EXPECT_EQ(Nodes::GetSetSmartRandomTextIndex("d", "zero", 0, true), 0);
    EXPECT_EQ(Nodes::GetSelectedStates("d", "one"), nullptr);
}

TEST_F(LocalDataTest, SmartRandomSurvivesAStaleRestoredList) {
    // A save from an older project: more entries than the node now has elements, all of them used.
    SDDialogueLocalData record;
    record.dialogueGuid = "d";
    record.nodesData.emplace();
    record.nodesData->nodesGuids = {"n"};
    record.nodesData->nodeData.push_back(
        {0, std::vector<TextSelectedState>{{5, true}, {0, true}, {1, true}, {9, true}}});
    LocalDataStore::LoadAllFrom({record});
    for (int k = 0; k < 10; ++k) {
        int pick = Nodes::GetSetSmartRandomTextIndex("d", "n", 2, true); // ends: never loops for ever
        EXPECT_TRUE(pick == 0 || pick == 1);
    }
    // A look-ahead that finds the cycle full starts a new one too.
    Nodes::ResetAllSelectedStatesForNode("d", "m");
    Nodes::SetSelectedState("d", "m", 0, true);
    Nodes::SetSelectedState("d", "m", 1, true);
    Nodes::GetSetSmartRandomTextIndex("d", "m", 2, false);
    EXPECT_EQ(Nodes::GetSelectedStates("d", "m"), nullptr);
}

TEST_F(LocalDataTest, ResetOfOneDialogueLeavesTheOthersAndKeepsItsVariablesObject) {
    LoquentLocalVars& a = LocalDataStore::LocalVars::Get("a");
    a.SetInt("$x", 1);
    LocalDataStore::LocalVars::Get("b").SetInt("$x", 2);
    Nodes::SetCount("a", "n", 4);
    Nodes::SetCount("b", "n", 5);
    LocalDataStore::ResetToDefault("a");
    EXPECT_EQ(&LocalDataStore::LocalVars::Get("a"), &a);
    EXPECT_FALSE(a.Exists("$x"));
    EXPECT_EQ(Nodes::GetCount("a", "n"), 0);
    EXPECT_EQ(Nodes::GetCount("b", "n"), 5);
    EXPECT_EQ(LocalDataStore::LocalVars::Get("b").GetInt("$x"), 2);

    // After a reset of all, a save still holds one (empty) record per variables object.
    LocalDataStore::ResetAllToDefault();
    std::vector<SDDialogueLocalData> saved;
    LocalDataStore::SaveAllTo(saved);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved[0].vars && saved[0].vars->ids.empty());
    EXPECT_FALSE(saved[0].nodesData);
}

TEST_F(LocalDataTest, SaveAndRestoreRoundTrip) {
    LocalDataStore::LocalVars::Get("a").SetString("$alternative", "FIRST");
    Nodes::SetCount("a", "n1", 2);
    Nodes::SetSelectedState("a", "n2", 1, true);
    Nodes::SetCount("c", "n1", 1);
    std::vector<SDDialogueLocalData> saved;
    LocalDataStore::SaveAllTo(saved);
    LocalDataStore::Clear();
    SDDialogueLocalData noGuid;
    saved.push_back(noGuid); // skipped
    LocalDataStore::LoadAllFrom(saved);
    EXPECT_EQ(LocalDataStore::LocalVars::Get("a").GetValue("$alternative"), "FIRST");
    EXPECT_EQ(Nodes::GetCount("a", "n1"), 2);
    EXPECT_TRUE(Nodes::GetSelectedState("a", "n2", 1));
    EXPECT_EQ(Nodes::GetCount("c", "n1"), 1);
    // Every restored dialogue gets a variables object, also one that saved none.
    EXPECT_EQ(LocalDataStore::LocalVars::StoredDialogueGuids(), (std::vector<std::string>{"a", "c"}));
}

// What a walk leaves behind lives in the store, not in the dialogue: the next walk of the same
// dialogue sees it, also after the dialogue was unloaded and loaded again.
TEST_F(LocalDataTest, LocalDataOfADialogueAcrossTwoWalks) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    const std::string guid = *FileManager::DialogueNameToDialogueGuid("Morning Talk");
    auto talk = FileManager::GetLoadedDialogueByGuid(guid);
    auto walk = [](const Dialogue& d, int choice) {
        // Enter the content nodes along the way (as the runner does) and take one choice.
        for (const DialogueNode* n = d.GetFirstContentNode(); n;) {
            n->SetCount(n->count() + 1);
            if (n->type == DialogueNodeType::Choice) {
                LocalDataStore::NodeLocalData::SetSelectedState(d.guid(), n->guid, choice, true);
                d.localVars().SetString("$plan", choice == 0 ? "train" : "rest");
                return;
            }
            n = n->nodeConnectionsGuids.empty() ? nullptr : d.GetNodeByGuid(n->nodeConnectionsGuids[0]);
        }
    };
    walk(*talk, 0);
    const DialogueNode* hi = talk->GetNodeByCustomId("GREETING");
    EXPECT_EQ(hi->count(), 1);

    LoquentManager::UnloadDialogue(guid);
    std::shared_ptr<const Dialogue> again;
    ASSERT_TRUE(LoquentManager::LoadDialogue(guid, &again).Succeeded());
    ASSERT_NE(again, talk);
    const DialogueNode* hi2 = again->GetNodeByCustomId("GREETING");
    EXPECT_EQ(hi2->count(), 1); // the second walk starts where the first left off
    EXPECT_EQ(again->localVars().GetValue("$plan"), "train");
    EXPECT_EQ(&again->localVars(), &talk->localVars());
    walk(*again, 1);
    EXPECT_EQ(hi2->count(), 2);
    EXPECT_EQ(hi->count(), 2); // one store for both objects of the dialogue
    const DialogueNode* ask = &again->nodes()[2];
    EXPECT_TRUE(LocalDataStore::NodeLocalData::GetSelectedState(guid, ask->guid, 0));
    EXPECT_TRUE(LocalDataStore::NodeLocalData::GetSelectedState(guid, ask->guid, 1));
    EXPECT_EQ(again->localVars().GetValue("$plan"), "rest");

    again->ResetLocalData();
    EXPECT_EQ(hi2->count(), 0);
    EXPECT_FALSE(again->localVars().Exists("$plan"));
    // The dialogue itself never changed.
    EXPECT_EQ(hi2->texts()[0], "[$count$?Hi.|Hi again.|You again?]");

    LoquentManager::UnloadProject();
    EXPECT_TRUE(LocalDataStore::LocalVars::StoredDialogueGuids().empty());
}

} // namespace
