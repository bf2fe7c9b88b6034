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
#include "story/Quest.h"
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

// Fixture for the beats: a test story with every object of kObjects in it, a fresh run and the
// real StorySpecialEvents. Tests fire a tag through events and then read the run, the director,
// the LoqVar variables or the recording fakes.
class SpecialEventsTest : public StoryTest {
  protected:
    // The order matters. Extra objects go into the assets before NewGame, since O looks objects up
    // in the run that is current, and the fake stage goes before the real beats are added.
    void SetUp() override {
        StoryTest::SetUp();
        // The test story has the first six already.
        for (const char* id : std::span(kObjects).subspan(6)) {
            // subspan(6) starts at ORB, so the order of kObjects counts: its first six names, CAT
            // to ENERGY_BONUS, must stay those the test story brings itself, and a new object
            // belongs after them.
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
        // Gives the removal of the fake a frame to take effect before the real component is
        // created.
        Frames(1);
        events = Engine::GameObject::Create("SpecialEvents")->AddComponent<SF::StorySpecialEvents>();
    }

  public:
    // Public because the case lambdas call it through a SpecialEventsTest&. They live in classes
    // that TEST_F derives from the fixture, and C++ does not let those reach a protected member
    // through a reference to the base.
    SF::InventoryObject& O(const char* id) { return SF::StoryRun::Current()->GetObject(id); }
    // "in|out holder place shown|hidden"
    std::string Describe(const char* id) {
        // Holder and place are separate fields, and both are printed. A cat handed to Dera in the
        // living room reads "in DERA HOUSE_LIVING shown", while VIDO_GETS_CAT is expected to leave
        // "in VIDO NONE shown".
        const SF::InventoryObject& o = O(id);
        const SF::NPC* holder = o.GetInPossessionOf();
        // A null holder is written as "-", so the text always has four parts and can be compared
        // as a whole.
        return fmt::format("{} {} {} {}", o.Exists ? "in" : "out", holder ? holder->ID() : "-",
                           SF::WorldLocationNameText(o.CurrentLocation), o.Hidden ? "hidden" : "shown");
    }
    // Not owned: the component belongs to the "SpecialEvents" game object that SetUp creates.
    SF::StorySpecialEvents* events = nullptr;
};

// Table test: each row resets all objects, prepares them, takes a snapshot, fires the tag and
// compares every object. What a row does not list must equal its snapshot, so an unexpected side
// effect on another object fails too.
TEST_F(SpecialEventsTest, EachTagMovesItsObjectsAndLeavesTheOthersAsTheyWere) {
    struct Case {
        const char* tag;
        std::function<void(SpecialEventsTest&)> before; // from every object lying shown in the living room
        std::map<std::string, std::string> after;       // the objects that changed
    };
    // Gives the beats that take the cat away a holder to clear; with the cat already free, the "-"
    // in the expected text would prove nothing.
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
    // All rows share one fixture and one run, so the objects are put back here and not by SetUp.
    for (const Case& c : cases) {
        for (const char* id : kObjects) {
            // Set again for every row because a beat can change it: CAT_DIED moves the cat's
            // InitialLocation to the arena. It has to come before Setup for the reset to start
            // from the living room.
            O(id).InitialLocation = L::HOUSE_LIVING;
            O(id).Setup();
            // Comes after Setup, so that the row starts with an existing object whatever Setup
            // made of the flag.
            O(id).Exists = true;
        }
        if (c.before) c.before(*this);
        // Taken after the row's own preparation, so what that changed does not count as the work
        // of the beat.
        std::map<std::string, std::string> before;
        for (const char* id : kObjects)
            before[id] = Describe(id);
        // Cleared per row, so the count of 1 below belongs to this beat alone.
        panels.itemsRefreshed = 0;
        events->FireEvent(c.tag);
        for (const char* id : kObjects) {
            // The search goes from kObjects into the row, so an object named in a row but absent
            // from kObjects would never be compared. For CAT_HIDE only CAT is found, and the other
            // twelve are held against their snapshots.
            const auto changed = c.after.find(id);
            EXPECT_EQ(Describe(id), changed == c.after.end() ? before[id] : changed->second)
                << c.tag << ": " << id;
        }
        // Holds for the unknown and the empty tag as well: they move nothing, yet are recorded and
        // refresh the panel once.
        EXPECT_EQ(events->LatestSpecialEventDebug(), c.tag);
        EXPECT_EQ(panels.itemsRefreshed, 1) << c.tag << ": every beat refreshes the thumbnails";
    }
}

} // namespace

