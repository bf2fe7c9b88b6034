// The match-day step machine in the match scene (a training match, headless): advances within the
// guard time after a page are dropped, the flow's own later advance after the jam-over banner is
// dropped once the player went on (it must not cut the next page short), and a training match
// ends on the title without touching the league; a result against a team gone from the league
// still shows in the standings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchDay.h"
#include "dialogue/LoqVar.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchLeague.h"
#include "match/ui/TeamStandings.h"
#include "story/LeagueTeam.h"

namespace {

using JS = SF::MatchManagerServices::JamState;

class FlowTest : public Testing::MatchDay {
  protected:
    SF::InfosManager& Flow() { return *SF::InfosManager::I(); }
    std::size_t Executed() { return Flow().ExecutedSteps().size(); }
    std::string Last() { return Flow().ExecutedSteps().empty() ? "" : Flow().ExecutedSteps().back().step; }
};

TEST_F(FlowTest, TwoPressesWithinTheGuardTimeAdvanceOnce) {
    ASSERT_TRUE(RunUntil([this] { return Done("the title is up"); }, 20000));
    player->Hold(true);
    SF::IntroManager::I()->Train();
    ASSERT_TRUE(RunUntil(
        [] { return SF::InfosManager::I() && !SF::InfosManager::I()->ExecutedSteps().empty(); }, 20000));
    EXPECT_EQ(Last(), "TRIP_COLISEUM");
    RunSeconds(1.1);
    const std::size_t before = Executed();
    Flow().AdvanceStep();
    RunSeconds(0.5);
    Flow().AdvanceStep();
    EXPECT_EQ(Executed(), before + 1) << "the second press came inside the page's second";
    RunSeconds(0.6);
    Flow().AdvanceStep();
    EXPECT_EQ(Executed(), before + 2);
}

TEST_F(FlowTest, AnAdvanceAfterTheJamOverBannerDropsTheBannersOwnLaterAdvance) {
    ASSERT_TRUE(StartTrainingJam());
    MM()->Jam.JamClockMicros = 0; // the clock runs out
    ASSERT_TRUE(RunUntil([this] { return Last() == "JAM_OVER"; }, 2000));
    EXPECT_FALSE(JamIs(JS::RUNNING_NORMAL));
    RunSeconds(1.1);
    Flow().AdvanceStep(); // the player goes on before the banner's own 3 s
    ASSERT_EQ(Last(), "COMMENTATOR_POST_JAM");
    const std::size_t shown = Executed();
    RunSeconds(2.5); // past the banner's 3 s
    EXPECT_EQ(Executed(), shown) << "the post-jam page was cut short by the banner's pending advance";
    EXPECT_EQ(Last(), "COMMENTATOR_POST_JAM");
}

TEST_F(FlowTest, ATrainingMatchEndsOnTheTitleAndLeavesTheStoryAlone) {
    ASSERT_TRUE(StartTrainingJam());
    KX::Loquent::LoqVar::QUEST_NEXT_SCENE.Set("");
    // Every jam ends at once; the pages are pressed through by the match's player (the pep talk's
    // and the auto-play's part included).
    int frame = 0;
    const int every = FramesOf(SF::AutoPlayer::kRetrySeconds);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Engine::Scenes::ActiveSceneName() == "Intro") return true;
            if (JamIs(JS::RUNNING_NORMAL)) MM()->Jam.JamClockMicros = 0;
            if (++frame % every == 0 && Engine::Scenes::ActiveSceneName() == "Match" && SF::InfosManager::I())
                SF::Hooks().AutoPlayScenes["Match"](*player);
            return false;
        },
        60000));
    EXPECT_TRUE(KX::Loquent::LoqVar::QUEST_NEXT_SCENE.Get().empty());
    EXPECT_EQ(steps.back(), "MATCH_AND_FEEDBACK_ENDED");
}

// A saved result against a team the league no longer has (a save from an older league) shows the
// stored id in the standings instead of stopping them.
TEST_F(FlowTest, TheStandingsShowAResultAgainstATeamNoLongerInTheLeagueByItsId) {
    ASSERT_TRUE(RunUntil([this] { return Done("the title is up"); }, 20000));
    player->Hold(true);
    SF::IntroManager::I()->Train();
    ASSERT_TRUE(RunUntil(
        [] { return SF::TeamStandings::I() && SF::MatchRoot::I() && SF::MatchRoot::I()->MM(); }, 20000));
    SF::LeagueTeam* home = SF::MatchLeague::Current().Home();
    ASSERT_NE(home, nullptr);
    home->PlayedWith.push_back({home->TeamID(), 44, "GONE_FROM_THE_LEAGUE", 41});
    // The flow opens the standings before the first jam.
    SF::TeamStandings& standings = *SF::TeamStandings::I();
    int frame = 0;
    const int every = FramesOf(SF::AutoPlayer::kRetrySeconds);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (standings.Showing()) return true;
            if (++frame % every == 0) SF::MatchAutoPlayer::Play(*player);
            return false;
        },
        20000));
    EXPECT_EQ(standings.StandingsResults[0].awayName->text(), "GONE_FROM_THE_LEAGUE");
    EXPECT_EQ(standings.StandingsResults[0].homeName->text(), home->Name);
    EXPECT_EQ(standings.StandingsResults[0].awayScore->text(), "41");
}

} // namespace
