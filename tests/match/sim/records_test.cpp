// Team records and the configured league: rankings, counts, the save record's round trip, the
// assets themselves, and set-ups that name what to fix.
#include <gtest/gtest.h>

#include <stdexcept>

#include "BoutRunner.h"
#include "SimFixture.h"
#include "match/sim/TeamSaveWiring.h"

namespace SimTest {
namespace {

using namespace SF;

// The prestige values sit on either side of the ranking steps: 4 is the last checked at 1, 5 and 7
// both give 2, and 8 gives 3. One record serves every case because the ranking follows the current
// prestige.
TEST(TeamRecordsTest, RankingAndResultCounts) {
    TeamData t;
    struct Case {
        int prestige, ranking;
    } cases[] = {{4, 1}, {5, 2}, {7, 2}, {8, 3}};
    for (const Case& c : cases) {
        t.TeamPrestigeLevel = c.prestige;
        EXPECT_EQ(t.TeamRanking(), c.ranking) << c.prestige;
    }
    // Each row reads home side, its points, away side, its points. The first-named side is ahead
    // in two of the three rows (40-30 and 50-20) and behind in the last (10-12).
    t.PlayedWith = {{"HOME", 40, "GULLS", 30}, {"GULLS", 50, "HOME", 20}, {"HOME", 10, "GULLS", 12}};
    EXPECT_EQ(t.NumberOfPlays("GULLS"), 2); // only where GULLS was the away side
    EXPECT_EQ(t.NumberOfPlays("HOME"), 1);
    EXPECT_EQ(t.WonCount(), 2);
    // Setup wipes the played matches, so it has to come after the counts.
    t.Setup();
    EXPECT_TRUE(t.PlayedWith.empty());
    EXPECT_EQ(t.MatchNumber, 1);
}

TEST(TeamRecordsTest, TheSaveRecordRoundTripsThroughItsJson) {
    TeamData t;
    t.AssetName_ = "MarshGulls";
    t.TeamPrestigeLevel = 2;
    t.MatchNumber = 4;
    t.PointsDelta = -7;
    t.PlayedWith = {{"A", 1, "B", 2}, {"C", 3, "A", 4}};
    nlohmann::json j = t.GetPersistence();
    TeamData back;
    back.SetPersistence(j.get<TeamChangingData>());
    // This compares only what GetPersistence hands out; a field it leaves out would go unnoticed
    // here.
    EXPECT_EQ(back.GetPersistence(), t.GetPersistence());
    EXPECT_EQ(back.PlayedWith[1].Home, "C"); // order kept
    League league;
    league.Teams = {t, back};
    ASSERT_EQ(SavedTeams(league).size(), 2u);
    EXPECT_EQ(SavedTeams(league)[0]->AssetName(), "MarshGulls");
}

TEST(LeagueAssetTest, TheHomeTeamAndThreeRivalsOfPrestigeOneTwoAndNine) {
    const League& league = TheContent().league;
    // Fatal on a mismatch, since the checks below index teams 0 to 3.
    ASSERT_EQ(league.Teams.size(), 4u);
    EXPECT_EQ(league.Teams[0].TeamPrestigeLevel, 0);
    for (const SkaterConfig& s : league.Teams[0].Skaters)
        EXPECT_FALSE(s.CharacterID.empty()) << s.Name;
    EXPECT_EQ(league.Teams[1].TeamPrestigeLevel, 1);
    EXPECT_EQ(league.Teams[2].TeamPrestigeLevel, 2);
    EXPECT_EQ(league.Teams[3].TeamPrestigeLevel, 9);
    EXPECT_EQ(TheContent().params.TOT_JAMS_IN_MATCH, 3);
}

TEST(LeagueAssetTest, BrokenAssetsAreRefusedWithTheFieldToFix) {
    const nlohmann::json badRole = nlohmann::json::parse(R"({"Name":"X","Nickname":"X","Role":"GOALIE"})");
    SkaterConfig s;
    try {
        ReadConfig(Engine::ConfigReader("config/match_teams.json", badRole, "Teams[0].Skaters[0]"), s);
        FAIL() << "an unknown role was accepted";
    } catch (const Engine::ConfigError& e) {
        // Neither the file name nor the path given to the reader contains "Role", so the match has
        // to come from the rest of the message.
        EXPECT_NE(std::string(e.what()).find("Role"), std::string::npos);
    }
    // One valid field alone is not enough: the fields left out raise an error instead of silently
    // keeping their defaults.
    nlohmann::json params = nlohmann::json::parse(R"({"TOT_JAMS_IN_MATCH": 3})");
    MatchParams p;
    EXPECT_THROW(ReadConfig(Engine::ConfigReader("config/match_params.json", params), p),
                 Engine::ConfigError);
}

TEST(LeagueAssetTest, ATeamWithoutEveryPositionIsRefusedAtTheSetUp) {
    TeamData home = MakeTeam("HOME", true), away = MakeTeam("AWAY", false);
    away.Skaters[2].Role = SkaterConfig::Position::PIVOT; // two pivots, no FIRST
    MatchSetup setup;
    // The set-up holds pointers, so both teams must outlive its use, and later edits to them reach
    // the next MatchManager.
    setup.HomeTeam = &home;
    setup.AwayTeam = &away;
    EventLog log;
    try {
        MatchManager mm(setup, log);
        FAIL() << "a team with two pivots was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("AWAY"), std::string::npos);
    }
    // Starts again from a complete team, so that the second refusal can't be caused by the missing
    // position.
    away = MakeTeam("AWAY", false);
    away.Skaters[0].Name = "HOME_J"; // the same name twice in one match
    EXPECT_THROW(MatchManager(setup, log), std::invalid_argument);
}

} // namespace
} // namespace SimTest
