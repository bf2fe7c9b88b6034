// The doors: locks computed from the owners at home (rooms only), and the door panel's actions by lock state
// and by whether the owner is inside.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HouseTest.h"
#include "dialogue/LoqVar.h"
#include "story/DialogueParser.h"
#include "story/NPC.h"
#include "story/StoryAssets.h"
#include "world/DoorManager.h"

namespace {

using namespace Testing;
namespace LoqVar = KX::Loquent::LoqVar;
using L = SF::WorldLocationName;
using Lock = SF::LocationLockState;

// The manager is fetched after BuildHouse. A failed ASSERT in SetUp keeps the test body from
// running, so the tests use `doors` without checking it.
class DoorTest : public HouseTest {
  protected:
    void SetUp() override {
        HouseTest::SetUp();
        BuildHouse();
        doors = SF::DoorManager::I();
        ASSERT_NE(doors, nullptr);
    }
    SF::DoorManager* doors = nullptr;
};

// Each door starts from a lock that tells the outcomes apart: Dera's goes from OPEN to
// UNLOCKED_CLOSED because she is home, while Zarezu's stays LOCKED because his latest visited
// place is the kitchen.
TEST_F(DoorTest, OwnersAtHomeSetTheirDoorAndTheOthersKeepTheirs) {
    // No opinion from Dera's script (she has none here): closed but not locked.
    Place(L::HOUSE_DERA).LockState = Lock::OPEN;
    SF::NPC::Dera()->LatestVisited = L::HOUSE_DERA;
    // Zarezu is out: his room keeps its lock.
    Place(L::HOUSE_ZAREZU).LockState = Lock::LOCKED;
    SF::NPC::Zarezu()->LatestVisited = L::HOUSE_KITCHEN;
    SF::DoorManager::UpdateLocks();
    EXPECT_EQ(Place(L::HOUSE_DERA).LockState, Lock::UNLOCKED_CLOSED);
    EXPECT_EQ(Place(L::HOUSE_ZAREZU).LockState, Lock::LOCKED);
}

// Runs each action against a lock state and an owner in or out, and checks four results together:
// the command left in CMD, the reaction shown, the lock afterwards and whether the panel stays
// open.
TEST_F(DoorTest, EachActionByLockAndOwnerInside) {
    struct Case {
        const char* action;
        Lock lock;
        bool ownerInside;
        const char* command; // asked of the doors' logic, "" for none
        bool ownerAnswers;   // the reaction through the door shows
        Lock after;
        bool panelOpen;
    };
    // With the owner in, UNLOCK, ENTER and KNOCK on a locked door get her reaction and leave CMD
    // empty; with her out, the doors' logic is asked instead. ENTER on an unlocked door opens the
    // room and closes the panel, as LEAVE also closes it. A hidden door and the unknown action
    // DANCE change nothing.
    const Case cases[] = {
        {"UNLOCK", Lock::LOCKED, true, "", true, Lock::LOCKED, true},
        {"UNLOCK", Lock::LOCKED, false, "UNLOCK_CANNOT", false, Lock::LOCKED, true},
        {"UNLOCK", Lock::UNLOCKED_CLOSED, false, "UNLOCK_CAN", false, Lock::OPEN, true},
        {"UNLOCK", Lock::OPEN, false, "", false, Lock::OPEN, true},
        {"ENTER", Lock::LOCKED, true, "", true, Lock::LOCKED, true},
        {"ENTER", Lock::LOCKED, false, "ENTER_LOCKED", false, Lock::LOCKED, true},
        {"ENTER", Lock::UNLOCKED_CLOSED, false, "", false, Lock::OPEN, false},
        {"ENTER", Lock::HIDDEN, false, "", false, Lock::HIDDEN, true},
        {"KNOCK", Lock::LOCKED, true, "", true, Lock::LOCKED, true},
        {"KNOCK", Lock::LOCKED, false, "KNOCK", false, Lock::LOCKED, true},
        {"EAVESDROP", Lock::UNLOCKED_CLOSED, true, "EAVESDROP", false, Lock::UNLOCKED_CLOSED, true},
        {"PEEP", Lock::LOCKED, false, "PEEP", false, Lock::LOCKED, true},
        {"LEAVE", Lock::LOCKED, true, "", false, Lock::LOCKED, false},
        {"DANCE", Lock::LOCKED, true, "", false, Lock::LOCKED, true},
    };
    SF::WorldLocation& room = Place(L::HOUSE_DERA);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " lock " + std::to_string(static_cast<int>(c.lock)) +
                     (c.ownerInside ? " owner in" : " owner out"));
        // Closes the panel of the case before; the wait then outlasts the one-second lock its
        // action put on the panel. Without it the next action would be ignored.
        doors->Leave();
        RunSeconds(1.1);
        // Where the owner is decides the lock at the panel's opening; the case's lock is set after.
        SF::NPC::Dera()->LatestVisited = c.ownerInside ? L::HOUSE_DERA : L::HOUSE_KITCHEN;
        // The story's record of the owner and her character in the house are moved together, so
        // both agree on where she is when the panel opens.
        Character("DERA").SetAtLocation(c.ownerInside ? L::HOUSE_DERA : L::HOUSE_KITCHEN);
        doors->ShowDoor(room);
        // A wrong isIn would make the rest of the case test another row, so it stops here.
        ASSERT_EQ(doors->isIn, c.ownerInside);
        room.LockState = c.lock;
        // Emptied so that "" afterwards means nothing was asked; otherwise the command of an
        // earlier case would still be there.
        LoqVar::CMD.Set("");
        doors->DoorAction(c.action);
        EXPECT_EQ(LoqVar::CMD.Get(), c.command);
        EXPECT_EQ(doors->Reaction->activeSelf(), c.ownerAnswers);
        EXPECT_EQ(room.LockState, c.after);
        EXPECT_EQ(doors->showingDoor, c.panelOpen);
    }
}

