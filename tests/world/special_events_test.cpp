// The story beats of STORY_SPECIAL_EVENT: each tag's objects before and after, the beats that do
// more than move objects, and the skates' callbacks brought back after Continue.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <span>
#include <string>

#include "dialogue/LoqVar.h"
#include "engine/GameObject.h"
#include "engine/Scheduler.h"
#include "story/Dramaturg.h"
#include "story/InventoryObject.h"
#include "story/LeagueTeam.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "story/StoryTest.h"
#include "world/StorySpecialEvents.h"
#include "world/WorldState.h"

namespace {

using namespace Testing;
namespace LoqVar = KX::Loquent::LoqVar;
using L = SF::WorldLocationName;

// Every object a beat touches.
constexpr const char* kObjects[] = {"CAT",
                                    "FIRE_EXTINGUISHER",
                                    "FAKE_CAT",
                                    "TRAITOR_CONTRACT",
                                    "WINNING_CODE",
                                    "ENERGY_BONUS",
                                    "ORB",
                                    "SKATES",
                                    "ANNESTABLET",
                                    "SOFT_RIVALS",
                                    "MAGIC_MILK",
                                    "INVINCIBLE_30",
                                    "FRIENDLY_REFEREE"};

class SpecialEventsTest : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        // The test story has the first six already.
        for (const char* id : std::span(kObjects).subspan(6)) {
            SF::InventoryObjectAsset o;
            o.Name = id;
            o.ID = id;
            o.InitialLocation = L::HOUSE_LIVING;
            assets->Objects.push_back(o);
        }
        NewGame();
        SF::WorldState::AttachTo(director);
        // The real beats answer instead of the fake.
        Engine::GameObject::Destroy(Engine::GameObject::Find("Stages")->GetComponent<EventsStage>());
        Frames(1);
        events = Engine::GameObject::Create("SpecialEvents")->AddComponent<SF::StorySpecialEvents>();
    }

  public:
    SF::InventoryObject& O(const char* id) { return SF::StoryRun::Current()->GetObject(id); }
    // "in|out holder place shown|hidden"
    std::string Describe(const char* id) {
        const SF::InventoryObject& o = O(id);
        const SF::NPC* holder = o.GetInPossessionOf();
        return fmt::format("{} {} {} {}", o.Exists ? "in" : "out", holder ? holder->ID() : "-",
                           SF::WorldLocationNameText(o.CurrentLocation), o.Hidden ? "hidden" : "shown");
    }
    SF::StorySpecialEvents* events = nullptr;
};

