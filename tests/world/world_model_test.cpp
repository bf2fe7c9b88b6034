// The house world model: the coordinates of the places, the look-ups, and the alignment that
// copies the objects into story variables.
#include <gtest/gtest.h>

#include <filesystem>

#include "WorldFixture.h"
#include "dialogue/LoqVar.h"
#include "engine/GameObject.h"
#include "engine/render/Effects.h"
#include "story/StoryRun.h"
#include "story/StoryTest.h"
#include "world/WorldState.h"

namespace {

using namespace Testing;
namespace LoqVar = KX::Loquent::LoqVar;

// The walk starts at OUTSIDE, the origin, and finishes everything behind one link before it tries
// the next. GROUND is therefore reached from KITCHEN's east link, (0, 1, 0) + east = (1, 1, 0),
// and keeps that, although LIVING's link along Z would put it at (1, 0, 1).
TEST(WorldLocations, CoordinatesFollowTheFirstLinkWalkedDepthFirstNorthEastWestSouthAlongZ) {
    // OUTSIDE's north leads east to C before OUTSIDE's own east does; D is linked from nothing.
    auto w = MakeLocations({
        {L::HOUSE_OUTSIDE, Size::OUTSIDE, L::HOUSE_KITCHEN, L::HOUSE_LIVING},
        {L::HOUSE_KITCHEN, Size::ROOM, L::NONE, L::HOUSE_GROUND},                           // (0, 1, 0)
        {L::HOUSE_LIVING, Size::ROOM, L::NONE, L::NONE, L::NONE, L::NONE, L::HOUSE_GROUND}, // (1, 0, 0)
        {L::HOUSE_GROUND, Size::ROOM, L::NONE, L::NONE, L::NONE, L::NONE, L::HOUSE_ATTIC},  // via KITCHEN
        {L::HOUSE_ATTIC, Size::ROOM},
        {L::HOUSE_BASEMENT, Size::ROOM, L::HOUSE_OUTSIDE},
    });
    w->Setup();
    struct Case {
        L name;
        int x, y, z;
    };
    for (const Case c :
         {Case{L::HOUSE_OUTSIDE, 0, 0, 0}, Case{L::HOUSE_KITCHEN, 0, 1, 0}, Case{L::HOUSE_GROUND, 1, 1, 0},
          Case{L::HOUSE_ATTIC, 1, 1, 1}, Case{L::HOUSE_LIVING, 1, 0, 0}, Case{L::HOUSE_BASEMENT, 0, 0, 0}}) {
        const SF::WorldLocation& l = w->GetLocationByName(c.name);
        EXPECT_EQ((std::array{l.X, l.Y, l.Z}), (std::array{c.x, c.y, c.z})) << l.NameText();
    }
    // BASEMENT links to OUTSIDE, but a link counts only from the place that holds it, so the walk
    // never arrives there. Its zeros look like the origin's, and only Computed() tells the two
    // apart.
    EXPECT_FALSE(w->GetLocationByName(L::HOUSE_BASEMENT).Computed());
    EXPECT_EQ(w->GetLocationByXY(0, 0, 0)->Name, L::HOUSE_OUTSIDE) << "the first at those coordinates";
    EXPECT_EQ(w->GetLocationByXY(5, 5, 5), nullptr);
}

TEST(WorldLocations, ASecondSetUpKeepsTheCoordinatesAndTheTakenSpots) {
    auto w = SmallHouse();
    w->Setup();
    auto& kitchen = w->GetLocationByName(L::HOUSE_KITCHEN);
    kitchen.CentresInUse[1] = true;
    // A value set by hand: if the second Setup worked the coordinates out again, it would
    // overwrite this one.
    kitchen.X = 42;
    w->Setup();
    EXPECT_TRUE(kitchen.CentresInUse[1]);
    EXPECT_EQ(kitchen.X, 42);
}

// The two look-ups differ on a missing place: FindLocation gives null for the caller to test,
// GetLocationByName throws, since it returns a reference.
TEST(WorldLocations, AnUnknownNameFailsByNameAndFindAnswersNone) {
    auto w = SmallHouse();
    EXPECT_EQ(w->FindLocation(L::COLISEUM_ARENA), nullptr);
    try {
        w->GetLocationByName(L::COLISEUM_ARENA);
        // Without this line the test would pass silently if nothing were thrown.
        FAIL() << "no throw";
    } catch (const SF::StoryError& e) {
        EXPECT_STREQ(e.what(), "No location with name COLISEUM_ARENA");
    }
}

TEST(WorldLocations, TheBundledHouseHasEveryPlaceOnceAndItsLinksLeadToPlacesItHas) {
    auto w = SF::WorldLocations::Load(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets");
    // The size and the loop work together: 39 entries that cover the 39 values 0 to 38 leave no
    // room for a duplicate.
    EXPECT_EQ(w->Locations.size(), 39u);
    for (int v = 0; v <= 38; ++v)
        EXPECT_NE(w->FindLocation(static_cast<L>(v)), nullptr) << v;
    // Setup works out the coordinates, so the look-ups by position have to come after it.
    w->Setup();
    // The pad's hops around the street assume these places.
    EXPECT_EQ(w->GetLocationByXY(0, 0, 0)->Name, L::HOUSE_OUTSIDE);
    EXPECT_EQ(w->GetLocationByXY(0, 0, 1)->Name, L::HOUSE_GROUND);
    EXPECT_EQ(w->GetLocationByXY(0, -1, 1)->Name, L::HOUSE_BASEMENT_CORRIDOR);
}

// ---- alignment, on the story's fixture

class WorldAlignmentTest : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        NewGame();
        state = SF::WorldState::AttachTo(director);
    }
    // The object, in the story now (a new game starts without the ones the story's events bring).
    SF::InventoryObject& Object(const char* id) {
        // A reference into the current story run, not a copy, so what a test changes on it is what
        // the alignment reads. Each call also sets Exists again, so a test that removes an object
        // must clear the flag after its last call.
        SF::InventoryObject& o = SF::StoryRun::Current()->GetObject(id);
        o.Exists = true;
        return o;
    }
    // Borrowed: SetUp fills it for each test and the fixture never deletes it.
    SF::WorldState* state = nullptr;
};

