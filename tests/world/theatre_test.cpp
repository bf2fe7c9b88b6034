// The staged conversation in the real theatre scene, on the bundled story's house meeting: the
// stage's set-up, the cast on its cards, each kind of line (balloon looks, expressions, pages, the
// full-screen line and its close rules, the narrator line), the choices with an unavailable one
// and the skip slot, the keyboard and the pad on the choices, the placing rule on both layouts,
// a speaker missing from the stage, and the end that hands back to the story.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "StageGame.h"
#include "dialogue/Actor.h"
#include "dialogue/LoqVar.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "story/LogFullMessages.h"
#include "story/NPC.h"
#include "world/theatre/StageFeed.h"
#include "world/theatre/TheatreDirector.h"
#include "world/theatre/TheatreLayout.h"
#include "world/theatre/TheatreScene.h"
#include "world/theatre/TheatricalBalloon.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using SF::ActorExpressionType;
using SF::FocusedIndex;
using SF::TheatreDialogueManager;

class TheatreTest : public Testing::StageGame {
  protected:
    void SetUp() override {
        StageGame::SetUp();
        ASSERT_TRUE(PlayTo("reached a staged conversation"));
        m = TheatreDialogueManager::I();
        stage = SF::TheatreSceneManager::I();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(stage, nullptr);
    }

    std::string Speaker() const { return m->actor ? m->actor->name : std::string(); }
    SF::TheatreActor* Card(int position) const {
        return m->CurrentScene->TheatreActors[static_cast<std::size_t>(position)].Get();
    }
    SF::TheatricalBalloon* BalloonOf(int position) const { return Card(position)->ActorBalloon.Get(); }
    // The next line, once the staging takes a click; the speaker of the node reached.
    std::string Next() {
        EXPECT_TRUE(WaitsForAClick());
        m->CollectorClicked();
        return Speaker();
    }
    // Until the current line's balloon has typed its page.
    bool Typed() {
        return RunUntil(
            [this] {
                SF::TheatricalBalloon* b = m->LineBalloon();
                return b && b->Done();
            },
            20);
    }
    std::vector<int> OfferedOutputs() const {
        std::vector<int> out;
        for (auto* c : m->OfferedChoices())
            out.push_back(c->Choice);
        return out;
    }
    bool ChoicesUp() {
        return RunUntil([this] { return !m->OfferedChoices().empty(); }, 10);
    }
    void Press(Engine::Key key) {
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(0);
        e.op = Engine::ScriptOp::KeyPress;
        e.key = key;
        backend.Script().Add(e);
    }
    void PressPad(Engine::PadButton button) {
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(0);
        e.op = Engine::ScriptOp::PadPress;
        e.button = button;
        backend.Script().Add(e);
    }

    TheatreDialogueManager* m = nullptr;
    SF::TheatreSceneManager* stage = nullptr;
};

TEST_F(TheatreTest, TheStageIsSetUpFromTheConversationsPreRunAndTheOneShotVariablesAreConsumed) {
    ASSERT_NE(stage->CurrentScene, nullptr);
    EXPECT_EQ(stage->CurrentScene->ID, "DEFAULT");
    EXPECT_EQ(stage->Location, SF::WorldLocationName::HOUSE_LIVING);
    EXPECT_EQ(LoqVar::THEATRE_SCENE_ID.Get(), "");
    EXPECT_EQ(LoqVar::THEATRE_LOCATION.Get(), "");
    EXPECT_EQ(LoqVar::CMD.Get(), "TALK");
    // One copy of the living room's backdrop is up behind the cards.
    int active = 0;
    for (Engine::GameObject* child : stage->CurrentScene->BackgroundContainer->Children())
        active += child->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    EXPECT_FALSE(stage->LocationDescription->text().empty());

    // THEATRE_ACTOR_1 is Vido: he keeps the left card; the others follow in slot order.
    const std::map<std::string, int> cast{{"VIDO", 0}, {"DERA", 1}, {"ZAREZU", 2}};
    EXPECT_EQ(m->ActorPositions, cast);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(Card(p)->gameObject().activeSelf()) << p;
    EXPECT_TRUE(Card(0)->CurrentExpression->flipX); // the left card looks right, at the others
    EXPECT_FALSE(Card(1)->CurrentExpression->flipX);
}