TEST_F(SpecialEventsTest, EachTagMovesItsObjectsAndLeavesTheOthersAsTheyWere) {
    struct Case {
        const char* tag;
        std::function<void(SpecialEventsTest&)> before; // from every object lying shown in the living room
        std::map<std::string, std::string> after;       // the objects that changed
    };
    const auto vidoHoldsCat = [](SpecialEventsTest& t) { t.O("CAT").SetInPossessionOf(SF::NPC::Vido()); };
    const Case cases[] = {
        {"CAT_BOTH_BASEMENT",
         nullptr,
         {{"CAT", "in - HOUSE_BASEMENT shown"},
          {"FAKE_CAT", "in - HOUSE_BASEMENT shown"},
          {"ORB", "out - HOUSE_ZAREZU shown"},
          {"SKATES", "out - HOUSE_DERA shown"}}},
        {"CAT_BOTH_BASEMENT_CHECK",
         [](SpecialEventsTest& t) { t.O("FAKE_CAT").Exists = false; },
         {{"CAT", "in - HOUSE_BASEMENT shown"},
          {"FAKE_CAT", "in - HOUSE_BASEMENT shown"},
          {"FIRE_EXTINGUISHER", "out - HOUSE_LIVING shown"},
          {"ORB", "out - HOUSE_ZAREZU shown"},
          {"SKATES", "out - HOUSE_DERA shown"}}},
        {"CAT_BOTH_BASEMENT_CHECK", nullptr, {}}, // the fake cat exists: nothing
        {"CAT_HIDE", nullptr, {{"CAT", "out - HOUSE_LIVING shown"}}},
        {"CAT_FORCE_REMOVE", vidoHoldsCat, {{"CAT", "in - HOUSE_ZAREZU shown"}}},
        {"CAT_DIED", nullptr, {{"CAT", "in - COLISEUM_ARENA shown"}}},
        {"CAT_EMBALMED", vidoHoldsCat, {{"CAT", "in - HOUSE_ZAREZU hidden"}}},
        {"ZAREZU_GRABS_CAT", vidoHoldsCat, {{"CAT", "in - HOUSE_ZAREZU hidden"}}},
        {"DROP_CAT_ZAREZU", vidoHoldsCat, {{"CAT", "in - HOUSE_ZAREZU shown"}}},
        {"DROP_CAT_DERA", vidoHoldsCat, {{"CAT", "in - HOUSE_DERA shown"}}},
        // Dera holds the cat: nothing moves.
        {"DROP_CAT_DERA",
         [](SpecialEventsTest& t) { t.O("CAT").SetInPossessionOf(SF::NPC::Dera()); },
         {{"CAT", "in DERA HOUSE_LIVING shown"}}},
        {"VIDO_GETS_CAT",
         [](SpecialEventsTest& t) { t.O("CAT").Exists = false; },
         {{"CAT", "in VIDO NONE shown"}}},
        {"FAKE_CAT_HIDE",
         [](SpecialEventsTest& t) { t.O("FAKE_CAT").SetInPossessionOf(SF::NPC::Vido()); },
         {{"FAKE_CAT", "out - HOUSE_LIVING shown"}}},
        {"RESET_FAKE_CAT_TO_BOBBY",
         vidoHoldsCat,
         {{"CAT", "in - HOUSE_LIVING shown"}, {"FAKE_CAT", "out - HOUSE_LIVING hidden"}}},
        {"USE_CODE_BASEMENT",
         [](SpecialEventsTest& t) { t.O("WINNING_CODE").SetInPossessionOf(SF::NPC::Vido()); },
         {{"WINNING_CODE", "out - HOUSE_LIVING shown"}}},
        {"RESET_CODE_BASEMENT", nullptr, {{"WINNING_CODE", "in - HOUSE_BASEMENT hidden"}}},
        {"TRAITOR_CONTRACT",
         [](SpecialEventsTest& t) { t.O("TRAITOR_CONTRACT").Exists = false; },
         {{"TRAITOR_CONTRACT", "in - HOUSE_LIVING hidden"}}},
        {"TRAITOR_CONTRACT_KILLED", nullptr, {{"TRAITOR_CONTRACT", "out - HOUSE_LIVING shown"}}},
        {"ZAREZU_GOT_ORB", nullptr, {{"ORB", "in ZAREZU HOUSE_ZAREZU shown"}}},
        {"FIRE_AT_ZAREZU",
         nullptr,
         {{"ORB", "out - HOUSE_ZAREZU shown"}, {"SKATES", "out - HOUSE_DERA shown"}}},
        {"CREATE_EXTINGUISHER",
         vidoHoldsCat,
         {{"FIRE_EXTINGUISHER", "in - HOUSE_BASEMENT hidden"},
          {"CAT", "out - HOUSE_LIVING shown"},
          {"FAKE_CAT", "out - HOUSE_LIVING shown"},
          {"ORB", "out - HOUSE_ZAREZU shown"},
          {"SKATES", "out - HOUSE_DERA shown"}}},
        {"REMOVE_EXTINGUISHER", nullptr, {{"FIRE_EXTINGUISHER", "out - HOUSE_LIVING shown"}}},
        {"ENABLE_ANNES_TABLET", nullptr, {{"ANNESTABLET", "in - HOUSE_DERA hidden"}}},
        {"ZAREZU_GETS_SKATES", nullptr, {{"SKATES", "in ZAREZU HOUSE_ZAREZU shown"}}},
        {"DERA_GETS_SKATES", nullptr, {{"SKATES", "in DERA HOUSE_DERA hidden"}}},
        {"ALL_CARDS",
         nullptr,
         {{"SOFT_RIVALS", "in VIDO HOUSE_LIVING shown"},
          {"MAGIC_MILK", "in VIDO HOUSE_LIVING shown"},
          {"INVINCIBLE_30", "in VIDO HOUSE_LIVING shown"},
          {"FRIENDLY_REFEREE", "in VIDO HOUSE_LIVING shown"},
          {"ENERGY_BONUS", "in VIDO HOUSE_LIVING shown"}}},
        {"MATCH_WON_MAGIC_MILK", nullptr, {{"MAGIC_MILK", "in VIDO HOUSE_LIVING shown"}}},
        {"MATCH_WON_INVINCIBLE_30", nullptr, {{"INVINCIBLE_30", "in VIDO HOUSE_LIVING shown"}}},
        {"NO_SUCH_TAG", nullptr, {}},
        {"", nullptr, {}},
    };
    for (const Case& c : cases) {
        for (const char* id : kObjects) {
            O(id).InitialLocation = L::HOUSE_LIVING;
            O(id).Setup();
            O(id).Exists = true;
        }
        if (c.before) c.before(*this);
        std::map<std::string, std::string> before;
        for (const char* id : kObjects)
            before[id] = Describe(id);
        panels.itemsRefreshed = 0;
        events->FireEvent(c.tag);
        for (const char* id : kObjects) {
            const auto changed = c.after.find(id);
            EXPECT_EQ(Describe(id), changed == c.after.end() ? before[id] : changed->second)
                << c.tag << ": " << id;
        }
        EXPECT_EQ(events->LatestSpecialEventDebug(), c.tag);
        EXPECT_EQ(panels.itemsRefreshed, 1) << c.tag << ": every beat refreshes the thumbnails";
    }
}

} // namespace
