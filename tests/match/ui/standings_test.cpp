// The league's next adversary and its standings tiers, on the league played without a story
// (config/match_teams.json): the scoring rule, the choice by prestige and earlier meetings, the
// top tier kept out of reach of a home team below 8, and a league with nobody to play refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "match/ui/MatchLeague.h"
#include "match/ui/TeamStandings.h"
#include "story/LeagueTeam.h"
#include "support/EngineTest.h"

namespace {

using SF::LeagueTeam;
using SF::MatchLeague;
using SF::TeamStandings;

const std::filesystem::path kAssets = std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets";

class StandingsTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Files::SetDataFolder(kAssets);
        MatchLeague::ResetForTests();
    }
    void TearDown() override {
        MatchLeague::ResetForTests();
        if (!scratch.empty()) std::filesystem::remove_all(scratch);
        EngineTest::TearDown();
    }

    // The bundled league with these prestiges, in its own order (home first).
    MatchLeague& League(const std::vector<int>& prestige) {
        MatchLeague& league = MatchLeague::Current();
        std::vector<LeagueTeam*> teams = league.Teams();
        EXPECT_EQ(teams.size(), prestige.size());
        for (std::size_t i = 0; i < teams.size() && i < prestige.size(); ++i)
            teams[i]->TeamPrestigeLevel = prestige[i];
        return league;
    }
    static void Met(LeagueTeam& home, const LeagueTeam& other, int times) {
        for (int i = 0; i < times; ++i)
            home.PlayedWith.push_back({home.TeamID(), 40, other.TeamID(), 30});
    }

    std::filesystem::path scratch;
};

TEST_F(StandingsTest, TheAdversaryScoreFollowsPrestigeMeetingsAndTheTopTier) {
    struct Case {
        int home, other, met, score;
    };
    const Case cases[] = {
        {5, 5, 0, 20},   // unmet, equal prestige
        {5, 8, 0, -983}, // top tier while the home team is below 8
        {5, 2, 0, 17},   // unmet, three levels away
        {5, 5, 1, 0},    // met once
        {5, 5, 2, -10},  // met twice
        {7, 8, 0, -981}, // the boundary: 7 is still below
        {8, 9, 0, 19},   // a top-tier home team has no penalty
    };
    for (const Case& c : cases)
        EXPECT_EQ(TeamStandings::AdversaryScore(c.home, c.other, c.met), c.score)
            << c.home << " vs " << c.other << " met " << c.met;
}

TEST_F(StandingsTest, TheNextAdversaryIsTheNearestUnmetTeamAndNeverTheTopTierFromBelow) {
    // Home 5; the others 4, 6 and 9 (bundled order: home, then three rivals).
    MatchLeague& league = League({5, 4, 6, 9});
    LeagueTeam* home = league.Home();
    ASSERT_NE(home, nullptr);
    LeagueTeam* four = nullptr;
    LeagueTeam* six = nullptr;
    LeagueTeam* nine = nullptr;
    for (LeagueTeam* t : league.Teams())
        (t->TeamPrestigeLevel == 4   ? four
         : t->TeamPrestigeLevel == 6 ? six
         : t->TeamPrestigeLevel == 9 ? nine
                                     : home) = t;

    // 4 and 6 tie at 19: the lower prestige, first in the ascending walk.
    EXPECT_EQ(TeamStandings::ChooseNextAdversary(league, *home), four);
    EXPECT_EQ(league.NextAdversary(), four);
    Met(*home, *four, 1);
    EXPECT_EQ(TeamStandings::ChooseNextAdversary(league, *home), six);
    // Every bottom-tier team met: still not the top tier while the home team is below 8.
    Met(*home, *six, 1);
    EXPECT_EQ(TeamStandings::ChooseNextAdversary(league, *home), four);
    // Prestige 8: the top tier is open.
    home->TeamPrestigeLevel = 8;
    EXPECT_EQ(TeamStandings::ChooseNextAdversary(league, *home), nine);
}

TEST_F(StandingsTest, TheTiersSplitAboveSevenInFallingPrestigeWithTheHomeTeamInItsOwn) {
    MatchLeague& league = League({7, 1, 9, 8});
    const TeamStandings::Tiers tiers = TeamStandings::SplitTiers(league);
    std::vector<int> top, bottom;
    for (const LeagueTeam* t : tiers.Top)
        top.push_back(t->TeamPrestigeLevel);
    for (const LeagueTeam* t : tiers.Bottom)
        bottom.push_back(t->TeamPrestigeLevel);
    EXPECT_EQ(top, (std::vector<int>{9, 8}));
    EXPECT_EQ(bottom, (std::vector<int>{7, 1}));
}

TEST_F(StandingsTest, ALeagueWithNobodyToPlayRefusesTheMatchAndSaysWhy) {
    nlohmann::json league = nlohmann::json::parse(std::ifstream(kAssets / "config" / "match_teams.json"));
    nlohmann::json teams = nlohmann::json::array();
    teams.push_back(league["Teams"][0]);
    league["Teams"] = teams;
    scratch = std::filesystem::temp_directory_path() / ("skatefable-one-team-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "config");
    std::ofstream(scratch / "config" / "match_teams.json") << league.dump();
    Engine::Files::SetDataFolder(scratch);
    MatchLeague::ResetForTests();

    // The league is refused as it loads: no match starts with no one to play, and the reason is
    // what the match scene shows.
    MatchLeague& one = MatchLeague::Current();
    EXPECT_EQ(one.Home(), nullptr);
    EXPECT_EQ(one.NextAdversary(), nullptr);
    std::string why;
    EXPECT_FALSE(one.SidesForMatch(&why));
    EXPECT_NE(why.find("at least one other"), std::string::npos) << why;
    EXPECT_TRUE(LoggedError("match_teams.json"));
}

} // namespace
