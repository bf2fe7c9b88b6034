// The match day's information pages on a scripted training bout: the jam-over banner with the
// jam's points, the match-state rows made from the match's number of jams (each played jam in its
// result's colour, the next one marked, the rest to be played), the commentator's jam number kept
// within the match, the presentation's rosters, and the skater sheets' values with the energy-use
// choice changing the skater at once.
#include <gtest/gtest.h>

#include <string>

#include "MatchDay.h"
#include "app/root/SFManager.h"
#include "app/root/UIAssets.h"
#include "engine/ConfigAssets.h"
#include "match/sim/MatchParams.h"
#include "match/ui/JamFeedback.h"
#include "match/ui/MCSS.h"
#include "match/ui/MatchPages.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"
#include "match/ui/SkaterSheet.h"

namespace {

using JS = SF::MatchManagerServices::JamState;
using SF::MatchPages;

// The expected starts fit a window of five rows that begins two jams before the next one and is
// held between 0 and jams minus 5. With 8 jams and 3 played, 3 - 2 = 1, so the next jam sits in
// the middle row. With 6 played, 4 is cut to 3, so the window still ends on the eighth jam. A
// match of five jams or fewer starts at row 0 whatever has been played.
TEST(MatchStateRows, AMatchLongerThanTheRowsShowsTheJamsAroundTheNextOne) {
    struct Case {
        int jams, completed, first;
    };
    const Case cases[] = {{3, 0, 0}, {3, 2, 0}, {5, 4, 0}, {8, 0, 0},
                          {8, 2, 0}, {8, 3, 1}, {8, 6, 3}, {8, 8, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchPages::FirstJamRow(c.jams, c.completed), c.first)
            << c.jams << " jams, " << c.completed << " played";
}

// The bonus is divided by the starting energy and shown as a percentage: 120 of 1000 gives +12%,
// -50 of 1000 gives -5%. Zero carries a plus sign too, and a starting energy of 0 must give +0%
// instead of a division by zero.
TEST(SkaterSheetValues, TheSelfEsteemBonusIsASignedShareOfTheStartingEnergy) {
    struct Case {
        float bonus, initial;
        const char* shown;
    };
    const Case cases[] = {{120, 1000, "+12%"}, {-50, 1000, "-5%"}, {0, 1000, "+0%"}, {30, 0, "+0%"}};
    for (const Case& c : cases) {
        SF::Blocker s;
        s.SelfEsteemBonus = c.bonus;
        s.InitialEnergy = c.initial;
        EXPECT_EQ(SF::PlayerStatSheet::SelfEsteemShare(s), c.shown) << c.bonus << " of " << c.initial;
    }
}

// Both page tests run on a match of four jams, set up before either of them starts the training
// bout. Four is fewer than the rows of the match-state page, so hidden rows are checked as well.
class PagesTest : public Testing::MatchDay {
  protected:
    void SetUp() override {
        MatchDay::SetUp();
        // The configured parameters are loaded first and only the number of jams is replaced, so
        // everything else in the bout keeps its normal tuning.
        SF::MatchParams params = Engine::LoadConfig<SF::MatchParams>("match_params");
        params.TOT_JAMS_IN_MATCH = 4;
        SF::MatchRoot::NextParams() = params;
    }
    // Neither this accessor nor the next checks for null, so a condition polled while scenes are
    // still loading has to test the instance itself before using them.
    SF::InfosManager& Flow() { return *SF::InfosManager::I(); }
    MatchPages& Pages() { return *MatchPages::I(); }
    // Empty until a step has run, so it can be polled from the start of the flow without reading
    // the back of an empty list.
    std::string Last() { return Flow().ExecutedSteps().empty() ? "" : Flow().ExecutedSteps().back().step; }
    std::string Text(const MatchPages::Page& page, std::size_t i) { return page.texts[i]->text(); }
    // Presses through the pages (every jam ends at once) until `until` holds.
    bool PressUntil(const std::function<bool()>& until) {
        int frame = 0;
        // The condition is polled more often than a press makes sense, so presses are spaced by
        // the player's own retry interval, converted to frames.
        const int every = FramesOf(SF::AutoPlayer::kRetrySeconds);
        return RunUntil(
            [&] {
                // Tested before anything is pressed: once the wanted page is up, no further press
                // can close it before the test reads it.
                if (until()) return true;
                // Emptying the clock ends a running jam without playing it out, so the road to the
                // next page stays short.
                if (JamIs(JS::RUNNING_NORMAL)) MM()->Jam.JamClockMicros = 0;
                // The counter comes first in the condition so that it advances on each poll, even
                // outside the match scene. The other two parts keep presses away from scenes where
                // the match flow does not exist.
                if (++frame % every == 0 && Engine::Scenes::ActiveSceneName() == "Match" &&
                    SF::InfosManager::I())
                    SF::MatchAutoPlayer::Play(*player);
                return false;
            },
            30000);
    }
    // Takes a pointer to a member and reads it from the live settings, so the expected colours
    // follow the configured ones instead of being copied here.
    static Engine::Color Ui(Engine::Color SF::GlobalUISettings::*c) {
        return (*SF::SFManager::I()->UISettings).*c;
    }
};

TEST_F(PagesTest, TheBannerAndTheMatchStateShowTheJamsOfAScriptedBout) {
    ASSERT_TRUE(StartTrainingJam());
    SF::MatchManager& mm = *MM();
    ASSERT_EQ(mm.Params.TOT_JAMS_IN_MATCH, 4);
    mm.Home.Score = 8; // the jam's points, as the scores at its end make them
    mm.Away.Score = 4;
    mm.Jam.JamClockMicros = 0;
    ASSERT_TRUE(RunUntil([this] { return Last() == "JAM_OVER"; }, 2000));
    ASSERT_EQ(mm.PartialScores.count(0), 1u);
    // The points are read back from the match's own record for jam 0, and both pages are compared
    // with that record instead of with the 8 and 4 set above.
    const auto [h, a] = mm.PartialScores.at(0);
    EXPECT_EQ(Pages().ShownPage(), "JamOverBanner");
    EXPECT_EQ(Text(Pages().JamOver, 0), SF::MatchText::T("JAM_IS_OVER"));
    EXPECT_NE(Text(Pages().JamOver, 1).find(std::to_string(h) + " : " + std::to_string(a)), std::string::npos)
        << Text(Pages().JamOver, 1);

    ASSERT_TRUE(PressUntil([this] { return Pages().ShownPage() == "MatchStatePanel"; }));
    // Four jams, four rows: the played one with its points and result, the next marked, the rest to play.
    const MatchPages::Page& page = Pages().MatchState;
    // Row k owns three texts from 1 + 3k: row 0 has 1 to 3, row 3 has 10 to 12. A row is shown or
    // hidden through the object that holds its texts.
    for (int k = 0; k < MatchPages::kJamRows; ++k)
        EXPECT_EQ(page.texts[1 + 3 * k]->gameObject().Parent()->activeSelf(), k < 4) << "row " << k;
    EXPECT_EQ(Text(page, 3), std::to_string(h) + " : " + std::to_string(a));
    EXPECT_EQ(Text(page, 2), SF::MatchText::T(h > a    ? "MATCH_PARTIAL_WINNING"
                                              : h == a ? "MATCH_PARTIAL_DRAW"
                                                       : "MATCH_PARTIAL_LOSING"));
    // Pictures are indexed by row. One jam is completed, so index 1 is the next jam and index 0
    // the one already played.
    EXPECT_EQ(page.pictures[1]->color, SF::MatchStyle::Accent) << "the jam about to be played stands out";
    EXPECT_EQ(page.pictures[0]->color, SF::MatchStyle::PanelShade);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(Text(page, static_cast<std::size_t>(2 + 3 * k)), SF::MatchText::T("MATCH_JAM_TOBEPLAYED"));
        EXPECT_EQ(Text(page, static_cast<std::size_t>(3 + 3 * k)), "-");
    }
    // The total comes from the teams' scores, not from the jam rows above it.
    EXPECT_EQ(Text(page, 17), std::to_string(mm.Home.Score) + " : " + std::to_string(mm.Away.Score));

    // Each result in its colour.
    mm.PartialScores = {{0, {8, 4}}, {1, {4, 4}}, {2, {0, 12}}};
    // The count has to match the three results just set: the results fill the rows, while the
    // count decides which one is marked as next.
    mm.NumberOfJamsCompleted = 3;
    // Redrawn directly, without walking the flow through more jams. The reference taken earlier
    // still points at the same page, so it sees the new texts.
    Pages().ShowMatchState(Flow());
    struct Row {
        const char* key;
        Engine::Color colour;
    };
    const Row rows[] = {{"MATCH_PARTIAL_WINNING", Ui(&SF::GlobalUISettings::Green)},
                        {"MATCH_PARTIAL_DRAW", Ui(&SF::GlobalUISettings::Pistacho)},
                        {"MATCH_PARTIAL_LOSING", Ui(&SF::GlobalUISettings::Red)}};
    // The table follows the jam numbers: 8:4 is a win, 4:4 a draw and 0:12 a loss, all from the
    // home side.
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(Text(page, 2 + 3 * k), SF::MatchText::T(rows[k].key));
        EXPECT_EQ(page.texts[2 + 3 * k]->color, rows[k].colour) << rows[k].key;
    }
    EXPECT_EQ(page.pictures[3]->color, SF::MatchStyle::Accent);

