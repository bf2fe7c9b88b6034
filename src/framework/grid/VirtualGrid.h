// A square lattice computed from the grid object's position, scale and tile size, with a cost per
// point, an A* search, Bresenham lines and the between-lines test.
//
// The grid spans 2 x CentralGridX + 1 columns (2 x CentralGridX when IsLeftLowerNotCentered), and
// likewise rows; the point (CentralGridX, CentralGridY) lies at the object's own position.
// Neighbors() is unbounded, as the grid has always answered; the search keeps to IsPointInGrid so
// an unreachable goal ends instead of spreading over the infinite plane.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "framework/grid/AStar.h"
#include "framework/grid/GridLines.h"
#include "framework/grid/Point.h"
#include "framework/grid/PriorityQueue.h"

namespace BW {

// The came-from links of one search over a bounded grid (dense, one slot per grid point).
class GridCameFrom {
  public:
    GridCameFrom() = default;
    GridCameFrom(int width, int height);

    std::optional<Point> Find(Point p) const;
    bool Contains(Point p) const { return Find(p).has_value(); }
    std::size_t size() const { return count_; }

    // The search store's side (see AStar.h).
    bool Has(Point p) const { return Has(Index(p)); }
    float CostSoFar(Point p) const { return cost_[static_cast<std::size_t>(Index(p))]; }
    void Set(Point p, float cost, Point from);

    bool InGrid(Point p) const { return p.X >= 0 && p.Y >= 0 && p.X < width_ && p.Y < height_; }

  private:
    int Index(Point p) const { return p.Y * width_ + p.X; }
    bool Has(int index) const { return index >= 0 && from_[static_cast<std::size_t>(index)] >= 0; }

    int width_ = 0, height_ = 0;
    std::vector<int> from_;   // index of the came-from point, -1 when none
    std::vector<float> cost_; // cost so far
    std::size_t count_ = 0;
    // A start off the grid has no slot; it is kept aside.
    std::optional<Point> outsideStart_;
};

class VirtualGrid : public Engine::Component, public Engine::PointerHandler {
  public:
    template <class T> using PriorityQueue = BW::PriorityQueue<T>;
    using CameFrom = GridCameFrom;

    // The first grid of the scene; a second one logs and destroys its own object.
    static inline Engine::Ref<VirtualGrid> I;

    bool EnableDiagonals = false;
    int CentralGridX = 0;
    int CentralGridY = 0;
    bool IsLeftLowerNotCentered = false;
    float TileSideSize = 1;
    bool ShowWarnings = false;
    bool DoNotKillMouseUpOverUI = false;
    bool HandleMouseOver = false;
    bool IsMouseOverGrid = false;
    float CostToDistanceMultiplier = 1;
    std::unordered_map<Point, float, PointHash> CostPerPoint; // an absent point costs 0

    // Mouse release, mouse press, and hover onto a new point. They outlive the scene.
    static inline Engine::Event<Point> TileClicked;
    static inline Engine::Event<Point> TileSelected;
    static inline Engine::Event<Point> TileWithNewMouseOver;

    int Width() const { return IsLeftLowerNotCentered ? 2 * CentralGridX : 2 * CentralGridX + 1; }
    int Height() const { return IsLeftLowerNotCentered ? 2 * CentralGridY : 2 * CentralGridY + 1; }

    // Rounded per axis to the nearest integer, halves to the even one.
    Point FindPointAtPosition(Engine::Vec3 position) const;
    Engine::Vec3 FindPositionAtPoint(int x, int y) const;
    Engine::Vec2 FindPositionAtPoint(Point p) const;
    // Moves each VirtualGridTile below the grid onto its point and names it (and its label) "X Y".
    void PositionLabeledChildren();
    bool IsPointInGrid(Point p) const;
    std::vector<Point> AllPoints() const; // row by row from (0, 0)

    void SetCost(Point p, float cost) { CostPerPoint[p] = cost; }
    float Cost(Point p) const;

    // North, South, East, West, then with diagonals NE, NW, SE, SW; points off the grid included.
    std::vector<Point> Neighbors(Point p) const;

    CameFrom AStar(Point start, Point goal, bool includeBlockedEnd, bool ignoreCosts) const;
    static std::vector<Point> AStarFindPath(Point start, Point goal, const CameFrom& cameFrom);
    // AStarFindPath over I's search; the start alone when there is no grid.
    static std::vector<Point> AStarPath(Point start, Point goal, bool includeBlockedEnd, bool ignoreCosts);

    static std::vector<Point> GetPointsOnLine(int x0, int y0, int x1, int y1) {
        return BW::GetPointsOnLine(x0, y0, x1, y1);
    }
    static bool IsPointBetweenLines(Point p, const std::vector<Point>& left, const std::vector<Point>& right,
                                    bool includeBorders) {
        return BW::IsPointBetweenLines(p, left, right, includeBorders);
    }

    // Mouse press and release over the grid object (it needs a collider); hover with HandleMouseOver.
    void OnPointerDown(const Engine::PointerEventData& event) override;
    void OnPointerUp(const Engine::PointerEventData& event) override;
    void OnPointerEnter(const Engine::PointerEventData& event) override;
    void OnPointerExit(const Engine::PointerEventData& event) override;

    std::optional<Point> LastHoveredPoint() const { return lastHovered_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool PointerAllowed() const;
    std::optional<Point> lastHovered_;

    template <class Visit> void ForEachNeighbor(Point p, Visit&& visit) const;
};

template <class Visit> void VirtualGrid::ForEachNeighbor(Point p, Visit&& visit) const {
    visit(p + Point::North);
    visit(p + Point::South);
    visit(p + Point::East);
    visit(p + Point::West);
    if (!EnableDiagonals) return;
    visit(p + Point{1, 1});
    visit(p + Point{-1, 1});
    visit(p + Point{1, -1});
    visit(p + Point{-1, -1});
}

// A marker on the virtual grid: placed on its point, labelled "X Y".
class VirtualGridTile : public Engine::Component {
  public:
    int X = 0;
    int Y = 0;
    Engine::Ref<Engine::Component> Label; // a text component (world or UI)
    Engine::Ref<Engine::SpriteRenderer> Square;

    Engine::Text* LabelText() const;
    // The label becomes "X Y (P)", P being the grid point found at the tile's own position.
    void Test();
};

} // namespace BW
