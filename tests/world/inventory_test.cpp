// Vido's inventory in the house: the panel's widgets and drop rules, dropping, the objects put
// back at a quest's restart, and the objects' records through a save and a Continue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "HouseTest.h"
#include "dialogue/LoqVar.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "world/VidoInventory.h"
#include "world/WorldState.h"

namespace {

using namespace Testing;
namespace LoqVar = KX::Loquent::LoqVar;
using L = SF::WorldLocationName;

class InventoryTest : public HouseTest {
  protected:
    // The house has to be built before the panel is fetched, since the manager's instance is
    // looked up in the built world. The assertion stops the set-up if there is none.
    void SetUp() override {
        HouseTest::SetUp();
        BuildHouse();
        panel = SF::VidoInventoryManager::I();
        ASSERT_NE(panel, nullptr);
        // Objects are forced into the story so that the tests can hand out whichever they like; a
        // test about existence sets the flag itself afterwards.
        for (const auto& o : SF::StoryRun::Current()->Objects)
            o->Exists = true;
    }
    SF::InventoryObject& O(const char* id) { return SF::StoryRun::Current()->GetObject(id); }
    // Possession is set on the objects, not on a list of Vido's, and the panel is not redrawn: a
    // test must call DoShow or DrawInventory before it reads the widgets.
    void Give(std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            O(id).SetInPossessionOf(SF::NPC::Vido());
    }
    // The objects the widgets show, "" for a hidden widget; the news entry reads "news".
    std::vector<std::string> Widgets() {
        // The result has one entry per widget in screen order, so a gap shows up as an empty
        // string at its own index instead of shifting the later entries.
        std::vector<std::string> out;
        for (std::size_t i = 0; i < panel->InventoryItems.size(); ++i) {
            const auto& item = panel->InventoryItems[i];
            // The news widget is told apart by its index, because it carries no object whose ID
            // could be read.
            if (static_cast<int>(i) == SF::VidoInventoryManager::kNewsWidget)
                out.push_back(item.Root->activeSelf() ? "news" : "");
            else
                out.push_back(item.Root->activeSelf() && item.Object ? item.Object->ID() : "");
        }
        return out;
    }
    SF::VidoInventoryManager* panel = nullptr;
};

TEST_F(InventoryTest, ObjectsFillTheWidgetsAroundTheNewsAndAShorterListHidesTheRest) {
    Give({"CAT", "FAKE_CAT", "TRAITOR_CONTRACT"});
    panel->DoShow(L::HOUSE_VIDO);
    EXPECT_TRUE(panel->Panel->activeSelf());
    // The third widget belongs to the news, so objects 0 and 1 take widgets 0 and 1 while object 2
    // moves on to widget 3.
    EXPECT_EQ(Widgets(), (std::vector<std::string>{"CAT", "FAKE_CAT", "news", "TRAITOR_CONTRACT", "", ""}));

    Give({"WINNING_CODE", "FIRE_EXTINGUISHER"});
    panel->DrawInventory();
    // The order is not the order of giving: the fire extinguisher, handed over last, comes second
    // and pushes the fake cat past the news to widget 3.
    EXPECT_EQ(Widgets(), (std::vector<std::string>{"CAT", "FIRE_EXTINGUISHER", "news", "FAKE_CAT",
                                                   "TRAITOR_CONTRACT", "WINNING_CODE"}));

    // Four objects leave Vido: no widget from the earlier draw stays, nor can it drop them.
    for (const char* id : {"FIRE_EXTINGUISHER", "FAKE_CAT", "TRAITOR_CONTRACT", "WINNING_CODE"})
        O(id).SetInPossessionOf(nullptr);
    panel->DrawInventory();
    EXPECT_EQ(Widgets(), (std::vector<std::string>{"CAT", "", "news", "", "", ""}));
    // These are the widgets emptied by the shorter list; 0 still holds the cat and 2 is the news.
    // Both the callback and the button's state are checked, since a stale callback could still
    // drop an object Vido no longer has.
    for (std::size_t i : {1u, 3u, 4u, 5u}) {
        EXPECT_FALSE(panel->InventoryItems[i].Drop->onClick) << i;
        EXPECT_TRUE(panel->InventoryItems[i].Drop->Disabled()) << i;
    }
}

TEST_F(InventoryTest, DropsLandOnlyInRoomsWhoseOwnerIsAway) {
    Give({"CAT"});
    struct Case {
        const char* name;
        std::optional<L> where;
        // The two flags are not opposites. A corridor shows no drop button and yet leaves the
        // location variable false, while Dera's occupied room and no place at all set it to true.
        bool dropShown, locationDisabled;
    };
    const Case cases[] = {
        {"Vido's own room", L::HOUSE_VIDO, true, false},
        {"a room nobody owns", L::HOUSE_KITCHEN, true, false},
        {"Dera's room, Dera inside", L::HOUSE_DERA, false, true},
        {"a corridor", L::HOUSE_GROUND, false, false},
        {"nowhere (outside the house)", std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing first makes each row go through a full opening with its own place.
        panel->Close();
        panel->DoShow(c.where);
        EXPECT_EQ(panel->InventoryItems[0].Drop->gameObject().activeSelf(), c.dropShown);
        EXPECT_EQ(panel->ItemsExplain->gameObject().activeSelf(), !c.dropShown);
        EXPECT_EQ(LoqVar::INVENTORY_LOCATION_DISABLED.Get(), c.locationDisabled);
    }
    // Dera away: her room takes drops.
    SF::NPC::Dera()->LatestVisited = L::HOUSE_KITCHEN;
    // The rule reads where the owner was last, not where she is drawn, so changing LatestVisited
    // is enough and the panel needs no redraw.
    EXPECT_TRUE(SF::VidoInventoryManager::DropAllowedAt(L::HOUSE_DERA));
}

TEST_F(InventoryTest, ADroppedObjectLiesVisibleInTheRoomWithoutASlotAndThePanelCloses) {
    Give({"CAT", "FAKE_CAT"});
    // Hidden and a slot number are set beforehand so that the drop has something to clear; with
    // the default values the checks below would prove nothing.
    O("CAT").Hidden = true;
    O("CAT").LatestSetInSlot = 3;
    panel->DoShow(L::HOUSE_KITCHEN);
    // The cat is first in the panel's order, so widget 0 is the one that drops it, into the place
    // the panel was opened for.
    panel->InventoryItems[0].Drop->onClick();
    const SF::InventoryObject& cat = O("CAT");
    EXPECT_EQ(cat.GetInPossessionOf(), nullptr);
    EXPECT_EQ(cat.CurrentLocation, L::HOUSE_KITCHEN);
    EXPECT_FALSE(cat.Hidden);
    EXPECT_EQ(cat.LatestSetInSlot, -1);
    EXPECT_FALSE(panel->showing);
    EXPECT_FALSE(panel->Panel->activeSelf());
    EXPECT_EQ(SF::NPC::Vido()->Inventory(), std::vector<SF::InventoryObject*>{&O("FAKE_CAT")});
    EXPECT_EQ(LoqVar::LOCATION_CAT.Get(), "HOUSE_KITCHEN") << "the world is aligned";
}

TEST_F(InventoryTest, AQuestRestartPutsBackACardSpentAnObjectTakenOrDroppedAndOneRevealed) {
    Give({"ENERGY_BONUS", "FAKE_CAT"});
    O("CAT").Hidden = true;
    O("CAT").CurrentLocation = L::HOUSE_BASEMENT;
    // The save point comes after the cat was hidden in the basement and the two objects were
    // given, so this is the state the reset has to restore.
    SF::WorldState::I()->SaveInventoryAtQuest();
    // Despite its name, the lambda reads the objects' records at the moment it is called: once for
    // the snapshot and again after the reset.
    const auto before = [&] {
        std::vector<SF::InventoryChangingData> all;
        for (const auto& o : SF::StoryRun::Current()->Objects)
            all.push_back(o->GetPersistence());
        return all;
    };
    const auto snapshot = before();

    O("ENERGY_BONUS").SetInPossessionOf(nullptr); // the card spent in a match
    O("CAT").Hidden = false;                      // revealed by the explorer
    O("CAT").SetInPossessionOf(SF::NPC::Vido());  // and taken
    O("CAT").CurrentLocation = L::NONE;
    panel->DoShow(L::HOUSE_KITCHEN);
    // With the energy bonus spent and the cat taken, Vido holds the cat and the fake cat, so
    // widget 1 is the fake cat. The assertion below guards that assumption.
    panel->InventoryItems[1].Drop->onClick(); // the fake cat dropped in the kitchen
    ASSERT_EQ(O("FAKE_CAT").CurrentLocation, L::HOUSE_KITCHEN);

    SF::WorldState::I()->ResetInventoryToQuest();
    // Comparing whole records covers holder, place, hidden flag and the rest for all objects at
    // once, including those the test never touched.
    EXPECT_EQ(before(), snapshot);
    EXPECT_TRUE(SF::VidoInventoryManager::HasEnergyBonus());
}

TEST_F(InventoryTest, EveryObjectStateComesBackFromASaveEvenWithItsHolderDisabledAtRestore) {
    struct State {
        const char* id;
        const char* holder; // "" for nobody
        L where;
        bool hidden, exists;
        int slot;
    };
    const State states[] = {
        {"CAT", "VIDO", L::NONE, false, true, -1},                    // held by Vido
        {"FAKE_CAT", "ZAREZU", L::HOUSE_ZAREZU, false, true, -1},     // held by a character disabled later
        {"TRAITOR_CONTRACT", "", L::HOUSE_LIVING, true, true, -1},    // hidden in a room
        {"WINNING_CODE", "", L::HOUSE_BASEMENT, false, true, 2},      // lying in a slot
        {"FIRE_EXTINGUISHER", "", L::HOUSE_BASEMENT, true, false, 1}, // out of the story
        {"ENERGY_BONUS", "", L::HOUSE_LIVING, false, true, -1},       // a card spent
    };
    std::vector<nlohmann::json> saved;
    for (const State& s : states) {
        SF::InventoryObject& o = O(s.id);
        // An empty holder string is recognised by its first character and becomes a null holder,
        // meaning nobody has the object.
        o.SetInPossessionOf(*s.holder ? &SF::NPC::GetNPCFromName(s.holder, true) : nullptr);
        o.CurrentLocation = s.where;
        o.Hidden = s.hidden;
        o.Exists = s.exists;
        o.LatestSetInSlot = s.slot;
        // The record is kept as JSON, so the round trip also covers the conversion to and from
        // text fields and not just the copying of a struct.
        saved.push_back(o.GetPersistence());
    }
    // A new run: the objects as a new game has them, Zarezu disabled until the characters load.
    for (const auto& o : SF::StoryRun::Current()->Objects)
        o->Setup();
    // The fake cat's record names Zarezu, so restoring it has to find a holder who is disabled at
    // that moment; skipping disabled characters would lose the object.
    SF::NPC::Zarezu()->Enabled = false;
    for (std::size_t i = 0; i < std::size(states); ++i) {
        SF::InventoryObject& o = O(states[i].id);
        o.SetPersistence(saved[i].get<SF::InventoryChangingData>());
        EXPECT_EQ(nlohmann::json(o.GetPersistence()), saved[i]) << states[i].id;
    }
    EXPECT_EQ(O("FAKE_CAT").GetInPossessionOf(), SF::NPC::Zarezu());

    // A holder no character has: the record is refused whole and the object stays as it was.
    SF::InventoryChangingData broken = saved[2].get<SF::InventoryChangingData>();
    // The third saved record is the contract hidden in the living room. Changing the hidden flag
    // along with the holder reveals a partial restore: if fields were written before the holder
    // was resolved, Hidden would be false after the throw.
    broken.inPossessionOfId = "NOBODY_KNOWN";
    broken.hidden = false;
    EXPECT_THROW(O("TRAITOR_CONTRACT").SetPersistence(broken), SF::StoryError);
    EXPECT_TRUE(O("TRAITOR_CONTRACT").Hidden);
    EXPECT_EQ(O("TRAITOR_CONTRACT").GetInPossessionOf(), nullptr);
}

TEST_F(InventoryTest, TheHudButtonOpensThePanelWithTheDropIntoVidosRoomAndTheCloseButtonShutsIt) {
    Give({"CAT"});
    // The button's press names no place, so the panel must take Vido's latest one; his own room
    // accepts drops, which is why the drop button is expected.
    SF::NPC::Vido()->LatestVisited = L::HOUSE_VIDO;
    Engine::GameObject* open = Engine::GameObject::Find("InventoryButton");
    ASSERT_NE(open, nullptr);
    RunSeconds(1.2); // past the press guard
    open->GetComponent<SF::SpriteButton>()->Launched(nullptr);
    EXPECT_TRUE(panel->showing);
    EXPECT_EQ(panel->focusedLocation, std::optional<L>(L::HOUSE_VIDO));
    EXPECT_TRUE(panel->InventoryItems[0].Drop->gameObject().activeSelf());
    panel->PanelClose->onClick();
    EXPECT_FALSE(panel->Panel->activeSelf());
}

} // namespace

namespace {

using BundledInventoryTest = Testing::BundledHouseTest;

TEST_F(BundledInventoryTest, TheNarratorRemarksOnEachObjectAndTheRemarkLocksUntilItIsGone) {
    BuildHouse();
    SF::VidoInventoryManager* panel = SF::VidoInventoryManager::I();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SF::VidoInventoryManager::AskItem("CAT"),
              std::vector<std::string>{"Bobby purrs as if the whole house belonged to him."});
    // An ID without a remark gets a stock line instead of an empty answer or an error.
    EXPECT_EQ(SF::VidoInventoryManager::AskItem("NOT_AN_OBJECT"),
              std::vector<std::string>{"Nothing more to say about it."});

    SF::InventoryObject& cat = SF::StoryRun::Current()->GetObject("CAT");
    cat.Exists = true;
    cat.SetInPossessionOf(SF::NPC::Vido());
    panel->DoShow(SF::WorldLocationName::HOUSE_VIDO);
    EXPECT_FALSE(panel->Description->text().empty());
    // The cat is the one object given to Vido, so it sits in widget 0 and the remark appears on
    // that widget.
    panel->DoChat(0);
    const auto& remark = panel->InventoryItems[0].Remark;
    EXPECT_TRUE(remark->gameObject().activeSelf());
    EXPECT_EQ(remark->text(), "Bobby purrs as if the whole house belonged to him.");
    EXPECT_TRUE(panel->answering);
    // The remark and the answering lock end together after about two seconds; if the lock outlived
    // the text, the panel would stay blocked with nothing to read.
    RunSeconds(2.1);
    EXPECT_FALSE(remark->gameObject().activeSelf());
    EXPECT_FALSE(panel->answering);
}

} // namespace
