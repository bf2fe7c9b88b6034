// The computer coach: once per running tick, before anyone decides, it gives a side the orders a
// player gives (bomb, guard, side jump, speed up, wall, get behind), gated by tick counts,
// cool-downs and block rolls whose odds grow with the opponent's strength and fall as the other
// side's blockers push harder. It runs the away side; the bout program lets it run the home side
// as well (mirrored: the opponent of its rolls is then the away side, and the opponent's strength
// is left as the away coach set it).
#pragma once

namespace SF {

class MatchManager;
class Team;

struct CPU {
    static void CPUPlayer(MatchManager& mm, Team& side);
    // effort = 0..49 + 5 x the other side's BlockEnergyLevel + 10; success when effort < a draw
    // below 100 + 10 x AI_SMARTNESS. Also every away skater's success roll.
    static bool RandomWeightedByEffortBlock(MatchManager& mm, const Team& side);
    static int Smartness(const MatchManager& mm);
};

} // namespace SF