TEST_F(WorldAlignmentTest, TheCatLyingAndTheCatHeld) {
    SF::InventoryObject& cat = Object("CAT");
    cat.CurrentLocation = L::HOUSE_VIDO;
    state->AlignWorldAndLoquentVars();
    EXPECT_FALSE(LoqVar::VIDO_HAS_CAT.Get());
    EXPECT_EQ(LoqVar::LOCATION_CAT.Get(), "HOUSE_VIDO");
    // The holder and the place are set separately, so a test that hands an object over also has to
    // say where it now lies, here nowhere.
    cat.SetInPossessionOf(SF::NPC::Vido());
    cat.CurrentLocation = L::NONE;
    state->AlignWorldAndLoquentVars();
    EXPECT_TRUE(LoqVar::VIDO_HAS_CAT.Get());
    EXPECT_EQ(LoqVar::LOCATION_CAT.Get(), "NONE");
}

TEST_F(WorldAlignmentTest, ObjectsWriteTheirQuestParametersAndTheFirstGotCatsStays) {
    struct Case {
        const char* id;
        bool held;
        L where;
        const LoqVar::StringVar* var;
        const char* value;
    };
    // The rows run in order on one story, so the order matters. FAKE_CAT lying in the living room
    // gives CATS_IN_LIVING; with the same place but a holder it gives NO_CATS_IN_LIVING, so being
    // held outweighs the place.
    const Case cases[] = {
        {"TRAITOR_CONTRACT", true, L::NONE, &LoqVar::QUEST_PARAM1, "true"},
        {"TRAITOR_CONTRACT", false, L::HOUSE_LIVING, &LoqVar::QUEST_PARAM1, "false"},
        {"WINNING_CODE", true, L::NONE, &LoqVar::QUEST_PARAM2, "true"},
        {"FAKE_CAT", false, L::HOUSE_LIVING, &LoqVar::QUEST_PARAM4, "CATS_IN_LIVING"},
        {"FAKE_CAT", false, L::HOUSE_LIVING, &LoqVar::QUEST_PARAM3, "NO_GOT_CATS_FROM_BASEMENT"},
        {"FAKE_CAT", true, L::HOUSE_LIVING, &LoqVar::QUEST_PARAM4, "NO_CATS_IN_LIVING"},
        {"FAKE_CAT", true, L::NONE, &LoqVar::QUEST_PARAM3, "GOT_CATS_FROM_BASEMENT"},
        // dropped again: the first value reached stays
        {"FAKE_CAT", false, L::HOUSE_KITCHEN, &LoqVar::QUEST_PARAM3, "GOT_CATS_FROM_BASEMENT"},
    };
    // Nothing is reset between rows: the last row can show a kept value only because an earlier
    // one wrote it.
    for (const Case& c : cases) {
        SF::InventoryObject& o = Object(c.id);
        o.SetInPossessionOf(c.held ? SF::NPC::Vido() : nullptr);
        o.CurrentLocation = c.where;
        state->AlignWorldAndLoquentVars();
        EXPECT_EQ(c.var->Get(), c.value) << c.id << " held " << c.held;
    }
}

