// A league team as the story keeps it: its authored part and its persistent part (prestige, match
// number, results) in the per-game store, which the game file keeps under "TEAM_" + the asset's
// name. The match simulation has its own record of a side (match/sim TeamData, with the roster);
// the match scene fills that from this one and hands the result back through the shell's
// MatchEnded hook.
#pragma once

#include <string>
#include <vector>

#include "app/Hooks.h"
#include "story/StoryAssets.h"

namespace SF {

class LeagueTeam {
  public:
    explicit LeagueTeam(const TeamAsset& asset);
    LeagueTeam(const LeagueTeam&) = delete;
    LeagueTeam& operator=(const LeagueTeam&) = delete;

    const TeamAsset& Asset() const { return *asset_; }
    const std::string& TeamID() const { return asset_->TeamID; }
    std::string Name; // set from the asset; the story renames the home team

    // ---- persistent part
    int TeamPrestigeLevel = 0;
    int MatchNumber = 1; // the number of the team's next match
    int PointsDelta = 0;
    std::vector<DramaturgTypes::MatchResult> PlayedWith;

    // New game: no results, match number 1.
    void Setup();
    // 1 when the prestige is below 5, 2 for 5..7, 3 for 8 and above.
    int TeamRanking() const;

    TeamChangingData GetPersistence() const;
    void SetPersistence(const TeamChangingData& data);

    // LeagueTeam.Home / LeagueTeam.Away of the current game (null before the set-up).
    static LeagueTeam* Home();
    static LeagueTeam* Away();
    static void SetHome(LeagueTeam* team);
    static void SetAway(LeagueTeam* team);
    // The first team of the current game's league with that id, or null.
    static LeagueTeam* GetTeamByID(std::string_view id);

    // The shell's view of this team (saves, the league standings, the title's read-outs).
    TeamServices& ForShell() { return shell_; }
    // The team of the current game behind a shell view, or null.
    static LeagueTeam* FromShell(const TeamServices* view);

  private:
    class ShellView final : public TeamServices {
      public:
        explicit ShellView(LeagueTeam& team) : team_(team) {}
        std::string AssetName() const override { return team_.asset_->Name; }
        TeamChangingData GetPersistence() const override { return team_.GetPersistence(); }
        void SetPersistence(const TeamChangingData& data) override { team_.SetPersistence(data); }
        int TeamPrestigeLevel() const override { return team_.TeamPrestigeLevel; }
        int MatchNumber() const override { return team_.MatchNumber; }
        int WonCount() const override;

      private:
        LeagueTeam& team_;
    };

    const TeamAsset* asset_;
    ShellView shell_{*this};
};

} // namespace SF