// Clicks through the meeting: every balloon look, the speaker's and last listener's faces, the
// camera's pan and shake, a line of several pages, the full-screen line, the choices and the end.
TEST_F(TheatreTest, TheHouseMeetingPlaysEveryKindOfLine) {
    ASSERT_TRUE(Typed());
    EXPECT_EQ(Speaker(), "DERA");
    EXPECT_EQ(m->ActiveClickReceiver, FocusedIndex::ACTOR_2);
    EXPECT_EQ(m->LineBalloon(), BalloonOf(1));
    EXPECT_EQ(BalloonOf(1)->Content->text(), "So, coach. Are we ready for the first bout?");
    EXPECT_TRUE(SF::TheatreDirector::I()->movingCamera); // the pre-run asked for a pan
    EXPECT_EQ(LoqVar::THEATRE_CAMERA.Get(), "");

    // A click on another card's balloon does not move the talk on.
    m->BalloonClicked(1);
    Frames(5);
    EXPECT_EQ(Speaker(), "DERA");

    EXPECT_EQ(Next(), "VIDO"); // a thought: Vido keeps his listening face
    ASSERT_TRUE(Typed());
    EXPECT_EQ(BalloonOf(0)->BackgroundImage->sprite, SF::BalloonLookFor(SF::BalloonType::THOUGHT).band);
    EXPECT_EQ(Card(0)->State(), ActorExpressionType::DEFAULT);
    EXPECT_EQ(LoqVar::THEATRE_ACTOR_BALLOON_TYPE.Get(), "");
    // Dera's balloon stays, dimmed behind the new one.
    EXPECT_TRUE(BalloonOf(1)->gameObject().activeSelf());
    EXPECT_EQ(BalloonOf(1)->BackgroundImage->sortingOrder, SF::TheatricalBalloon::kDimmedOrder);

    EXPECT_EQ(Next(), "DERA"); // a whisper, perplexed
    ASSERT_TRUE(Typed());
    EXPECT_EQ(Card(1)->State(), ActorExpressionType::PERPLEX);

    EXPECT_EQ(Next(), "ZAREZU"); // a yell that shakes the camera; Dera, the last listener, stays perplexed
    ASSERT_TRUE(RunUntil([this] { return SF::TheatreDirector::I()->movingCamera; }, 5));
    ASSERT_TRUE(Typed());
    EXPECT_EQ(Card(2)->State(), ActorExpressionType::INTENSE);
    EXPECT_EQ(m->lastTalkedButNotTalking->name, "DERA");
    EXPECT_EQ(Card(1)->State(), ActorExpressionType::PERPLEX);

    // Three choices, the middle one not offered: two slots, the pair's offset, output indexes
    // that count the one left out.
    m->CollectorClicked();
    ASSERT_TRUE(ChoicesUp());
    EXPECT_EQ(OfferedOutputs(), (std::vector<int>{0, 2}));
    EXPECT_EQ(m->ChoicesRoot->transform().localPosition.x, m->TwoChoices);
    EXPECT_FALSE(m->Choices[2]->activeSelf());
    m->CollectorClicked(); // the collector does not take a choice
    Frames(3);
    EXPECT_TRUE(m->showingChoices);
    m->OfferedChoices().front()->Launched(nullptr); // "You are."
    EXPECT_EQ(Speaker(), "DERA");
    // Dera's answer brings the news in as a third-of-screen card on the left; the next line takes it away.
    SF::LogFullMessages* third = SF::LogFullMessages::I();
    ASSERT_TRUE(RunUntil([third] { return third->latestFullThirdMessage.Get() != nullptr; }, 5));
    EXPECT_EQ(third->latestFullThirdMessage->Parent(), third->MessageContainerForRootLeft.Get());

    // A line of several pages: a click turns the page before it moves the talk on.
    EXPECT_EQ(Next(), "ZAREZU");
    EXPECT_EQ(third->latestFullThirdMessage.Get(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return m->LineBalloon() && m->LineBalloon()->PageCount() > 1; }, 5));
    SF::TheatricalBalloon* pages = m->LineBalloon();
    EXPECT_EQ(BalloonOf(2)->BackgroundImage->sprite, SF::BalloonLookFor(SF::BalloonType::SCREAM).band);
    while (pages->Page() + 1 < pages->PageCount()) {
        const int page = pages->Page();
        ASSERT_TRUE(WaitsForAClick());
        m->CollectorClicked();
        EXPECT_EQ(pages->Page(), page + 1);
        EXPECT_EQ(Speaker(), "ZAREZU");
        // The new page keeps the line's look.
        EXPECT_EQ(BalloonOf(2)->BackgroundImage->sprite, SF::BalloonLookFor(SF::BalloonType::SCREAM).band);
    }

    // The full-screen line: Vido is THEATRE_ACTOR_1, so his message is on the left; closing
    // works from 2 s after it opened; the talk goes on once the follow-up balloon has typed.
    EXPECT_EQ(Next(), "VIDO");
    SF::LogFullMessages* full = SF::LogFullMessages::I();
    ASSERT_TRUE(RunUntil([full] { return full->fullScreenOpen; }, 5));
    EXPECT_TRUE(m->Typing);
    EXPECT_TRUE(full->FullScreenMessageLeft->activeSelf());
    EXPECT_FALSE(full->FullScreenMessageRight->activeSelf());
    RunSeconds(1.0);
    full->FullScreenMessageClose();
    RunSeconds(0.5);
    EXPECT_TRUE(full->fullScreenOpen);
    RunSeconds(0.7);
    full->FullScreenMessageClose();
    ASSERT_TRUE(RunUntil([full] { return !full->fullScreenOpen; }, 3));
    ASSERT_TRUE(
        RunUntil([this] { return !m->Typing; }, 10)); // the balloon repeats the line, then clicks are open

    // The "LastIsSkip" node: its third choice goes to the skip slot, with the pair's offset.
    m->CollectorClicked();
    ASSERT_TRUE(ChoicesUp());
    EXPECT_EQ(OfferedOutputs(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(m->Choices[3]->activeSelf());
    EXPECT_FALSE(m->Choices[2]->activeSelf());
    EXPECT_EQ(m->ChoicesRoot->transform().localPosition.x, m->TwoChoices);
    m->Choices[3]->GetComponent<SF::TheatricalChoiceBalloon>()->Launched(nullptr); // say nothing

    // The narrator's closing line goes on by itself; the end covers the stage and the story
    // takes the quest on.
    ASSERT_TRUE(RunUntil([this] { return m->Ended(); }, 5));
    EXPECT_EQ(LoqVar::THEATRE_BALLOON_BEHAVIOUR.Get(), "ADD");
    EXPECT_TRUE(RunUntil([] { return Engine::Scenes::ActiveSceneName() != "Theatre"; }, 30));
}

// A choice node straight after a choice is shown (not dropped and later taken for the player),
// and its slots belong to it even while the last ones fade out.
TEST_F(TheatreTest, AChoiceRightAfterAChoiceIsOfferedToThePlayer) {
    ASSERT_TRUE(Typed());
    for (int i = 0; i < 4; ++i)
        Next();
    ASSERT_TRUE(ChoicesUp());
    m->OfferedChoices().back()->Launched(nullptr); // "We'll see.": the skip node comes at once
    EXPECT_TRUE(m->showingChoices);
    ASSERT_TRUE(ChoicesUp());
    RunSeconds(1.0); // the first node's slots have faded meanwhile
    EXPECT_EQ(OfferedOutputs(), (std::vector<int>{0, 1, 2}));
    for (int slot : {0, 1, 3})
        EXPECT_TRUE(m->Choices[static_cast<std::size_t>(slot)]->activeSelf()) << slot;
    // A click anywhere on the stage does not take one of them for the player.
    const auto* node = m->node;
    m->CollectorClicked();
    Frames(5);
    EXPECT_EQ(m->node, node);
    // Two clicks on one choice within its re-arm take it once.
    auto* rest = m->OfferedChoices()[1];
    rest->Launched(nullptr);
    rest->Launched(nullptr);
    EXPECT_EQ(Speaker(), "DERA");
}

// The keyboard and the pad reach the choices: the first is focused, RIGHT moves on, FIRE takes.
TEST_F(TheatreTest, TheKeyboardAndThePadTakeAChoice) {
    ASSERT_TRUE(Typed());
    // FIRE on the stage moves the talk on, as a click does.
    ASSERT_TRUE(WaitsForAClick());
    Press(Engine::Key::Return);
    ASSERT_TRUE(RunUntil([this] { return Speaker() == "VIDO"; }, 3));
    for (int i = 0; i < 3; ++i)
        Next();
    ASSERT_TRUE(ChoicesUp());
    RunSeconds(0.5);
    PressPad(Engine::PadButton::DPadRight);
    Frames(3);
    PressPad(Engine::PadButton::A);
    // The second offered choice is output 2 ("We'll see."), which leads to the skip node.
    ASSERT_TRUE(RunUntil([this] { return m->node && m->node->customId == "LastIsSkip"; }, 3));
    ASSERT_TRUE(ChoicesUp());
    RunSeconds(0.5);
    Press(Engine::Key::Return);                                         // the first is focused again
    EXPECT_TRUE(RunUntil([this] { return Speaker() == "ZAREZU"; }, 3)); // "Finally!"
}

// Left alone, a line of several pages turns its pages by itself, with the hint after every page
// but the last, and counts as read only once its last page is typed.
TEST_F(TheatreTest, APagedLineTurnsItsPagesByItself) {
    ASSERT_TRUE(Typed());
    for (int i = 0; i < 4; ++i)
        Next();
    ASSERT_TRUE(ChoicesUp());
    m->OfferedChoices().front()->Launched(nullptr);
    Next(); // to the long line
    ASSERT_TRUE(RunUntil([this] { return m->LineBalloon() && m->LineBalloon()->PageCount() > 1; }, 5));
    SF::TheatricalBalloon* b = m->LineBalloon();
    std::vector<int> pages;
    bool hint = false, doneEarly = false;
    RunUntil(
        [&] {
            if (pages.empty() || pages.back() != b->Page()) pages.push_back(b->Page());
            hint = hint || b->Hinter->activeSelf();
            doneEarly = doneEarly || (b->Done() && b->Page() + 1 < b->PageCount());
            return b->Done();
        },
        60);
    std::vector<int> all(static_cast<std::size_t>(b->PageCount()));
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k] = static_cast<int>(k);
    EXPECT_EQ(pages, all);
    EXPECT_TRUE(hint);
    EXPECT_FALSE(doneEarly);
}

