// A side's situation every running tick: the middle row of its blockers in play, whether the
// other jammer is near them, whether they lie mostly ahead of the other side's blockers, and the
// switches of formation and brawling mood; plus the target rows of the wall and the scatter.
#pragma once

namespace SF {

class Team;

struct TeamAI {
    static void ComputeInBlockGravityCentre(Team& team);
    static void ComputeEnemyJammerClose(Team& team);
    static void ComputeWeAreBehind(Team& team);
    static void ComputeAndUpdateWaitingStrategyAndFormation(Team& team);
    static int FindWallPosition(const Team& team);
    // The rearmost blocker in play aims one row back, the foremost one row ahead, the others hold
    // their row; every one goes to the edge on her side (slot 1 below slot 3, else slot 5).
    static void SetScatterPosition(Team& team);
};

} // namespace SF
