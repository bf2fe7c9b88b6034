// The coach's score: the level and collapse tables in single precision, the one-time bonus, the
// booking of a match, the diary's add-if-missing and the ending's summary.
#include <gtest/gtest.h>

#include "StoryTest.h"
#include "story/MatchResults.h"
#include "story/StoryOutcomeManager.h"
#include "story/StoryRun.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;

using SF::OpportuniyHitEvent;
using SF::StoryOutcomeManager;
using Kind = SF::OpportuniyHitEvent;

// Checks how hits and opportunities turn into a coach's level, and how match ends and diary
// entries feed those counts. The first test calls static functions with plain numbers and needs no
// game. The others start a new game per test, put counts straight into the score object and then
// call the story code. MatchEnded writes to the score, both teams and the diary together, so the
// match tests read all of them after one call. Diary entries copy the running totals at the moment
// they are made, which makes the order of booking visible in the expected numbers.
struct LevelCase {
    int hits, opps, level;
};

// A level is the number of thresholds the share reaches: 8/10 passes 0.4 to 0.8 and gives 5.
// Shares lying on a threshold in decimal, such as 7/10, depend on float rounding, so a change of
// type or of the order of arithmetic can move a level. The thresholds are not always a tenth
// apart: from 40 opportunities the base is 0.5, yet 23/40 = 0.575 already gives level 1.
TEST(StoryScoreLevels, TheLevelTableIsComparedInSinglePrecision) {
    const LevelCase cases[] = {
        // b = 0.3, thresholds 0.4, 0.5, ..., 0.9
        {3, 10, 0},
        {4, 10, 1},
        {5, 10, 2},
        {8, 10, 5},
        {10, 10, 6},
        // in double precision these would read 4 and 6
        {7, 10, 3},
        {9, 10, 5},
        // four or fewer opportunities count at least two hits; none at all is infinity
        {0, 3, 3},
        {0, 0, 6},
        {1, 4, 2},
        {4, 4, 6},
        // the base steps at 20, 40 and 60 opportunities
        {10, 20, 1},
        {9, 20, 0},
        {22, 40, 0},
        {23, 40, 1},
        {30, 60, 0},
        {60, 60, 6},
    };
    for (const LevelCase& c : cases)
        EXPECT_EQ(StoryOutcomeManager::GetLevelNormalized_0_6(c.hits, c.opps), c.level)
            << c.hits << "/" << c.opps;
    // Both sides of the first step: 19 opportunities still use the lowest base, 20 the next one.
    EXPECT_FLOAT_EQ(StoryOutcomeManager::ComputeBase(19), 0.3f);
    EXPECT_FLOAT_EQ(StoryOutcomeManager::ComputeBase(20), 0.4f);
    EXPECT_FLOAT_EQ(StoryOutcomeManager::ComputeBase(40), 0.5f);
    EXPECT_FLOAT_EQ(StoryOutcomeManager::ComputeBase(60), 0.6f);
    // Zero hits are raised to two before dividing, which is why the row {0, 3} above reaches level
    // 3.
    EXPECT_FLOAT_EQ(StoryOutcomeManager::GetScoreNormalized(0, 3), 2.0f / 3.0f);
}

class ScoreTest : public Testing::StoryTest {
  protected:
    // The score pointer is taken after NewGame(), so the tests work on the score of the game just
    // started.
    void SetUp() override {
        StoryTest::SetUp();
        NewGame();
        s = score;
    }
    // Replaces the counts of one kind and leaves the other kinds alone. It writes to the maps
    // directly, so ChangeScores has no say here. The order is opportunities then hits, the reverse
    // of LevelCase and GetLevelNormalized_0_6.
    void Set(Kind kind, int opps, int hits) {
        s->OpportunitiesByType[kind] = opps;
        s->HitsByType[kind] = hits;
    }
    StoryOutcomeManager* s = nullptr;
};

