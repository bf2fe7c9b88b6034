// The command bus: one row per step (the variable set, what happens, the variable cleared), the
// once-per-node guard, the theatre's actor names, the known character of the episode and love
// steps, the music cut across a scene change, and commands that fail.
#include <gtest/gtest.h>

#include <functional>

#include "StoryTest.h"
#include "story/MentalStateChanger.h"
#include "story/StoryRun.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;

using Bus = SF::MentalStateChanger;
using SF::MessageType;
using Kind = SF::OpportuniyHitEvent;

class BusTest : public Testing::StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        NewGame();
        // NewGame may post messages of its own, so the feed is emptied after it and a test counts
        // from zero.
        feed.posted.clear();
    }
    // Runs the bus as outside a dialogue: with a null node the once-per-node guard doesn't apply,
    // and with a null character the episode and love steps have nobody to act on.
    static void Run() { Bus::ChangeOrReadFromLoqVars(nullptr, nullptr, true); }
};

struct StepRow {
    const char* name;
    // Takes no fixture because the variables are global; `check` gets it as an argument since the
    // lambdas in the table capture nothing.
    std::function<void()> set;
    std::function<void(BusTest&)> check; // the effect, and that the variables were cleared
};

// Each row runs in a game of its own: set the variables, run the bus, check the effect and the
// clearing, then run once more and see that nothing is added. An ASSERT inside a check returns
// from that lambda alone, so the loop goes on to the second run and the next row.
TEST_F(BusTest, EveryStepActsOnceAndClearsItsVariables) {
    const StepRow rows[] = {
        {"MESSAGES_CLEAR", [] { LoqVar::MESSAGES_CLEAR.Set(true); },
         [](BusTest& t) {
             EXPECT_EQ(t.feed.clears, 1);
             EXPECT_FALSE(LoqVar::MESSAGES_CLEAR.Get());
         }},
        {"LOCATION_LOCK_SPECIFIC",
         [] {
             LoqVar::LOCATION_LOCK_SPECIFIC.Set("HOUSE_ATTIC");
             // 2 is read back below as OPEN. The cleared state is -1 rather than 0, the value that
             // ABrokenCommandIsDroppedAndTheRestOfTheRunGoesOn uses for a state nobody set.
             LoqVar::LOCATION_LOCK_STATE.Set(2);
         },
         [](BusTest& t) {
             ASSERT_EQ(t.world.locks.size(), 1u);
             EXPECT_EQ(t.world.locks[0].first, SF::WorldLocationName::HOUSE_ATTIC);
             EXPECT_EQ(t.world.locks[0].second, SF::LocationLockState::OPEN);
             EXPECT_EQ(LoqVar::LOCATION_LOCK_SPECIFIC.Get(), "");
             EXPECT_EQ(LoqVar::LOCATION_LOCK_STATE.Get(), -1);
         }},
        {"AUDIO_PLAY", [] { LoqVar::AUDIO_PLAY.Set("DOOR_KNOCK"); },
         [](BusTest& t) {
             EXPECT_EQ(t.shell->played, std::vector<std::string>{"DOOR_KNOCK"});
             EXPECT_EQ(LoqVar::AUDIO_PLAY.Get(), "");
         }},
        {"MUSIC_PLAY", [] { LoqVar::MUSIC_PLAY.Set("HOUSE_1"); },
         [](BusTest& t) {
             EXPECT_EQ(t.shell->crossfaded, std::vector<std::string>{"HOUSE_1"});
             EXPECT_EQ(LoqVar::MUSIC_PLAY.Get(), "");
         }},
        {"MUSIC_CUT", [] { LoqVar::MUSIC_CUT.Set("CLOSEUP_1"); },
         [](BusTest& t) {
             // The fresh shell starts at volume 1; the cut lowers the music to 0.1 while its own
             // sound plays. Giving the volume back is covered by
             // AMusicCutGivesTheVolumeBackAcrossASceneChange.
             EXPECT_FLOAT_EQ(t.shell->musicVolume, 0.1f);
             EXPECT_EQ(t.shell->played, std::vector<std::string>{"CLOSEUP_1"});
             EXPECT_EQ(LoqVar::MUSIC_CUT.Get(), "");
         }},
        {"NEWS_CONTENT", [] { LoqVar::NEWS_CONTENT.Set("The derby is back"); },
         [](BusTest& t) {
             ASSERT_EQ(t.director->AllNews.size(), 1u);
             EXPECT_EQ(t.director->AllNews[0].Content, "The derby is back");
             EXPECT_EQ(LoqVar::NEWS_CONTENT.Get(), "");
         }},
        {"TASK_MESSAGE_WHAT", [] { LoqVar::TASK_MESSAGE_WHAT.Set("Find Dera"); },
         [](BusTest& t) {
             EXPECT_EQ(t.panels.taskUpdates, 2);                      // the step, then the final refresh
             EXPECT_EQ(LoqVar::TASK_MESSAGE_WHAT.Get(), "Find Dera"); // the task box keeps reading it
         }},
        {"NARRATOR_MESSAGE",
         [] {
             LoqVar::NARRATOR_MESSAGE.Set("Morning in the house.");
             // 3 has to come out as NARRATOR_ACTOR. Type and delay are modifiers of the message,
             // and both go back to 0 with it so that they don't colour the next one.
             LoqVar::BARK_TYPE.Set(3);
             LoqVar::BARK_DELAY.Set(2.0f);
         },
         [](BusTest& t) {
             ASSERT_EQ(t.feed.posted.size(), 1u);
             EXPECT_EQ(t.feed.posted[0]->Type, MessageType::NARRATOR_ACTOR);
             EXPECT_EQ(t.feed.posted[0]->Bark, "Morning in the house.");
             EXPECT_FLOAT_EQ(t.feed.posted[0]->Delay, 2.0f);
             EXPECT_EQ(t.feed.posted[0]->SayAgainBoundary, 0);
             EXPECT_EQ(LoqVar::BARK_TYPE.Get(), 0);
             EXPECT_FLOAT_EQ(LoqVar::BARK_DELAY.Get(), 0.0f);
             EXPECT_EQ(LoqVar::NARRATOR_MESSAGE.Get(), "");
         }},
        {"MESSAGE_IMAGE_IMAGE (full third)",
         [] {
             // Six variables make one bark. The two picture names go through the shell, which
             // turns IMAGE_PIC into image_pic and BACK_PIC into back_pic; the full-third flag
             // selects the type, and the on-left flag becomes RootLeft.
             LoqVar::MESSAGE_IMAGE_IMAGE.Set("IMAGE_PIC");
             LoqVar::MESSAGE_IMAGE_TEXT.Set("A card");
             LoqVar::MESSAGE_IMAGE_FULLTHIRD.Set(true);
             LoqVar::MESSAGE_IMAGE_FULLTHIRD_ONLEFT.Set(true);
             LoqVar::MESSAGE_FULLTHIRD_BACKGROUND.Set("BACK_PIC");
             LoqVar::MESSAGE_SPECIAL_ANIMATION_ID.Set("WIGGLE");
         },
         [](BusTest& t) {
             ASSERT_EQ(t.feed.posted.size(), 1u);
             const SF::QuestBark& b = *t.feed.posted[0];
             EXPECT_EQ(b.Type, MessageType::IMAGE_FULL_THIRD);
             EXPECT_EQ(b.Image, "image_pic");
             EXPECT_EQ(b.AdditionalImage, "back_pic");
             EXPECT_TRUE(b.RootLeft);
             EXPECT_EQ(b.SpecialAnimationId, "WIGGLE");
             EXPECT_EQ(b.Bark, "A card");
             for (const auto* v :
                  {&LoqVar::MESSAGE_IMAGE_IMAGE, &LoqVar::MESSAGE_IMAGE_TEXT,
                   &LoqVar::MESSAGE_FULLTHIRD_BACKGROUND, &LoqVar::MESSAGE_SPECIAL_ANIMATION_ID})
                 EXPECT_EQ(v->Get(), "") << v->name;
             EXPECT_FALSE(LoqVar::MESSAGE_IMAGE_FULLTHIRD.Get());
             EXPECT_FALSE(LoqVar::MESSAGE_IMAGE_FULLTHIRD_ONLEFT.Get());
         }},
        {"MESSAGE_TASK_IMAGE",
         [] {
             LoqVar::MESSAGE_TASK_IMAGE.Set("TASK_PIC");
             // The same text variable as for the picture card, so the task step has to clear it or
             // a later card would inherit "Done".
             LoqVar::MESSAGE_IMAGE_TEXT.Set("Done");
         },
         [](BusTest& t) {
             ASSERT_EQ(t.feed.posted.size(), 1u);
             EXPECT_EQ(t.feed.posted[0]->Type, MessageType::TASK_CHECK);
             EXPECT_EQ(t.feed.posted[0]->Image, "task_pic");
             EXPECT_EQ(LoqVar::MESSAGE_TASK_IMAGE.Get(), "");
             EXPECT_EQ(LoqVar::MESSAGE_IMAGE_TEXT.Get(), "");
         }},
        {"MESSAGE_BANNER_IMAGE",
         [] {
             LoqVar::MESSAGE_BANNER_IMAGE.Set("BANNER_PIC");
             LoqVar::MESSAGE_BANNER_TEXT.Set("Match day");
         },
         [](BusTest& t) {
             ASSERT_EQ(t.feed.posted.size(), 1u);
             EXPECT_EQ(t.feed.posted[0]->Type, MessageType::BANNER);
             EXPECT_EQ(t.feed.posted[0]->Bark, "Match day");
             EXPECT_EQ(LoqVar::MESSAGE_BANNER_IMAGE.Get(), "");
             EXPECT_EQ(LoqVar::MESSAGE_BANNER_TEXT.Get(), "");
         }},
        {"STORY_SPECIAL_EVENT", [] { LoqVar::STORY_SPECIAL_EVENT.Set("OPEN_LAUNDRY"); },
         [](BusTest& t) {
             EXPECT_EQ(t.events.fired, std::vector<std::string>{"OPEN_LAUNDRY"});
             EXPECT_EQ(LoqVar::STORY_SPECIAL_EVENT.Get(), "");
         }},
        {"QUEST_LOCAL_FAILURE", [] { LoqVar::QUEST_LOCAL_FAILURE.Set(true); },
         [](BusTest& t) {
             // A failure is scored as an opportunity without a hit, so the quest counts as
             // attempted and missed.
             EXPECT_EQ(t.score->OppCount(Kind::QUEST_COMPLETION), 1);
             EXPECT_EQ(t.score->HitCount(Kind::QUEST_COMPLETION), 0);
             EXPECT_EQ(t.feed.bounces, 1);
             EXPECT_FALSE(LoqVar::QUEST_LOCAL_FAILURE.Get());
         }},
        {"ACTOR_2_SELFESTEEM_DELTA",
         [] {
             LoqVar::ACTOR_2.Set("DERA");
             LoqVar::ACTOR_2_SELFESTEEM_DELTA.Set(2);
         },
         [](BusTest& t) {
             // Zero plus 2 gives Two. One change leaves four traces: the esteem, the score, the
             // emitter's record and the character's log, and the positive sign makes it a hit.
             EXPECT_EQ(t.Npc("Dera").Mind.SelfEsteem, SF::RelativeFinNum::Two);
             EXPECT_EQ(t.score->OppCount(Kind::GIRL_RELATIONSHIP), 1);
             EXPECT_EQ(t.score->HitCount(Kind::GIRL_RELATIONSHIP), 1);
             ASSERT_EQ(t.emitter.changes.size(), 1u);
             EXPECT_EQ(t.emitter.changes[0].kind, SF::EmotionalChange::Kind::SELF_ESTEEM);
             EXPECT_EQ(t.Npc("Dera").Mind.ChangeLogs.back().Type, SF::ChangeType::SELF_ESTEEM);
             EXPECT_FLOAT_EQ(t.Npc("Dera").Mind.ChangeLogs.back().SelfEsteemDelta, 2.0f);
             EXPECT_EQ(LoqVar::ACTOR_2_SELFESTEEM_DELTA.Get(), 0);
         }},
        {"ACTOR_1_PERSONAL_EVOLUTION_DELTA",
         [] {
             LoqVar::ACTOR_1.Set("VIRA");
             LoqVar::ACTOR_1_PERSONAL_EVOLUTION_DELTA.Set(1);
         },
         [](BusTest& t) {
             EXPECT_EQ(t.Npc("Vira").Mind.Phase, SF::EvolutionPhase::EVOLUTION_PERSONAL);
             EXPECT_EQ(t.score->OppCount(Kind::PERSONAL_EVOLUTION), 3);
             EXPECT_EQ(t.score->HitCount(Kind::PERSONAL_EVOLUTION), 3);
             ASSERT_EQ(t.emitter.changes.size(), 1u);
             EXPECT_EQ(t.emitter.changes[0].kind, SF::EmotionalChange::Kind::PHASE);
             EXPECT_TRUE(t.Npc("Vira").Mind.ChangeLogs.empty()); // phases are not logged
             EXPECT_EQ(LoqVar::ACTOR_1_PERSONAL_EVOLUTION_DELTA.Get(), 0);
         }},
        {"FOCUSED_REL_FROM",
         [] {
             LoqVar::FOCUSED_REL_FROM.Set("Vira");
             LoqVar::FOCUSED_REL_TO.Set("Duvodo");
         },
         [](BusTest& t) {
             // Vira and Duvodo have no relationship yet, so the read gives IMPOSSIBLE and quality
             // 0, and creates the relationship as a side effect. The `false` below asks for a
             // lookup without creating.
             EXPECT_EQ(LoqVar::FOCUSED_LOVE_STATE.Get(), "IMPOSSIBLE");
             EXPECT_EQ(LoqVar::FOCUSED_REL_QUALITY.Get(), 0);
             EXPECT_NE(t.Npc("Vira").Mind.RelWith(t.Npc("Duvodo"), false), nullptr); // created
             EXPECT_EQ(LoqVar::FOCUSED_REL_FROM.Get(), "");
             EXPECT_EQ(LoqVar::FOCUSED_REL_TO.Get(), "");
         }},
        {"FOCUSED_WHOM_REL_WITH_VIDO",
         [] {
             LoqVar::FOCUSED_WHOM_REL_WITH_VIDO.Set("Zidevize");
             // 9 is a leftover that the read has to overwrite: without it a 0 in the result would
             // look the same as a step that did nothing.
             LoqVar::FOCUSED_WHOM_REL_WITH_VIDO_VALUE.Set(9);
         },
         [](BusTest& t) {
             EXPECT_EQ(LoqVar::FOCUSED_WHOM_REL_WITH_VIDO_VALUE.Get(), 0);
             EXPECT_EQ(t.Npc("Zidevize").Mind.RelWithVido(false), nullptr); // not created
             EXPECT_EQ(LoqVar::FOCUSED_WHOM_REL_WITH_VIDO.Get(), "");
         }},
    };
    for (const StepRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh game for every row.
        Engine::GameObject::Destroy(&director->gameObject());
        Engine::GameObject::Destroy(&score->gameObject());
        // The destroyed director and score keeper get a frame to go before NewGame makes new ones.
        Frames(1);
        // The stages hold references to these members, so the values are replaced in place and the
        // components stay connected.
        feed = Testing::FakeFeed{};
        panels = Testing::FakePanels{};
        emitter = Testing::FakeEmitter{};
        events = Testing::FakeEvents{};
        world = Testing::FakeWorld{};
        *shell = Testing::FakeShell{};
        NewGame();
        feed.posted.clear();
        // The set-up may refresh the task box as well, and the TASK_MESSAGE_WHAT row expects
        // exactly two updates.
        panels.taskUpdates = 0;
        row.set();
        Run();
        row.check(*this);
        // Acted once: a second run changes nothing more.
        const std::size_t posted = feed.posted.size();
        const int opportunities = score->Opportunities();
        Run();
        EXPECT_EQ(feed.posted.size(), posted);
        EXPECT_EQ(score->Opportunities(), opportunities);
    }
}

