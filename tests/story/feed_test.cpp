// The message feed: the repeat guard, the delay a message waits (across a scene change too), the
// pacing of the two queues, the slot moves of the cards, and the cards of the minds' changes.
#include <gtest/gtest.h>

#include <vector>

#include "StoryTest.h"
#include "app/root/GameAssets.h"
#include "app/root/SFManager.h"
#include "app/settings/SettingsConfig.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "story/InSceneEmotionEmitter.h"
#include "story/LogCollectorDrawer.h"
#include "story/MessageCard.h"

namespace {

using namespace Testing;
using SF::MessageType;

// Fixture for the real feed and emitter. The tests post messages, play the clock forward and read
// the queues or the cards.
class FeedTest : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        // The test base's own feed and emitter components are removed first, so that messages
        // reach the real ones built below.
        if (Engine::GameObject* stages = Engine::GameObject::Find("Stages")) {
            Engine::GameObject::Destroy(stages->GetComponent<FeedStage>());
            Engine::GameObject::Destroy(stages->GetComponent<EmitterStage>());
        }
        // The timings in the tests count on these values: three seconds between slow messages and
        // one between fast ones.
        assets->World.QueueDelaySlow = 3;
        assets->World.QueueDelayFast = 1;
        NewGame();
        Engine::GameObject::Create("Emitter")->AddComponent<SF::InSceneEmotionEmitter>();
        hud = Engine::GameObject::Create("HUD");
        feed = &SF::BuildMessageFeed<SF::LogCollectorDrawer>(*hud);
        Play(3.1); // past the first spacing of each queue
    }
    void TearDown() override {
        // The setting is static and outlives the test. Resetting it here also covers a test that
        // stops early at a failed assertion.
        SF::SettingsConfig::Statics().ScaledForMobile = false;
        StoryTest::TearDown();
    }

    // The speaker is DERA unless the test changes it. A boundary of 0 switches the repeat guard
    // off, and a delay of 0 lets the message go as soon as its queue allows.
    static std::shared_ptr<SF::QuestBark> Bark(MessageType type, const std::string& text, float boundary = 0,
                                               float delay = 0) {
        auto b = std::make_shared<SF::QuestBark>();
        b->Type = type;
        b->Bark = text;
        b->ID = "DERA";
        b->SayAgainBoundary = boundary;
        b->Delay = delay;
        return b;
    }
    std::size_t Queued() { return feed->SlowQueue().size() + feed->FastQueue().size(); }
    // Engine times at which the queues gave a message out, frame by frame, over `seconds`.
    std::vector<double> Shown(double seconds) {
        std::vector<double> at;
        // Adding a half rounds to the nearest frame, so 16 s gives 960 frames and a product just
        // under a whole number doesn't lose one.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int f = 0; f < frames; ++f) {
            const std::size_t before = Queued();
            Frames(1);
            const std::size_t after = Queued();
            // The sizes are unsigned, so a queue that grew during the frame would wrap to a huge
            // number and fail here too. Messages must be posted before the call.
            EXPECT_LE(before - after, 1u) << "two messages in one frame";
            if (after < before) at.push_back(Engine::Time::timeAsDouble());
        }
        return at;
    }
    std::string Text(int container) {
        // An empty container and a card without a message both give "-", so a comparison fails
        // with readable text instead of a null access.
        SF::MessageCard* card = feed->CardIn(container);
        return card && card->Message ? card->Message->text() : std::string("-");
    }

    Engine::GameObject* hud = nullptr;
    // Hides the base fixture's member of the same name, which records posts instead of drawing
    // them. It points into the HUD object and doesn't own the feed.
    SF::LogCollectorDrawer* feed = nullptr;
};

