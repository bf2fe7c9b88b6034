// The coach's after-jam advice: the six verdicts against their thresholds (zero denominators read
// "improve"), the card after a jam of a training match with the simulation's own counts in it,
// and "never show again" kept in the settings file across a return to the title, so the next
// match goes from the jam straight to the match state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MatchDay.h"
#include "app/save/PersistenceManager.h"
#include "app/settings/SettingsConfig.h"
#include "match/ui/JamFeedback.h"
#include "match/ui/MatchPages.h"
#include "match/ui/MatchText.h"

namespace {

using JS = SF::MatchManagerServices::JamState;
using D = SF::JamFeedbackCounters::Diagnosis;
using Verdicts = std::array<bool, 6>;

// Energy, sprints, formations, bombs and cards, jumps and guard, early end.
TEST(JamFeedbackRules, EachDiagnosisReadsAgainstItsThreshold) {
    SF::JamFeedbackThresholds t;
    t.HowManyEnergyChangesAreGoodBlockers = 2;
    t.HowManyEnergyChangesAreGoodJammers = 1;
    t.MinPercOfRunningDoneIsGood = 0.5f;
    t.MinPercOfFormationDoneIsGood = 0.25f;
    t.HowManyHitsReceivedMaximum = 2;
    t.HowManyGoodJumpsMinimum = 1;
    t.HowManyBadJumpsMaximum = 1;
    // A jam where everything went right; each case spoils one thing (or none).
    SF::JamFeedbackCounters good;
    good.NumberOfEnergyChangesBlockers = 2;
    good.NumberOfEnergyChangesJammer = 1;
    good.RunningPossibleTicks = 10;
    good.RunningAvailableNotUsedTicks = 4;
    good.EnemyJammerPassedFormationAttemptPossible = 8;
    good.EnemyJammerPassedBlockerInFormationTicks = 2;
    good.BombsAvailableAtStart = 2;
    good.BombsAvailableAtEnd = 1;
    good.CardsAvailableAtStart = 1;
    good.CardsAvailableAtEnd = 0;
    good.JumpUsedInBlock = 1;
    good.JumpUsedWrongly = 1;
    good.HitsReceivedNotInGuard = 2;
    good.WinningJamNoEarlyEndDone = D::USED;
    struct Case {
        const char* name;
        void (*spoil)(SF::JamFeedbackCounters&);
        Verdicts expected;
    };
    const Case cases[] = {
        {"all good", [](SF::JamFeedbackCounters&) {}, {true, true, true, true, true, true}},
        {"one blocker change short",
         [](SF::JamFeedbackCounters& c) { c.NumberOfEnergyChangesBlockers = 1; },
         {false, true, true, true, true, true}},
        {"the jammer's use never changed",
         [](SF::JamFeedbackCounters& c) { c.NumberOfEnergyChangesJammer = 0; },
         {false, true, true, true, true, true}},
        {"the sprint left unused half the time",
         [](SF::JamFeedbackCounters& c) { c.RunningAvailableNotUsedTicks = 5; },
         {true, false, true, true, true, true}},
        {"no refresh could sprint",
         [](SF::JamFeedbackCounters& c) { c.RunningPossibleTicks = c.RunningAvailableNotUsedTicks = 0; },
         {true, false, true, true, true, true}},
        {"formations under a quarter",
         [](SF::JamFeedbackCounters& c) { c.EnemyJammerPassedBlockerInFormationTicks = 1; },
         {true, true, false, true, true, true}},
        {"no refresh could meet their jammer",
         [](SF::JamFeedbackCounters& c) {
             c.EnemyJammerPassedFormationAttemptPossible = c.EnemyJammerPassedBlockerInFormationTicks = 0;
         },
         {true, true, false, true, true, true}},
        {"bombs held and none thrown",
         [](SF::JamFeedbackCounters& c) { c.BombsAvailableAtEnd = 2; },
         {true, true, true, false, true, true}},
        {"a card held and not played",
         [](SF::JamFeedbackCounters& c) { c.CardsAvailableAtEnd = 1; },
         {true, true, true, false, true, true}},
        {"no bombs and no cards at all",
         [](SF::JamFeedbackCounters& c) {
             c.BombsAvailableAtStart = c.BombsAvailableAtEnd = c.CardsAvailableAtStart =
                 c.CardsAvailableAtEnd = 0;
         },
         {true, true, true, true, true, true}},
        {"two wasted jumps",
         [](SF::JamFeedbackCounters& c) { c.JumpUsedWrongly = 2; },
         {true, true, true, true, false, true}},
        {"no jump in the pack",
         [](SF::JamFeedbackCounters& c) { c.JumpUsedInBlock = 0; },
         {true, true, true, true, false, true}},
        {"one hit too many",
         [](SF::JamFeedbackCounters& c) { c.HitsReceivedNotInGuard = 3; },
         {true, true, true, true, false, true}},
        {"the early end offered and not taken",
         [](SF::JamFeedbackCounters& c) { c.WinningJamNoEarlyEndDone = D::AVAILABLE_NOT_USED; },
         {true, true, true, true, true, false}},
        {"the early end never possible",
         [](SF::JamFeedbackCounters& c) { c.WinningJamNoEarlyEndDone = D::NOT_AVAILABLE; },
         {true, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SF::JamFeedbackCounters counters = good;
        c.spoil(counters);
        EXPECT_EQ(SF::JamFeedback::Diagnose(counters, t), c.expected);
    }
}

class JamFeedbackTest : public Testing::MatchDay {
  protected:
    SF::InfosManager& Flow() { return *SF::InfosManager::I(); }
    std::string Last() { return Flow().ExecutedSteps().empty() ? "" : Flow().ExecutedSteps().back().step; }
    static std::string Shown() { return SF::MatchPages::I() ? SF::MatchPages::I()->ShownPage() : ""; }
    // Presses the shown page's OK (the built-in player's pace) until `until` holds.
    bool PressUntil(const std::function<bool()>& until, int maxFrames = 20000) {
        int frame = 0;
        const int every = FramesOf(SF::AutoPlayer::kRetrySeconds);
        return RunUntil(
            [&] {
                if (until()) return true;
                if (JamIs(JS::RUNNING_NORMAL)) MM()->Jam.JamClockMicros = 0; // every jam ends at once
                if (++frame % every == 0 && Engine::Scenes::ActiveSceneName() == "Match" &&
                    SF::InfosManager::I() && !SF::JamFeedbackManager::I()->Shown())
                    SF::Hooks().AutoPlayScenes["Match"](*player); // the pep talk's and auto-play's parts too
                return false;
            },
            maxFrames);
    }
    bool TrainFromTheTitle() {
        if (!RunUntil([] { return SF::AutoPlayer::Clickable("TrainButton"); }, 20000)) return false;
        player->Hold(true);
        SF::ControlsTutorial::DebugNoIntro = true;
        SF::IntroManager::I()->Train();
        return RunUntil([] { return SF::InfosManager::I() && SF::JamFeedbackManager::I(); }, 20000);
    }
};

TEST_F(JamFeedbackTest, TheCardFollowsAJamWithTheSimulationsCountsAndItsCloseGoesOnToTheMatchState) {
    SF::SettingsConfig::Statics().DoNotShowJamFeedback = false;
    ASSERT_TRUE(StartTrainingJam());
    SF::JamFeedbackManager& feedback = *SF::JamFeedbackManager::I();
    // What the simulation counted in the jam: a jump in the pack, two hits on the jammer.
    MM()->Jam.Feedback.JumpUsedInBlock = 1;
    MM()->Jam.Feedback.HitsReceivedNotInGuard = 2;
    MM()->Jam.Feedback.EarlyEndUsed = true;
    feedback.Thresholds.HowManyHitsReceivedMaximum = 2;
    feedback.Thresholds.HowManyGoodJumpsMinimum = 1;
    ASSERT_TRUE(PressUntil([&] { return feedback.Shown(); }));
    EXPECT_EQ(Last(), "NEW_JAM_OR_END");
    EXPECT_EQ(Shown(), "JamTutorial");
    EXPECT_TRUE(feedback.Verdicts()[4]) << "jumps and guard: one jump in the pack, two hits";
    EXPECT_TRUE(feedback.Verdicts()[5]) << "the early end was used";
    EXPECT_FALSE(feedback.Verdicts()[0]) << "no energy change in the jam";
    EXPECT_EQ(feedback.Rows[5].Description->text(), SF::MatchText::T("USE_EARLY_END_GOODJOB"));
    EXPECT_EQ(feedback.Rows[0].Description->text(), SF::MatchText::T("CHANGED_ENERGY_IMPROVE"));
    EXPECT_TRUE(feedback.Rows[5].Result->enabled());
    EXPECT_FALSE(feedback.Rows[0].Result->enabled()) << "the mark is for a good job only";
    // The flow's OK is away while the card is up: only the card's own buttons go on.
    EXPECT_FALSE(SF::AutoPlayer::Clickable("IntroOkButton"));
    ASSERT_TRUE(RunUntil([] { return SF::AutoPlayer::Clickable("JamFeedbackClose"); }, 200));
    feedback.CloseFeedback();
    Frames(2);
    EXPECT_FALSE(feedback.Shown());
    EXPECT_EQ(Last(), "MATCH_STATE");
    EXPECT_EQ(Shown(), "MatchStatePanel");
}

TEST_F(JamFeedbackTest, NeverAgainIsSavedAndTheNextMatchAfterARestartShowsNoCard) {
    SF::SettingsConfig::Statics().DoNotShowJamFeedback = false;
    ASSERT_TRUE(TrainFromTheTitle());
    ASSERT_TRUE(PressUntil([] { return SF::JamFeedbackManager::I()->Shown(); }));
    ASSERT_TRUE(RunUntil([] { return SF::AutoPlayer::Clickable("JamFeedbackForget"); }, 200));
    SF::JamFeedbackManager::I()->NeverAgainFeedback();
    Frames(2);
    EXPECT_EQ(Last(), "MATCH_STATE");
    // The rest of the match, to the title: the card is not offered after the second jam either.
    ASSERT_TRUE(PressUntil([] { return Engine::Scenes::ActiveSceneName() == "Intro"; }, 60000));
    int cards = 0;
    for (const std::string& s : steps)
        cards += s == "MATCH_STATE";
    EXPECT_EQ(cards, 1) << "only the card shown before the forget led to the match state";

    // A restart: the settings as a fresh program finds them, then the file read again.
    SF::SettingsConfig::Statics().DoNotShowJamFeedback = false;
    SF::PersistenceManager::I()->ReloadSettings();
    EXPECT_TRUE(SF::SettingsConfig::Statics().DoNotShowJamFeedback);

    ASSERT_TRUE(TrainFromTheTitle());
    Frames(2); // the card's manager reads the setting as it starts
    EXPECT_TRUE(SF::JamFeedbackManager::I()->DoNotShowThis);
    ASSERT_TRUE(
        PressUntil([this] { return Last() == "SHOW_GIRLS_STATE" && MM()->NumberOfJamsCompleted == 1; }));
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "NEW_JAM_OR_END"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "MATCH_STATE"), 0)
        << "the card was shown after the first jam";
}

} // namespace
