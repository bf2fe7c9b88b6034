// The room explorer: when it opens (alone, or alone with the owner), where the objects lie in the
// slots (shuffled, remembered, never two in one slot), searching and taking, the nothing-here
// balloon, closing (who walks out), the story clock it holds, and the owners' answers of the demo.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "HouseTest.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "framework/input/InputCollectRaise.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "world/RoomExplorer.h"
#include "world/theatre/TheatricalBalloon.h"

namespace {

using namespace Testing;
namespace LoqVar = KX::Loquent::LoqVar;
using L = SF::WorldLocationName;
using Phase = SF::LocationExplorer::Phase;

// Objects by id of the running game.
SF::InventoryObject& O(const char* id) {
    // Needs a running game, since the current run is dereferenced unchecked. The reference is to
    // the run's own object, so tests both change and check the game's state through it.
    return SF::StoryRun::Current()->GetObject(id);
}

// One set of helpers over two houses: HouseTest's small story and the bundled one. The base
// depends on the template parameter, which is why inherited members are reached through `this->`.
template <class Base> class ExplorerFixture : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        this->BuildHouse();
        explorer = SF::LocationExplorer::I();
        ASSERT_NE(explorer, nullptr);
        // Every object out of the house and every skater in the street, unless a test says otherwise.
        for (const auto& o : SF::StoryRun::Current()->Objects) {
            // Clears what the story's start gave out, so a room holds just what a test lays in it.
            // A LatestSetInSlot of -1 means that no slot is remembered.
            o->SetInPossessionOf(nullptr);
            o->CurrentLocation = L::NONE;
            o->Hidden = false;
            o->LatestSetInSlot = -1;
        }
        // References that are empty are skipped, and Vido is left where he is; Arrive moves him.
        for (const auto& ref : SF::WorldManager::I()->Characters)
            if (SF::CharacterManager* c = ref.Get(); c && !c->IsVido()) c->SetAtLocation(L::TOWN_PASSING);
    }
    // Puts an object in a room by writing its fields and nothing more. The slots are filled when
    // the view is built, so the tests call this before Arrive.
    void Lie(const char* id, L where, bool hidden = false, int slot = -1) {
        SF::InventoryObject& o = O(id);
        o.Exists = true;
        o.CurrentLocation = where;
        o.Hidden = hidden;
        o.LatestSetInSlot = slot;
    }
    // Vido arrives in `room` and the view has had its time to open.
    void Arrive(L room) {
        // ShowIfNeeded puts the view in OPENING, and the 1.3 s carry it to OPEN if the room still
        // qualifies. Who else is present has to be settled before this call.
        this->Vido().SetAtLocation(room);
        explorer->ShowIfNeeded();
        this->RunSeconds(1.3);
    }
    // Valid once a view has opened, as the configuration is dereferenced unchecked.
    SF::LocationConfiguration& Room() { return *explorer->currentLocationConfiguration.Get(); }
    // The slot where the object now lies, or -1 when the room shows it nowhere. Check for -1
    // before using it as an index, because the cast to an unsigned size would turn it into a huge
    // one.
    int SlotOf(const char* id) { return Room().SlotOf(&O(id)); }
    // Tells whether pressing the button would do something, which is separate from being visible:
    // a slot can be seen while talking to the owner and still have no reaction.
    bool HasReaction(const Engine::Ref<SF::SpriteButton>& button) {
        return explorer->LocationExplorerController->EventForButton(button.Get()) != nullptr;
    }

    SF::LocationExplorer* explorer = nullptr;
};

using ExplorerTest = ExplorerFixture<HouseTest>;
using BundledExplorerTest = ExplorerFixture<BundledHouseTest>;

