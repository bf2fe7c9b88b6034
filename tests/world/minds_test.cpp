// The coach's view of the minds in the house: the changes of minds raised as events and shown
// over the figures, the mental-state panel's pages (last changes, balance, detail rows, backdrops,
// opening rules, the score explanation), the inventory's cards held and spent through a save, and
// the paging of the all-quests view.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "HouseTest.h"
#include "dialogue/LoqVar.h"
#include "story/InSceneEmotionEmitter.h"
#include "story/InventoryObject.h"
#include "story/MentalStateChanger.h"
#include "story/MentalStatePanel.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "world/EmotionOverFigure.h"
#include "world/VidoInventory.h"
#include "world/theatre/TheatreScene.h"

namespace {

using namespace Testing;
namespace LoqVar = KX::Loquent::LoqVar;
using SF::ChangeType;
using SF::EmotionalChange;
using SF::MentalStateChangeLog;
using SF::RelativeFinNum;
using Kind = EmotionalChange::Kind;
using Type = SF::DramaturgTypes::SFAchievementType;

class MindsTest : public HouseTest {
  protected:
    void SetUp() override {
        HouseTest::SetUp();
        // The milk card is added to the assets before the house is built, so that the run created
        // there knows the object and the card tests can fetch it by ID.
        SF::InventoryObjectAsset milk;
        milk.Name = milk.ID = "MAGIC_MILK";
        milk.IsCard = true;
        assets->Objects.push_back(milk);
        for (const char* name :
             {"ESTEEM_UP", "ESTEEM_DOWN", "RELATIONSHIP_UP", "RELATIONSHIP_DOWN", "LOVE", "BROKEN_HEART",
              "EVOLUTION", "BACKDROP_NEG", "BACKDROP_POS", "BACKDROP_BASE", "Love_LOVER", "Love_POSSIBLE"})
            shell->images[name] = std::string("pic/") + name;
        BuildHouse();
        panel = SF::MentalStateManager::I();
        inventory = SF::VidoInventoryManager::I();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(inventory, nullptr);
    }
    // A log carries either a quality or an esteem delta that matters: relationship and love
    // entries pass the quality, while self-esteem entries leave it at zero and pass the last
    // argument.
    static MentalStateChangeLog Log(ChangeType type, int quality, const char* with, float esteem = 0) {
        MentalStateChangeLog log;
        log.Type = type;
        log.Quality = static_cast<RelativeFinNum>(quality);
        log.WithID = with;
        log.SelfEsteemDelta = esteem;
        return log;
    }
    void Open() {
        panel->ShowMentalStates();
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on,
        // though it is still marked as failed.
        ASSERT_TRUE(panel->showing);
    }
    SF::MentalStateManager* panel = nullptr;
    SF::VidoInventoryManager* inventory = nullptr;
};

// ---- the emitter

TEST_F(MindsTest, EveryChangeOfAMindRaisesOneEventOfItsKindAndShowsItsPictureOverTheFigure) {
    std::vector<EmotionalChange> raised;
    SF::InSceneEmotionEmitter* emitter = SF::InSceneEmotionEmitter::Instance();
    ASSERT_NE(emitter, nullptr);
    // The handler collects copies of the events by reference to the local list, which the loop
    // empties before each change so that its size counts the events of one row.
    emitter->EmotionalChangeHappenedEvent.Subscribe([&](const EmotionalChange& c) { raised.push_back(c); });
    SF::NPC& dera = Npc("Dera");
    Engine::GameObject* figure = Character("DERA").InSight.Get();
    // The pictures hang on the figure, so a missing or inactive one would make the later checks
    // fail for the wrong reason.
    ASSERT_TRUE(figure && figure->activeInHierarchy()) << "Dera stands in her room";

    struct Case {
        const char* name;
        std::function<void()> change;
        bool raises;
        Kind kind;
        const char* picture; // "" for none
    };
    // The rows act on the same mind one after another, so a row may build on the state the earlier
    // ones left: love is made impossible after the row that made Zarezu a lover.
    const Case cases[] = {
        {"a better episode with Vido", [&] { dera.Mind.HadRelationalEpisodeWithVido(1, "", true, true); },
         true, Kind::RELATIONSHIP, "RELATIONSHIP_UP"},
        {"a worse one", [&] { dera.Mind.HadRelationalEpisodeWithVido(-2, "", true, true); }, true,
         Kind::RELATIONSHIP, "RELATIONSHIP_DOWN"},
        {"an episode asked not to emit", [&] { dera.Mind.HadRelationalEpisodeWithVido(1, "", true, false); },
         false, Kind::RELATIONSHIP, ""},
        {"a new lover", [&] { dera.Mind.LoveChange(Npc("Zarezu"), "LOVER"); }, true, Kind::LOVE, "LOVE"},
        // Love state 0 is still a love change, not a self-esteem change of zero.
        {"love made impossible", [&] { dera.Mind.LoveChange(Npc("Zarezu"), "IMPOSSIBLE"); }, true, Kind::LOVE,
         "BROKEN_HEART"},
        {"self-esteem down through the bus",
         [] {
             // No actors are passed to the changer, so it takes the change from the dialogue
             // variables: who it is about, and a delta of -1.
             LoqVar::ACTOR_1.Set("DERA");
             LoqVar::ACTOR_1_SELFESTEEM_DELTA.Set(-1);
             SF::MentalStateChanger::ChangeOrReadFromLoqVars(nullptr, nullptr, true);
         },
         true, Kind::SELF_ESTEEM, "ESTEEM_DOWN"},
        {"a new phase through the bus",
         [] {
             LoqVar::ACTOR_1.Set("DERA");
             // The esteem delta set by the row above must not be applied a second time; if it
             // were, two events would be raised here instead of one.
             LoqVar::ACTOR_1_PERSONAL_EVOLUTION_DELTA.Set(1);
             SF::MentalStateChanger::ChangeOrReadFromLoqVars(nullptr, nullptr, true);
         },
         true, Kind::PHASE, "EVOLUTION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        c.change();
        ASSERT_EQ(raised.size(), c.raises ? 1u : 0u);
        // The picture is looked up before time moves on, since it removes itself after its show
        // time.
        Engine::GameObject* shown = figure->FindChild(std::string("Emotion_") + c.picture);
        if (!c.raises) {
            // Earlier rows have waited for their pictures to go, so one found here could only come
            // from the episode that asked for silence.
            for (const char* picture : {"RELATIONSHIP_UP", "RELATIONSHIP_DOWN"})
                EXPECT_EQ(figure->FindChild(std::string("Emotion_") + picture), nullptr);
            continue;
        }
        EXPECT_EQ(raised[0].kind, c.kind);
        EXPECT_EQ(raised[0].Whom, &dera);
        EXPECT_EQ(SF::InSceneEmotionEmitter::PictureFor(raised[0]), c.picture);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetComponent<Engine::SpriteRenderer>()->sprite, std::string("pic/") + c.picture);
        // Waiting slightly longer than the show time proves that the picture goes, and leaves the
        // figure bare for the next row.
        RunSeconds(SF::EmotionOverFigure::kShowSeconds + 0.1);
        EXPECT_EQ(figure->FindChild(std::string("Emotion_") + c.picture), nullptr) << "gone after a moment";
    }
    // A step of zero moved nothing: no picture.
    EXPECT_EQ(SF::InSceneEmotionEmitter::PictureFor(EmotionalChange::Esteem(dera, 0)), "");
}

TEST_F(MindsTest, OnTheStageAChangeShowsOnTheCardOfItsCharacterOnly) {
    Engine::GameObject* stage = Engine::GameObject::Create("Stage");
    SF::AddEmotionsOverStageCards(*stage); // its own emitter is a second one here, and goes
    // A card is tied to its character through the actor component's npc pointer; the object's name
    // plays no part in these checks. The last argument decides whether the card is on the stage.
    const auto card = [&](const char* name, SF::NPC& npc, bool shown) {
        Engine::GameObject* o = Engine::GameObject::Create(name, stage);
        o->AddComponent<SF::TheatreActor>()->npc = &npc;
        o->SetActive(shown);
        return o;
    };
    Engine::GameObject* dera = card("DeraCard", Npc("Dera"), true);
    Engine::GameObject* zarezu = card("ZarezuCard", Npc("Zarezu"), true);
    Engine::GameObject* offStage = card("ViraCard", Npc("Vira"), false);
    // One frame passes before the events are raised, so the cards' components have had a chance to
    // start.
    Frames(1);
    SF::EmotionEmitter::Raise(EmotionalChange::Esteem(Npc("Dera"), 1));
    // The love change is Vira's and Dera is merely its object. Vira's card is inactive, so no
    // picture may be created on it.
    SF::EmotionEmitter::Raise(EmotionalChange::Love(Npc("Vira"), SF::LoveRelationship::LOVER, Npc("Dera")));
    EXPECT_NE(dera->FindChild("Emotion_ESTEEM_UP"), nullptr);
    EXPECT_EQ(zarezu->FindChild("Emotion_ESTEEM_UP"), nullptr);
    EXPECT_EQ(offStage->FindChild("Emotion_LOVE"), nullptr) << "a character off the stage shows nothing";
}

// ---- the panel

TEST_F(MindsTest, TheLastChangesSkipTheOldestAndShowTheNewestFirstWithTheirDirection) {
    SF::MentalState mind;
    // The logs run from oldest to newest, and their position serves as their identity in the
    // expected slots.
    const std::vector<MentalStateChangeLog> logs = {
        Log(ChangeType::RELATIONSHIP, 1, "VIDO"), Log(ChangeType::RELATIONSHIP, -1, "VIDO"),
        Log(ChangeType::SELF_ESTEEM, 0, "", 1), Log(ChangeType::LOVE, 3, "ZAREZU")};
    struct Case {
        std::size_t logs;
        std::array<int, 3> slots; // the log each slot shows, -1 for an empty slot
    };
    // With four logs the slots show 3, 2 and 1, and log 0 is left out. With a single log that log
    // is itself the oldest, so all slots stay empty.
    for (const Case& c : {Case{0, {-1, -1, -1}}, Case{1, {-1, -1, -1}}, Case{2, {1, -1, -1}},
                          Case{3, {2, 1, -1}}, Case{4, {3, 2, 1}}}) {
        SCOPED_TRACE(c.logs);
        // The mind gets the first logs up to the row's count, so the index found below means the
        // same in both lists.
        mind.ChangeLogs.assign(logs.begin(), logs.begin() + static_cast<long>(c.logs));
        // The slots are pointers into the mind's own log vector, which is how subtracting its data
        // pointer yields an index. They become invalid as soon as that vector reallocates.
        const auto slots = SF::LastChanges(mind);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(slots[k] ? static_cast<int>(slots[k] - mind.ChangeLogs.data()) : -1, c.slots[k]) << k;
    }

    // Dera's form: the newest change first, worse ones in red and upside down; a redraw with fewer
    // changes leaves no slot showing an old one.
    SF::NPC& dera = Npc("Dera");
    dera.Mind.ChangeLogs = logs;
    Open();
    panel->ShowTeamStates();
    SF::MentalStatePanel& form = panel->MentalForms[0];
    ASSERT_TRUE(form.Root->activeInHierarchy());
    // Slot 0 is the newest log, the love change; the esteem change follows, then the relationship
    // change of -1. The very first log is skipped and has no slot here.
    const bool flipped[] = {false, false, true}; // love +3, esteem +1, relation -1
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(form.Relations[k].Root->activeSelf());
        EXPECT_EQ(form.Relations[k].Arrow->flipY, flipped[k]);
        // The colour is compared by its green and red parts, so the test fixes the meaning of the
        // tint and not its exact shade.
        EXPECT_EQ(form.Relations[k].Arrow->color.g > form.Relations[k].Arrow->color.r, !flipped[k]);
    }
    // Two logs remain and the older is skipped, so one slot stays lit and the other two must be
    // switched off by the redraw.
    dera.Mind.ChangeLogs.resize(2);
    panel->ShowTeamStates();
    EXPECT_TRUE(form.Relations[0].Root->activeSelf());
    EXPECT_FALSE(form.Relations[1].Root->activeSelf());
    EXPECT_FALSE(form.Relations[2].Root->activeSelf());
}