// Below 20 opportunities even no hits at all do not collapse the story. From there the share
// decides: 9/20 = 0.45 collapses and 10/20 = 0.5 does not, while at 40 the line lies between 22
// and 23 hits.
TEST_F(ScoreTest, TheStoryCollapsesBelowTheFirstThresholdWithAMargin) {
    struct Case {
        int opps, hits;
        bool collapsed;
    } cases[] = {{19, 0, false}, {20, 9, true},   {20, 10, false},
                 {40, 22, true}, {40, 23, false}, {60, 33, true}};
    for (const Case& c : cases) {
        Set(Kind::QUEST_COMPLETION, c.opps, c.hits);
        EXPECT_EQ(s->Collapsed(), c.collapsed) << c.hits << "/" << c.opps;
    }
    // The development push only counts from 20 opportunities and never in production.
    Set(Kind::QUEST_COMPLETION, 20, 20);
    // The score is perfect at this point, 20 of 20, so only the push can cause the collapse.
    s->PushCollapsed = true;
    EXPECT_TRUE(s->Collapsed());
    Set(Kind::QUEST_COMPLETION, 19, 0);
    EXPECT_FALSE(s->Collapsed());
}

// With ChangeScores off the calls are dropped, not stored for later: the totals stay at 2 instead
// of becoming 7.
TEST_F(ScoreTest, CountersMoveOnlyWhileScoresAreChanged) {
    s->CreateOpportunity(Kind::MATCH_MANAGEMENT, 2);
    s->DidHit(Kind::MATCH_MANAGEMENT, 2);
    s->ChangeScores = false;
    s->CreateOpportunity(Kind::MATCH_MANAGEMENT, 5);
    s->DidHit(Kind::MATCH_MANAGEMENT, 5);
    EXPECT_EQ(s->OppCount(Kind::MATCH_MANAGEMENT), 2);
    EXPECT_EQ(s->HitCount(Kind::MATCH_MANAGEMENT), 2);
    EXPECT_EQ(s->OppCount(Kind::GIRL_RELATIONSHIP), 0); // an absent kind counts 0
    EXPECT_EQ(s->Opportunities(), 2);
}

TEST_F(ScoreTest, TheLabelsFollowTheLevelsAndNothingOutsideThem) {
    EXPECT_EQ(s->GetLabelForNormLevel(0), "SELF_ESTEEM_MINUSTHREE");
    EXPECT_EQ(s->GetLabelForNormLevel(6), "SELF_ESTEEM_PLUSTHREE");
    EXPECT_EQ(s->GetLabelForNormLevel(7), "");
    EXPECT_EQ(s->GetLabelForNormLevel(-1), "");
}

// Three of the five kinds have no counts here and still get their line, in a fixed order, with a
// line break after the last one too.
TEST_F(ScoreTest, TheSummaryGivesEveryKindItsShare) {
    Set(Kind::GIRL_RELATIONSHIP, 3, 2);
    Set(Kind::MATCH_RESULTS, 8, 2);
    // No label dialogue here: each line is the key, with no placeholder to fill.
    EXPECT_EQ(s->Results(),
              "GIRL_RELATIONSHIP_GOT\nMATCH_RESULTS_GOT\nMATCH_MANAGEMENT_GOT\nQUEST_COMPLETION_GOT\n"
              "PERSONAL_EVOLUTION_GOT\n");
}

// A coach who wins every match while failing the characters gets the energy card once.
TEST_F(ScoreTest, TheEvilCoachBonusComesOnceAfterTheSecondWin) {
    // The kind's counts stay at 6 of 10 throughout; each win adds 3 hits of 3 opportunities to
    // MATCH_RESULTS, so the second win brings that kind to 6 of 6.
    Set(Kind::GIRL_RELATIONSHIP, 10, 6);
    SF::LeagueTeam& home = *SF::LeagueTeam::Home();
    SF::LeagueTeam& away = *SF::LeagueTeam::Away();
    SF::DramaturgTypes::MatchResult first, second, third;
    SF::DramaturgTypes::MatchEnded(first, 50, 40, home, away);
    EXPECT_FALSE(s->EvilCoachPrized); // 3 of 3: not more than three opportunities yet
    SF::DramaturgTypes::MatchEnded(second, 60, 40, home, away);
    EXPECT_TRUE(s->EvilCoachPrized);
    EXPECT_EQ(LoqVar::MESSAGE_IMAGE_IMAGE.Get(), "ENERGY_BONUS_CARD");
    EXPECT_EQ(LoqVar::NARRATOR_MESSAGE.Get(), "EVIL_EFFECTIVE_COACH_PRIZE");
    EXPECT_EQ(director->Run().GetObject("ENERGY_BONUS").GetInPossessionOf(), SF::NPC::Vido());
    // Emptied so that a second award would show up as a new message.
    LoqVar::NARRATOR_MESSAGE.Set("");
    SF::DramaturgTypes::MatchEnded(third, 60, 40, home, away);
    EXPECT_EQ(LoqVar::NARRATOR_MESSAGE.Get(), ""); // nothing more
}