TEST_F(BusTest, TheSameNodeTwiceRunsOnceAndNoNodeAlwaysRuns) {
    auto logic = Add("one", "n", {{"n", Testing::NodeType::Text, {"x"}, {""}}});
    const KX::Loquent::DialogueNode* node = logic->GetNodeByGuid("n");
    LoqVar::AUDIO_PLAY.Set("A");
    Bus::ChangeOrReadFromLoqVars(node, nullptr, true);
    LoqVar::AUDIO_PLAY.Set("B");
    // The node has just run, so the whole run is skipped and B stays in the variable rather than
    // being dropped.
    Bus::ChangeOrReadFromLoqVars(node, nullptr, true);
    EXPECT_EQ(LoqVar::AUDIO_PLAY.Get(), "B"); // waiting for another node
    Run();
    // The run before this one played B and cleared it, so this one has nothing left to play and
    // the list stays at two entries.
    Run();
    EXPECT_EQ(shell->played, (std::vector<std::string>{"A", "B"}));
}

TEST_F(BusTest, InTheTheatreTheDeltasGoToTheStagedActors) {
    director->CurrentFocusedScene = SF::DramaturgTypes::FocusedScene::THEATRE;
    // Both names are set to different characters, so the test shows which one wins: with the focus
    // on THEATRE the -1 lands on Zarezu and Dera stays at Zero.
    LoqVar::ACTOR_1.Set("DERA");
    LoqVar::THEATRE_ACTOR_1.Set("ZAREZU");
    LoqVar::ACTOR_1_SELFESTEEM_DELTA.Set(-1);
    Run();
    EXPECT_EQ(Npc("Zarezu").Mind.SelfEsteem, SF::RelativeFinNum::MinusOne);
    EXPECT_EQ(Npc("Dera").Mind.SelfEsteem, SF::RelativeFinNum::Zero);
}

