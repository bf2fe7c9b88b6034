/*
 * Keeps the changing state of a league team beside its authored asset and finds teams within the
 * current story run. GetPersistence and SetPersistence copy the same four fields out and in, and
 * the ShellView embedded in each team forwards to them. The static look-ups go through
 * StoryRun::Current and give null when no run exists.
 */
#include "story/TeamData.h"

#include "story/StoryRun.h"

namespace SF {

// Only the asset's address is kept, so the asset must outlive the team; the name is a copy that
// can change.
TeamData::TeamData(const TeamAsset& asset) : Name(asset.TeamName), asset_(&asset) {}

void TeamData::Setup() {
    PlayedWith.clear();
    MatchNumber = 1;
}

int TeamData::TeamRanking() const {
    if (TeamPrestigeLevel < 5) return 1;
    if (TeamPrestigeLevel < 8) return 2;
    return 3;
}

TeamChangingData TeamData::GetPersistence() const {
    TeamChangingData data;
    data.teamPrestigeLevel = TeamPrestigeLevel;
    data.matchNumber = MatchNumber;
    data.pointsDelta = PointsDelta;
    data.playedWith = PlayedWith;
    return data;
}

// Mirrors GetPersistence: a new persistent field has to be added to both.
void TeamData::SetPersistence(const TeamChangingData& data) {
    TeamPrestigeLevel = data.teamPrestigeLevel;
    MatchNumber = data.matchNumber;
    PointsDelta = data.pointsDelta;
    PlayedWith = data.playedWith;
}

int TeamData::ShellView::WonCount() const {
    int won = 0;
    for (const DramaturgTypes::MatchResult& r : team_.PlayedWith) {
        // A draw counts for neither side. A 1:2 result is a win only when this team is the away
        // side.
        const bool home = r.Home == team_.TeamID();
        if ((home && r.HomeScore > r.AwayScore) ||
            (!home && r.Away == team_.TeamID() && r.AwayScore > r.HomeScore))
            ++won;
    }
    return won;
}

TeamData* TeamData::Home() {
    return StoryRun::Current() ? StoryRun::Current()->HomeTeam : nullptr;
}
TeamData* TeamData::Away() {
    return StoryRun::Current() ? StoryRun::Current()->AwayTeam : nullptr;
}

void TeamData::SetHome(TeamData* team) {
    if (StoryRun* run = StoryRun::Current()) run->HomeTeam = team;
    TeamServices::SetHome(team ? &team->ForShell() : nullptr);
}

void TeamData::SetAway(TeamData* team) {
    if (StoryRun* run = StoryRun::Current()) run->AwayTeam = team;
    TeamServices::SetAway(team ? &team->ForShell() : nullptr);
}

TeamData* TeamData::FromShell(const TeamServices* view) {
    StoryRun* run = StoryRun::Current();
    if (!run || !view) return nullptr;
    // Views are matched by address, since each team owns exactly one.
    for (const auto& team : run->AllTeams)
        if (&team->ForShell() == view) return team.get();
    return nullptr;
}

TeamData* TeamData::GetTeamByID(std::string_view id) {
    StoryRun* run = StoryRun::Current();
    if (!run) return nullptr;
    for (const auto& team : run->AllTeams)
        if (team->TeamID() == id) return team.get();
    return nullptr;
}

} // namespace SF