TEST_F(FeedTest, TheSameMessageWithinItsBoundaryIsDroppedAndOneWithoutABoundaryNever) {
    feed->Message(Bark(MessageType::NARRATOR, "The kettle sings.", 300));
    Play(10);
    feed->Message(Bark(MessageType::NARRATOR, "The kettle sings.", 300));
    EXPECT_EQ(Queued(), 0u) << "the first was shown, the second dropped";
    // The guard remembers speaker and text together, so the same words from another speaker would
    // not be a repeat. Messages without a boundary are not remembered at all.
    EXPECT_TRUE(feed->alreadySaidMessages.count("DERA_The kettle sings."));
    feed->Message(Bark(MessageType::NARRATOR, "Again.", 0));
    feed->Message(Bark(MessageType::NARRATOR, "Again.", 0));
    EXPECT_EQ(Queued(), 2u);
    EXPECT_FALSE(feed->alreadySaidMessages.count("DERA_Again."));
}

TEST_F(FeedTest, FiveNarratorLinesStartMoreThanThreeSecondsApartOnePerFrameAtMost) {
    for (int k = 0; k < 5; ++k)
        feed->Message(Bark(MessageType::NARRATOR, "Line " + std::to_string(k)));
    // Five lines have four gaps of just over 3 s, about 12 s in all, so 16 s leaves room for the
    // last one.
    const std::vector<double> at = Shown(16);
    ASSERT_EQ(at.size(), 5u);
    for (std::size_t k = 1; k < at.size(); ++k) {
        EXPECT_GT(at[k] - at[k - 1], 3.0) << k;
        // The spacing and the release both land on frames, hence two and a half frames of
        // tolerance.
        EXPECT_LT(at[k] - at[k - 1], 3.0 + 2.5 / 60) << k;
    }
}

TEST_F(FeedTest, InTheTheatreBothQueuesRunUnspacedEachMessageWaitingForThePrevious) {
    director->CurrentFocusedScene = SF::DramaturgTypes::FocusedScene::THEATRE;
    for (int k = 0; k < 4; ++k)
        feed->Message(Bark(MessageType::NARRATOR, "Line " + std::to_string(k)));
    // With the normal spacing of 3 s, two seconds would show one line at most; all four come out
    // because a wait of 0.2 s each is all that is left.
    const std::vector<double> at = Shown(2);
    ASSERT_EQ(at.size(), 4u);
    for (std::size_t k = 1; k < at.size(); ++k)
        EXPECT_NEAR(at[k] - at[k - 1], 0.2, 2.5 / 60) << "only the previous message's 0.2 s";
}

TEST_F(FeedTest, FastAndSlowDueInOneFrameTheSlowStartsFirstTheFastOnALaterFrame) {
    // The fast message is posted first on purpose: the slow one still starts before it, so the
    // order comes from the queues and not from the posting.
    feed->Message(Bark(MessageType::BARK_CHARACTER_IN_PANEL, "fast"));
    feed->Message(Bark(MessageType::NARRATOR, "slow"));
    Frames(2);
    EXPECT_EQ(feed->SlowQueue().size(), 0u);
    EXPECT_EQ(feed->FastQueue().size(), 1u);
    // Longer than the 0.2 s for which the slow message holds the feed, after which the fast one
    // may go.
    Play(0.25);
    EXPECT_EQ(feed->FastQueue().size(), 0u);
}