TEST_F(BusTest, SaturatedEsteemStillScoresAndEvolutionOnlyMovesForward) {
    SF::NPC& dera = Npc("Dera");
    // Starts at the lower bound, so -3 minus 1 stays at -3. The score still counts an opportunity,
    // with no hit because the change is negative, and the log keeps the requested -1 rather than
    // the 0 that took effect.
    dera.Mind.SelfEsteem = SF::RelativeFinNum::MinusThree;
    LoqVar::ACTOR_2.Set("DERA");
    LoqVar::ACTOR_2_SELFESTEEM_DELTA.Set(-1);
    Run();
    EXPECT_EQ(dera.Mind.SelfEsteem, SF::RelativeFinNum::MinusThree);
    EXPECT_EQ(score->OppCount(Kind::GIRL_RELATIONSHIP), 1);
    EXPECT_EQ(score->HitCount(Kind::GIRL_RELATIONSHIP), 0);
    EXPECT_FLOAT_EQ(dera.Mind.ChangeLogs.back().SelfEsteemDelta, -1.0f);

    struct Case {
        // The sign of the delta decides the hits and not the direction: -2 still moves INVOLUTION
        // on to EVOLUTION_PERSONAL, with 3 opportunities and 0 hits, while 1 gives 3 hits.
        // EVOLUTION_SOCIAL is the last phase, so there the call scores nothing and emits nothing.
        SF::EvolutionPhase before;
        int delta;
        SF::EvolutionPhase after;
        int opps, hits;
    } cases[] = {{SF::EvolutionPhase::INVOLUTION, -2, SF::EvolutionPhase::EVOLUTION_PERSONAL, 3, 0},
                 {SF::EvolutionPhase::UNDEFINED, 1, SF::EvolutionPhase::EVOLUTION_PERSONAL, 3, 3},
                 {SF::EvolutionPhase::EVOLUTION_PERSONAL, 1, SF::EvolutionPhase::EVOLUTION_SOCIAL, 3, 3},
                 {SF::EvolutionPhase::EVOLUTION_SOCIAL, 1, SF::EvolutionPhase::EVOLUTION_SOCIAL, 0, 0}};
    for (const Case& c : cases) {
        // Dera and the score keeper are shared by the four cases, so counts and changes are
        // emptied before the next case begins.
        score->OpportunitiesByType.clear();
        score->HitsByType.clear();
        emitter.changes.clear();
        dera.Mind.Phase = c.before;
        Bus::PersonalEvolution("Dera", c.delta);
        EXPECT_EQ(dera.Mind.Phase, c.after);
        EXPECT_EQ(score->OppCount(Kind::PERSONAL_EVOLUTION), c.opps);
        EXPECT_EQ(score->HitCount(Kind::PERSONAL_EVOLUTION), c.hits);
        EXPECT_EQ(emitter.changes.size(), c.opps ? 1u : 0u);
    }
}

