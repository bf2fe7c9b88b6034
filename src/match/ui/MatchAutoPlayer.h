// The built-in player's match day: a step of its road (a match day played, and the game back in
// the story after it) and the player of the "Match" scene. In the scene it presses through the
// pages as a player would, and in a jam it gives the jammer and the blockers an order now and
// then and plays one card from the strategy screen, all by a rule seeded from the run's seed and
// the simulation's tick, so that the same seed gives the same orders at the same ticks headless
// and in the window. Its random numbers are its own: the simulation's rolls are untouched.
#pragma once

#include <cstdint>

namespace SF {

class AutoPlayer;

namespace MatchAutoPlayer {

// Adds the road step and the scene player to the shell's hooks (once).
void Register();

// Match days that reached their end in this run (the road's step reads it).
int MatchDaysPlayed();
void CountMatchDayPlayed();

// The scene player, once per frame while the step finds nothing of its own.
void Play(AutoPlayer& player);

// The order the rule gives at a tick of a jam: 0 none, else an index of the orders' table.
int OrderAt(std::uint32_t seed, int jam, int tick);

void ResetForTests();

} // namespace MatchAutoPlayer

} // namespace SF
