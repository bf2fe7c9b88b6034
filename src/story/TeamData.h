// A league team: its authored part and its persistent part (prestige, match number, results) in
// the per-game store, which the game file keeps under "TEAM_" + the asset's name. The match
// simulation gets what it needs of a team through its set-up and hands back a result.
#pragma once

#include <string>
#include <vector>

#include "app/Hooks.h"
#include "story/StoryAssets.h"

namespace SF {

class TeamData {
  public:
    explicit TeamData(const TeamAsset& asset);
    TeamData(const TeamData&) = delete;
    TeamData& operator=(const TeamData&) = delete;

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

    // TeamData.Home / TeamData.Away of the current game (null before the set-up).
    static TeamData* Home();
    static TeamData* Away();
    static void SetHome(TeamData* team);
    static void SetAway(TeamData* team);
    // The first team of the current game's league with that id, or null.
    static TeamData* GetTeamByID(std::string_view id);

    // The shell's view of this team (saves, the league standings, the title's read-outs).
    TeamServices& ForShell() { return shell_; }
    // The team of the current game behind a shell view, or null.
    static TeamData* FromShell(const TeamServices* view);

  private:
    class ShellView final : public TeamServices {
      public:
        explicit ShellView(TeamData& team) : team_(team) {}
        std::string AssetName() const override { return team_.asset_->Name; }
        TeamChangingData GetPersistence() const override { return team_.GetPersistence(); }
        void SetPersistence(const TeamChangingData& data) override { team_.SetPersistence(data); }
        int TeamPrestigeLevel() const override { return team_.TeamPrestigeLevel; }
        int MatchNumber() const override { return team_.MatchNumber; }
        int WonCount() const override;

      private:
        TeamData& team_;
    };

    const TeamAsset* asset_;
    ShellView shell_{*this};
};

} // namespace SF
