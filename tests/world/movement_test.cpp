// Characters walking through the house on a fixed step: how long steps take, standing spots and
// the seventh arrival, doors, a click while walking, a walk held by the story clock, the lift in
// use, and a walk cut by an immediate next task.
#include <gtest/gtest.h>

#include <functional>

#include "HouseTest.h"
#include "dialogue/LoqVar.h"
#include "engine/Time.h"
#include "story/QuestBark.h"

namespace {

using namespace Testing;
using L = SF::WorldLocationName;
using Ended = SF::CharacterMoverConfig::HowLatestMovementEnded;
namespace LoqVar = KX::Loquent::LoqVar;

class MovementTest : public HouseTest {
  protected:
    void SetUp() override {
        HouseTest::SetUp();
        SF::NPCAsset cat;
        cat.Name = "Cat";
        cat.ID = "CAT";
        cat.MyRoom = L::HOUSE_LIVING;
        assets->Characters.push_back(cat);
        BuildHouse();
        Play(1.1); // the rooms take clicks after their first second
    }
    // Seconds from now until the character stops walking (at most `limit`).
    double WalkSeconds(SF::CharacterManager& c, double limit = 30) {
        const double start = Engine::Time::timeAsDouble();
        Frames(1);
        while (c.IsMoving() && Engine::Time::timeAsDouble() - start < limit)
            Frames(1);
        return Engine::Time::timeAsDouble() - start;
    }
};

struct StepCase {
    const char* who;
    L from, to;
    double seconds; // 0.4 s a step; the first step holds the start for one step
};

TEST_F(MovementTest, StepsTakeTheStepTimeTenTimesOnTheStreetAndAThirdUpOrDownStairsButNotForTheCat) {
    const StepCase cases[] = {
        {"DERA", L::HOUSE_THIRD_FLOOR_CORRIDOR, L::HOUSE_DERA, 0.8},
        {"DERA", L::HOUSE_THIRD_FLOOR_CORRIDOR, L::HOUSE_SECOND_FLOOR_CORRIDOR, 0.4 + 0.4 / 3},
        {"CAT", L::HOUSE_THIRD_FLOOR_CORRIDOR, L::HOUSE_SECOND_FLOOR_CORRIDOR, 0.8},
        {"DERA", L::HOUSE_OUTSIDE, L::TOWN_PASSING, 0.4 + 4.0},
        {"DERA", L::HOUSE_OUTSIDE, L::HOUSE_GROUND, 0.8},
    };
    for (const StepCase& c : cases) {
        SF::CharacterManager& walker = Character(c.who);
        walker.SetAtLocation(c.from);
        walker.MoveTo(c.to, 0.4f, nullptr, false, false);
        EXPECT_NEAR(WalkSeconds(walker), c.seconds, 2.5 / 60)
            << c.who << " to " << SF::WorldLocationNameText(c.to);
        EXPECT_EQ(walker.GetCurrentLocation(), c.to);
        EXPECT_EQ(Feet(c.who), walker.FixUsedSlots(c.to)->transform().Position()) << "stands on its spot";
    }
}

TEST_F(MovementTest, TwoInARoomTakeCentreAndTheFirstAlternateAndTheSeventhArrivalSharesCentre) {
    const char* seven[] = {"DERA", "ZAREZU", "ZIDEVIZE", "VIRA", "DUVODO", "CAT", "VIDO"};
    // The cat lives there: start with an empty living room.
    Character("CAT").SetAtLocation(L::HOUSE_KITCHEN);
    const int expected[] = {0, 1, 2, 3, 4, 5, 0};
    for (int k = 0; k < 7; ++k) {
        SF::CharacterManager& c = Character(seven[k]);
        c.SetAtLocation(L::HOUSE_LIVING);
        EXPECT_EQ(c.UsingSlot, expected[k]) << seven[k];
        EXPECT_EQ(Feet(seven[k]), SpotOf(L::HOUSE_LIVING, expected[k])) << seven[k];
    }
    // Leaving frees the spot: the next arrival takes it.
    SF::CharacterManager& zarezu = Character("ZAREZU");
    zarezu.MoveTo(L::HOUSE_GROUND, 0.4f, nullptr, false, false);
    WalkSeconds(zarezu);
    EXPECT_FALSE(Place(L::HOUSE_LIVING).CentresInUse[1]);
    zarezu.MoveTo(L::HOUSE_LIVING, 0.4f, nullptr, false, false);
    WalkSeconds(zarezu);
    EXPECT_EQ(zarezu.UsingSlot, 1);
}

TEST_F(MovementTest, AWalkToThePlaceItStandsOnEndsAtOnceWithItsCallback) {
    int called = 0;
    Vido().MoveTo(
        L::HOUSE_VIDO, 0.4f, [&] { ++called; }, false, false);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(Vido().IsMoving());
    EXPECT_EQ(Vido().hlme, Ended::FINE);
}

TEST_F(MovementTest, DoorsStopVidoWhenTheOwnerIsInLetHimInWhenSheIsOutAndHisOwnAlwaysOpens) {
    LoqVar::VIDO_INTERACTABLE.Set(true);
    // Zarezu is in her room, its door closed: Vido stops before it.
    Place(L::HOUSE_ZAREZU).LockState = SF::LocationLockState::UNLOCKED_CLOSED;
    Vido().SetAtLocation(L::HOUSE_SECOND_FLOOR_CORRIDOR);
    Vido().MoveTo(L::HOUSE_ZAREZU, 0.4f, nullptr, false, false);
    WalkSeconds(Vido());
    EXPECT_EQ(Vido().hlme, Ended::AT_CLOSED_DOOR);
    EXPECT_EQ(Vido().GetCurrentLocation(), L::HOUSE_SECOND_FLOOR_CORRIDOR);
    // She is out: he opens it and walks in; the door closes again behind him when he leaves.
    Character("ZAREZU").SetAtLocation(L::HOUSE_KITCHEN);
    Vido().MoveTo(L::HOUSE_ZAREZU, 0.4f, nullptr, false, false);
    WalkSeconds(Vido());
    EXPECT_EQ(Vido().hlme, Ended::FINE);
    EXPECT_EQ(Vido().GetCurrentLocation(), L::HOUSE_ZAREZU);
    EXPECT_EQ(Place(L::HOUSE_ZAREZU).LockState, SF::LocationLockState::OPEN);
    Vido().MoveTo(L::HOUSE_SECOND_FLOOR_CORRIDOR, 0.4f, nullptr, false, false);
    WalkSeconds(Vido());
    EXPECT_EQ(Place(L::HOUSE_ZAREZU).LockState, SF::LocationLockState::UNLOCKED_CLOSED);
    // His own room, locked even: he passes.
    Place(L::HOUSE_VIDO).LockState = SF::LocationLockState::LOCKED;
    Vido().SetAtLocation(L::HOUSE_FIRST_FLOOR_CORRIDOR);
    Vido().MoveTo(L::HOUSE_VIDO, 0.4f, nullptr, false, false);
    WalkSeconds(Vido());
    EXPECT_EQ(Vido().GetCurrentLocation(), L::HOUSE_VIDO);
    // Someone who just opens doors opens any closed one; a locked one stops everyone.
    Place(L::HOUSE_DERA).LockState = SF::LocationLockState::UNLOCKED_CLOSED;
    assets->Characters[3].JustOpensDoors = true; // Zidevize
    Character("ZIDEVIZE").SetAtLocation(L::HOUSE_THIRD_FLOOR_CORRIDOR);
    Character("ZIDEVIZE").MoveTo(L::HOUSE_DERA, 0.4f, nullptr, false, false);
    WalkSeconds(Character("ZIDEVIZE"));
    EXPECT_EQ(Character("ZIDEVIZE").GetCurrentLocation(), L::HOUSE_DERA);
    Place(L::HOUSE_BASEMENT_CELLAR).LockState = SF::LocationLockState::LOCKED;
    Character("ZIDEVIZE").SetAtLocation(L::HOUSE_BASEMENT);
    Character("ZIDEVIZE").MoveTo(L::HOUSE_BASEMENT_CELLAR, 0.4f, nullptr, false, false);
    WalkSeconds(Character("ZIDEVIZE"));
    EXPECT_EQ(Character("ZIDEVIZE").hlme, Ended::AT_LOCKED_DOOR);
}

TEST_F(MovementTest, TheDoorPanelOpensForTheDoorMetNotForTheRoomClicked) {
    LoqVar::VIDO_INTERACTABLE.Set(true);
    // The balcony lies behind Zarezu's room; she is in, her door closed.
    Place(L::HOUSE_ZAREZU).LockState = SF::LocationLockState::UNLOCKED_CLOSED;
    Vido().SetAtLocation(L::HOUSE_SECOND_FLOOR_CORRIDOR);
    L panelFor = L::NONE;
    SF::VidoInWorld::DoorPanel = [&](SF::WorldLocation& door) { panelFor = door.Name; };
    Vido().Move(L::HOUSE_ZAREZU_BALCONY);
    WalkSeconds(Vido());
    SF::VidoInWorld::DoorPanel = nullptr;
    EXPECT_EQ(panelFor, L::HOUSE_ZAREZU);
}

TEST_F(MovementTest, ASecondClickWhileWalkingIsTriedOnceASecondLaterAndAThirdIsDropped) {
    LoqVar::VIDO_INTERACTABLE.Set(true);
    Vido().SetAtLocation(L::HOUSE_LIVING);
    Vido().Move(L::HOUSE_KITCHEN); // three steps, 1.2 s
    Frames(1);
    Vido().Move(L::HOUSE_GROUND);   // cached: tried again in 1 s, still walking then: dropped
    Vido().Move(L::HOUSE_BASEMENT); // dropped at once
    EXPECT_TRUE(Vido().cached);
    WalkSeconds(Vido());
    Play(1.5);
    EXPECT_EQ(Vido().GetCurrentLocation(), L::HOUSE_KITCHEN);

    Vido().SetAtLocation(L::HOUSE_GROUND);
    Vido().Move(L::HOUSE_KITCHEN); // 0.8 s
    Frames(1);
    Vido().Move(L::HOUSE_LIVING); // tried again 1 s later, when the first walk is over
    Play(1.2);
    WalkSeconds(Vido());
    EXPECT_EQ(Vido().GetCurrentLocation(), L::HOUSE_LIVING);
}

TEST_F(MovementTest, AWalkUnderWayWhenTheStoryClockStopsWaitsBetweenStepsAndGoesOnWhereItStood) {
    SF::CharacterManager& dera = Character("DERA");
    dera.SetAtLocation(L::HOUSE_LIVING);
    dera.MoveTo(L::HOUSE_KITCHEN, 0.4f, nullptr, false, false);
    Play(0.5); // the first step (holding the start) is over, the second under way
    director->DoTick = false;
    Play(1.0);
    EXPECT_TRUE(dera.cachedMove);
    EXPECT_EQ(dera.GetCurrentLocation(), L::HOUSE_GROUND);
    const int heldAt = dera.cachedI;
    director->DoTick = true;
    Frames(1);
    EXPECT_FALSE(dera.cachedMove);
    EXPECT_EQ(dera.i, heldAt);
    WalkSeconds(dera);
    EXPECT_EQ(dera.GetCurrentLocation(), L::HOUSE_KITCHEN);
}

TEST_F(MovementTest, ABusyLiftEndsAnotherFloorChangeWithAComplaintAndVidoFeelsIt) {
    SF::CharacterManager& dera = Character("DERA");
    SF::CharacterManager& zarezu = Character("ZAREZU");
    dera.SetAtLocation(L::HOUSE_GROUND);
    zarezu.SetAtLocation(L::HOUSE_GROUND);
    dera.MoveTo(L::HOUSE_FIRST_FLOOR_CORRIDOR, 0.4f, nullptr, false, false);
    Play(0.3);
    ASSERT_EQ(SF::WorldManager::I()->HouseElevatorInUse, "DERA");
    std::vector<std::string> heard;
    LoqVar::INHIBIT_ELEVATOR_COMPLAINTS.Set(false);
    zarezu.MoveTo(L::HOUSE_FIRST_FLOOR_CORRIDOR, 0.4f, nullptr, false, false);
    EXPECT_FALSE(zarezu.IsMoving()) << "the walk ends where she stands";
    EXPECT_EQ(zarezu.GetCurrentLocation(), L::HOUSE_GROUND);
    EXPECT_EQ(zarezu.pendingMessages.size(), 1u) << "she says DARNED_ELEVATOR";
    EXPECT_EQ(zarezu.pendingMessages.begin()->second, "ZAREZU_DARNED_ELEVATOR");

    Vido().SetAtLocation(L::HOUSE_GROUND);
    const std::size_t before = Engine::TheInput().Vibrations().size();
    Vido().MoveTo(L::HOUSE_FIRST_FLOOR_CORRIDOR, 0.4f, nullptr, false, false);
    EXPECT_EQ(Engine::TheInput().Vibrations().size(), before + 1);
    EXPECT_TRUE(Vido().pendingMessages.empty()) << "Vido does not complain";

    WalkSeconds(dera);
    EXPECT_EQ(dera.GetCurrentLocation(), L::HOUSE_FIRST_FLOOR_CORRIDOR);
    EXPECT_TRUE(SF::WorldManager::I()->HouseElevatorInUse.empty()) << "given back on the way out";
    zarezu.MoveTo(L::HOUSE_FIRST_FLOOR_CORRIDOR, 0.4f, nullptr, false, false);
    WalkSeconds(zarezu);
    EXPECT_EQ(zarezu.GetCurrentLocation(), L::HOUSE_FIRST_FLOOR_CORRIDOR);
}

TEST_F(MovementTest, AWalkCutInsideTheLiftGivesTheLiftBackAndStopsMoving) {
    Vido().SetAtLocation(L::HOUSE_GROUND);
    int ended = 0;
    Vido().MoveTo(
        L::HOUSE_FIRST_FLOOR_CORRIDOR, 0.4f, [&] { ++ended; }, false, false);
    Play(0.5);
    ASSERT_EQ(SF::WorldManager::I()->HouseElevatorInUse, "VIDO");
    ASSERT_TRUE(LoqVar::VIDO_MOVING.Get());
    // An immediate next task: the walk is dropped at its next step, without its callback.
    LoqVar::NEXT_TASK.Set(true);
    LoqVar::NEXT_TASK_DELAY.Set(0.0f);
    Play(2.0);
    LoqVar::NEXT_TASK.Set(false);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(Vido().IsMoving());
    EXPECT_FALSE(LoqVar::VIDO_MOVING.Get()) << "the scripts see him stopped";
    EXPECT_TRUE(SF::WorldManager::I()->HouseElevatorInUse.empty()) << "nobody else's walk would ever end";
    // Another character can use the lift now.
    Play(2.1);
    SF::CharacterManager& dera = Character("DERA");
    dera.SetAtLocation(L::HOUSE_GROUND);
    dera.MoveTo(L::HOUSE_FIRST_FLOOR_CORRIDOR, 0.4f, nullptr, false, false);
    WalkSeconds(dera);
    EXPECT_EQ(dera.GetCurrentLocation(), L::HOUSE_FIRST_FLOOR_CORRIDOR);
}

TEST_F(MovementTest, AStopDuringTheLiftsDoorsClosesThemAndTheCharacterDoesNotWalkOn) {
    SF::CharacterManager& dera = Character("DERA");
    dera.SetAtLocation(L::HOUSE_GROUND);
    dera.MoveTo(L::HOUSE_FIRST_FLOOR_CORRIDOR, 0.4f, nullptr, false, false);
    Play(0.4);
    auto* doors = Room(L::HOUSE_GROUND).RoomCover->GetComponent<SF::LiftDoors>();
    ASSERT_NE(doors, nullptr);
    EXPECT_NE(doors->Left->transform().localPosition.x, doors->LeftHome) << "opening";
    dera.StopAnyMovementAndQueue();
    EXPECT_EQ(doors->Left->transform().localPosition.x, doors->LeftHome);
    Play(3);
    EXPECT_EQ(dera.GetCurrentLocation(), L::HOUSE_GROUND);
    EXPECT_FALSE(dera.IsMoving());
    EXPECT_TRUE(SF::WorldManager::I()->HouseElevatorInUse.empty());
}

TEST_F(MovementTest, AnUnknownPlaceFromAScriptIsLoggedAndTheCharacterStays) {
    Character("DERA").MoveTo(std::string("HOUSE_NOWHERE"), 0.4f, nullptr);
    EXPECT_FALSE(Character("DERA").IsMoving());
    EXPECT_TRUE(LoggedError("HOUSE_NOWHERE"));
    // The lift's suffix is cut off.
    Character("DERA").MoveTo(std::string("HOUSE_THIRD_FLOOR_CORRIDOR_elevator"), 0.4f, nullptr);
    EXPECT_TRUE(Character("DERA").IsMoving());
}

TEST_F(MovementTest, APlaceTheHouseDoesNotDrawIsReachedOutOfSight) {
    SF::CharacterManager& dera = Character("DERA");
    dera.SetAtLocation(L::HOUSE_OUTSIDE);
    dera.MoveTo(L::COLISEUM_ARENA, 0.4f, nullptr, false, false);
    WalkSeconds(dera, 120);
    EXPECT_EQ(dera.GetCurrentLocation(), L::COLISEUM_ARENA);
    EXPECT_FALSE(dera.InSight->activeSelf());
    dera.SetAtLocation(L::HOUSE_KITCHEN);
    EXPECT_TRUE(dera.InSight->activeSelf());
}

} // namespace