// A failed quest's full-screen message: the restart badge shows; closing it restarts the quest in
// the house with one scene request (the house), not a reload of the stage followed by a second one.
TEST_F(TheatreTest, ClosingAFailedQuestsMessageRestartsTheQuestInTheHouse) {
    ASSERT_TRUE(Typed());
    SF::LogFullMessages* full = SF::LogFullMessages::I();
    LoqVar::QUEST_GLOBAL_FAILURE.Set(true);
    full->FullScreenMessageOpen("DERA", "", "We lost the house.", false);
    ASSERT_TRUE(RunUntil([full] { return full->FullScreenMessagePanel->activeSelf(); }, 3));
    EXPECT_TRUE(full->FullScreenMessageRestartBadge->activeSelf());
    EXPECT_TRUE(full->FullScreenMessageRight->activeSelf()); // Dera's, with Vido as THEATRE_ACTOR_1
    RunSeconds(2.1);
    full->FullScreenMessageClose();
    std::vector<std::string> scenes;
    RunUntil(
        [&scenes] {
            const std::string now = Engine::Scenes::ActiveSceneName();
            if (scenes.empty() || scenes.back() != now) scenes.push_back(now);
            return now == "World";
        },
        30);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Theatre", "World"}));
    EXPECT_FALSE(LoqVar::QUEST_GLOBAL_FAILURE.Get());
}

