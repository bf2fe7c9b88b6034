// Speech balloons in the house: a character's plain bark from the feed, the repeat guard, a line
// lost while another shows, a line that cannot be written, and who chats when Vido walks in.
#include <gtest/gtest.h>

#include "HouseTest.h"
#include "dialogue/LoqVar.h"
#include "story/QuestBark.h"

namespace {

using namespace Testing;
using L = SF::WorldLocationName;
namespace LoqVar = KX::Loquent::LoqVar;

class BalloonTest : public HouseTest {
  protected:
    void SetUp() override {
        HouseTest::SetUp();
        assets->World.RepeatBarkInterval = 20;
        BuildHouse();
    }
    static std::shared_ptr<SF::QuestBark> Line(const char* id, const char* text) {
        auto b = std::make_shared<SF::QuestBark>();
        b->Type = SF::MessageType::BARK_CHARACTER_DEFAULT;
        b->ID = id;
        b->Bark = text;
        return b;
    }
    SF::HouseFeed& feed() { return *SF::HouseFeed::I(); }
    std::string Said(const char* id) {
        SF::CharacterManager& c = Character(id);
        return c.BarkContainer->activeSelf() ? c.BarkText->text() : std::string();
    }
};

TEST_F(BalloonTest, AFeedBarkShowsInTheSpeakersBalloonTypedThenHeldThenGone) {
    Play(1.1); // past the fast queue's first spacing
    SF::MessageFeed::Post(Line("DERA", "Living room, everyone!"));
    Play(0.6); // joins the queue, is shown, then the balloon's delay of at most 0.5 s
    EXPECT_TRUE(Character("DERA").Barking);
    Play(1.0);
    EXPECT_EQ(Said("DERA"), "Living room, everyone!");
    Play(2.5);
    EXPECT_FALSE(Character("DERA").Barking) << "gone DelayAfterBark after the typing";
    EXPECT_EQ(Said("DERA"), "");
}

TEST_F(BalloonTest, TheSameLineWithinTheIntervalShowsOnceAndAfterItAgain) {
    SF::CharacterManager& dera = Character("DERA");
    dera.Bark(Line("DERA", "Again?"));
    Play(4);
    dera.Bark(Line("DERA", "Again?"));
    Play(0.6);
    EXPECT_FALSE(dera.Barking) << "within 20 s: dropped";
    Play(17);
    dera.Bark(Line("DERA", "Again?"));
    Play(0.6);
    EXPECT_TRUE(dera.Barking);
}

TEST_F(BalloonTest, ALineAskedForWhileAnotherShowsIsLost) {
    SF::CharacterManager& dera = Character("DERA");
    dera.Bark(Line("DERA", "First."));
    Play(0.6);
    dera.Bark(Line("DERA", "Second."));
    Play(6);
    EXPECT_EQ(dera.pendingMessages.size(), 1u);
    dera.Bark(Line("DERA", "Third."));
    Play(1.5);
    EXPECT_EQ(Said("DERA"), "Third.");
}

TEST_F(BalloonTest, ALineThatCannotBeWrittenStillEndsSoTheCharacterBarksAgain) {
    SF::CharacterManager& dera = Character("DERA");
    dera.Bark(Line("DERA", "")); // an empty line: the typewriter refuses it
    Play(3);
    EXPECT_FALSE(dera.Barking);
    // A balloon under a hidden parent: refused too.
    dera.BarkContainer->Parent()->SetActive(false);
    dera.Bark(Line("DERA", "Anyone?"));
    Play(3);
    EXPECT_FALSE(dera.Barking);
    dera.BarkContainer->Parent()->SetActive(true);
    dera.Bark(Line("DERA", "Now?"));
    Play(1);
    EXPECT_EQ(Said("DERA"), "Now?");
}

TEST_F(BalloonTest, TheLiftsComplaintIsTranslatedOnceAndShownInTheBalloon) {
    auto complaint = Line("DERA", "DARNED_ELEVATOR");
    complaint->NeedsToBeTranslated = true;
    Character("DERA").DoBark(complaint);
    EXPECT_FALSE(complaint->NeedsToBeTranslated);
    Play(1);
    EXPECT_EQ(Said("DERA"), "DARNED_ELEVATOR") << "no UI strings in the test: the key";
}

TEST_F(BundledHouseTest, ChitChatComesFromWhoeverIsInTheRoomButNotItsOwnerNorTheCast) {
    BuildHouse();
    SF::HouseFeed& feed = *SF::HouseFeed::I();
    for (const char* id : {"DERA", "ZAREZU", "VIRA"})
        Character(id).SetAtLocation(L::HOUSE_ZAREZU);
    Vido().SetAtLocation(L::HOUSE_ZAREZU);
    auto said = [&](std::size_t from) {
        std::vector<std::string> out;
        for (std::size_t k = from; k < feed.SlowQueue().size(); ++k)
            out.push_back(feed.SlowQueue()[k]->ID + ": " + feed.SlowQueue()[k]->Bark);
        return out;
    };
    std::size_t before = feed.SlowQueue().size();
    SF::HouseFeed::CheckRandomUtterings();
    // Zarezu owns the room and does not chat in it; no quest runs, so nobody is in one.
    EXPECT_EQ(said(before), (std::vector<std::string>{"DERA: Who took my wheels? Again?",
                                                      "VIRA: The view from the roof is better."}));
    // Met just now: not again.
    before = feed.SlowQueue().size();
    SF::HouseFeed::CheckRandomUtterings();
    EXPECT_EQ(said(before), std::vector<std::string>{});
}

} // namespace