TEST_F(MindsTest, ASkatersFormShowsHerEsteemLevelAndBackdropEvenFromAnOutOfRangeSave) {
    // The lit level is the esteem plus 3, held within 0 to 6: -1 lights level 2, 7 would give 10
    // and lights 6, and -9 would give -6 and lights 0. The backdrop follows the sign alone.
    struct Case {
        int esteem;
        std::size_t lit;
        const char* backdrop;
    } cases[] = {{-3, 0, "BACKDROP_NEG"}, {-1, 2, "BACKDROP_NEG"}, {0, 3, "BACKDROP_BASE"},
                 {2, 5, "BACKDROP_POS"},  {7, 6, "BACKDROP_POS"},  {-9, 0, "BACKDROP_NEG"}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.esteem);
        Npc("Dera").Mind.SelfEsteem = static_cast<RelativeFinNum>(c.esteem);
        // Changing the mind does not redraw the open panel; the forms pick up the new value when
        // the team page is shown again.
        panel->ShowTeamStates();
        const SF::MentalStatePanel& form = panel->MentalForms[0];
        // Checking all seven levels proves that the one lit for the previous row went out.
        for (std::size_t k = 0; k < 7; ++k)
            EXPECT_EQ(form.SelfEsteemerInstance.Level[k]->activeSelf(), k == c.lit) << k;
        EXPECT_EQ(form.CharacterBackdrop->sprite, std::string("pic/") + c.backdrop);
    }
}