// Covers what Describe cannot see: variables, diary entries, places last visited, locks and minds.
// Each row brings its own check function.
TEST_F(SpecialEventsTest, BeatsBeyondObjectsWriteTheirVariablesDiaryAndPlaces) {
    // Done once and not per row, so unlike the table above, the rows here build on the state the
    // earlier ones left.
    for (const char* id : kObjects)
        O(id).Exists = true;
    struct Case {
        const char* tag;
        std::function<void(SpecialEventsTest&)> before, check;
    };
    const auto diaryHas = [](SpecialEventsTest& t, const char* image,
                             SF::DramaturgTypes::SFAchievementType type) {
        // An ASSERT leaves only this lambda, not the test, but that is enough to keep back() from
        // being called on an empty list.
        ASSERT_FALSE(t.director->Achievements.empty());
        EXPECT_EQ(t.director->Achievements.back().Image, image);
        EXPECT_EQ(t.director->Achievements.back().Type, type);
    };
    using Type = SF::DramaturgTypes::SFAchievementType;
    const Case cases[] = {
        {"MATCH_WON_MAGIC_MILK", nullptr,
         [](SpecialEventsTest&) {
             EXPECT_EQ(LoqVar::MESSAGE_IMAGE_IMAGE.Get(), "MAGIC_MILK_CARD");
             EXPECT_EQ(LoqVar::MESSAGE_IMAGE_TEXT.Get(), "MAGIC_MILK_CARD_WON"); // the key: no text loaded
         }},
        {"DROP_CAT_DERA", [](SpecialEventsTest& t) { t.O("CAT").SetInPossessionOf(SF::NPC::Vido()); },
         [&](SpecialEventsTest& t) {
             EXPECT_EQ(LoqVar::QUEST_PARAM1.Get(), "DROPPED_CAT_DERA");
             diaryHas(t, "CatIcon", Type::SPECIAL);
         }},
        {"GOOD_COACH", nullptr, [&](SpecialEventsTest& t) { diaryHas(t, "GOOD_COACH", Type::MATCH); }},
        {"FOUND_DEAD_CAT", nullptr, [&](SpecialEventsTest& t) { diaryHas(t, "DeadCatIcon", Type::SPECIAL); }},
        {"SET_TEAM_NAME", [](SpecialEventsTest&) { LoqVar::QUEST_PARAM1.Set("Rolling Thunder"); },
         [](SpecialEventsTest&) {
             EXPECT_EQ(SF::LeagueTeam::GetTeamByID("HOME")->Name, "Rolling Thunder");
             // The name is passed in through QUEST_PARAM1 and the beat empties it after use.
             EXPECT_EQ(LoqVar::QUEST_PARAM1.Get(), "");
         }},
        {"GIRLS_NOT_IN_ROOMS", nullptr,
         [](SpecialEventsTest&) {
             for (SF::NPC* npc : {SF::NPC::Dera(), SF::NPC::Duvodo(), SF::NPC::Vira(), SF::NPC::Zidevize()})
                 EXPECT_EQ(npc->LatestVisited, L::NONE) << npc->ID();
             // Zarezu is the counterpart: the beat must leave this one in place while the four
             // others go to NONE.
             EXPECT_EQ(SF::NPC::Zarezu()->LatestVisited, L::HOUSE_ZAREZU);
         }},
        {"GIRLS_IN_ROOMS", [](SpecialEventsTest& t) { t.events->FireEvent("GIRLS_NOT_IN_ROOMS"); },
         [](SpecialEventsTest&) { EXPECT_EQ(SF::NPC::Vira()->LatestVisited, L::HOUSE_ZAZE); }},
        {"SET_VIDO_LOCATION", [](SpecialEventsTest&) { LoqVar::LOCATION_VIDO_SETUP.Set("HOUSE_KITCHEN"); },
         [](SpecialEventsTest& t) {
             EXPECT_EQ(SF::NPC::Vido()->LatestVisited, L::HOUSE_KITCHEN);
             // The set-up place is used up by the first firing, which is why the second one below
             // falls back to HOUSE_VIDO.
             EXPECT_EQ(LoqVar::LOCATION_VIDO_SETUP.Get(), "");
             // Without a set-up place: Vido's own room.
             t.events->FireEvent("SET_VIDO_LOCATION");
             EXPECT_EQ(SF::NPC::Vido()->LatestVisited, L::HOUSE_VIDO);
         }},
        {"CLOSE_LAUNDRY", nullptr,
         [](SpecialEventsTest& t) {
             ASSERT_FALSE(t.world.locks.empty());
             EXPECT_EQ(t.world.locks.back(), std::pair(L::HOUSE_LAUNDRY, SF::LocationLockState::LOCKED));
         }},
        {"CAT_DIED", [](SpecialEventsTest&) { LoqVar::ACTOR_3.Set("CAT"); },
         [](SpecialEventsTest& t) {
             EXPECT_EQ(LoqVar::ACTOR_3.Get(), "");
             // The beat moves the starting place too, not just the current one that the object
             // table checks.
             EXPECT_EQ(t.O("CAT").InitialLocation, L::COLISEUM_ARENA);
         }},
        {"MATCH_LOST_TEAM", nullptr,
         [](SpecialEventsTest&) {
             EXPECT_EQ(SF::NPC::Zarezu()->Mind.SelfEsteem, SF::RelativeFinNum::MinusOne);
         }},
    };
    for (const Case& c : cases) {
        // The check lambdas do not print the tag themselves; this adds it to any failure inside
        // them.
        SCOPED_TRACE(c.tag);
        if (c.before) c.before(*this);
        events->FireEvent(c.tag);
        c.check(*this);
    }
    // Dera already holds the cat: no diary entry, no parameter.
    const std::size_t entries = director->Achievements.size();
    LoqVar::QUEST_PARAM1.Set("");
    O("CAT").SetInPossessionOf(SF::NPC::Dera());
    events->FireEvent("DROP_CAT_DERA");
    EXPECT_EQ(director->Achievements.size(), entries);
    EXPECT_EQ(LoqVar::QUEST_PARAM1.Get(), "");
}

