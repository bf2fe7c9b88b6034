// Episode staging: where the cast and everyone else stand after a set-up, Vido stepping out of his
// room, the cast's walks and the end of the movements.
#include <gtest/gtest.h>

#include "HouseTest.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"

namespace {

using namespace Testing;
using L = SF::WorldLocationName;
namespace LoqVar = KX::Loquent::LoqVar;

class StagingTest : public HouseTest {
  protected:
    void SetUp() override {
        HouseTest::SetUp();
        BuildHouse();
        for (const LoqVar::StringVar* v : {&LoqVar::ACTOR_1, &LoqVar::ACTOR_2, &LoqVar::ACTOR_3,
                                           &LoqVar::ACTOR_4, &LoqVar::ACTOR_5, &LoqVar::ACTOR_6})
            v->Set("");
    }
    SF::SlapstickManager& Staging() { return *SF::SlapstickManager::I(); }
};

TEST_F(StagingTest, TheCastStandsWhereTheQuestSaysAndEveryoneElseInTheirRooms) {
    Character("ZAREZU").SetAtLocation(L::HOUSE_KITCHEN); // not in the cast: back home after the set-up
    LoqVar::ACTOR_1.Set("DERA");
    LoqVar::LOCATION_ACTOR_1_SETUP.Set("HOUSE_LIVING");
    LoqVar::ACTOR_2.Set("duvodo");                         // names are found without regard to case
    LoqVar::LOCATION_ACTOR_3_CURRENT.Set("HOUSE_KITCHEN"); // no ACTOR_3: cleared
    LoqVar::LOCATION_VIDO_SETUP.Set("HOUSE_GROUND");
    LoqVar::VIDO_INTERACTABLE.Set(true);
    Staging().SetupEpisode(false);

    EXPECT_EQ(Character("DERA").GetCurrentLocation(), L::HOUSE_LIVING);
    EXPECT_EQ(Npc("Dera").LatestVisited, L::HOUSE_LIVING);
    EXPECT_EQ(LoqVar::LOCATION_ACTOR_1_CURRENT.Get(), "HOUSE_LIVING");
    // Without a set-up place, an actor stands where it was last seen, which the set-up made its
    // own room a moment before.
    EXPECT_EQ(Character("DUVODO").GetCurrentLocation(), L::HOUSE_DUVODO);
    EXPECT_EQ(LoqVar::LOCATION_ACTOR_2_CURRENT.Get(), "HOUSE_DUVODO");
    EXPECT_EQ(LoqVar::LOCATION_ACTOR_3_CURRENT.Get(), "");
    EXPECT_EQ(Character("ZAREZU").GetCurrentLocation(), L::HOUSE_ZAREZU);
    EXPECT_EQ(Vido().GetCurrentLocation(), L::HOUSE_GROUND);
    EXPECT_EQ(LoqVar::LOCATION_VIDO_SETUP.Get(), "") << "used once";
    EXPECT_EQ(Staging().charactersInQuest.size(), 3u) << "Dera, Duvodo, Vido";
}

TEST_F(StagingTest, EveryoneReplacedOnASpotClaimsItsOwnSpot) {
    // Three characters in the living room before the set-up; all three are placed there again.
    for (const char* id : {"DERA", "ZAREZU", "VIRA"})
        Character(id).SetAtLocation(L::HOUSE_LIVING);
    LoqVar::ACTOR_1.Set("DERA");
    LoqVar::ACTOR_2.Set("ZAREZU");
    LoqVar::ACTOR_3.Set("VIRA");
    for (const LoqVar::StringVar* v :
         {&LoqVar::LOCATION_ACTOR_1_SETUP, &LoqVar::LOCATION_ACTOR_2_SETUP, &LoqVar::LOCATION_ACTOR_3_SETUP})
        v->Set("HOUSE_LIVING");
    Staging().SetupEpisode(false);
    std::set<int> spots;
    for (const char* id : {"DERA", "ZAREZU", "VIRA"}) {
        spots.insert(Character(id).UsingSlot);
        EXPECT_TRUE(Place(L::HOUSE_LIVING).CentresInUse[static_cast<std::size_t>(Character(id).UsingSlot)])
            << id;
    }
    EXPECT_EQ(spots.size(), 3u) << "nobody stands on somebody else's spot";
}

TEST_F(StagingTest, WithoutASetUpPlaceVidoStandsWhereHeWasLastSeen) {
    Vido().SetAtLocation(L::HOUSE_ATTIC);
    LoqVar::LOCATION_VIDO_SETUP.Set("");
    Staging().SetupEpisode(false);
    EXPECT_EQ(Vido().GetCurrentLocation(), L::HOUSE_ATTIC);
}

TEST_F(StagingTest, VidoPlacedInARoomStepsOutToTheCorridorSideAndTheQuestStarts) {
    SF::BuildTransitionLayout(); // the quest title's cover, after which he steps out
    struct Case {
        L room, corridor;
    };
    for (const Case c :
         {Case{L::HOUSE_VIDO, L::HOUSE_FIRST_FLOOR_CORRIDOR},
          Case{L::HOUSE_DUVODO, L::HOUSE_FIRST_FLOOR_CORRIDOR}, Case{L::HOUSE_KITCHEN, L::HOUSE_GROUND}}) {
        LoqVar::LOCATION_VIDO_SETUP.Set(std::string(SF::WorldLocationNameText(c.room)));
        Place(c.room).LockState = SF::LocationLockState::OPEN;
        Staging().SetupEpisode(false);
        EXPECT_EQ(Vido().GetCurrentLocation(), c.room);
        Play(8);
        EXPECT_EQ(Vido().GetCurrentLocation(), c.corridor) << SF::WorldLocationNameText(c.room);
    }
}

TEST_F(StagingTest, TheMovementsEndOnTheFirstCallThatFindsEveryoneAtTheirTarget) {
    auto quest = QuestLogic("q", Answer(true, 5, "INTRO"), "", {{"{TASK_TYPE = 0}"}});
    AddQuest(quest);
    director->DoSetup(); // rebuild the quests
    Character("DERA").SetAtLocation(L::HOUSE_THIRD_FLOOR_CORRIDOR);
    LoqVar::ACTOR_1.Set("DERA");
    LoqVar::LOCATION_ACTOR_1_TARGET.Set("HOUSE_DERA");
    LoqVar::ACTOR_2.Set("ZAREZU");
    LoqVar::LOCATION_ACTOR_2_TARGET.Set("HOUSE_ZAREZU"); // already there
    Staging().MoveCharacters();
    EXPECT_EQ(Staging().whoIsMoving, (std::set<std::string>{"Character_DERA"}));
    Play(0.5);
    Staging().MoveCharacters(); // asked again while walking: still on the way
    EXPECT_EQ(Staging().whoIsMoving.size(), 1u);
    Play(1.5); // two steps of her special step time (0.8 s)
    EXPECT_EQ(Character("DERA").GetCurrentLocation(), L::HOUSE_DERA);
    Staging().MoveCharacters();
    EXPECT_TRUE(Staging().whoIsMoving.empty());
    EXPECT_TRUE(director->endingMovement()) << "the director was told";
}

TEST_F(StagingTest, AnActorHeldByItsLockCountsAsOnItsWay) {
    LoqVar::ACTOR_1.Set("DERA");
    LoqVar::LOCATION_ACTOR_1_TARGET.Set("HOUSE_LIVING");
    LoqVar::LOCK_ACTOR1_FOR.Set(2);
    Staging().MoveCharacters();
    EXPECT_FALSE(Character("DERA").IsMoving());
    EXPECT_EQ(Staging().whoIsMoving.size(), 1u);
    EXPECT_FALSE(director->endingMovement());
    LoqVar::LOCK_ACTOR1_FOR.Set(0);
    Staging().MoveCharacters();
    EXPECT_TRUE(Character("DERA").IsMoving());
}

TEST_F(StagingTest, UnknownNamesAndPlacesFromTheScriptAreLoggedAndSkipped) {
    LoqVar::ACTOR_1.Set("NOBODY");
    LoqVar::LOCATION_ACTOR_1_SETUP.Set("HOUSE_LIVING");
    LoqVar::ACTOR_2.Set("DERA");
    LoqVar::LOCATION_ACTOR_2_SETUP.Set("THE_MOON");
    Staging().SetupEpisode(false);
    EXPECT_TRUE(LoggedError("NOBODY"));
    EXPECT_TRUE(LoggedError("THE_MOON"));
    EXPECT_EQ(LoqVar::LOCATION_ACTOR_1_CURRENT.Get(), "");
    EXPECT_EQ(Character("DERA").GetCurrentLocation(), L::HOUSE_DERA) << "stays where it was";
    LoqVar::LOCATION_ACTOR_1_TARGET.Set("HOUSE_LIVING");
    LoqVar::LOCATION_ACTOR_2_TARGET.Set("THE_SUN");
    Staging().MoveCharacters(); // nobody can walk: the movements end
    EXPECT_TRUE(director->endingMovement());
}

TEST_F(StagingTest, NotPlayableBarsTheSettingsAndTheRooms) {
    LoqVar::VIDO_INTERACTABLE.Set(false);
    Staging().SetupEpisode(false);
    EXPECT_FALSE(Vido().PuppetAmimTransform->activeSelf());
    EXPECT_FALSE(Room(L::HOUSE_KITCHEN).DoRollover);
    EXPECT_TRUE(Room(L::HOUSE_KITCHEN).DoNotShowSelected);
}

} // namespace
