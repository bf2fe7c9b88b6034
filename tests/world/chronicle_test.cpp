// The bundled story's strange day: every story beat the game knows is fired by the demo, the
// beats play in the house without a fault, and each state an object passes through on the way
// comes back whole from a save and a Continue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "HouseTest.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManager.h"
#include "dialogue/LoqVar.h"
#include "story/InventoryObject.h"
#include "story/MentalStateChanger.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "world/StorySpecialEvents.h"

namespace {

using namespace Testing;
namespace LoqVar = KX::Loquent::LoqVar;

// The tags a text assigns to STORY_SPECIAL_EVENT.
std::vector<std::string> FiredBy(std::string_view text) {
    static constexpr std::string_view kAssign = "STORY_SPECIAL_EVENT = \"";
    std::vector<std::string> tags;
    for (std::size_t at = text.find(kAssign); at != std::string_view::npos; at = text.find(kAssign, at + 1)) {
        const std::size_t from = at + kAssign.size();
        tags.emplace_back(text.substr(from, text.find('"', from) - from));
    }
    return tags;
}

class ChronicleTest : public BundledHouseTest {
  protected:
    // No error but the test's missing audio catalogue (the house's sounds play without one).
    void ExpectNoFault() {
        for (const auto& e : logs) {
            if (e.message.find("SFAudioManager") != std::string::npos) continue;
            EXPECT_NE(e.type, Engine::LogType::Error) << e.message;
        }
    }
};

TEST_F(ChronicleTest, EveryBeatTheHouseKnowsIsFiredByTheBundledStory) {
    std::set<std::string> fired;
    for (const auto& dialogue : KX::Loquent::FileManager::LoadedDialogues())
        for (const KX::Loquent::DialogueNode& node : dialogue->nodes())
            for (std::string_view text : node.texts())
                for (const std::string& tag : FiredBy(text))
                    fired.insert(tag);
    for (std::string_view tag : SF::StorySpecialEvents::KnownTags())
        EXPECT_TRUE(fired.count(std::string(tag))) << tag << " is fired by no dialogue of the demo";
    for (const std::string& tag : fired)
        EXPECT_NE(std::find(SF::StorySpecialEvents::KnownTags().begin(),
                            SF::StorySpecialEvents::KnownTags().end(), tag),
                  SF::StorySpecialEvents::KnownTags().end())
            << tag << " is fired by the demo but no beat answers it";
}

TEST_F(ChronicleTest, TheStrangeDaysBeatsPlayInTheHouseAndEveryObjectStateComesBackFromASave) {
    BuildHouse();
    for (const char* card :
         {"MAGIC_MILK_CARD", "SOFT_RIVALS_CARD", "FRIENDLY_REFEREE_CARD", "INVINCIBLE_30_CARD"})
        shell->images[card] = card; // the cards' pictures, as the game's image table names them
    auto* events = SF::StorySpecialEvents::I();
    ASSERT_NE(events, nullptr);
    SF::StoryRun& run = *SF::StoryRun::Current();
    const auto quest = Loaded("Quest Strange Day");
    ASSERT_TRUE(quest);

    // The quest's first task, as the director asks for it, with the command bus after every node.
    LoqVar::CMD.Set("SET_TASK_AND_PARAMS");
    LoqVar::TASK_ID.Set(0);
    SF::MentalStateChanger::ResetGuard();
    KX::Loquent::DialogueRunner walk(quest);
    std::set<std::string> fired;
    std::map<std::string, std::vector<nlohmann::json>> states; // every distinct record of each object
    for (const KX::Loquent::DialogueNode* node = walk.Start(); node; node = walk.Next(0)) {
        const std::vector<std::string> tags = FiredBy(node->texts().empty() ? "" : node->texts()[0]);
        SF::MentalStateChanger::ChangeOrReadFromLoqVars(node, nullptr, true);
        for (const std::string& tag : tags) {
            EXPECT_EQ(events->LatestSpecialEvent, tag);
            fired.insert(tag);
        }
        for (const auto& object : run.Objects) {
            std::vector<nlohmann::json>& seen = states[object->ID()];
            const nlohmann::json now = object->GetPersistence();
            if (std::find(seen.begin(), seen.end(), now) == seen.end()) seen.push_back(now);
        }
    }
    EXPECT_EQ(fired.size(), SF::StorySpecialEvents::KnownTags().size());
    ExpectNoFault();
    logs.clear();
    RunSeconds(6); // the beats' delayed steps
    ExpectNoFault();

    // Where the day leaves the house: the cat gone until the quest's end gives it to Vido, the
    // fire out, the cards his.
    SF::NPC* vido = SF::NPC::Vido();
    EXPECT_FALSE(run.GetObject("CAT").Exists);
    EXPECT_FALSE(run.GetObject("FIRE_EXTINGUISHER").Exists);
    for (const char* card :
         {"ENERGY_BONUS", "MAGIC_MILK", "SOFT_RIVALS", "FRIENDLY_REFEREE", "INVINCIBLE_30"})
        EXPECT_EQ(run.GetObject(card).GetInPossessionOf(), vido) << card;
    EXPECT_TRUE(events->SettingsButton && events->SettingsButton->activeSelf())
        << "the settings button is back after the read-only house";
    EXPECT_GE(director->AllNews.size(), 3u);

    // A save in any of those states and a Continue give the object back as it was saved.
    std::size_t checked = 0;
    for (const auto& [id, records] : states) {
        SF::InventoryObject& object = run.GetObject(id);
        for (const nlohmann::json& saved : records) {
            object.Setup(); // as a Continue's new run has it
            object.SetPersistence(saved.get<SF::InventoryChangingData>());
            EXPECT_EQ(nlohmann::json(object.GetPersistence()), saved) << id;
            ++checked;
        }
    }
    EXPECT_GE(states["CAT"].size(), 6u) << "the cat changes hands and rooms all day";
    EXPECT_GT(checked, run.Objects.size() * 2);
}

} // namespace
