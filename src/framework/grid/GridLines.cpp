/*
 * Lists the grid points of a line using integer steps, and tests whether a point lies between two
 * such lists. GetPointsOnLine walks along the longer axis, swapping coordinates for steep lines
 * and swapping them back as it stores each point. IsPointBetweenLines compares columns within the
 * point's own row.
 */
#include "framework/grid/GridLines.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace BW {

namespace {
constexpr long long kMaxLinePoints = 1 << 24;
}

std::vector<Point> GetPointsOnLine(int x0, int y0, int x1, int y1) {
    // Differences in 64 bits: far-apart ends must not overflow, and a line too long to hold is
    // refused rather than exhausting memory.
    const long long spanX = std::llabs(static_cast<long long>(x1) - x0);
    const long long spanY = std::llabs(static_cast<long long>(y1) - y0);
    if (std::max(spanX, spanY) > kMaxLinePoints) {
        Engine::Log::Error("GetPointsOnLine: the line from " + Point{x0, y0}.ToString() + " to " +
                           Point{x1, y1}.ToString() + " is longer than " + std::to_string(kMaxLinePoints) +
                           " points");
        return {};
    }
    const bool steep = spanY > spanX;
    // After the swap y changes by at most one per step: (0,0) to (1,3) is walked as (0,0) to
    // (3,1).
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int dx = x1 - x0;
    const int dy = std::abs(y1 - y0);
    // Starting at half of dx centres the steps. For (0,0) to (4,2) error starts at 2 and the
    // points are (0,0), (1,0), (2,1), (3,1), (4,2).
    int error = dx / 2;
    const int ystep = y0 < y1 ? 1 : -1;
    int y = y0;
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(dx) + 1);
    for (int x = x0; x <= x1; ++x) {
        points.push_back(steep ? Point{y, x} : Point{x, y});
        error -= dy;
        if (error < 0) {
            y += ystep;
            error += dx;
        }
    }
    return points;
}

namespace {
int FirstXInRow(const std::vector<Point>& line, int row) {
    for (const Point& q : line)
        if (q.Y == row) return q.X;
    return 0;
}
bool Contains(const std::vector<Point>& line, Point p) {
    return std::find(line.begin(), line.end(), p) != line.end();
}
} // namespace

bool IsPointBetweenLines(Point p, const std::vector<Point>& leftMarginLine,
                         const std::vector<Point>& rightMarginLine, bool includeBorders) {
    if (includeBorders && (Contains(leftMarginLine, p) || Contains(rightMarginLine, p))) return true;
    const int left = FirstXInRow(leftMarginLine, p.Y);
    const int right = FirstXInRow(rightMarginLine, p.Y);
    return left <= p.X && p.X <= right;
}

} // namespace BW
