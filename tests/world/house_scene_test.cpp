// The house scene headless: its set-up once the story is ready, the rooms' plates and buttons, the
// pad's focus on the house map and Vido sent by a room's click.
#include <gtest/gtest.h>

#include "HouseTest.h"
#include "dialogue/LoqVar.h"
#include "framework/input/InputCollectRaise.h"
#include "world/HouseLayout.h"

namespace {

using namespace Testing;
using L = SF::WorldLocationName;
namespace LoqVar = KX::Loquent::LoqVar;

// The check runs from a character's current location to the place's record, then to the rectangle
// the layout gives that room, and asks whether the feet's x and y fall inside it. A mismatch
// between the restored location and the drawn position fails here.
TEST_F(HouseTest, TheSetUpLightsEveryoneInTheirRoomAndStartsTheStoryClock) {
    BuildHouse();
    ASSERT_TRUE(SF::WorldManager::I()->IsSetUp());
    // This flag is the story clock's switch: a later test clears it to stand for a stopped clock,
    // and Vido then refuses to move.
    EXPECT_TRUE(director->DoTick);
    // A new game leaves everyone in their own room; restoring the context put them there.
    for (const char* id : {"DERA", "ZAREZU", "ZIDEVIZE", "VIRA", "DUVODO", "VIDO"}) {
        SF::CharacterManager& c = Character(id);
        EXPECT_EQ(c.GetCurrentLocation(), Npc(id).MyRoom()) << id;
        const Engine::Vec3 feet = Feet(id);
        const SF::WorldLocation& room = Place(c.GetCurrentLocation());
        const std::optional<Engine::Rect> rect = SF::HouseLayout::RoomRect(room);
        // A place may have no rectangle, so the assertion has to stop the test before the optional
        // is dereferenced.
        ASSERT_TRUE(rect);
        EXPECT_TRUE(rect->Contains({feet.x, feet.y})) << id << " stands outside its room's picture";
        EXPECT_TRUE(Room(c.GetCurrentLocation()).LitPicture()->activeSelf()) << id;
    }
    EXPECT_FALSE(Room(L::HOUSE_KITCHEN).LitPicture()->activeSelf()) << "nobody in the kitchen";
    EXPECT_EQ(SF::WorldManager::I()->FindCharacterByName("SHRINK"), nullptr) << "the narrator has no body";
    // The lookup ignores case, and it must return the very same instance, hence the comparison of
    // addresses. For an unknown name the two lookups differ: Find returns null, Get throws.
    EXPECT_EQ(&SF::WorldManager::I()->GetCharacterByName("vido"), &Vido());
    EXPECT_THROW(SF::WorldManager::I()->GetCharacterByName("NOBODY"), SF::StoryError);
}

TEST_F(HouseTest, PlatesNameTheOwnerEvenWhenDisabledAndOtherwiseThePlace) {
    SF::WorldLocations::SetForRun(
        SF::WorldLocations::Load(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets"));
    NewGame();
    // The flag is cleared between the new game and the build, so the house is set up with Dera
    // already disabled. Her plate must still carry her name although her figure is hidden.
    Npc("Dera").Enabled = false;
    root = Engine::GameObject::Create("World");
    SF::HouseLayout::Build(*root);
    Frames(2);
    EXPECT_EQ(Room(L::HOUSE_DERA).NamePlate()->text(), "DERA") << "the test cast's short name is its id";
    // No label dialogue in the test: the place's name stands in.
    EXPECT_EQ(Room(L::HOUSE_KITCHEN).NamePlate()->text(), "HOUSE_KITCHEN");
    EXPECT_FALSE(Character("DERA").gameObject().activeSelf()) << "a disabled character is hidden";
}

TEST_F(HouseTest, AClickInTheRoomsFirstSecondIsIgnoredAndAfterItVidoGoes) {
    BuildHouse();
    // With Vido playable, the early click below can be refused for its timing alone.
    LoqVar::VIDO_INTERACTABLE.Set(true);
    Room(L::HOUSE_FIRST_FLOOR_CORRIDOR).Launched(nullptr);
    Frames(1);
    EXPECT_FALSE(Vido().IsMoving());
    // This second, added to the frame already run, carries the room past its guard, so the
    // identical click now counts.
    Play(1.0);
    Room(L::HOUSE_FIRST_FLOOR_CORRIDOR).Launched(nullptr);
    Frames(1);
    EXPECT_TRUE(Vido().IsMoving());
    // Two seconds are enough for the walk to end; the location and the dialogue variables are read
    // after the arrival.
    Play(2);
    EXPECT_EQ(Vido().GetCurrentLocation(), L::HOUSE_FIRST_FLOOR_CORRIDOR);
    EXPECT_EQ(LoqVar::LOCATION_VIDO_CURRENT.Get(), "HOUSE_FIRST_FLOOR_CORRIDOR");
    EXPECT_FALSE(LoqVar::LOCATION_VIDO_SUPPORTS_DIALOGUE.Get()) << "a corridor";
}

TEST_F(HouseTest, VidoIsNotSentToAnUndiscoveredPlaceNorWhenNotPlayableNorWithTheClockStopped) {
    BuildHouse();
    Play(1.1);
    struct Case {
        const char* what;
        std::function<void()> before;
        L where;
    };
    // The rows share state and depend on their order. The last one has to start the clock again
    // because the row before stopped it, and it still relies on that row having made Vido
    // playable; otherwise the transition would not be the sole reason for the refusal.
    const Case cases[] = {
        {"undiscovered roof", [] { LoqVar::VIDO_INTERACTABLE.Set(true); }, L::HOUSE_ON_TOP_ROOF},
        {"not playable", [] { LoqVar::VIDO_INTERACTABLE.Set(false); }, L::HOUSE_FIRST_FLOOR_CORRIDOR},
        {"clock stopped",
         [this] {
             LoqVar::VIDO_INTERACTABLE.Set(true);
             director->DoTick = false;
         },
         L::HOUSE_FIRST_FLOOR_CORRIDOR},
        {"a transition",
         [this] {
             director->DoTick = true;
             shell->transitioning = true;
         },
         L::HOUSE_FIRST_FLOOR_CORRIDOR},
    };
    for (const Case& c : cases) {
        c.before();
        // The move is asked for directly, without a room's click, so the refusal has to come from
        // Vido himself.
        Vido().Move(c.where);
        EXPECT_FALSE(Vido().IsMoving()) << c.what;
    }
}

// ---- the pad

struct PadCase {
    L from;
    BW::InputTypeEvent e;
    L to;
};

TEST_F(HouseTest, ThePadMovesTheFocusByTheGridWithTheHopsAroundTheStreet) {
    BuildHouse();
    BW::InputReactionConfig& map = *Vido().VidoController;
    const PadCase cases[] = {
        {L::HOUSE_VIDO, BW::InputTypeEvent::LEFT, L::HOUSE_FIRST_FLOOR_CORRIDOR},
        {L::HOUSE_FIRST_FLOOR_CORRIDOR, BW::InputTypeEvent::UP, L::HOUSE_SECOND_FLOOR_CORRIDOR},
        {L::HOUSE_GROUND, BW::InputTypeEvent::DOWN, L::HOUSE_OUTSIDE},
        {L::HOUSE_OUTSIDE, BW::InputTypeEvent::UP, L::HOUSE_GROUND},
        {L::HOUSE_OUTSIDE, BW::InputTypeEvent::DOWN, L::HOUSE_BASEMENT_CORRIDOR},
        {L::HOUSE_BASEMENT_CORRIDOR, BW::InputTypeEvent::UP, L::HOUSE_OUTSIDE},
        {L::HOUSE_OUTSIDE, BW::InputTypeEvent::LEFT, L::TOWN_PASSING},
        // nothing there: the focus stays
        {L::HOUSE_VIDO_BALCONY, BW::InputTypeEvent::RIGHT, L::HOUSE_VIDO_BALCONY},
        // the roof is undiscovered: never focused
        {L::HOUSE_ATTIC, BW::InputTypeEvent::UP, L::HOUSE_ATTIC},
        // not a direction
        {L::HOUSE_VIDO, BW::InputTypeEvent::FIRE, L::HOUSE_VIDO},
    };
    for (const PadCase& c : cases) {
        // The focus is set afresh for each row, so no row depends on where the previous one ended.
        map.SetFocused(&Room(c.from));
        // The reaction returns nothing that is checked here; its result is the button left in the
        // focused event. From the street, for instance, DOWN must leave the basement corridor
        // there and UP the ground floor.
        SF::InputReactionHouseMove::MoveInHouse(map.focusedEvent.get(), c.e, map);
        auto* focused =
            dynamic_cast<SF::WorldLocationTransform*>(map.focusedEvent->LaunchedSpriteButton.Get());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->Here, c.to)
            << SF::WorldLocationNameText(c.from) << " " << BW::InputTypeEventName(c.e);
    }
}

TEST_F(HouseTest, TheDefaultFocusIsVidosPlaceOrHisRoomWhenHeHasNone) {
    BuildHouse();
    BW::InputReactionConfig& map = *Vido().VidoController;
    Vido().SetAtLocation(L::HOUSE_KITCHEN);
    SF::InputReactionHouseMove::SetFocusedLocation(map);
    EXPECT_EQ(map.focusedEvent->LaunchedSpriteButton.Get(), &Room(L::HOUSE_KITCHEN));
    // Clearing the pointer gives the case of no current place. The kitchen focused just before
    // must not linger: the focus falls back to his own room.
    Vido().currentLocation = nullptr;
    SF::InputReactionHouseMove::SetFocusedLocation(map);
    EXPECT_EQ(map.focusedEvent->LaunchedSpriteButton.Get(), &Room(L::HOUSE_VIDO));
}

} // namespace