// The episode and love steps need a character: the one given, else the node's speaker; Vido
// speaking passes the episode to the staged listener.
TEST_F(BusTest, TheKnownCharacterDecidesWhoseMindTheEpisodeAndLoveChange) {
    // Three speakers: Vido, Dera, and NOBODY, an actor for whom the cast has no character. Node x
    // isn't linked from the others and is fetched by its guid.
    auto talk = Add("talk", "v",
                    {{"v", Testing::NodeType::Text, {"Hi."}, {"d"}, "", "", "actor-VIDO"},
                     {"d", Testing::NodeType::Text, {"Hey."}, {""}, "", "", "actor-DERA"},
                     {"x", Testing::NodeType::Text, {"..."}, {""}, "", "", "actor-NOBODY"}});
    // Nobody known: both wait.
    LoqVar::VIDO_EPISODE_DELTA.Set(1);
    LoqVar::WITH_DERA_LOVE_CHANGE.Set("POSSIBLE");
    // A speaker without a character leaves both commands set, so the next run with a known one
    // picks them up.
    Bus::ChangeOrReadFromLoqVars(talk->GetNodeByGuid("x"), nullptr, true);
    EXPECT_EQ(LoqVar::VIDO_EPISODE_DELTA.Get(), 1);
    EXPECT_EQ(LoqVar::WITH_DERA_LOVE_CHANGE.Get(), "POSSIBLE");
    // Vido speaks with THEATRE_ACTOR_2 Dera: Dera's relationship with Vido changes; the love
    // change is Vido's towards Dera.
    LoqVar::THEATRE_ACTOR_2.Set("DERA");
    Bus::ChangeOrReadFromLoqVars(talk->GetNodeByGuid("v"), nullptr, true);
    // The episode's 1 goes on Dera's side, from Zero to One, and the love change on Vido's side.
    EXPECT_EQ(Npc("Dera").Mind.RelWithVido(false)->RelationshipQuality, SF::RelativeFinNum::One);
    EXPECT_EQ(Npc("Vido").Mind.RelWith(Npc("Dera"), false)->TypeLove, SF::LoveRelationship::POSSIBLE);
    EXPECT_EQ(LoqVar::VIDO_EPISODE_DELTA.Get(), 0);
    // Vido with no listener: the delta is dropped.
    LoqVar::THEATRE_ACTOR_2.Set("");
    LoqVar::VIDO_EPISODE_DELTA.Set(2);
    // Node d because v has just run and the guard would skip it. d is spoken by Dera, so if the
    // speaker outranked the given Vido, her quality would rise from One to Three; it stays at One.
    Bus::ChangeOrReadFromLoqVars(talk->GetNodeByGuid("d"), &Npc("Vido"), true);
    EXPECT_EQ(LoqVar::VIDO_EPISODE_DELTA.Get(), 0);
    EXPECT_EQ(Npc("Dera").Mind.RelWithVido(false)->RelationshipQuality, SF::RelativeFinNum::One);
    // A given character wins over the speaker; Vira's variable is called ZAZE.
    LoqVar::WITH_ZAZE_LOVE_CHANGE.Set("LOVER");
    Bus::ChangeOrReadFromLoqVars(nullptr, &Npc("Duvodo"), true);
    EXPECT_EQ(Npc("Duvodo").Mind.RelWith(Npc("Vira"), false)->TypeLove, SF::LoveRelationship::LOVER);
}