// The minds change inside FireEvent, while the cards after the first wait on tweens. Killing the
// tweens therefore costs cards but no change of mind.
TEST_F(SpecialEventsTest, LostTeamRespectChangesEveryMindAtOnceAndASceneChangeDropsOnlyTheLaterCards) {
    events->FireEvent("LOST_TEAM_RESPECT");
    Engine::Tweens().KillAll(); // the scene changes at once
    // Longer than the 1.3 s in which all five cards appear below, so a card that survived the kill
    // would show up in the count.
    RunSeconds(2);
    for (SF::NPC* npc :
         {SF::NPC::Dera(), SF::NPC::Zarezu(), SF::NPC::Duvodo(), SF::NPC::Zidevize(), SF::NPC::Vira()})
        EXPECT_EQ(npc->Mind.RelWithVido(false)->RelationshipQuality, SF::RelativeFinNum::MinusOne)
            << npc->ID();
    // Dera's card is out before the tweens are killed; the other four never come.
    ASSERT_EQ(emitter.changes.size(), 1u);
    EXPECT_EQ(emitter.changes[0].Whom, SF::NPC::Dera());

    // Left alone, the cards follow one another in the team's order.
    emitter.changes.clear();
    events->FireEvent("LOST_TEAM_RESPECT");
    RunSeconds(1.3);
    std::vector<SF::NPC*> shown;
    for (const SF::EmotionalChange& change : emitter.changes)
        shown.push_back(change.Whom);
    EXPECT_EQ(shown, (std::vector{SF::NPC::Dera(), SF::NPC::Zarezu(), SF::NPC::Duvodo(), SF::NPC::Zidevize(),
                                  SF::NPC::Vira()}));
    // The second firing adds to the first: MinusOne becomes MinusTwo.
    EXPECT_EQ(SF::NPC::Vira()->Mind.RelWithVido(false)->RelationshipQuality, SF::RelativeFinNum::MinusTwo);
}