TEST_F(MindsTest, TheDetailPageListsEveryRelationCreatesTheMissingOnesAndCountsTheBalance) {
    SF::NPC& dera = Npc("Dera");
    dera.Mind.ChangeLogs = {Log(ChangeType::RELATIONSHIP, 1, "VIDO")};
    Open();
    panel->ShowTeamStates();
    // Opening the page has a side effect on the mind: relations that do not exist yet are created,
    // which the loop further down relies on.
    panel->OpenDetailPanel("DERA");
    EXPECT_EQ(panel->DetailShown, "DERA");
    EXPECT_TRUE(panel->DetailPanel->activeSelf());
    EXPECT_FALSE(panel->TeamStatePanel->activeSelf());
    std::vector<std::string> rows;
    // The panel keeps spare rows, so hidden ones are skipped. Vido comes first, then the other
    // skaters, and Dera has no row about herself.
    for (const auto& row : panel->Entries)
        if (row.Root->activeSelf()) rows.push_back(row.OtherId);
    EXPECT_EQ(rows, (std::vector<std::string>{"VIDO", "ZAREZU", "ZIDEVIZE", "DUVODO", "VIRA"}));
    for (const char* other : {"Zarezu", "Zidevize", "Duvodo", "Vira", "Vido"}) {
        // The false argument asks for an existing relation without creating one; passing true
        // would make the check succeed whether or not the page had done its work.
        const SF::Relationship* r = dera.Mind.RelWith(Npc(other), false);
        ASSERT_NE(r, nullptr) << other;
        EXPECT_EQ(r->RelationshipQuality, RelativeFinNum::Zero) << other;
    }
    // One log only: it is the oldest, so nothing counts.
    EXPECT_EQ(panel->DetailRelationsBalancePlus->text(), "--");
    EXPECT_EQ(panel->DetailRelationsBalanceMinus->text(), "--");
    EXPECT_FALSE(panel->Entries[0].Button->onClick) << "Vido's row opens nothing";

    // The oldest and the self-esteem logs never count; love and relations do.
    dera.Mind.ChangeLogs = {Log(ChangeType::RELATIONSHIP, -2, "VIDO"),
                            Log(ChangeType::RELATIONSHIP, 1, "VIDO"),
                            Log(ChangeType::RELATIONSHIP, -1, "VIDO"), Log(ChangeType::SELF_ESTEEM, 0, "", 2),
                            Log(ChangeType::LOVE, 3, "ZAREZU")};
    dera.Mind.RelWith(Npc("Zarezu"), true)->TypeLove = SF::LoveRelationship::LOVER;
    panel->OpenDetailPanel("DERA");
    // The balance counts changes and does not add up their sizes: the +1 relationship and the +3
    // love make +2, not +4. The -2 is the oldest log and is left out, so the minus side has a
    // single entry.
    EXPECT_EQ(panel->DetailRelationsBalancePlus->text(), "+2");
    EXPECT_EQ(panel->DetailRelationsBalanceMinus->text(), "-1");
    // Entry 1 is Zarezu's row, now a lover. Entry 2 is Zidevize's, whose relation has no love to
    // show, so its icon must be hidden.
    EXPECT_TRUE(panel->Entries[1].Love->gameObject().activeSelf());
    EXPECT_EQ(panel->Entries[1].Love->sprite, "pic/Love_LOVER");
    EXPECT_FALSE(panel->Entries[2].Love->gameObject().activeSelf()) << "no icon for IMPOSSIBLE";

    // A row's button opens that skater's page a moment later; back returns to the team.
    panel->Entries[1].Button->onClick();
    // The page changes after the overlay's time and not at the click, so the name shown is checked
    // once that has passed.
    RunSeconds(SF::MentalStateManager::kOverlay + 0.1);
    EXPECT_EQ(panel->DetailShown, "ZAREZU");
    panel->CloseDetailPanel();
    EXPECT_TRUE(panel->TeamStatePanel->activeSelf());
    EXPECT_FALSE(panel->DetailPanel->activeSelf());
}

