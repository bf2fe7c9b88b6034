/*
 * Keeps a team's changing numbers, copies them to and from the save record, and finds teams within
 * the current StoryRun. Home and away are held twice, in the run as teams and in TeamServices as
 * shell views, so they must be changed through SetHome and SetAway to stay in step. Without a
 * current run the lookups return null.
 */
#include "story/LeagueTeam.h"

#include "story/StoryRun.h"

namespace SF {

LeagueTeam::LeagueTeam(const TeamAsset& asset) : Name(asset.TeamName), asset_(&asset) {}

// Prestige and PointsDelta are left as they are.
void LeagueTeam::Setup() {
    PlayedWith.clear();
    MatchNumber = 1;
}

int LeagueTeam::TeamRanking() const {
    if (TeamPrestigeLevel < 5) return 1;
    if (TeamPrestigeLevel < 8) return 2;
    return 3;
}

TeamChangingData LeagueTeam::GetPersistence() const {
    TeamChangingData data;
    data.teamPrestigeLevel = TeamPrestigeLevel;
    data.matchNumber = MatchNumber;
    data.pointsDelta = PointsDelta;
    data.playedWith = PlayedWith;
    return data;
}

void LeagueTeam::SetPersistence(const TeamChangingData& data) {
    TeamPrestigeLevel = data.teamPrestigeLevel;
    MatchNumber = data.matchNumber;
    PointsDelta = data.pointsDelta;
    PlayedWith = data.playedWith;
}

// Only a strictly higher score on the team's own side counts: as the away team, 1:2 is a win and
// 1:1 is not.
int LeagueTeam::ShellView::WonCount() const {
    int won = 0;
    for (const DramaturgTypes::MatchResult& r : team_.PlayedWith) {
        const bool home = r.Home == team_.TeamID();
        if ((home && r.HomeScore > r.AwayScore) ||
            (!home && r.Away == team_.TeamID() && r.AwayScore > r.HomeScore))
            ++won;
    }
    return won;
}

LeagueTeam* LeagueTeam::Home() {
    return StoryRun::Current() ? StoryRun::Current()->HomeTeam : nullptr;
}
LeagueTeam* LeagueTeam::Away() {
    return StoryRun::Current() ? StoryRun::Current()->AwayTeam : nullptr;
}

void LeagueTeam::SetHome(LeagueTeam* team) {
    if (StoryRun* run = StoryRun::Current()) run->HomeTeam = team;
    TeamServices::SetHome(team ? &team->ForShell() : nullptr);
}

void LeagueTeam::SetAway(LeagueTeam* team) {
    if (StoryRun* run = StoryRun::Current()) run->AwayTeam = team;
    TeamServices::SetAway(team ? &team->ForShell() : nullptr);
}

// Compares addresses, so the view must be the very object that the team's ForShell returned.
LeagueTeam* LeagueTeam::FromShell(const TeamServices* view) {
    StoryRun* run = StoryRun::Current();
    if (!run || !view) return nullptr;
    for (const auto& team : run->AllTeams)
        if (&team->ForShell() == view) return team.get();
    return nullptr;
}

LeagueTeam* LeagueTeam::GetTeamByID(std::string_view id) {
    StoryRun* run = StoryRun::Current();
    if (!run) return nullptr;
    for (const auto& team : run->AllTeams)
        if (team->TeamID() == id) return team.get();
    return nullptr;
}

} // namespace SF