// A command written after its step in the same run (a special event showing a card) waits for
// the next run.
TEST_F(BusTest, AnEventThatSetsAnEarlierStepsCommandIsShownByTheNextRun) {
    events.actions["SHOW_CARD"] = [] {
        LoqVar::MESSAGE_IMAGE_IMAGE.Set("IMAGE_PIC");
        LoqVar::MESSAGE_IMAGE_TEXT.Set("Card");
    };
    LoqVar::STORY_SPECIAL_EVENT.Set("SHOW_CARD");
    Run();
    EXPECT_TRUE(feed.posted.empty());
    Run();
    ASSERT_EQ(feed.posted.size(), 1u);
    EXPECT_EQ(feed.posted[0]->Type, MessageType::IMAGE);
}

TEST_F(BusTest, WithoutSpecialEventsTheEventWaitsAndWithoutAFeedNothingIsShown) {
    const Engine::Ref<SF::SpecialEvents> eventsStage = SF::TheStoryHooks().Events;
    SF::TheStoryHooks().Events = nullptr;
    SF::TheStoryHooks().Feed = nullptr;
    LoqVar::STORY_SPECIAL_EVENT.Set("OPEN_LAUNDRY");
    LoqVar::NARRATOR_MESSAGE.Set("Nobody hears this.");
    Run();
    // The two commands differ when their receiver is missing: an event is kept until somebody can
    // fire it, while a message is used up unseen.
    EXPECT_EQ(LoqVar::STORY_SPECIAL_EVENT.Get(), "OPEN_LAUNDRY");
    EXPECT_EQ(LoqVar::NARRATOR_MESSAGE.Get(), "");
    SF::TheStoryHooks().Events = eventsStage;
    Run();
    EXPECT_EQ(events.fired, std::vector<std::string>{"OPEN_LAUNDRY"});
}