TEST_F(WorldAlignmentTest, ARemovedObjectWritesNothingAndIdsAreExactUnlikeGet) {
    SF::InventoryObject& code = Object("WINNING_CODE");
    code.SetInPossessionOf(SF::NPC::Vido());
    state->AlignWorldAndLoquentVars();
    ASSERT_EQ(LoqVar::QUEST_PARAM2.Get(), "true");
    code.Exists = false;
    // Nobody holds the code now, yet the variable keeps the "true" of the first alignment: an
    // object that no longer exists is skipped, and its old value is not cleared.
    code.SetInPossessionOf(nullptr);
    state->AlignWorldAndLoquentVars();
    EXPECT_EQ(LoqVar::QUEST_PARAM2.Get(), "true");
    // Get ignores case, and comparing addresses shows that it hands out the story's own object.
    EXPECT_EQ(&state->Get("winning_code"), &code);
    EXPECT_THROW(state->Get("NO_SUCH_THING"), SF::StoryError);
}

TEST_F(WorldAlignmentTest, TheExtinguisherInZarezusRoomPutsTheFireOutOnItsTimetable) {
    Engine::GameObject* fire = Engine::GameObject::Create("FireAtZarezu");
    Engine::GameObject* picture = Engine::GameObject::Create("FireAtZarezuLocation");
    // The effect sits on a child of the picture, while the state is given only the picture.
    auto* effect = Engine::GameObject::Create("Flames", picture)->AddComponent<Engine::ParticleEffect>();
    effect->Play();
    state->FireAtZarezu = fire;
    state->FireAtZarezuLocation = picture;
    SF::InventoryObject& extinguisher = Object("FIRE_EXTINGUISHER");

    extinguisher.SetInPossessionOf(SF::NPC::Vido());
    state->AlignWorldAndLoquentVars();
    EXPECT_EQ(LoqVar::QUEST_PARAM2.Get(), "GOT_ESTINGUISHER");

    extinguisher.SetInPossessionOf(nullptr);
    extinguisher.CurrentLocation = L::HOUSE_ZAREZU;
    // Clears what the held case wrote, so the checks below can tell when the new value arrives.
    LoqVar::QUEST_PARAM2.Set("");
    state->AlignWorldAndLoquentVars();
    EXPECT_FALSE(fire->activeSelf()) << "at once";
    // Counted from the alignment, the checks fall at 1.4 s (flames still on), 1.6 s (off, due at
    // 1.5), 3.7 s (picture gone, due at 3.5) and 4.1 s. The quest parameter is written between the
    // last two, after the picture has gone.
    Play(1.4);
    EXPECT_TRUE(effect->isEmitting());
    Play(0.2);
    EXPECT_FALSE(effect->isEmitting()) << "1.5 s later";
    EXPECT_TRUE(picture->activeSelf());
    Play(2.1);
    EXPECT_FALSE(picture->activeSelf()) << "2 s after that";
    EXPECT_EQ(LoqVar::QUEST_PARAM2.Get(), "");
    Play(0.4);
    EXPECT_EQ(LoqVar::QUEST_PARAM2.Get(), "ESTINGUISHER");
    state->AlignWorldAndLoquentVars(); // the fire is out: nothing fires again
    EXPECT_EQ(LoqVar::QUEST_PARAM2.Get(), "ESTINGUISHER");
}

TEST_F(WorldAlignmentTest, TheQuestSnapshotPutsTheObjectsBackEvenWithTheirHolderDisabled) {
    SF::InventoryObject& cat = Object("CAT");
    cat.SetInPossessionOf(&Npc("Dera"));
    cat.CurrentLocation = L::NONE;
    state->SaveInventoryAtQuest();
    cat.SetInPossessionOf(SF::NPC::Vido());
    cat.Hidden = true;
    // Disabled after the snapshot, so putting the cat back must find its holder without regard to
    // Enabled.
    Npc("Dera").Enabled = false;
    state->ResetInventoryToQuest();
    EXPECT_EQ(cat.GetInPossessionOf(), &Npc("Dera"));
    EXPECT_FALSE(cat.Hidden);
}

TEST_F(WorldAlignmentTest, AnOwnerIsTheFirstCharacterLivingThereEnabledOrNot) {
    // A bare location outside any house: Owner() needs only its name, which it matches against the
    // characters' rooms.
    SF::WorldLocation room;
    room.Name = L::HOUSE_DERA;
    Npc("Dera").Enabled = false;
    EXPECT_EQ(room.Owner(), &Npc("Dera"));
    room.Name = L::NONE;
    EXPECT_EQ(room.Owner(), nullptr) << "Shrink's room is NONE, but NONE has no owner";
}

} // namespace
