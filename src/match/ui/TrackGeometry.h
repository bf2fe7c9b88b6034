// Where the simulation's track cells lie on the screen: the oval seen from above, 85 rows along
// its centre line (row 1 at the start of the front straight, skated counter-clockwise) and 5 slots
// across (slot 1 inside, slot 5 outside), plus the lanes beside it and the penalty box.
//
// The picture of the track (match/track, drawn by tools/art/arena.py) is drawn from the same
// numbers, which that script repeats: change both together. A window test checks that every
// skater is drawn on her cell.
//
// Positions are in track space: world units with the track's centre at (0, 0); the scene places
// the track's root where it wants.
#pragma once

#include "engine/Math.h"
#include "match/sim/TPM.h"

namespace SF::TrackGeometry {

inline constexpr float kStraight = 8.6f;   // length of each straight, on the centre line
inline constexpr float kRadius = 2.35f;    // radius of the turns' centre line
inline constexpr float kSlotWidth = 0.34f; // across the track
inline constexpr float kLaneGap = 0.36f;   // from the track's edge to the lanes beside it
inline constexpr int kRows = TPM::TOTAL_ROWS;
inline constexpr int kSlots = TPM::SLOTS;

float Perimeter();
float RowSpacing();

// The centre line at a distance along it (wrapped), and the heading there in degrees (0 = +x).
struct PathPoint {
    Engine::Vec2 at;
    float heading = 0;
};
PathPoint AlongCentreLine(float distance);

// The middle of a cell; rows wrap and slots clamp as on the simulation's grid.
Engine::Vec2 Cell(int row, int slot);
inline Engine::Vec2 Cell(TPM::RS rs) {
    return Cell(rs.Row, rs.Slot);
}
// The skating direction at a row, in degrees.
float Heading(int row);
// Beside the track at a row: the inner lane (infield side) or the outer one.
Engine::Vec2 Lane(int row, bool inner);
// The referees' lane, inside the inner edge.
Engine::Vec2 RefereeLane(int row);
// The penalty box's bench, in the infield of the left turn.
Engine::Vec2 PenaltyBox();

// The distance along the centre line of a row's middle.
float RowDistance(int row);

} // namespace SF::TrackGeometry