// A failing command is logged and dropped, and the steps after it still run.
TEST_F(BusTest, ABrokenCommandIsDroppedAndTheRestOfTheRunGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* logged;
    } cases[] = {
        {"unknown place", [] { LoqVar::LOCATION_LOCK_SPECIFIC.Set("THE_MOON"); }, "names no place"},
        {"lock state without its number",
         [] {
             LoqVar::LOCATION_LOCK_SPECIFIC.Set("HOUSE_ATTIC");
             // -1 is the cleared value of the state, so this is a lock command whose second half
             // was forgotten.
             LoqVar::LOCATION_LOCK_STATE.Set(-1);
         },
         "is no lock state"},
        {"missing picture", [] { LoqVar::MESSAGE_BANNER_IMAGE.Set("NO_SUCH_PICTURE"); },
         "No image with name"},
        {"unknown character",
         [] {
             LoqVar::ACTOR_1.Set("GHOST");
             LoqVar::ACTOR_1_SELFESTEEM_DELTA.Set(1);
         },
         "No NPC for GHOST"},
        {"a love state by number", [] { LoqVar::WITH_DERA_LOVE_CHANGE.Set("3"); }, "is no love state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        world.locks.clear();
        feed.posted.clear();
        c.set();
        LoqVar::NARRATOR_MESSAGE.Set("Still told.");
        // A character is given because of the love case: with nobody known, WITH_DERA_LOVE_CHANGE
        // would wait instead of failing.
        Bus::ChangeOrReadFromLoqVars(nullptr, &Npc("Vira"), true);
        EXPECT_TRUE(LoggedError(c.logged));
        EXPECT_TRUE(world.locks.empty());
        ASSERT_FALSE(feed.posted.empty());
        EXPECT_EQ(feed.posted.back()->Bark, "Still told.");
        // Dropped, not failing again.
        logs.clear();
        // Nothing is set again before this run, so an error here would mean that the broken
        // command was still in its variable.
        Bus::ChangeOrReadFromLoqVars(nullptr, &Npc("Vira"), true);
        EXPECT_FALSE(LoggedError(""));
    }
}

