// The built-in player's tour of the doors and the room explorer (`skatefable --autoplay`), played
// during the house's free task before Vido joins the others:
//
//   "knocked on a door"         Vido walked to a locked door, knocked and left its panel
//   "explored a room"           the explorer opened for a room he stood alone in
//   "took a hidden object"      he searched the slot hiding an object, took it and closed the view
//
// Each step keeps holding once its thing happened. The tour plays through the house's scene player:
// RegisterExplorerAutoPlay wraps the player already registered for "World", which takes over once
// the tour is done (or when the house offers no locked door or hidden object to visit).
#pragma once

#include <vector>

#include "app/scenes/AutoPlayer.h"

namespace SF {

std::vector<AutoPlayStep> ExplorerAutoPlaySteps();

// Appends the steps to the shell's road and wraps the house's scene player; after the house's own.
void RegisterExplorerAutoPlay();

} // namespace SF