TEST_F(MindsTest, OpeningIsRefusedDuringATransitionAndTwiceAndTheScoreExplanationComesBack) {
    // The shell's transition flag makes the opening refuse; it is cleared again below because the
    // next opening must succeed.
    shell->transitioning = true;
    panel->ShowMentalStates();
    EXPECT_FALSE(panel->showing);
    shell->transitioning = false;

    RunSeconds(1.2); // past the HUD button's press guard
    panel->OpenButton->Launched(nullptr);
    ASSERT_TRUE(panel->showing);
    // The opening sound serves as a trace of a real opening: a second request while the panel is
    // showing must leave the count as it is.
    const auto openings = std::count(shell->played.begin(), shell->played.end(), "OPENING");
    panel->ShowMentalStates();
    EXPECT_EQ(std::count(shell->played.begin(), shell->played.end(), "OPENING"), openings);
    EXPECT_TRUE(panel->Panel->activeSelf());
    EXPECT_TRUE(panel->CoachStatePanel->activeSelf());

    // One quest with a score of 2 out of 3 gives the explanation something to list.
    director->Achievements.push_back({"A quest", "Its plot", "", 2, 3, Type::QUEST});
    panel->ShowScoreExplanation();
    EXPECT_TRUE(panel->ShowingExpl);
    EXPECT_FALSE(panel->CoachStatePanel->activeSelf());
    // The score explanation borrows the inventory's all-quests view, so two managers take part.
    // The coach's page hides while the view is up, and the inventory's own panel must stay closed
    // behind it.
    EXPECT_TRUE(inventory->AllQuestsShowing());
    EXPECT_FALSE(inventory->Panel->activeSelf()) << "no inventory under a view opened from the minds";
    // Closing the view has to hand control back to whoever opened it. Here that is the minds
    // panel, which clears its flag and shows the coach's page; opened from the inventory, the same
    // button returns there.
    inventory->AllQuestsClose->onClick();
    EXPECT_FALSE(inventory->AllQuestsShowing());
    EXPECT_FALSE(panel->ShowingExpl);
    EXPECT_TRUE(panel->CoachStatePanel->activeSelf());

    panel->CloseMentalStates();
    EXPECT_FALSE(panel->showing);
    EXPECT_FALSE(panel->Panel->activeSelf());
}

