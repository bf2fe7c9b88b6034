// See TrackGeometry.h. The centre line: the front straight (y = -R, skated towards +x), the right
// turn, the back straight (y = +R, towards -x), the left turn. The outside of the track is on the
// skater's right.
#include "match/ui/TrackGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SF::TrackGeometry {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegrees = 180.0f / kPi;

// A point off the centre line: `outward` world units to the skater's right.
Engine::Vec2 Offset(const PathPoint& p, float outward) {
    const float a = (p.heading - 90) / kDegrees;
    return {p.at.x + std::cos(a) * outward, p.at.y + std::sin(a) * outward};
}
} // namespace

float Perimeter() {
    return 2 * kStraight + 2 * kPi * kRadius;
}

float RowSpacing() {
    return Perimeter() / static_cast<float>(kRows);
}

PathPoint AlongCentreLine(float distance) {
    const float perimeter = Perimeter();
    float s = std::fmod(distance, perimeter);
    if (s < 0) s += perimeter;
    const float half = kStraight / 2;
    const float turn = kPi * kRadius;
    if (s < kStraight) return {{-half + s, -kRadius}, 0};
    s -= kStraight;
    if (s < turn) {
        const float a = s / kRadius; // 0 .. pi around the right turn
        return {{half + kRadius * std::sin(a), -kRadius * std::cos(a)}, a * kDegrees};
    }
    s -= turn;
    if (s < kStraight) return {{half - s, kRadius}, 180};
    s -= kStraight;
    const float a = s / kRadius; // 0 .. pi around the left turn
    return {{-half - kRadius * std::sin(a), kRadius * std::cos(a)}, 180 + a * kDegrees};
}

float RowDistance(int row) {
    const int r = ((row - 1) % kRows + kRows) % kRows; // rows wrap like the simulation's
    return (static_cast<float>(r) + 0.5f) * RowSpacing();
}

Engine::Vec2 Cell(int row, int slot) {
    const int s = std::clamp(slot, 1, kSlots);
    return Offset(AlongCentreLine(RowDistance(row)), static_cast<float>(s - 3) * kSlotWidth);
}

float Heading(int row) {
    return AlongCentreLine(RowDistance(row)).heading;
}

Engine::Vec2 Lane(int row, bool inner) {
    const float edge = 2.5f * kSlotWidth + kLaneGap;
    return Offset(AlongCentreLine(RowDistance(row)), inner ? -edge : edge);
}

Engine::Vec2 RefereeLane(int row) {
    return Offset(AlongCentreLine(RowDistance(row)), -(2.5f * kSlotWidth + kLaneGap * 0.8f));
}

Engine::Vec2 PenaltyBox() {
    return {-kStraight / 2 - 0.2f, 0};
}

} // namespace SF::TrackGeometry
