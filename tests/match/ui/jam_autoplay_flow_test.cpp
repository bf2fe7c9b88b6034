// The jam auto-play in a training match's breaks: a press inside the page's guard time is dropped
// without leaving the step behind for the next OK; the laps come on their schedule and the result
// is a played jam; the second jam auto-played shows the good or bad word and the third does not;
// and after an auto-played jam the break offers no pep talk.
#include <gtest/gtest.h>

#include <vector>

#include "MatchDay.h"
#include "match/ui/JamAutoPlay.h"
#include "match/ui/JamFeedback.h"
#include "match/ui/MatchPages.h"
#include "match/ui/PepTalkManager.h"

namespace {

using JS = SF::MatchManagerServices::JamState;

class JamAutoPlayFlow : public Testing::MatchDay {
  protected:
    static SF::InfosManager& Flow() { return *SF::InfosManager::I(); }
    static std::string Last() { return Flow().ExecutedSteps().back().step; }
    // The break after `jams` jams, its match-state page just shown: every jam ends at once and the
    // pep talk is declined.
    bool ReachTheBreakAfter(int jams) {
        if (!StartTrainingJam()) return false;
        SF::JamFeedbackManager::I()->DoNotShowThis = true; // the match-state page at once
        int frame = 0;
        const int every = FramesOf(SF::AutoPlayer::kRetrySeconds);
        return RunUntil(
            [&] {
                SF::MatchManager* mm = MM();
                if (mm->NumberOfJamsCompleted == jams && Last() == "NEW_JAM_OR_END") return true;
                if (JamIs(JS::RUNNING_NORMAL)) SF::MatchRoot::I()->Submit({SF::Order::Kind::EndJam, -1, 0});
                if (++frame % every != 0) return false;
                if (SF::PepTalkManager* pep = SF::PepTalkManager::I(); pep && pep->ShownPanel() == "CHOICE")
                    pep->Hide();
                else
                    SF::MatchAutoPlayer::Play(*player);
                return false;
            },
            60000);
    }
    static SF::AutoPlayManager& Auto() { return *SF::AutoPlayManager::I(); }
    static bool Shown(const Engine::Ref<Engine::GameObject>& o) { return o.Get() && o->activeInHierarchy(); }
};

TEST_F(JamAutoPlayFlow, APressInsideThePagesGuardTimeIsDroppedAndLeavesNothingBehind) {
    ASSERT_TRUE(ReachTheBreakAfter(1));
    ASSERT_FALSE(Flow().CanAdvance()) << "the page's second has not run out; current " << Flow().Current;
    Flow().Autoplay();
    EXPECT_EQ(Last(), "NEW_JAM_OR_END");
    EXPECT_EQ(Flow().Current, "SHOW_PEP_TALK") << "the refused press must not leave the step changed";
    RunSeconds(1.1);
    Flow().AdvanceStep(); // the OK a moment later is the pep talk, not an auto-play
    EXPECT_EQ(Last(), "SHOW_PEP_TALK");
    EXPECT_EQ(Auto().WhichLastMatchAutoplayed, 0);
}

TEST_F(JamAutoPlayFlow, TheLapsComeOnTheirScheduleAndTheResultIsAPlayedJam) {
    ASSERT_TRUE(ReachTheBreakAfter(1));
    RunSeconds(1.1);
    SF::MatchManager& mm = *MM();
    const int homeBefore = mm.Home.Score, awayBefore = mm.Away.Score;
    std::vector<float> energy;
    for (const SF::SlidingEntity* s : mm.Home.GetAllTeam())
        energy.push_back(s->Energy);
    ASSERT_TRUE(SF::AutoPlayer::Clickable("AutoPlayJam"));
    player->Click("AutoPlayJam");
    RunSeconds(0.05);
    ASSERT_EQ(Last(), "AUTOPLAY");
    EXPECT_TRUE(Flow().DisableAdvance);
    EXPECT_TRUE(Flow().DidAutoplay);
    EXPECT_EQ(Auto().WhichLastMatchAutoplayed, 2);
    for (std::size_t k = 0; k < energy.size(); ++k)
        EXPECT_LT(mm.Home.GetAllTeam()[k]->Energy, energy[k]) << "the jam is paid for when it starts";

    // Lap i at 2i + 3 s, the result at 22 s.
    const struct {
        double at;
        std::size_t laps;
        bool running;
    } marks[] = {{4.9, 0, true},  {5.1, 1, true},  {7.1, 2, true},  {18.9, 7, true},
                 {19.1, 8, true}, {21.9, 8, true}, {22.1, 8, false}};
    double now = 0.05;
    for (const auto& m : marks) {
        RunSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(Auto().Laps().size(), m.laps) << "at " << m.at << " s";
        EXPECT_EQ(Auto().Running(), m.running) << "at " << m.at << " s";
    }
    int home = 0, away = 0;
    for (const SF::AutoPlayLap& lap : Auto().Laps())
        home += lap.HomePoints(), away += lap.AwayPoints();
    EXPECT_EQ(mm.NumberOfJamsCompleted, 2);
    EXPECT_EQ(mm.PartialScores[1], (std::array<int, 2>{home, away}));
    EXPECT_EQ(mm.Home.Score, homeBefore + home);
    EXPECT_EQ(mm.Away.Score, awayBefore + away);
    EXPECT_FALSE(Flow().DisableAdvance);
    EXPECT_EQ(Shown(Auto().FeedbackBad), home < away) << "the second jam has its word";
    EXPECT_EQ(Shown(Auto().FeedbackGood), home >= away);

    // The next advance goes on to the next jam, with no pep talk.
    RunSeconds(0.2);
    Flow().AdvanceStep();
    EXPECT_EQ(Last(), "NEW_JAM_OR_END");
    EXPECT_EQ(Flow().Current, "SHOW_GIRLS_STATE");
    EXPECT_FALSE(Shown(Auto().AutoPlayPanel));
}

TEST_F(JamAutoPlayFlow, TheThirdJamAutoPlayedHasNoGoodOrBadWord) {
    ASSERT_TRUE(ReachTheBreakAfter(2));
    RunSeconds(1.1);
    Flow().Autoplay();
    ASSERT_EQ(Last(), "AUTOPLAY");
    EXPECT_EQ(Auto().WhichLastMatchAutoplayed, 3);
    RunSeconds(Auto().ResultAt() + 0.2);
    EXPECT_FALSE(Auto().Running());
    EXPECT_FALSE(Shown(Auto().FeedbackGood));
    EXPECT_FALSE(Shown(Auto().FeedbackBad));
    EXPECT_TRUE(MM()->MatchOver());
    RunSeconds(0.2);
    Flow().AdvanceStep();
    EXPECT_EQ(Last(), "MATCH_END_FEEDBACK_STATE") << "the match ends after its third jam";
}

} // namespace