// The music comes back after a cut even when a scene change kills every delayed call meanwhile.
TEST_F(BusTest, AMusicCutGivesTheVolumeBackAcrossASceneChange) {
    // 0.8 and not the default 1, so that the check tells a restored volume from a reset one.
    shell->musicVolume = 0.8f;
    LoqVar::MUSIC_CUT.Set("CLOSEUP_1");
    Run();
    EXPECT_FLOAT_EQ(shell->musicVolume, 0.1f);
    RunSeconds(1);
    Engine::Tweens().KillAll(); // what every scene change does
    // That makes 4.5 seconds since the cut, still quiet; at 5.5 the volume is back. Killing the
    // tweens at 1 second hasn't stopped the restore, so it can't hang on a delayed tween call.
    RunSeconds(3.5);
    EXPECT_FLOAT_EQ(shell->musicVolume, 0.1f);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(shell->musicVolume, 0.8f);
    EXPECT_EQ(shell->fadedOut, std::vector<std::string>{"CLOSEUP_1"});
    EXPECT_FALSE(Bus::MusicCutPending());
    // A second cut during the first keeps the volume from before the first.
    LoqVar::MUSIC_CUT.Set("CLOSEUP_1");
    Run();
    LoqVar::MUSIC_CUT.Set("CLOSEUP_1");
    // The shell is at 0.1 when this cut starts. If it took that as the volume to return to, the
    // music would stay quiet for good.
    Run();
    RunSeconds(5.5);
    EXPECT_FLOAT_EQ(shell->musicVolume, 0.8f);
    // The director going away (a return to the title) gives the volume back at once.
    LoqVar::MUSIC_CUT.Set("CLOSEUP_1");
    Run();
    RunSeconds(1);
    Engine::GameObject::Destroy(&director->gameObject());
    // About 1.1 seconds after the cut, well before the timed return, so the volume can only have
    // come back through the director's going.
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(shell->musicVolume, 0.8f);
    EXPECT_FALSE(Bus::MusicCutPending());
}

TEST_F(BusTest, NewsAreKeptOncePerContent) {
    for (const char* news : {"First", "Second", "First"}) {
        LoqVar::NEWS_CONTENT.Set(news);
        Run();
    }
    // First, Second, First leaves two entries: the repeat is neither added nor moved to the end,
    // so Second keeps index 1.
    ASSERT_EQ(director->AllNews.size(), 2u);
    EXPECT_EQ(director->AllNews[1].Content, "Second");
    EXPECT_FALSE(director->AllNews[1].Read);
}

} // namespace
