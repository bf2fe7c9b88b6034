// A league team: its identity (from the configuration asset "match_teams"), its roster of skaters,
// and the persistent part the save files keep under "TEAM_" + the asset name (prestige, match
// number, points delta, results). TeamData is the record owner; the game file reads and writes it
// through GetPersistence and SetPersistence (see TeamSaveWiring.h for the one place that hands the
// league to the save).
#pragma once

#include <string>
#include <vector>

#include "app/Hooks.h"
#include "app/save/GameRecords.h"
#include "engine/ConfigAssets.h"

namespace SF {

// One skater of a roster, as the asset lists it.
struct SkaterConfig {
    enum class Position : std::uint8_t { JAMMER, PIVOT, FIRST, SECOND, THIRD };
    std::string Name; // unique within the match: also the figure's object name
    std::string Nickname;
    Position Role = Position::JAMMER;
    // The story character: empty for a skater without one (she gets 9999 energy).
    std::string CharacterID;
    std::string ShortName, Nick;
    int SelfEsteem = 0; // -3..+3; the story's value replaces it at the match set-up
};

class TeamData : public PersistableTeam {
  public:
    using TeamChangingData = SF::TeamChangingData;

    std::string AssetName_; // the asset's name: the save key is "TEAM_" + this
    std::string TeamID;
    std::string Name;
    std::string CoachFullName;
    std::string Logo;          // image id
    std::string TeamBaseColor; // "#rrggbb"
    int BrawlingMoodFrequency = 30;
    // ---- persistent part
    int TeamPrestigeLevel = 0;
    int MatchNumber = 1; // the number of the team's next match, 1 for the first
    int PointsDelta = 0;
    std::vector<DramaturgTypes::MatchResult> PlayedWith;
    // ---- roster (editor part, never saved)
    std::vector<SkaterConfig> Skaters;

    std::string AssetName() const override { return AssetName_; }
    // A new record with the four persistent values.
    TeamChangingData GetPersistence() const override;
    void SetPersistence(const TeamChangingData& data) override;

    // New game: no results, first match next.
    void Setup();
    // 1 below prestige 5, 2 for 5..7, 3 from 8.
    int TeamRanking() const;
    // Results in which `teamId` was the away side.
    int NumberOfPlays(const std::string& teamId) const;
    // Results the home side won.
    int WonCount() const;

    static TeamData* GetTeamByID(std::vector<TeamData>& teams, const std::string& id);
};

void ReadConfig(const Engine::ConfigReader& r, SkaterConfig& out);
void ReadConfig(const Engine::ConfigReader& r, TeamData& out);

// The league as the asset "match_teams" holds it: teams in list order, the home team first.
struct League {
    std::vector<TeamData> Teams;
    TeamData* Home() { return Teams.empty() ? nullptr : &Teams.front(); }
    TeamData* ById(const std::string& id) { return TeamData::GetTeamByID(Teams, id); }
};
void ReadConfig(const Engine::ConfigReader& r, League& out);

} // namespace SF