// The view opens when Vido is alone in a room or with its owner and nobody else. A third character
// prevents it even when the owner is there, and a corridor never opens one in this table. With the
// owner present the view is for talking, so the exploration is covered.
TEST_F(ExplorerTest, TheViewOpensOnlyForVidoAloneOrAloneWithTheOwner) {
    struct Case {
        const char* what;
        L room;
        L dera;   // Dera owns HOUSE_DERA
        L zarezu; // a third character
        bool opens, talking;
    };
    const Case cases[] = {
        {"an ownerless room, alone", L::HOUSE_ATTIC, L::TOWN_PASSING, L::TOWN_PASSING, true, false},
        {"an ownerless room with someone", L::HOUSE_ATTIC, L::HOUSE_ATTIC, L::TOWN_PASSING, false, false},
        {"with the owner only", L::HOUSE_DERA, L::HOUSE_DERA, L::TOWN_PASSING, true, true},
        {"with the owner and a third", L::HOUSE_DERA, L::HOUSE_DERA, L::HOUSE_DERA, false, false},
        {"the owner out, someone else in", L::HOUSE_DERA, L::TOWN_PASSING, L::HOUSE_DERA, false, false},
        {"the owner out, alone", L::HOUSE_DERA, L::TOWN_PASSING, L::TOWN_PASSING, true, false},
        {"a corridor", L::HOUSE_GROUND, L::TOWN_PASSING, L::TOWN_PASSING, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Placed before Vido arrives, because the arrival is what judges the company.
        Character("DERA").SetAtLocation(c.dera);
        Character("ZAREZU").SetAtLocation(c.zarezu);
        Arrive(c.room);
        // The phase and the panel are checked separately so that they cannot drift apart.
        EXPECT_EQ(explorer->phase == Phase::OPEN, c.opens);
        EXPECT_EQ(explorer->LocationExplorerPanel->activeSelf(), c.opens);
        if (c.opens) {
            EXPECT_EQ(explorer->OwnerDetail->activeSelf(), c.talking);
            EXPECT_EQ(explorer->DisableExplorationOverlay->activeSelf(), c.talking);
            // Talking to the owner, the slots can be seen but not used.
            EXPECT_EQ(HasReaction(Room().Slots[0].Place), !c.talking);
        }
        // Also called for the cases that never opened, so closing a closed view has to be
        // harmless.
        explorer->CloseLocation();
        RunSeconds(3); // any walk out of the room is over
    }
}

// The conditions are met when the opening starts and broken before it ends, so they have to be
// judged a second time at the end of the delay. Arrive is not used because it would let the view
// finish opening.
TEST_F(ExplorerTest, AStagedTalkOrAWalkOnWhileItOpensCancelsTheView) {
    for (const bool talk : {true, false}) {
        SCOPED_TRACE(talk ? "a staged talk" : "a walk on");
        // Drops the staged talk that the first pass leaves behind; with it still set, the second
        // pass would not test the walk.
        LoqVar::TASK_TYPE.Set(0);
        Vido().SetAtLocation(L::HOUSE_ATTIC);
        explorer->ShowIfNeeded();
        ASSERT_EQ(explorer->phase, Phase::OPENING);
        if (talk)
            LoqVar::TASK_TYPE.Set(static_cast<int>(SF::QuestTaskType::THEATRE_DIALOGUE));
        else
            Vido().SetAtLocation(L::HOUSE_VIDO);
        RunSeconds(1.3);
        EXPECT_EQ(explorer->phase, Phase::CLOSED);
        EXPECT_FALSE(explorer->LocationExplorerPanel->activeSelf());
        EXPECT_FALSE(director->DoOneTick) << "the story's clock is not held by a view that never opened";
    }
}

// Tests the planning alone, with a fixed order in place of the shuffle. The hidden object is
// placed first, then those whose remembered slot exists and is free, then the rest in the order
// given.
TEST(PlanSlotsTest, EachObjectGetsASlotOfItsOwn) {
    // Four slots handed out in the order 2, 0, 3, 1; objects named by their remembered slot.
    struct Obj {
        const char* name;
        // -1 when the object has never lain in a slot.
        int remembered;
    };
    struct Case {
        const char* what;
        std::vector<Obj> objects; // the first is hidden when `hidden`
        bool hidden;
        std::vector<std::string> plan; // slot -> object name, "" for free
    };
    // Traced with the order 2, 0, 3, 1: when a and b both remember slot 1, a gets it and b falls
    // back to 2, the first free in the order. With five new objects a, b, c and d take 2, 0, 3 and
    // 1, and e is left without a slot. A remembered 7 is out of range for four slots, so that
    // object counts as new and gets 2.
    const Case cases[] = {
        {"the hidden one takes the first of the shuffle", {{"h", -1}}, true, {"", "", "h", ""}},
        {"a remembered slot is taken again", {{"a", 3}}, false, {"", "", "", "a"}},
        {"a slot the hidden one took goes to the next free", {{"h", 2}, {"a", 2}}, true, {"a", "", "h", ""}},
        {"two objects remembering one slot", {{"a", 1}, {"b", 1}}, false, {"", "a", "b", ""}},
        {"a slot this room does not have", {{"a", 7}}, false, {"", "", "a", ""}},
        {"new objects fill the free slots in order", {{"a", -1}, {"b", -1}}, false, {"b", "", "a", ""}},
        {"remembered ones first, then the new", {{"a", -1}, {"b", 2}}, false, {"a", "", "b", ""}},
        {"more objects than slots leaves the last out",
         {{"a", -1}, {"b", -1}, {"c", -1}, {"d", -1}, {"e", -1}},
         false,
         {"b", "d", "a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Owns the objects; `hidden`, `others` and the plan merely point into it, so it must
        // outlive them.
        std::vector<std::unique_ptr<SF::InventoryObject>> store;
        // Sized once, so the elements do not move while objects are being built from them.
        std::vector<SF::InventoryObjectAsset> assets(c.objects.size());
        std::vector<SF::InventoryObject*> others;
        SF::InventoryObject* hidden = nullptr;
        for (std::size_t k = 0; k < c.objects.size(); ++k) {
            assets[k].ID = c.objects[k].name;
            store.push_back(std::make_unique<SF::InventoryObject>(assets[k]));
            store.back()->LatestSetInSlot = c.objects[k].remembered;
            if (k == 0 && c.hidden)
                hidden = store.back().get();
            else
                others.push_back(store.back().get());
        }
        const auto plan = SF::PlanSlots(4, {2, 0, 3, 1}, hidden, others);
        // A free slot is a null pointer in the plan and becomes "" here, to match the table.
        std::vector<std::string> names;
        for (const SF::InventoryObject* o : plan)
            names.push_back(o ? o->ID() : "");
        EXPECT_EQ(names, c.plan);
    }
}

// Follows one object through its three states: hidden in a random slot, found and fixed there,
// then in Vido's possession. A slot has two buttons that take turns: Place, the spot to search,
// and Content, the object to take.
TEST_F(ExplorerTest, AHiddenObjectMovesAtEveryRebuildUntilFoundThenKeepsItsSlotAndCanBeTaken) {
    Lie("WINNING_CODE", L::HOUSE_BASEMENT, true);
    Arrive(L::HOUSE_BASEMENT);
    ASSERT_EQ(explorer->phase, Phase::OPEN);
    EXPECT_TRUE(Room().HiddenSign->activeSelf());
    EXPECT_EQ(shell->crossfaded.back(), "MUSIC_HIDDEN");
    std::set<int> seen;
    // The slot is random, so a single rebuild could land on the same one by chance. Twenty draws
    // make that all but impossible.
    for (int k = 0; k < 20; ++k) {
        Room().UpdateSlots(nullptr);
        seen.insert(SlotOf("WINNING_CODE"));
    }
    EXPECT_GT(seen.size(), 1u) << "the hidden slot is drawn again at every rebuild";
    // Taken after the last rebuild: another one before RevealObject would move the object away
    // from this slot.
    const int at = SlotOf("WINNING_CODE");
    SF::ItemSlot& slot = Room().Slots[static_cast<std::size_t>(at)];
    EXPECT_FALSE(slot.Content->gameObject().activeSelf());
    EXPECT_TRUE(HasReaction(slot.Place)) << "its spot can be searched";

    // Clears Hidden and leaves the object in its slot. From here the slot is remembered, so the
    // five rebuilds below must give the same index.
    explorer->RevealObject(at);
    EXPECT_FALSE(O("WINNING_CODE").Hidden);
    EXPECT_EQ(shell->played.back(), "REVEALOBJ");
    for (int k = 0; k < 5; ++k) {
        Room().UpdateSlots(nullptr);
        EXPECT_EQ(SlotOf("WINNING_CODE"), at);
    }
    EXPECT_TRUE(slot.Content->gameObject().activeSelf());
    EXPECT_FALSE(slot.Place->gameObject().activeSelf());
    EXPECT_TRUE(HasReaction(slot.Content));

    // Taking clears both the room and the remembered slot. If the slot were kept, the object would
    // claim it again in the next room it is laid in.
    explorer->GetObject(at);
    EXPECT_EQ(O("WINNING_CODE").GetInPossessionOf(), SF::NPC::Vido());
    EXPECT_EQ(O("WINNING_CODE").CurrentLocation, L::NONE);
    EXPECT_EQ(O("WINNING_CODE").LatestSetInSlot, -1);
    EXPECT_TRUE(slot.Place->gameObject().activeSelf());
    EXPECT_FALSE(slot.Content->gameObject().activeSelf());
}

TEST_F(ExplorerTest, ObjectsRememberingTheHiddenOnesSlotAreAllWithinReach) {
    // Special events move objects without their slot: both remember slot 1, and the hidden one may
    // be drawn into it too.
    Lie("WINNING_CODE", L::HOUSE_ATTIC, true);
    // Two visible objects with the same remembered slot cannot both have it, so one has to move to
    // a free slot instead of being covered by the other.
    Lie("CAT", L::HOUSE_ATTIC, false, 1);
    Lie("FAKE_CAT", L::HOUSE_ATTIC, false, 1);
    Arrive(L::HOUSE_ATTIC);
    // Repeated because the hidden object's slot is drawn anew each time and may or may not fall on
    // slot 1.
    for (int rebuild = 0; rebuild < 12; ++rebuild) {
        Room().UpdateSlots(nullptr);
        const std::set<int> slots{SlotOf("WINNING_CODE"), SlotOf("CAT"), SlotOf("FAKE_CAT")};
        // Three different values mean no two objects share a slot. Both checks stop the test,
        // because the lines below use the values as indices and a -1 would read outside the slots.
        ASSERT_EQ(slots.size(), 3u);
        ASSERT_FALSE(slots.contains(-1));
        EXPECT_TRUE(HasReaction(Room().Slots[static_cast<std::size_t>(SlotOf("WINNING_CODE"))].Place));
        for (const char* visible : {"CAT", "FAKE_CAT"}) {
            const SF::ItemSlot& slot = Room().Slots[static_cast<std::size_t>(SlotOf(visible))];
            EXPECT_TRUE(slot.Content->gameObject().activeSelf()) << visible;
            EXPECT_TRUE(HasReaction(slot.Content)) << visible;
        }
    }
}

// The object belongs to the room and has its slot as soon as it is dropped; just its picture
// waits. It comes a second later together with the sound.
TEST_F(ExplorerTest, ADroppedObjectTakesAFreeSlotAndAppearsASecondLater) {
    Arrive(L::HOUSE_ATTIC);
    O("CAT").Exists = true;
    O("CAT").SetInPossessionOf(SF::NPC::Vido());
    // The object goes to the room that Vido is exploring, so the view has to be open already.
    SF::LocationExplorer::Dropped(O("CAT"));
    EXPECT_EQ(O("CAT").GetInPossessionOf(), nullptr);
    EXPECT_EQ(O("CAT").CurrentLocation, L::HOUSE_ATTIC);
    const int at = SlotOf("CAT");
    ASSERT_GE(at, 0);
    const SF::ItemSlot& slot = Room().Slots[static_cast<std::size_t>(at)];
    EXPECT_FALSE(slot.Content->gameObject().activeSelf());
    RunSeconds(1.1);
    EXPECT_TRUE(slot.Content->gameObject().activeSelf());
    EXPECT_EQ(shell->played.back(), "RELEASEOBJ");
}

TEST_F(ExplorerTest, SearchingAnEmptySpotWithNothingToSayLeavesNoBalloonBehind) {
    // This story's Shrink has no answer: the spot can be searched again at once.
    Arrive(L::HOUSE_ATTIC);
    // The search finds no words to show, so showingNH must end up false. Left set, it would block
    // later searches, as just one such balloon is shown at a time.
    explorer->RevealObject(0);
    EXPECT_FALSE(explorer->showingNH);
    EXPECT_FALSE(Room().Slots[0].NothingHere->gameObject().activeSelf());
}

TEST_F(ExplorerTest, KeysAloneReachEverySpotAndObjectAndCancelCloses) {
    Lie("CAT", L::HOUSE_ATTIC);
    Arrive(L::HOUSE_ATTIC);
    BW::InputReactionConfig& keys = *explorer->LocationExplorerController.Get();
    // The keys below are handed straight to this configuration, so the test first makes sure that
    // it is the one the game's input would reach.
    ASSERT_EQ(BW::InputCollectRaise::I()->GetCurrentConfig(), &keys);
    // The ring: three empty spots, the cat and the close button (the owner's questions are away).
    std::set<const BW::SpriteButtonBase*> ring;
    // Eight steps go round a ring of five more than once. The set drops the repeats, so its size
    // is the number of different buttons that RIGHT can reach.
    for (int k = 0; k < 8; ++k) {
        ring.insert(keys.GetFocused()->LaunchedSpriteButton.Get());
        keys.GameEventHappened(BW::InputTypeEvent::RIGHT);
    }
    EXPECT_EQ(ring.size(), 5u);
    EXPECT_TRUE(ring.contains(Room().Slots[static_cast<std::size_t>(SlotOf("CAT"))].Content.Get()));
    EXPECT_TRUE(ring.contains(explorer->CloseButton.Get()));
    // Confirm on the cat takes it.
    while (keys.GetFocused()->LaunchedSpriteButton.Get() !=
           Room().Slots[static_cast<std::size_t>(SlotOf("CAT"))].Content.Get())
        keys.GameEventHappened(BW::InputTypeEvent::RIGHT);
    // The loop above stops with the focus on the cat, so confirming must do the same as pressing
    // the cat's own button.
    keys.GameEventHappened(BW::InputTypeEvent::FIRE);
    EXPECT_EQ(O("CAT").GetInPossessionOf(), SF::NPC::Vido());
    RunSeconds(1.2);
    keys.GameEventHappened(BW::InputTypeEvent::CANCEL);
    EXPECT_EQ(explorer->phase, Phase::CLOSED);
    EXPECT_FALSE(explorer->LocationExplorerPanel->activeSelf());
}

// In five rooms closing leaves Vido standing where he is. From the others tried here he walks out
// into the corridor of that floor, and the side of the room decides the direction.
TEST_F(ExplorerTest, ClosingWalksVidoOutOfEveryRoomButFive) {
    struct Case {
        L room;
        L walksTo; // NONE: he stays
    };
    const Case cases[] = {
        {L::HOUSE_KITCHEN, L::NONE},
        {L::HOUSE_LIVING, L::NONE},
        {L::HOUSE_BASEMENT, L::NONE},
        {L::HOUSE_LAUNDRY, L::NONE},
        {L::HOUSE_VIDO, L::NONE},
        {L::HOUSE_DERA, L::HOUSE_THIRD_FLOOR_CORRIDOR},   // a room on the right goes West
        {L::HOUSE_DUVODO, L::HOUSE_FIRST_FLOOR_CORRIDOR}, // on the left, East
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SF::WorldLocationNameText(c.room)));
        Arrive(c.room);
        ASSERT_EQ(explorer->phase, Phase::OPEN);
        explorer->CloseLocation();
        EXPECT_FALSE(explorer->LocationExplorerPanel->activeSelf());
        // Long enough for the walk to end, as the location is read just once afterwards.
        RunSeconds(4);
        EXPECT_EQ(Vido().GetCurrentLocation(), c.walksTo == L::NONE ? c.room : c.walksTo);
    }
}

// Opening does not stop the clock itself: it sets DoOneTick, and the story's next tick counts the
// panel and stops the clock. Closing therefore has two cases, before that tick and after it, and
// both must end with a count of 0 and DoTick true.
TEST_F(ExplorerTest, TheViewHoldsTheStoryClockAndGivesItBackHoweverItCloses) {
    auto* transitions = Engine::GameObject::Create("Transitions")->AddComponent<SF::TransitionManager>();
    director->DoTick = true;
    // Closed before the story's tick counted it: nothing to give back.
    Arrive(L::HOUSE_ATTIC);
    EXPECT_TRUE(director->DoOneTick);
    explorer->CloseLocation();
    EXPECT_FALSE(director->DoOneTick) << "a later tick would stop the clock for good";
    // The panel was never counted, so a close that gave one back regardless would leave -1 here.
    EXPECT_EQ(transitions->NumberOfNoTickOpenPanels, 0);
    EXPECT_TRUE(director->DoTick);

    // Counted by the tick, as the director does it: closing gives the panel back.
    RunSeconds(1);
    Arrive(L::HOUSE_ATTIC);
    // These two lines stand in for the director's tick: the request is used up and the panel
    // counted, which takes the count to 1 and turns DoTick off. Closing then has to take it back
    // to 0.
    director->DoOneTick = false;
    transitions->NumberOfOpenPanelsAdd();
    EXPECT_FALSE(director->DoTick);
    explorer->CloseLocation();
    EXPECT_EQ(transitions->NumberOfNoTickOpenPanels, 0);
    EXPECT_TRUE(director->DoTick);
}

TEST_F(BundledExplorerTest, EveryOwnerAnswersEveryQuestionInHerRoom) {
    // The room is listed beside the owner because it cannot be derived from her id: Vira's is
    // HOUSE_ZAZE.
    const std::pair<const char*, L> owners[] = {{"DERA", L::HOUSE_DERA},
                                                {"ZAREZU", L::HOUSE_ZAREZU},
                                                {"ZIDEVIZE", L::HOUSE_ZIDEVIZE},
                                                {"VIRA", L::HOUSE_ZAZE},
                                                {"DUVODO", L::HOUSE_DUVODO}};
    for (const auto& [id, room] : owners) {
        SCOPED_TRACE(id);
        SF::NPC* owner = SF::NPC::FindNPCFromName(id);
        ASSERT_NE(owner, nullptr);
        for (const char* question : {"CHIT_CHAT", "SELF_ESTEEM", "REL_WITH_VIDO", "ORIGINS"}) {
            // Asked directly, without the view, so a missing answer is reported by owner and
            // question.
            const auto said = owner->AskMe(question);
            ASSERT_TRUE(said) << question;
            EXPECT_FALSE(said->GetParsedText().empty()) << question;
        }
        // The owner goes in before Vido. Were she placed after Arrive, the view would open as an
        // empty room and greet nobody.
        Character(id).SetAtLocation(room);
        Arrive(room);
        ASSERT_TRUE(explorer->ownerInside);
        // The greeting is the answer to CHIT_CHAT, started by the opening itself and still up when
        // Arrive returns.
        EXPECT_EQ(explorer->answeringAt, "CHIT_CHAT") << "the owner greets Vido";
        explorer->CloseLocation();
        RunSeconds(4);
        // Sends the owner out again, so the next pass starts with the skaters in the street as
        // SetUp left them.
        Character(id).SetAtLocation(L::TOWN_PASSING);
    }
}

// answeringAt holds the question whose answer is up and is empty when there is none. The same
// question again is ignored while it is up; a different one takes over at once without waiting for
// the end.
TEST_F(BundledExplorerTest, AQuestionIsAnsweredOnceWhileUpAndAnotherReplacesIt) {
    Character("DERA").SetAtLocation(L::HOUSE_DERA);
    Arrive(L::HOUSE_DERA);
    // Without this wait the greeting would still be up, and the first question would test a
    // replacement.
    RunSeconds(6); // the greeting is over
    ASSERT_FALSE(explorer->answeringAt);
    explorer->AnswerSelfEsteem();
    EXPECT_EQ(explorer->answeringAt, "SELF_ESTEEM");
    RunSeconds(0.5);
    const SF::TheatricalBalloon& balloon = *explorer->OwnerBalloonText.Get();
    // Noted half a second into the answer, so that the repeated question can be shown to leave the
    // balloon where it was.
    const int page = balloon.Page();
    explorer->AnswerSelfEsteem();
    EXPECT_EQ(balloon.Page(), page);
    EXPECT_EQ(LoqVar::CMD.Get(), "SELF_ESTEEM") << "not asked again";
    explorer->AnswerAboutYou();
    EXPECT_EQ(explorer->answeringAt, "ORIGINS");
    EXPECT_EQ(LoqVar::CMD.Get(), "ORIGINS");
    // Covers the typing of the last answer and the 3 s it stays up afterwards.
    RunSeconds(8);
    EXPECT_FALSE(explorer->answeringAt) << "the answer goes 3 s after it is typed";
    EXPECT_FALSE(balloon.gameObject().activeSelf());
}

// SetUp emptied the house, so every slot of the attic is a bare spot. The bundled story does have
// words for the search, unlike the small one.
TEST_F(BundledExplorerTest, AnEmptySpotGetsOneShrinksBalloonHoweverOftenItIsSearched) {
    Arrive(L::HOUSE_ATTIC);
    SF::ItemSlot& slot = Room().Slots[0];
    explorer->RevealObject(0);
    EXPECT_TRUE(explorer->showingNH);
    EXPECT_TRUE(slot.NothingHere->gameObject().activeSelf());
    // Slot 1 is just as empty, but its search comes while the balloon of slot 0 is up and is
    // ignored.
    explorer->RevealObject(1);
    EXPECT_FALSE(Room().Slots[1].NothingHere->gameObject().activeSelf()) << "one at a time";
    // Time for the balloon to be typed and to go; showingNH is cleared with it, which lets the
    // next search speak again.
    RunSeconds(6);
    EXPECT_FALSE(explorer->showingNH);
    EXPECT_FALSE(slot.NothingHere->gameObject().activeSelf());
}

} // namespace
