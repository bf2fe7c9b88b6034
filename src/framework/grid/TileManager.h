// The tile grid: Tile objects laid out in rows under a root (a row object named by its number,
// holding tile objects named by their column), with nearest-tile picking, neighbours, a search
// for a cheaper tile nearby, the shared A* search and mouse events.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "framework/grid/AStar.h"
#include "framework/grid/GridLines.h"
#include "framework/grid/Point.h"
#include "framework/grid/PriorityQueue.h"

namespace BW {

class Tile : public Engine::Component {
  public:
    int GridX = 0;
    int GridY = 0;
    float Cost = 0; // 0 is free; 1 or more blocks the tile
    Engine::Color DefaultColor = Engine::Color::White();
    Engine::Ref<Engine::SpriteRenderer> Sprite;
    Point TilePoint;

    // Column from the object's name, row from its parent's name.
    void SetupByEditor(Engine::Color oddColor, Engine::Color evenColor);
    // Takes the sprite, names the object "Tile X Y" from the grid values already set.
    void SetupByRuntime();
    // Checkerboard: odd X + Y takes the odd colour; the result becomes DefaultColor.
    void ResetColor(Engine::Color oddColor, Engine::Color evenColor);
    float DistanceFrom(const Tile& other) const { return TilePoint.Distance(other.TilePoint); }
    // About 0: the default colour; above 0 and below 0.9: magenta; above 0.9: black. Exactly 0.9
    // and negative costs leave the colour as it is.
    void ColorByCost();
    // North, East, West, South, then with diagonals NE, NW, SE, SW: the tiles that exist.
    std::vector<Tile*> GetNeighbours() const;

  private:
    void ShowDebugLabel();
};

class TileManager : public Engine::Component, public Engine::PointerHandler {
  public:
    template <class T> using PriorityQueue = BW::PriorityQueue<T>;
    using CameFrom = std::unordered_map<Tile*, Tile*>; // valid for the frame it was made in

    // The first manager of the scene; a second keeps running but is not I.
    static inline Engine::Ref<TileManager> I;

    Engine::Ref<Engine::GameObject> GridRoot;
    bool EnableDiagonals = false;
    float CostToDistanceMultiplier = 1;
    bool ShowWarnings = false;
    bool DoNotKillMouseUpOverUI = false;
    std::string DebugText;
    std::unordered_map<Point, Engine::Vec3, PointHash> PointCenters;
    std::unordered_map<Point, Engine::Ref<Tile>, PointHash> Tiles;

    // Mouse release and mouse press on the grid object (it needs a collider).
    static inline Engine::Event<Tile*> TileClicked;
    static inline Engine::Event<Tile*> TileSelected;

    // Once: every active tile below GridRoot, set up at run time; a duplicate point is skipped.
    void Setup();
    // Nearest by |dx| + |dy|, remembered by exact position (a remembered answer stays, even when
    // tiles change later).
    Tile* FindTileAtPosition(Engine::Vec3 position);
    Point FindPointAtPosition(Engine::Vec3 position) const;
    // The tile's world position; a point without a tile logs and gives the origin.
    Engine::Vec3 Position(Point p) const;
    Tile* TileAt(Point p) const;

    // (x-1, y), (x+1, y), (x, y+1), (x, y-1), then with diagonals (x-1, y+1), (x+1, y+1),
    // (x-1, y-1), (x+1, y-1): the tiles that exist. The search walks these.
    std::vector<Tile*> Neighbors(const Tile& tile) const;
    // North, South, East, West, then diagonals: points, whether a tile exists there or not.
    std::vector<Point> Neighbors(Point p) const;
    Tile* FindNeighbourCostingLess(Tile* t, float minimalCost, int maxDepth, int currentDepth) const;

    CameFrom AStar(Tile* start, Tile* goal, bool includeBlockedEnd, bool ignoreCosts) const;
    static std::vector<Tile*> AStarFindPath(Tile* start, Tile* goal, const CameFrom& cameFrom);
    static std::vector<Tile*> AStarPath(Tile* start, Tile* goal, bool includeBlockedEnd, bool ignoreCosts);

    static std::vector<Point> GetPointsOnLine(int x0, int y0, int x1, int y1) {
        return BW::GetPointsOnLine(x0, y0, x1, y1);
    }
    static bool IsPointBetweenLines(Point p, const std::vector<Point>& left, const std::vector<Point>& right,
                                    bool includeBorders) {
        return BW::IsPointBetweenLines(p, left, right, includeBorders);
    }

    void OnPointerDown(const Engine::PointerEventData& event) override;
    void OnPointerUp(const Engine::PointerEventData& event) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct Vec3Hash {
        std::size_t operator()(const Engine::Vec3& v) const noexcept;
    };
    bool PointerAllowed() const;

    std::unordered_map<Engine::Vec3, Engine::Ref<Tile>, Vec3Hash> positionCache_;
    bool warnedAboutSetup_ = false;
};

} // namespace BW
