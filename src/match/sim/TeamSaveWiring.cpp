// See TeamSaveWiring.h.
#include "match/sim/TeamSaveWiring.h"

namespace SF {

// Lists and resets the league's records; the returned pointers refer into league.Teams, so that
// vector must not grow or shrink while they are held.
std::vector<PersistableTeam*> SavedTeams(League& league) {
    std::vector<PersistableTeam*> teams;
    teams.reserve(league.Teams.size());
    for (TeamData& t : league.Teams)
        teams.push_back(&t);
    return teams;
}

void NewGameSetup(League& league) {
    for (TeamData& t : league.Teams)
        t.Setup();
    if (TeamData* home = league.Home()) home->TeamPrestigeLevel = 0;
}

} // namespace SF
