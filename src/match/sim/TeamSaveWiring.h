// THE ONE PLACE where the league's team records meet the game's save files.
//
// The save stores "TEAM_" + AssetName() for every team the story director lists in SavedTeams()
// (app/PersistenceManager.cpp), through each record's GetPersistence and SetPersistence. The
// story director does not exist yet; when it does, its SavedTeams() returns SavedTeams(league)
// below and its new-game set-up calls NewGameSetup(league). Nothing else in the simulation knows
// about saves.
#pragma once

#include <vector>

#include "app/Hooks.h"
#include "match/sim/TeamData.h"

namespace SF {

// The league's teams as the save walks them, in league order.
std::vector<PersistableTeam*> SavedTeams(League& league);

// A new game: every team's results cleared and its first match next; the home team's prestige 0,
// the others keep the asset's levels.
void NewGameSetup(League& league);

} // namespace SF