// Follows the beat's two callbacks, the quest's refill at a tick and the bark at the skates'
// reveal, first as FireEvent installs them and then as Reinstall does.
TEST_F(SpecialEventsTest, TheSkatesBeatRefillsTheQuestAtEveryTickBarksAtTheRevealAndComesBackAfterAContinue) {
    AddQuest(QuestLogic("q", Answer(true, 1, "INTRO"), "", {TaskDef{"{TASK_TYPE = 3}"}}));
    director->AllPossibleQuests.push_back(
        std::make_unique<SF::Quest>(director->AllQuestSources.back().DialogueRef));
    // Time for the director to take up the quest. The beat hangs its refill on CurrentQuest, so a
    // quest must be running before the tag is fired.
    RunSeconds(1.1);
    ASSERT_NE(director->CurrentQuest, nullptr);
    O("SKATES").Exists = true;
    O("ORB").Exists = true;
    events->FireEvent("DERA_GETS_SKATES");
    // The tag is kept in the run because closures cannot be; it is what Reinstall is given after a
    // Continue.
    EXPECT_EQ(director->Run().PendingSpecialEvents, std::vector<std::string>{"DERA_GETS_SKATES"});

    // Steps add up, nothing is undone between them. QUEST_PARAM1 turns true once the skates are no
    // longer hidden, QUEST_PARAM4 once Vido holds them and QUEST_PARAM2 once he holds the orb.
    struct Step {
        std::function<void(SpecialEventsTest&)> change;
        const char *param1, *param2, *param4;
    };
    const Step steps[] = {
        {nullptr, "false", "false", "false"},
        {[](SpecialEventsTest& t) { t.O("SKATES").Hidden = false; }, "true", "false", "false"},
        {[](SpecialEventsTest& t) { t.O("SKATES").SetInPossessionOf(SF::NPC::Vido()); }, "true", "false",
         "true"},
        {[](SpecialEventsTest& t) { t.O("ORB").SetInPossessionOf(SF::NPC::Vido()); }, "true", "true", "true"},
    };
    for (const Step& s : steps) {
        if (s.change) s.change(*this);
        // Called by hand, so the variables are refilled right after the change without waiting for
        // a tick.
        director->CurrentQuest->RefillCallbackOnTick();
        EXPECT_EQ(LoqVar::QUEST_PARAM1.Get(), s.param1);
        EXPECT_EQ(LoqVar::QUEST_PARAM2.Get(), s.param2);
        EXPECT_EQ(LoqVar::QUEST_PARAM4.Get(), s.param4);
    }

    // After a Continue the closures are gone; the kept tag puts both back.
    director->CurrentQuest->RefillCallbackOnTick = nullptr;
    director->CallbacksOnReveal.clear();
    events->Reinstall("DERA_GETS_SKATES");
    ASSERT_TRUE(director->CurrentQuest->RefillCallbackOnTick);
    // Must stop the test when the entry is missing: operator[] below would insert an empty
    // function, and calling that throws.
    ASSERT_EQ(director->CallbacksOnReveal.count("SKATES"), 1u);
    // Drops whatever was posted earlier, so the one message counted below can only come from this
    // reveal.
    feed.posted.clear();
    director->CallbacksOnReveal["SKATES"]();
    // The bark comes about 4 s after the reveal: nothing yet at 3.9 s, exactly one message by 4.1
    // s.
    RunSeconds(3.9);
    EXPECT_TRUE(feed.posted.empty());
    RunSeconds(0.2);
    ASSERT_EQ(feed.posted.size(), 1u);
    EXPECT_EQ(feed.posted[0]->Bark, "FOUND_STOLEN_SKATES");
    EXPECT_EQ(feed.posted[0]->Type, SF::MessageType::BARK_CHARACTER_IN_PANEL);
}
