// The built-in player's pep talk and jam auto-play: at the first break it says yes to the pep
// talk, composes a talk aimed at the outcome the run's seed picks (good, so-so or bad, in turn
// across seeds), and ends it once the reply is written out; at the break before the last jam it
// lets the team auto-play it. Two road steps hold that both happened.
#pragma once

#include <array>

namespace SF {

class AutoPlayer;
class PepTalkConfig;

namespace PepTalkAutoPlayer {

// Wraps the "Match" scene's player (call after MatchAutoPlayer::Register) and adds the steps.
void Register();

// Acts on the pep-talk panel or the auto-play button; false when neither wants anything.
bool Play(AutoPlayer& player);

// The phrase of each row (its index in its row) of a talk that comes to `outcome` in the match
// as it stands; the first such talk in row order, or {-1, -1, -1} when none does.
std::array<int, 3> TalkFor(PepTalkConfig& table, int outcome);

void ResetForTests();

} // namespace PepTalkAutoPlayer

} // namespace SF