// ---- the inventory's cards

TEST_F(MindsTest, CardsHeldAreLitAndExplainedAndACardSpentStaysSpentThroughASave) {
    for (const char* id : {"ENERGY_BONUS", "MAGIC_MILK"})
        SF::StoryRun::Current()->GetObject(id).SetInPossessionOf(SF::NPC::Vido());
    // A card counts as lit when its button is enabled. The buttons and the ID table share their
    // order, so an index into one is valid for the other.
    const auto lit = [&] {
        std::vector<std::string> ids;
        for (std::size_t c = 0; c < inventory->Cards.size(); ++c)
            if (!inventory->Cards[c]->Disabled()) ids.push_back(SF::VidoInventoryManager::kCards[c]);
        return ids;
    };
    inventory->DoShow(std::nullopt);
    EXPECT_EQ(lit(), (std::vector<std::string>{"ENERGY_BONUS", "MAGIC_MILK"}));
    EXPECT_EQ(inventory->CardExplain->text(), "INVENTORY_CARDS_HINT");
    // Clicking a card replaces the general hint with that card's own text; the labels appear as
    // their keys in this test.
    inventory->Cards[0]->onClick();
    EXPECT_EQ(inventory->CardExplain->text(), "ENERGY_BONUS: INVENTORY_CARD_ENERGY_BONUS");
    inventory->ExplainCard(1); // not held: no explanation of a card she cannot play
    EXPECT_EQ(inventory->CardExplain->text(), "ENERGY_BONUS: INVENTORY_CARD_ENERGY_BONUS");
    inventory->Close();

    // The match spends a card by taking it from Vido; the save keeps that.
    SF::StoryRun::Current()->GetObject("ENERGY_BONUS").SetInPossessionOf(nullptr);
    // Records are keyed by asset name, so restoring does not depend on the order in which the run
    // lists its objects.
    std::map<std::string, nlohmann::json> saved;
    for (const auto& o : SF::StoryRun::Current()->Objects)
        saved[o->AssetName()] = o->GetPersistence();
    // Handing all objects to Vido creates a state that contradicts the save. The spent card ends
    // up unheld only if the restore overwrites the holder with nobody, rather than leaving an
    // empty one untouched.
    for (const auto& o : SF::StoryRun::Current()->Objects) {
        o->Setup();
        o->SetInPossessionOf(SF::NPC::Vido()); // whatever a new game had
    }
    for (const auto& o : SF::StoryRun::Current()->Objects)
        o->SetPersistence(nlohmann::json(saved[o->AssetName()]).get<SF::InventoryChangingData>());
    EXPECT_FALSE(SF::VidoInventoryManager::HasEnergyBonus());
    EXPECT_TRUE(SF::VidoInventoryManager::HasMagicMilk());
    inventory->DoShow(std::nullopt);
    EXPECT_EQ(lit(), std::vector<std::string>{"MAGIC_MILK"});

    // None held: the line says so.
    SF::StoryRun::Current()->GetObject("MAGIC_MILK").SetInPossessionOf(nullptr);
    // Possession changed while the panel was open, so it has to be redrawn before the cards and
    // the line are read.
    inventory->DrawInventory();
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(inventory->CardExplain->text(), "INVENTORY_NO_CARDS");
}

