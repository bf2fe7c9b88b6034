// The built-in player's road through the house (`skatefable --autoplay`): the steps the house adds
// to the shell's road, played in order once the game first reaches the house, and the house's
// scene player. One step per task the player plays, named by the task's kind:
//
//   "task played: house moves"      a world-moves task ended (its cast reached its targets)
//   "read the message feed"         a card of the feed was written in the house
//   "walked Vido to a room"         the player clicked a room for Vido and he got there
//   "task played: free task"        the free task ended
//   "next task reached: theatre"    the story went on to its staged talk
//
// The scene player clicks the room a free task is about: where the quest's first actor stands
// (any other room Vido may enter when he is there already).
#pragma once

#include <vector>

#include "app/scenes/AutoPlayer.h"

namespace SF {

// The house's steps, in the order the demo story plays them. Each keeps holding once its thing
// happened; all share one record of the tasks seen since the first of them was asked.
std::vector<AutoPlayStep> HouseAutoPlaySteps();

// The house's scene player: sends Vido to the free task's room.
void PlayHouse(AutoPlayer& player);

} // namespace SF
