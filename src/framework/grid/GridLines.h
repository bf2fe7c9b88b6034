// Lines on a grid: Bresenham's points and the test whether a point lies between two lines.
#pragma once

#include <vector>

#include "framework/grid/Point.h"

namespace BW {

// The points run from the end with the smaller major coordinate, whichever end was given first.
std::vector<Point> GetPointsOnLine(int x0, int y0, int x1, int y1);
// With includeBorders a point on either line is inside. Otherwise (or when it is on neither) the
// first point of each line in p's row bounds it (x 0 for a line without a point in that row).
bool IsPointBetweenLines(Point p, const std::vector<Point>& leftMarginLine,
                         const std::vector<Point>& rightMarginLine, bool includeBorders);

} // namespace BW