// ---- the all-quests view

TEST_F(MindsTest, TheAllQuestsViewPagesByHalfAPageWithFillersAfterTheLastQuest) {
    // The expected pages below are written for four cards, so another number has to stop the test
    // here.
    ASSERT_EQ(inventory->AllQuests.size(), 4u);
    // A hidden number marks a filler card and is reported as a dash, which keeps its place in the
    // page visible.
    const auto numbers = [&] {
        std::vector<std::string> out;
        for (const auto& card : inventory->AllQuests)
            out.push_back(card.Number->gameObject().activeSelf() ? card.Number->text() : "-");
        return out;
    };
    const auto buttons = [&] {
        return std::pair{inventory->AllQuestsPrevious->gameObject().activeSelf(),
                         inventory->AllQuestsNext->gameObject().activeSelf()};
    };
    struct Case {
        int quests;
        std::vector<std::vector<std::string>> pages; // each page's card numbers, pressing next
    };
    // A press moves on by two cards, half a page. Seven quests therefore start their pages at 1, 3
    // and 5, and the last page has 5, 6, 7 and one filler. Four quests fill one page, and none
    // still gives a page of fillers.
    const Case cases[] = {
        {0, {{"-", "-", "-", "-"}}},
        {1, {{"1", "-", "-", "-"}}},
        {4, {{"1", "2", "3", "4"}}},
        {7, {{"1", "2", "3", "4"}, {"3", "4", "5", "6"}, {"5", "6", "7", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quests);
        director->Achievements.clear();
        for (int q = 0; q < c.quests; ++q)
            director->Achievements.push_back(
                {"Quest " + std::to_string(q + 1), "", "tasks/generic", q, q + 1, Type::MATCH});
        // The inventory is opened after the quests are set, because opening decides whether the
        // all-quests button is enabled.
        inventory->DoShow(std::nullopt);
        EXPECT_EQ(inventory->AllQuestsButton->Disabled(), c.quests == 0);
        // The paging position is kept in the panel between openings, so each row starts it from
        // zero.
        inventory->jumpedCount = 0;
        inventory->ShowAllAchievements();
        EXPECT_TRUE(inventory->AllQuestsShowing());
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(numbers(), c.pages[p]);
            // Previous is hidden on the first page and next on the last; a single page shows
            // neither.
            EXPECT_EQ(buttons(), std::pair(p > 0, p + 1 < c.pages.size()));
            // This runs on the last page too, one press beyond the end, and the check after the
            // loop proves that it changed nothing.
            inventory->NextPageOnAll();
        }
        EXPECT_EQ(numbers(), c.pages.back()) << "no page after the last";
        // The index is unsigned, so it is tested before it is lowered: with three pages the body
        // sees 2, 1 and 0. The final pass presses previous on the first page as well.
        for (std::size_t p = c.pages.size(); p-- > 0;) {
            EXPECT_EQ(numbers(), c.pages[p]);
            inventory->PreviousPageOnAll();
        }
        // Back at zero, the counter shows that the surplus presses at both ends were not recorded;
        // a counted one would leave a later press without visible effect.
        EXPECT_EQ(inventory->jumpedCount, 0);
        inventory->AllQuestsClose->onClick();
        EXPECT_FALSE(inventory->AllQuestsShowing());
        EXPECT_TRUE(inventory->Panel->activeSelf()) << "back to the inventory";
        inventory->Close();
    }

    // What one card shows: a plot or "-", the score, and a quest without a picture still shows
    // its texts; one without a title is an empty card, not the previous page's.
    const std::vector<SF::DramaturgTypes::SFAchievement> quests = {
        {"Titled", "A plot", "", 3, 4, Type::QUEST}, {"", "Untitled", "tasks/generic", 1, 1, Type::SPECIAL}};
    const auto page = SF::VidoInventoryAll::Page(quests, 0, 4);
    EXPECT_EQ(page[0].Title, "Titled");
    EXPECT_EQ(page[0].Description, "A plot");
    EXPECT_EQ(page[0].ShortScore, "3/4");
    // Numbers shown to the player start at 1, which leaves 0 free to mean a card without a quest.
    EXPECT_EQ(page[0].Number, 1);
    EXPECT_EQ(page[0].Type, Type::QUEST);
    EXPECT_EQ(page[1].Title, "");
    EXPECT_EQ(page[1].Number, 0);
    // The missing title outweighs the quest's own type: although it was given as SPECIAL with a
    // description and a picture, the card becomes a filler.
    EXPECT_EQ(page[1].Type, Type::FILLER);
}

} // namespace
