// The story-variable catalogue against the shipped variable list, and the generator that makes both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "DialogueFixture.h"
#include "dialogue/FileManager.h"
#include "dialogue/LoqVar.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentManager.h"

using namespace KX::Loquent;

namespace {

class CatalogueTest : public Testing::DialogueTest {};

TEST(CatalogueGenerator, GeneratedFilesAreUpToDate) {
    // Fails when tools/story_vars.tsv changed without running the generator (or the outputs were edited).
    const std::string command =
        "python3 \"" + std::string(SKATEFABLE_SOURCE_DIR) + "/tools/gen_story_vars.py\" --check";
    EXPECT_EQ(std::system(command.c_str()), 0)
        << "run tools/gen_story_vars.py and commit vars.txt and LoqVar.h";
}

TEST_F(CatalogueTest, ShippedVariablesMatchTheCatalogue) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    const LoquentVars* vars = LoquentManager::currVars();
    ASSERT_TRUE(vars);
    EXPECT_EQ(vars->globalVars.size(), LoqVar::All.size()); // the group rows were dropped
    int counts[8] = {};
    std::set<std::string_view> names;
    for (const auto& e : LoqVar::All) {
        const DialogueVar* v = vars->GetGlobalVarById(e.name);
        ASSERT_TRUE(v) << e.name;
        EXPECT_EQ(v->type, e.type) << e.name;
        EXPECT_FALSE(v->isGetter) << e.name;
        ++counts[static_cast<int>(e.type)];
        names.insert(e.name);
    }
    EXPECT_EQ(names.size(), 182u);
    EXPECT_EQ(counts[int(DialogueVarType::String)], 108);
    EXPECT_EQ(counts[int(DialogueVarType::Int)], 38);
    EXPECT_EQ(counts[int(DialogueVarType::Bool)], 31);
    EXPECT_EQ(counts[int(DialogueVarType::Float)], 5);
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "INTRO");
    EXPECT_EQ(LoqVar::QUEST_NEXT_SCENE.Get(), "");
}

TEST_F(CatalogueTest, HandlesReadAndWriteTheStore) {
    EXPECT_EQ(static_cast<int>(LoqVar::TASK_ID), 0); // before the project: neutral, with the warning
    EXPECT_TRUE(LoggedWarning("before loading its project"));
    ASSERT_TRUE(LoadDemo().Succeeded());
    LoqVar::TASK_ID = 5;
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 5);
    LoquentVars::SetFloat("QUEST_PRIORITY", 2.5f); // as a script's assignment would
    EXPECT_FLOAT_EQ(LoqVar::QUEST_PRIORITY, 2.5f);
    LoqVar::CMD = "COMPUTE_WORLD_SETUP";
    EXPECT_EQ(LoqVar::CMD.Get(), "COMPUTE_WORLD_SETUP");
    EXPECT_EQ(LoqVar::CMD.Get(), "COMPUTE_WORLD_SETUP"); // reading does not clear
    LoqVar::QUEST_CAN_RUN = true;
    EXPECT_TRUE(LoqVar::QUEST_CAN_RUN.Get());
    LoqVar::Label = "x";
    EXPECT_EQ(LoquentVars::GetString("Label"), "x");
    EXPECT_EQ(LoquentVars::GetType("LABEL"), DialogueVarType::Unset); // names are case-sensitive
}

} // namespace