struct PlacingCase {
    const char* layout;
    std::vector<const char*> cast; // THEATRE_ACTOR_1 ..
    bool actor1OnLeft;
    std::map<std::string, int> expected;
};

// The placing rule on both layouts. On two cards a lone character stands on card 1, and when
// THEATRE_ACTOR_1 is not kept on the left the second character takes card 0: two characters
// never share a card.
TEST_F(TheatreTest, ThePlacingRulePutsEveryCharacterOnACardOfItsOwn) {
    const std::vector<PlacingCase> cases = {
        {"DEFAULT", {"DERA", "ZAREZU", "VIDO"}, false, {{"DERA", 0}, {"ZAREZU", 1}, {"VIDO", 2}}},
        {"DEFAULT", {"DERA", "ZAREZU"}, false, {{"DERA", 0}, {"ZAREZU", 1}}},
        {"TWO_CARDS", {"DERA"}, false, {{"DERA", 1}}},
        {"TWO_CARDS", {"DERA", "ZAREZU"}, true, {{"DERA", 0}, {"ZAREZU", 1}}},
        {"TWO_CARDS", {"DERA", "ZAREZU"}, false, {{"DERA", 1}, {"ZAREZU", 0}}},
    };
    for (const PlacingCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.cast.front() + (c.actor1OnLeft ? " on the left" : ""));
        for (auto& layout : stage->Scenes)
            if (layout.ID == c.layout) m->CurrentScene = layout;
        m->ActorPositions.clear();
        m->actorsPresent.clear();
        m->thereAreMultipleActors = c.cast.size() > 1;
        m->isActor1OnLeft = c.actor1OnLeft;
        for (std::size_t k = 0; k < c.cast.size(); ++k)
            m->EnableActor(static_cast<int>(k), c.cast[k]);
        EXPECT_EQ(m->ActorPositions, c.expected);
        std::set<SF::TheatreActor*> cards;
        for (const auto& [name, card] : m->actorsPresent) {
            cards.insert(card.Get());
            EXPECT_EQ(card->npc, SF::NPC::FindNPCFromName(name, true)) << name;
        }
        EXPECT_EQ(cards.size(), c.expected.size());
    }
    // A slot past the layout's cards is refused with an error, not written past the end.
    m->EnableActor(4, "DERA");
    EXPECT_TRUE(LoggedError("has no card for THEATRE_ACTOR_5"));
}