// PEEP at 0 s locks the panel, so the KNOCK right after it does nothing and the one at 1.1 s
// works. By then both used buttons are disabled, while EAVESDROP, never pressed, is still
// available.
TEST_F(DoorTest, ActionsLockThePanelForASecondAndKnockEavesdropPeepWorkOncePerOpening) {
    SF::NPC::Dera()->LatestVisited = L::HOUSE_KITCHEN;
    Character("DERA").SetAtLocation(L::HOUSE_KITCHEN);
    doors->ShowDoor(Place(L::HOUSE_DERA));
    doors->DoorAction("PEEP");
    LoqVar::CMD.Set("");
    doors->DoorAction("KNOCK"); // within the second: ignored
    EXPECT_EQ(LoqVar::CMD.Get(), "");
    RunSeconds(1.1);
    doors->DoorAction("KNOCK");
    EXPECT_EQ(LoqVar::CMD.Get(), "KNOCK");
    EXPECT_TRUE(doors->KNOCKButton->Disabled());
    EXPECT_TRUE(doors->PEEPButton->Disabled());
    EXPECT_FALSE(doors->EAVESDROPButton->Disabled());

    // A new opening gives them back; a room without an owner shows no owner card.
    RunSeconds(1.1);
    // The knock locked the panel again, which is why another 1.1 s passes before LEAVE is asked.
    doors->DoorAction("LEAVE");
    doors->ShowDoor(Place(L::HOUSE_KITCHEN));
    EXPECT_FALSE(doors->KNOCKButton->Disabled());
    EXPECT_FALSE(doors->OwnerInfo->activeSelf());
    EXPECT_FALSE(doors->isIn);
}