    // The commentator's jam: the next before a jam, the last after one, never past the fourth.
    struct Jam {
        int completed;
        bool preJam;
        int shown;
    };
    // Before a jam the number is completed plus one, so 3 gives 4, and 4 would give 5 but is held
    // at 4. After a jam it is the completed count itself.
    for (const Jam& j :
         {Jam{0, true, 1}, Jam{1, false, 1}, Jam{3, true, 4}, Jam{4, true, 4}, Jam{4, false, 4}}) {
        mm.NumberOfJamsCompleted = j.completed;
        // The same text key is passed in each case, so the number on the page can only come from
        // the count and the before/after flag.
        Pages().ShowCommentator(Flow(), "JAM_1", j.preJam);
        EXPECT_EQ(Text(Pages().Commentator, 5), SF::MatchText::T("JAM_JAM") + " " + std::to_string(j.shown))
            << j.completed << (j.preJam ? " before" : " after");
    }
}

TEST_F(PagesTest, ThePresentationListsBothRostersAndTheSheetsShowEachSkater) {
    ASSERT_TRUE(RunUntil([this] { return Done("the title is up"); }, 20000));
    player->Hold(true);
    // Training is entered by hand here because the pages to check come before the jam runs.
    SF::IntroManager::I()->Train();
    ASSERT_TRUE(
        PressUntil([this] { return MatchPages::I() && Pages().ShownPage() == "PresentMatchAndTeams"; }));
    SF::MatchManager& mm = *MM();
    const MatchPages::Page& present = Pages().Presentation;
    EXPECT_EQ(Text(present, 1), mm.Home.Data->Name);
    EXPECT_EQ(Text(present, 6),
              SF::MatchText::T("TEAM_PRESENTATION", mm.Home.Data->Name, mm.Home.Data->CoachFullName));
    const SF::Team* teams[] = {&mm.Home, &mm.Away};
    for (std::size_t side = 0; side < 2; ++side) {
        const auto roster = MatchPages::RosterOrder(*teams[side]);
        // Asserted, not just expected: the fixed indexes below would otherwise read past a shorter
        // roster.
        ASSERT_EQ(roster.size(), 5u);
        EXPECT_TRUE(roster[0]->IsJammer());
        EXPECT_EQ(SF::PlayerStatSheet::RoleOf(*roster[1]), std::string("PIVOT"));
        for (std::size_t k = 0; k < 5; ++k) {
            // The two rosters lie one after the other in the page's texts: home in 8 to 12, away
            // in 13 to 17.
            const std::string line = Text(present, 8 + 5 * side + k);
            const std::string nick = roster[k]->Nick.empty() ? roster[k]->Nickname : roster[k]->Nick;
            EXPECT_NE(line.find(nick), std::string::npos) << line;
            EXPECT_NE(line.find(SF::PlayerStatSheet::RoleOf(*roster[k])), std::string::npos) << line;
        }
    }

    ASSERT_TRUE(PressUntil([this] { return Pages().ShownPage() == "ShowGirlsState"; }));
    RunSeconds(0.5); // the sheets come in one after another
    ASSERT_EQ(Pages().SkaterSheets.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        SF::PlayerStatSheet& sheet = *Pages().SkaterSheets[static_cast<std::size_t>(i)];
        // Sheet i and skater i must be the same person, with the jammer at 0, the pivot at 1 and
        // the blockers after them.
        const SF::SlidingEntity& s = *SF::MCSS::SkaterByIndex(i);
        EXPECT_TRUE(sheet.gameObject().activeSelf());
        EXPECT_EQ(sheet.ShortName->text(), s.ShortName.empty() ? s.Nickname : s.ShortName);
        EXPECT_EQ(sheet.Role->text(), i == 0 ? "JAMMER" : i == 1 ? "PIVOT" : "BLOCKER");
        // Minus marks what went against her, hits received and actions failed; plus marks hits
        // given and actions that succeeded.
        EXPECT_EQ(sheet.JamStats->text(), "HIT -" + std::to_string(s.JamHitsReceived) + " +" +
                                              std::to_string(s.JamHitsGiven) + " ACTIONS -" +
                                              std::to_string(s.JamFailedActions) + " +" +
                                              std::to_string(s.JamSuccessfulActions));
        // The share is held between 0 and 1, so energy outside that range shows as 0 or 100
        // percent.
        EXPECT_EQ(sheet.EnergyPercent->text(),
                  SF::MatchText::Percent(std::clamp(s.GetEnergyAvailablePerc(), 0.0f, 1.0f)));
        EXPECT_EQ(sheet.BonusBalance->text(),
                  SF::MatchText::T("SELF_ESTEEM_BONUS_%%", SF::PlayerStatSheet::SelfEsteemShare(s)));
    }
    // A choice on a sheet: the skater's use and her face change at once.
    SF::PlayerStatSheet& pivot = *Pages().SkaterSheets[1];
    // A reference to the live skater, so the choices made on the sheet below are visible through
    // it.
    const SF::SlidingEntity& zarezu = *SF::MCSS::SkaterByIndex(1);
    pivot.EnergyConsumptionLow();
    Frames(1);
    EXPECT_EQ(zarezu.CurrentEnergyUsage, SF::PlayerStatSheet::Usage::LOW);
    EXPECT_EQ(pivot.Face->sprite, SF::PlayerStatSheet::FaceOf(zarezu, SF::PlayerStatSheet::Usage::LOW));
    pivot.EnergyConsumptionMedium();
    Frames(1);
    EXPECT_EQ(zarezu.CurrentEnergyUsage, SF::PlayerStatSheet::Usage::MEDIUM);
    EXPECT_EQ(pivot.Face->sprite, SF::PlayerStatSheet::FaceOf(zarezu, SF::PlayerStatSheet::Usage::MEDIUM));
    // Without two different faces, the sprite checks above would pass even if the picture never
    // changed.
    EXPECT_NE(SF::PlayerStatSheet::FaceOf(zarezu, SF::PlayerStatSheet::Usage::LOW),
              SF::PlayerStatSheet::FaceOf(zarezu, SF::PlayerStatSheet::Usage::MEDIUM));
}

} // namespace