TEST_F(FeedTest, AMessageWaitsItsDelayAndSurvivesASceneChangeWhileItWaits) {
    feed->Message(Bark(MessageType::NARRATOR, "Later.", 0, 30));
    Play(10);
    EXPECT_EQ(Queued(), 1u);
    // A scene change kills every delayed call without running it; the message is in the queue.
    Engine::Tweens().KillAll(false);
    // That makes 29.9 s since the message was posted; the next 0.2 s takes it past 30.
    Play(19.9);
    EXPECT_EQ(Queued(), 1u) << "not before its 30 s";
    Play(0.2);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(FeedTest, NothingIsShownBeforeBlockQueueUntilNorWhileTheStoryClockIsOff) {
    auto* root = Engine::GameObject::Create("SFManager")
                     ->AddComponent<SF::SFManager>(std::make_shared<SF::GameAssets>());
    root->SetEnabled(false); // its start-up does not run: only its queues and its block are used
    // Disabled, it is still the instance the feed finds, and from here on messages wait in its
    // queues, which is why the test reads them there.
    ASSERT_EQ(SF::SFManager::I(), root);
    root->BlockQueueUntil = Engine::Time::time() + 2;
    feed->Message(Bark(MessageType::NARRATOR, "Blocked."));
    Play(1.9);
    EXPECT_EQ(root->SlowQueue.size(), 1u);
    Play(0.2);
    EXPECT_EQ(root->SlowQueue.size(), 0u);

    director->DoTick = false;
    feed->Message(Bark(MessageType::NARRATOR, "Panel open."));
    Play(5);
    EXPECT_EQ(root->SlowQueue.size(), 1u) << "it keeps queueing";
    director->DoTick = true;
    // A tenth of a second is enough because the 5 s with the clock off already covered the spacing
    // of 3 s.
    Play(0.1);
    EXPECT_EQ(root->SlowQueue.size(), 0u);
}

TEST_F(FeedTest, ATwoSlotCardArrivingWithFourCardsShownPushesTheTwoOldestOut) {
    director->CurrentFocusedScene = SF::DramaturgTypes::FocusedScene::THEATRE; // unspaced
    for (const char* text : {"one", "two", "three", "four"})
        feed->Message(Bark(MessageType::NARRATOR, text));
    // Four messages at 0.2 s each fit easily into 2 s and fill containers 0 to 3, the oldest in 0.
    Play(2);
    EXPECT_EQ((std::vector<std::string>{Text(0), Text(1), Text(2), Text(3)}),
              (std::vector<std::string>{"one", "two", "three", "four"}));
    auto image = Bark(MessageType::IMAGE, "a picture");
    image->Image = "messages/news";
    feed->Message(image);
    Play(1);
    // The picture needs two slots, so "one" and "two" leave, "three" and "four" move up to 0 and
    // 1, and the picture starts at 2.
    EXPECT_EQ(Text(0), "three");
    EXPECT_EQ(Text(1), "four");
    EXPECT_EQ(Text(2), "a picture");
    EXPECT_EQ(feed->CardIn(3), nullptr) << "the picture spans containers 2 and 3";
    EXPECT_EQ(feed->CardIn(2)->Image->sprite, "messages/news");
    // The moved cards glide to their containers.
    EXPECT_EQ(feed->CardIn(0)->transform().localPosition.y, 0);
}

TEST_F(FeedTest, APhoneDisplayTakesThePhonesTemplateWhenThereIsOne) {
    // A copy of a usual template, told apart from the original by its two slots; the type stays
    // the same, so both answer the same request.
    SF::CardTemplate phone = feed->MessageCards.front();
    phone.Slots = 2;
    feed->MessageCardsMobile.push_back(phone);
    SF::SettingsConfig::Statics().ScaledForMobile = true;
    EXPECT_EQ(feed->GetCardByType(phone.Type)->Slots, 2);
    EXPECT_EQ(feed->GetCardByType(MessageType::HELP)->Slots, 1) << "no phone template: the usual one";
    SF::SettingsConfig::Statics().ScaledForMobile = false;
    EXPECT_EQ(feed->GetCardByType(phone.Type)->Slots, 1);
}

// The change is built by a function because it needs the characters of the running game: the first
// is the one who changes, the second the one loved.
struct ChangeCase {
    const char* what;
    std::function<SF::EmotionalChange(SF::NPC&, SF::NPC&)> change;
    std::vector<std::pair<MessageType, std::string>> posted;
};

TEST_F(FeedTest, EveryChangeOfAMindBecomesItsCards) {
    using SF::EmotionalChange;
    const ChangeCase cases[] = {
        {"self-esteem",
         [](SF::NPC& d, SF::NPC&) { return EmotionalChange::Esteem(d, -1); },
         {{MessageType::BADGE, "EMOTIONAL_CHANGE_FOR"}}},
        {"relationship",
         [](SF::NPC& d, SF::NPC&) { return EmotionalChange::Relation(d, 2); },
         {{MessageType::RELATION_CHANGE, "RELATIONAL_CHANGE_FOR"}}},
        {"love",
         [](SF::NPC& d, SF::NPC& z) { return EmotionalChange::Love(d, SF::LoveRelationship::LOVER, z); },
         {{MessageType::NEW_LOVE_STATE, "LOVE_CHANGE_LOVER_FOR"}}},
        // a love change to IMPOSSIBLE is a love card, not an esteem badge of zero
        {"love lost",
         [](SF::NPC& d, SF::NPC& z) { return EmotionalChange::Love(d, SF::LoveRelationship::IMPOSSIBLE, z); },
         {{MessageType::NEW_LOVE_STATE, "LOVE_CHANGE_IMPOSSIBLE_FOR"}}},
        {"phase",
         [](SF::NPC& d, SF::NPC&) {
             return EmotionalChange::Phase(d, SF::EvolutionPhase::EVOLUTION_PERSONAL);
         },
         {{MessageType::BADGE_PHASE, "PHASE_CHANGE_FOR"},
          {MessageType::NARRATOR, "PHASE_CHANGE_FOR_COMMENT_EVOLUTION_PERSONAL"}}},
    };
    shell->images["Love_LOVER"] = "badges/love_lover";
    // No frame is played inside the loop, so the queues can't give anything out and still hold the
    // complete result when read.
    for (const ChangeCase& c : cases) {
        feed->SlowQueue().clear();
        feed->FastQueue().clear();
        SF::InSceneEmotionEmitter::Instance()->EmotionalChangeHappened(c.change(Npc("Dera"), Npc("Zarezu")));
        std::vector<std::pair<MessageType, std::string>> got;
        // Comparing the whole list also checks the order and that nothing extra was posted; a
        // change of phase gives a badge and then a comment.
        for (const auto& b : feed->SlowQueue())
            got.emplace_back(b->Type, b->Bark);
        EXPECT_EQ(got, c.posted) << c.what;
        for (const auto& b : feed->SlowQueue()) {
            EXPECT_TRUE(b->NeedsToBeTranslated) << c.what;
            EXPECT_EQ(b->BarkTranslationParam1, "DERA") << "the short name (the test cast's is its id)";
        }
    }
    const auto diary = director->Achievements;
    ASSERT_FALSE(diary.empty());
    // The phase change is the last case, so its entry is the latest in the diary.
    EXPECT_EQ(diary.back().Description, "NEW_PHASE_EVOLUTION_PERSONAL")
        << "no UI strings in the test: the key";
    EXPECT_EQ(diary.back().Plot, "PHASE_CHANGE_MAJOR_RESULT");
}

TEST_F(FeedTest, FaceCardsShowTheSpeakersFaceAndAnUnknownSpeakerShowsNone) {
    assets->Characters[1].Portraits["FrontFace_ReadyIcon_Plain"] = "avatars/dera";
    director->CurrentFocusedScene = SF::DramaturgTypes::FocusedScene::THEATRE;
    auto known = Bark(MessageType::BARK_CHARACTER_IN_PANEL, "Coach!");
    known->Signature = "Dera";
    feed->Message(known);
    Play(1);
    // A single card takes the last container, and later arrivals push it towards 0.
    ASSERT_NE(feed->CardIn(3), nullptr);
    EXPECT_EQ(feed->CardIn(3)->Image->sprite, "avatars/dera");
    EXPECT_EQ(feed->CardIn(3)->Signature->text(), "Dera");
    auto stranger = Bark(MessageType::BADGE, "who?");
    stranger->ID = "NOBODY";
    feed->Message(stranger);
    // Long enough for the stranger's card to arrive and take container 3 from the first one. The
    // failed lookup is logged and costs the card its face, not its text.
    Play(4);
    EXPECT_TRUE(LoggedError("No NPC for NOBODY"));
    EXPECT_EQ(Text(3), "who?") << "the card still shows";
}

} // namespace
