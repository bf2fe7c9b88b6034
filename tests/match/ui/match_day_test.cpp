// The whole match day headless: the story's first match reached through the story, played by the
// built-in player with a fixed seed (pages, orders, a card), and handed back to the story with the
// result; the same seed plays the same match again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchDay.h"
#include "dialogue/LoqVar.h"
#include "engine/Random.h"
#include "story/InventoryObject.h"
#include "story/LeagueTeam.h"
#include "story/NPC.h"
#include "story/StoryRun.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;

struct DayOutcome {
    std::vector<std::string> steps;
    int home = 0, away = 0;
    std::string result;
    int matchNumber = 0;
    std::string adversaryAfter;
    friend bool operator==(const DayOutcome&, const DayOutcome&) = default;
};

class MatchDayTest : public Testing::MatchDay {
  protected:
    DayOutcome Play(std::uint32_t seed) {
        Engine::Random::SetMasterSeed(seed);
        EXPECT_TRUE(PlayFirstStoryMatch()) << player->Failure();
        DayOutcome out;
        out.steps = steps;
        out.home = homeScore;
        out.away = awayScore;
        out.result = LoqVar::MATCH_RESULT.Get();
        out.matchNumber = LoqVar::MATCH_NUMBER.Get();
        if (SF::LeagueTeam* next = SF::LeagueTeam::Away()) out.adversaryAfter = next->TeamID();
        return out;
    }
};

// The road of the first match as the built-in player plays it: a pep talk at the first break, the
// last jam auto-played (no feedback card in this match day: its step goes straight on).
const std::vector<std::string> kFirstMatch = {
    "TRIP_COLISEUM", "INTRO_ROLLER_DERBY", "TEAM_STANDINGS", "PRESENT_MATCH_AND_TEAMS", "SHOW_GIRLS_STATE",
    "COMMENTATOR_INTRO", "CONTROLS_EXPLAIN", "SHOW_AD", "ENTER_FIELD_EVENTUALLY_SALUTE",
    // jam 1 over (the coach's advice card, then the match state)
    "JAM_OVER", "COMMENTATOR_POST_JAM", "NEW_JAM_OR_END", "MATCH_STATE", "SHOW_PEP_TALK", "SHOW_GIRLS_STATE",
    "COMMENTATOR_INTRO", "ENTER_FIELD_EVENTUALLY_SALUTE",
    // jam 2 over (the advice card, the match state); jam 3 auto-played; the end
    "JAM_OVER", "COMMENTATOR_POST_JAM", "NEW_JAM_OR_END", "MATCH_STATE", "AUTOPLAY", "NEW_JAM_OR_END",
    "MATCH_END_FEEDBACK_STATE", "MATCH_END_FEEDBACK", "MATCH_AND_FEEDBACK_ENDED"};

TEST_F(MatchDayTest, TheFirstStoryMatchIsPlayedThroughAndItsResultGoesBackToTheStory) {
    SF::LeagueTeam* adversaryBefore = nullptr;
    ASSERT_TRUE(
        RunUntil([&] { return SF::InfosManager::I() && !SF::InfosManager::I()->Current.empty(); }, 20000));
    adversaryBefore = SF::LeagueTeam::Away();
    ASSERT_NE(adversaryBefore, nullptr);
    const std::string played = adversaryBefore->TeamID();

    // A seed whose home jammer lasts the three jams (with some seeds she is exhausted in the last
    // one, and that match ends there: another road).
    const DayOutcome day = Play(7);
    EXPECT_EQ(day.steps, kFirstMatch);
    const std::string expected = day.home > day.away ? "WON" : day.home < day.away ? "LOST" : "DRAW";
    EXPECT_EQ(day.result, expected) << day.home << ":" << day.away;
    EXPECT_EQ(day.matchNumber, 2) << "MATCH_NUMBER is the home team's next match";
    EXPECT_EQ(LoqVar::THEATRE_LOCATION.Get(), "HOUSE_LIVING");
    EXPECT_FALSE(LoqVar::QUEST_JUMP_POSTMATCH.Get());
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Theatre")
        << "the talk about the result follows in the living room";

    // The result is in the league, the next adversary is one not met yet, and the card played
    // left the coach's hands for good (the other too when the auto-play's coin took them all).
    SF::LeagueTeam* home = SF::LeagueTeam::Home();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->PlayedWith.size(), 1u);
    EXPECT_EQ(home->PlayedWith.front().HomeScore, day.home);
    EXPECT_NE(day.adversaryAfter, played);
    SF::StoryRun* run = SF::StoryRun::Current();
    ASSERT_NE(run, nullptr);
    // The pep talk was a chance to coach well, counted in the story's score.
    const SF::StoryOutcomeServices* score = SF::StoryOutcomeServices::I();
    ASSERT_NE(score, nullptr);
    const auto talk = score->OpportunitiesByType.find(SF::OpportuniyHitEvent::MATCH_MANAGEMENT);
    EXPECT_TRUE(talk != score->OpportunitiesByType.end() && talk->second >= 1);
    const SF::InventoryObject* bonus = run->FindObject("ENERGY_BONUS");
    const SF::InventoryObject* milk = run->FindObject("MAGIC_MILK");
    ASSERT_TRUE(bonus && milk);
    EXPECT_EQ(bonus->GetInPossessionOf(), nullptr) << "the player's card is spent";
    EXPECT_EQ(milk->GetInPossessionOf(), cardsLostToAutoPlay ? nullptr : SF::NPC::Vido())
        << "the card not played stays with the coach unless the auto-play lost it";
}

TEST_F(MatchDayTest, TheSameSeedPlaysTheSameMatchDay) {
    const DayOutcome first = Play(4242);
    TearDown();
    SetUp();
    const DayOutcome second = Play(4242);
    EXPECT_EQ(first, second);
    EXPECT_GT(first.home + first.away, 0) << "nobody scored in three jams";
}

} // namespace