// A line whose speaker is not on the stage still reaches the player, on the stage's message
// line, and the talk goes on.
TEST_F(TheatreTest, ASpeakerMissingFromTheStageIsToldOnTheMessageLine) {
    ASSERT_TRUE(Typed());
    m->actorsPresent.erase("VIDO");
    m->CollectorClicked();
    EXPECT_TRUE(LoggedError("who is not on the stage"));
    auto* feed = dynamic_cast<SF::StageFeed*>(SF::MessageFeed::I());
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(RunUntil([feed] { return feed->Shown().find("Eight skates") != std::string::npos; }, 5));
    EXPECT_TRUE(RunUntil([this] { return Speaker() == "DERA"; }, 3)); // went on by itself
}

// A character who is nowhere (NONE) stands in her own room: the stage is not left without a
// place, and the warning for a missing place is not needed.
TEST_F(TheatreTest, ACharacterWhoIsNowhereIsStagedInHerRoom) {
    SF::NPC* dera = SF::NPC::FindNPCFromName("DERA", true);
    ASSERT_NE(dera, nullptr);
    dera->LatestVisited = SF::WorldLocationName::NONE;
    LoqVar::THEATRE_ACTOR_1.Set("DERA");
    LoqVar::THEATRE_LOCATION.Set("");
    stage->DetermineLocationAndBackground();
    EXPECT_EQ(stage->Location, dera->MyRoom());
    // A corridor is no stage: the house's fallback, with the warning.
    dera->LatestVisited = SF::WorldLocationName::HOUSE_GROUND;
    stage->DetermineLocationAndBackground();
    EXPECT_EQ(stage->Location, SF::WorldLocationName::HOUSE_VIDO);
    // THEATRE_LOCATION wins, and is consumed.
    LoqVar::THEATRE_LOCATION.Set("HOUSE_KITCHEN");
    stage->DetermineLocationAndBackground();
    EXPECT_EQ(stage->Location, SF::WorldLocationName::HOUSE_KITCHEN);
    EXPECT_EQ(LoqVar::THEATRE_LOCATION.Get(), "");
}

} // namespace