TEST_F(DoorTest, AWalkStoppedAtADoorOpensThatDoorsPanel) {
    ASSERT_TRUE(SF::VidoInWorld::DoorPanel);
    // DoorPanel is a callable that is filled once the house is built. The test calls it directly
    // in place of a walk that ends at a door.
    SF::VidoInWorld::DoorPanel(Place(L::HOUSE_DUVODO));
    EXPECT_TRUE(doors->showingDoor);
    // Compares addresses: the panel works on the world's own room, so a lock it changes is the
    // room's lock.
    EXPECT_EQ(doors->focusingOn, &Place(L::HOUSE_DUVODO));
    EXPECT_TRUE(doors->DoorPanel->activeSelf());
}

using BundledDoorTest = BundledHouseTest;

TEST_F(BundledDoorTest, TheDoorsLogicAnswersEveryCommand) {
    BuildHouse();
    // These are the six commands that the table of EachActionByLockAndOwnerInside expects
    // DoorAction to leave in CMD. A new command there needs an answer in the script and an entry
    // here.
    for (const char* command :
         {"UNLOCK_CAN", "UNLOCK_CANNOT", "ENTER_LOCKED", "KNOCK", "EAVESDROP", "PEEP"}) {
        // The script is told what happened through CMD, so it has to be set before the parse.
        LoqVar::CMD.Set(command);
        const auto said = SF::DialogueParser::Parse(SF::DialogueByName(SF::DoorManager::DoorsLogic));
        ASSERT_TRUE(said) << command;
        EXPECT_FALSE(said->GetParsedText().empty()) << command;
    }
}

TEST_F(BundledDoorTest, EachOwnerAtHomeSetsHerDoorAndAnswersAKnock) {
    BuildHouse();
    struct Case {
        const char* id;
        L room;
        BW::TT::RelativeFinNum esteem;
        Lock lock;
    };
    // Zidevize appears twice because her self-esteem decides: minus one locks the door, one leaves
    // it closed but unlocked.
    const Case cases[] = {
        {"DERA", L::HOUSE_DERA, BW::TT::RelativeFinNum::Zero, Lock::UNLOCKED_CLOSED},
        {"ZAREZU", L::HOUSE_ZAREZU, BW::TT::RelativeFinNum::Zero, Lock::LOCKED},
        {"ZIDEVIZE", L::HOUSE_ZIDEVIZE, BW::TT::RelativeFinNum::MinusOne, Lock::LOCKED},
        {"ZIDEVIZE", L::HOUSE_ZIDEVIZE, BW::TT::RelativeFinNum::One, Lock::UNLOCKED_CLOSED},
        {"VIRA", L::HOUSE_ZAZE, BW::TT::RelativeFinNum::Zero, Lock::UNLOCKED_CLOSED}, // no opinion
        {"DUVODO", L::HOUSE_DUVODO, BW::TT::RelativeFinNum::Zero, Lock::UNLOCKED_CLOSED},
    };
    SF::DoorManager* doors = SF::DoorManager::I();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " esteem " + std::to_string(static_cast<int>(c.esteem)));
        SF::NPC& owner = *SF::NPC::FindNPCFromName(c.id);
        owner.Mind.SelfEsteem = c.esteem;
        // Placing the character is enough for the owner to count as at home, both for the lock and
        // for the knock below.
        Character(c.id).SetAtLocation(c.room);
        // No case expects OPEN, so a door that UpdateLocks failed to touch cannot pass.
        Place(c.room).LockState = Lock::OPEN;
        SF::DoorManager::UpdateLocks();
        EXPECT_EQ(Place(c.room).LockState, c.lock);
        doors->ShowDoor(Place(c.room));
        doors->DoorAction("KNOCK");
        EXPECT_TRUE(doors->Reaction->activeSelf());
        EXPECT_FALSE(doors->ReactionText->text().empty());
        // Lets the knock's one-second lock run out before the panel is closed and the next owner's
        // door is knocked at.
        RunSeconds(1.1);
        doors->Leave();
    }
}

} // namespace