// A win books 3 hits, a draw 1 and a loss none. A loss at level 1 costs a fourth opportunity, at
// level 2 it does not; 4/10 and 5/10 set those two levels.
TEST_F(ScoreTest, AMatchIsBookedByItsResult) {
    using SF::DramaturgTypes::MatchResultType;
    struct Case {
        const char* name;
        int homeScore, awayScore, levelHits; // levelHits: GIRL hits of 10 opportunities before the match
        MatchResultType result;
        int opps, hits, homePrestige, awayPrestige;
        const char* diaryImage;
        // A win's entry is made after its opportunities are added but before its hits: 10 of 13,
        // though 3 hits are booked. A draw's entry already includes its hit: 11 of 13.
        int diaryHits, diaryOpps; // the entry's totals (10 GIRL opportunities before)
    } cases[] = {
        {"won", 50, 40, 10, MatchResultType::WON, 3, 3, 1, 0, "WonIcon", 10, 13},
        {"draw", 45, 45, 10, MatchResultType::DRAW, 3, 1, 0, 1, "DrawIcon", 11, 13},
        {"lost at level 1", 30, 40, 4, MatchResultType::LOST, 4, 0, -1, 2, "LostIcon", 4, 14},
        {"lost at level 2", 30, 40, 5, MatchResultType::LOST, 3, 0, -1, 2, "LostIcon", 5, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one game. Without clearing, the 3 opportunities of the first case would
        // make the second diary total 16 instead of 13.
        s->OpportunitiesByType.clear();
        s->HitsByType.clear();
        Set(Kind::GIRL_RELATIONSHIP, 10, c.levelHits);
        director->Achievements.clear();
        SF::LeagueTeam& home = *SF::LeagueTeam::Home();
        SF::LeagueTeam& away = *SF::LeagueTeam::Away();
        // Different starting values show each team's own change: a win moves one point from away
        // to home, a draw moves nothing, and a loss takes home below zero.
        home.TeamPrestigeLevel = 0;
        away.TeamPrestigeLevel = 1;
        // Match numbers and played lists are not reset between cases, so they are compared with
        // their values just before the match.
        const int homeMatch = home.MatchNumber, awayMatch = away.MatchNumber;
        const std::size_t played = home.PlayedWith.size();
        SF::DramaturgTypes::MatchResult result;
        SF::DramaturgTypes::MatchEnded(result, c.homeScore, c.awayScore, home, away);
        EXPECT_EQ(SF::DramaturgTypes::HomeResult(result), c.result);
        EXPECT_EQ(result.Home, "HOME");
        EXPECT_EQ(result.Away, away.TeamID());
        EXPECT_EQ(s->OppCount(Kind::MATCH_RESULTS), c.opps);
        EXPECT_EQ(s->HitCount(Kind::MATCH_RESULTS), c.hits);
        EXPECT_EQ(home.TeamPrestigeLevel, c.homePrestige);
        EXPECT_EQ(away.TeamPrestigeLevel, c.awayPrestige);
        EXPECT_EQ(home.MatchNumber, homeMatch + 1);
        EXPECT_EQ(away.MatchNumber, awayMatch + 1);
        ASSERT_EQ(home.PlayedWith.size(), played + 1);
        EXPECT_EQ(home.PlayedWith.back(), result);
        EXPECT_EQ(away.PlayedWith.back(), result);
        ASSERT_EQ(director->Achievements.size(), 1u);
        EXPECT_EQ(director->Achievements[0].Image, c.diaryImage);
        EXPECT_EQ(director->Achievements[0].Type, SF::DramaturgTypes::SFAchievementType::MATCH);
        EXPECT_EQ(director->Achievements[0].Hits, c.diaryHits);
        EXPECT_EQ(director->Achievements[0].Opportunities, c.diaryOpps);
    }
}

TEST_F(ScoreTest, ATrainingMatchChangesNothing) {
    struct TrainingMatch final : SF::MatchManagerServices {
        JamState CurrentJamState() const override { return JamState::UNDEFINED; }
        void PauseJam() override {}
        void RestoreJam() override {}
        void ControllerDisconnected() override {}
    };
    Engine::GameObject* match = Engine::GameObject::Create("MatchManager");
    match->AddComponent<TrainingMatch>()->IsTraining = true;
    int cleared = 0;
    SF::TheStoryHooks().ClearJamFiveSecs = [&] { ++cleared; };
    SF::LeagueTeam& home = *SF::LeagueTeam::Home();
    SF::LeagueTeam& away = *SF::LeagueTeam::Away();
    // A copy of the team's persistent state, so one comparison covers all the fields it holds
    // after a 90 to 10 win.
    const SF::TeamChangingData before = home.GetPersistence();
    SF::DramaturgTypes::MatchResult result;
    SF::DramaturgTypes::MatchEnded(result, 90, 10, home, away);
    EXPECT_EQ(home.GetPersistence(), before);
    EXPECT_EQ(s->Opportunities(), 0);
    EXPECT_TRUE(director->Achievements.empty());
    EXPECT_EQ(cleared, 0);
    // A match that is not a training has its five-second jams turned off.
    SF::MatchManagerServices::I()->IsTraining = false;
    SF::DramaturgTypes::MatchEnded(result, 90, 10, home, away);
    EXPECT_EQ(cleared, 1);
    // Exactly one win's worth, so the training match before it left nothing behind.
    EXPECT_EQ(s->OppCount(Kind::MATCH_RESULTS), 3);
}

TEST_F(ScoreTest, TheDiaryAddsOnceWhenAskedToCheckAndHandsOverThePlatformId) {
    std::vector<std::string> unlocked;
    SF::TheStoryHooks().UnlockAchievement = [&](const std::string& id) { unlocked.push_back(id); };
    using SF::DramaturgTypes::AddIfMissing;
    using SF::DramaturgTypes::SFAchievementType;
    Set(Kind::QUEST_COMPLETION, 6, 3);
    // The spaces are trimmed before the id reaches the hook, and the variable is emptied once
    // used, so a later entry does not hand over the same id.
    LoqVar::ACHIEVEMENT_ID.Set("  FIRST_QUEST ");
    SF::DramaturgTypes::SFAchievement* first =
        AddIfMissing("A quest", "KitchenIcon", "", true, SFAchievementType::QUEST, "");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Hits, 3);
    EXPECT_EQ(first->Opportunities, 6);
    EXPECT_EQ(unlocked, std::vector<std::string>{"FIRST_QUEST"});
    EXPECT_EQ(LoqVar::ACHIEVEMENT_ID.Get(), "");
    // Checked: the same description fills an empty plot and adds nothing.
    AddIfMissing("A quest", "Other", "The plot", true, SFAchievementType::QUEST, "");
    // A plot is filled in only while it is empty; the next call shows that a later text does not
    // replace it.
    ASSERT_EQ(director->Achievements.size(), 1u);
    EXPECT_EQ(director->Achievements[0].Plot, "The plot");
    AddIfMissing("A quest", "Other", "Another plot", true, SFAchievementType::QUEST, "");
    EXPECT_EQ(director->Achievements[0].Plot, "The plot");
    // Unchecked: always a new entry; a given platform id wins over the script's.
    LoqVar::ACHIEVEMENT_ID.Set("SCRIPTED");
    AddIfMissing("A quest", "Other", "", false, SFAchievementType::SPECIAL, "GIVEN");
    EXPECT_EQ(director->Achievements.size(), 2u);
    EXPECT_EQ(unlocked.back(), "GIVEN");
    // The script's id was not used, so it stays in the variable.
    EXPECT_EQ(LoqVar::ACHIEVEMENT_ID.Get(), "SCRIPTED");
}

} // namespace
