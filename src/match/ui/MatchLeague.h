// The league the match day plays in, and the two sides it hands to the simulation.
//
// With a story running, the league is the story's (StoryRun's AllTeams with their records; the
// next adversary is the story's LeagueTeam.Away). Without one (a training match before the story
// exists), it is the configured league of config/match_teams.json, kept for the run and never
// saved. Either way its teams are the story's LeagueTeam records, so the standings, the results
// and the adversary rule have one road.
//
// Rosters: a team plays with the roster config/match_teams.json gives its TeamID; the story's
// own teams, which that file does not list, take the configured home roster (the home team: the
// story's characters) or a rival roster by their place among the rivals. The home skaters'
// characters are the story's: their ids, short names, nicknames and self-esteem.
//
//   MatchLeague     the teams, the home team, the next adversary, rosters
//   MatchSides      what one match is played with (MatchLeague::SidesForMatch)
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/sim/MatchSetup.h"
#include "match/sim/TeamData.h"
#include "story/LeagueTeam.h"

namespace SF {

class NPC;

struct MatchSides {
    TeamData Home, Away;              // identity and roster handed to the simulation
    LeagueTeam* HomeRecord = nullptr; // the league's records behind them
    LeagueTeam* AwayRecord = nullptr;
};

class MatchLeague {
  public:
    // The league of the game being played (the story's, else the configured one of the run).
    static MatchLeague& Current();
    // Forgets the configured league of the run (tests).
    static void ResetForTests();

    // The teams in list order; the standings sort this list in place.
    std::vector<LeagueTeam*> Teams() const;
    void SortByPrestige();
    LeagueTeam* Home() const;
    LeagueTeam* ById(std::string_view id) const;
    // The league's next adversary (the story's LeagueTeam.Away), or null.
    LeagueTeam* NextAdversary() const;
    void SetNextAdversary(LeagueTeam* team);
    bool FromStory() const;

    // Both sides of the next match, or none (with `why` set) when the league has no home team,
    // no adversary, or a roster the simulation would refuse.
    std::optional<MatchSides> SidesForMatch(std::string* why) const;

    // The five home skaters' characters in the strategy screen's order: Dera, Zarezu, Vira,
    // Duvodo, Zidevize (null for any missing). The story's characters, or none without a story.
    static std::array<NPC*, 5> Athletes();

    // The configured rosters (and the league played without a story), loaded once per run.
    struct Configured;

  private:
    TeamData RosterFor(const LeagueTeam& team) const;
};

} // namespace SF
