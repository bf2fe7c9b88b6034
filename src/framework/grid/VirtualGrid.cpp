/*
 * Maps world positions to integer lattice points and back, runs A* over the lattice and turns
 * pointer input into point events. Both conversions work from the object's position, scale and
 * tile size around the central point, so they undo each other at tile centres. A search fills a
 * GridCameFrom with one slot per in-grid point, and AStarFindPath follows those links to build the
 * path. Press, release and the hover check in Update get their point from FindPointAtPosition and
 * raise static events.
 */
#include "framework/grid/VirtualGrid.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "framework/toolkit/TTScreen.h"

namespace BW {

void VirtualGrid::Awake() {
    if (VirtualGrid* first = I.Get(); first && first != this) {
        Engine::Log::Info("Multiple VirtualGrid instances - one destroyed");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    I = this;
}

// Counts tiles from the object's position, then shifts by the central index. With origin 0, scale
// 1, tile size 2 and central index 5, position 3 is 1.5 tiles, rounds to 2 and gives 7; position 5
// is 2.5 tiles, also rounds to 2 and also gives 7. The result is not clamped, so it can lie off
// the grid.
Point VirtualGrid::FindPointAtPosition(Engine::Vec3 position) const {
    const Engine::Vec3 origin = transform().Position();
    const Engine::Vec3 scale = transform().localScale;
    auto axis = [&](float p, float o, float s, int central) {
        const float units = (p - o) / s / TileSideSize;
        // A zero scale or tile size must not turn into an undefined integer conversion.
        if (!std::isfinite(units) || std::fabs(units) > 1e9f) return central;
        // rint rounds to nearest with ties to even in the default rounding mode.
        return static_cast<int>(std::rint(units)) + central;
    };
    return {axis(position.x, origin.x, scale.x, CentralGridX),
            axis(position.y, origin.y, scale.y, CentralGridY)};
}

// The inverse of FindPointAtPosition: with origin 0, scale 1, tile size 2 and central index 5, x =
// 7 gives 4. Depth is set to 0, not taken from the grid object.
Engine::Vec3 VirtualGrid::FindPositionAtPoint(int x, int y) const {
    const Engine::Vec3 origin = transform().Position();
    const Engine::Vec3 scale = transform().localScale;
    return {origin.x + TileSideSize * scale.x * static_cast<float>(x - CentralGridX),
            origin.y + TileSideSize * scale.y * static_cast<float>(y - CentralGridY), 0};
}

Engine::Vec2 VirtualGrid::FindPositionAtPoint(Point p) const {
    const Engine::Vec3 v = FindPositionAtPoint(p.X, p.Y);
    return {v.x, v.y};
}

void VirtualGrid::PositionLabeledChildren() {
    for (VirtualGridTile* tile : gameObject().GetComponentsInChildren<VirtualGridTile>(true)) {
        tile->transform().SetPosition(FindPositionAtPoint(tile->X, tile->Y));
        const std::string name = std::to_string(tile->X) + " " + std::to_string(tile->Y);
        tile->gameObject().SetName(name);
        if (Engine::Text* label = tile->LabelText()) label->SetText(name);
    }
}

bool VirtualGrid::IsPointInGrid(Point p) const {
    return p.X >= 0 && p.X <= Width() - 1 && p.Y >= 0 && p.Y <= Height() - 1;
}

std::vector<Point> VirtualGrid::AllPoints() const {
    std::vector<Point> points;
    // Width and height can be zero or negative, depending on the central indices; a negative one
    // cast to size_t would ask reserve for a huge amount.
    if (Width() <= 0 || Height() <= 0) return points;
    points.reserve(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()));
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            points.emplace_back(x, y);
    return points;
}

float VirtualGrid::Cost(Point p) const {
    auto it = CostPerPoint.find(p);
    return it == CostPerPoint.end() ? 0.0f : it->second;
}

std::vector<Point> VirtualGrid::Neighbors(Point p) const {
    std::vector<Point> out;
    out.reserve(8);
    ForEachNeighbor(p, [&](Point n) { out.push_back(n); });
    return out;
}

// ---- came-from links ----

GridCameFrom::GridCameFrom(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      from_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), -1),
      cost_(from_.size(), 0.0f) {}

// Returns the point p was reached from, or nothing when p has no link. An off-grid start is its
// own predecessor.
std::optional<Point> GridCameFrom::Find(Point p) const {
    if (!InGrid(p)) return outsideStart_ && *outsideStart_ == p ? outsideStart_ : std::nullopt;
    const int from = from_[static_cast<std::size_t>(Index(p))];
    if (from < 0) return std::nullopt;
    // The slot count, one past the last index, marks a link to the off-grid start. It must be
    // caught before the decoding below: in a 5 x 4 grid, 13 decodes to (3, 2), but the marker 20
    // would decode to (0, 4), which is no grid point.
    if (from == static_cast<int>(from_.size())) return outsideStart_; // linked to an off-grid start
    return Point{from % width_, from / width_};
}

void GridCameFrom::Set(Point p, float cost, Point from) {
    if (!InGrid(p)) {
        // Only the start can be off the grid: the search never enters other off-grid points.
        if (!outsideStart_) ++count_;
        outsideStart_ = p;
        return;
    }
    const auto index = static_cast<std::size_t>(Index(p));
    // Counts a point only on its first link, so replacing a link with a cheaper one leaves size()
    // at the number of linked points.
    if (from_[index] < 0) ++count_;
    from_[index] = InGrid(from) ? Index(from) : static_cast<int>(from_.size());
    cost_[index] = cost;
}

// ---- search ----

namespace {
// The off-grid start's cost is always 0: it is set once and never improved.
struct GridStore {
    GridCameFrom& links;
    // Off-grid points must not reach the slot lookup, because their index can fall on another
    // point's slot: with width 5, (-1, 1) gives index 4, which belongs to (4, 0).
    bool Has(Point p) const { return links.InGrid(p) ? links.Has(p) : links.Contains(p); }
    float CostSoFar(Point p) const { return links.InGrid(p) ? links.CostSoFar(p) : 0.0f; }
    void Set(Point p, float cost, Point from) { links.Set(p, cost, from); }
};
} // namespace

VirtualGrid::CameFrom VirtualGrid::AStar(Point start, Point goal, bool includeBlockedEnd,
                                         bool ignoreCosts) const {
    AStarOptions options;
    options.includeBlockedEnd = includeBlockedEnd;
    options.ignoreCosts = ignoreCosts;
    options.costToDistanceMultiplier = CostToDistanceMultiplier;
    const int width = std::max(0, Width()), height = std::max(0, Height());
    GridCameFrom links(width, height);
    // A dense copy of the costs: one lookup per point instead of one hash probe per visit.
    std::vector<float> costs(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    // CostPerPoint accepts any point, so entries off the grid are dropped here; they have no cell
    // in the array.
    for (const auto& [p, c] : CostPerPoint)
        if (links.InGrid(p)) costs[static_cast<std::size_t>(p.Y * width + p.X)] = c;
    // The store writes straight into links, which is why links can be returned once the search
    // ends. The cost lookup passed below does no bounds check and relies on being asked about
    // in-grid points only.
    GridStore store{links};
    AStarSearch(
        start, goal, options, store,
        [&](Point p, auto&& visit) {
            ForEachNeighbor(p, [&](Point n) {
                if (links.InGrid(n)) visit(n); // the bound that makes an unreachable goal end
            });
        },
        [&](Point p) { return costs[static_cast<std::size_t>(p.Y * width + p.X)]; },
        [](Point a, Point b) { return a.Distance(b); });
    return links;
}

// Being static, it takes the links from the caller but the ShowWarnings switch from I; with no
// grid in the scene a missing step is not logged.
std::vector<Point> VirtualGrid::AStarFindPath(Point start, Point goal, const CameFrom& cameFrom) {
    return AStarWalkBack(
        start, goal, cameFrom.size(), [&](Point p) { return cameFrom.Find(p); },
        [](Point missing) {
            if (VirtualGrid* grid = I.Get(); grid && grid->ShowWarnings)
                Engine::Log::Info("step not found in path " + missing.ToString());
        });
}

std::vector<Point> VirtualGrid::AStarPath(Point start, Point goal, bool includeBlockedEnd, bool ignoreCosts) {
    VirtualGrid* grid = I.Get();
    if (!grid) {
        Engine::Log::Error("VirtualGrid.AStarPath: no grid in the scene; add a VirtualGrid first");
        return {start};
    }
    return AStarFindPath(start, goal, grid->AStar(start, goal, includeBlockedEnd, ignoreCosts));
}

// ---- pointer ----

bool VirtualGrid::PointerAllowed() const {
    // With DoNotKillMouseUpOverUI set, the UI test is skipped and presses, releases and hover
    // reach the grid even over UI.
    return DoNotKillMouseUpOverUI || !TT::IsPointerOverUIObject();
}

void VirtualGrid::OnPointerDown(const Engine::PointerEventData& event) {
    if (PointerAllowed()) TileSelected.Raise(FindPointAtPosition(event.worldPosition));
}

void VirtualGrid::OnPointerUp(const Engine::PointerEventData& event) {
    if (PointerAllowed()) TileClicked.Raise(FindPointAtPosition(event.worldPosition));
}

void VirtualGrid::OnPointerEnter(const Engine::PointerEventData&) {
    if (HandleMouseOver) IsMouseOverGrid = true;
}

void VirtualGrid::OnPointerExit(const Engine::PointerEventData&) {
    if (HandleMouseOver) IsMouseOverGrid = false;
}

void VirtualGrid::Update() {
    if (!HandleMouseOver || !IsMouseOverGrid) return;
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !PointerAllowed()) return;
    const Engine::Vec2 screen = Engine::UI::Pointer().position;
    // At the grid's own depth in front of the camera.
    const float depth = transform().Position().z - camera->transform().Position().z;
    const Point p = FindPointAtPosition(camera->ScreenToWorldPoint({screen.x, screen.y, depth}));
    if (lastHovered_ && *lastHovered_ == p) return;
    // Stored before the event is raised, so a handler that reads LastHoveredPoint sees the new
    // point. It is kept when the pointer leaves, so coming back onto the same point raises
    // nothing.
    lastHovered_ = p;
    Engine::Log::Info("tile " + p.ToString());
    TileWithNewMouseOver.Raise(p);
}

// ---- markers ----

Engine::Text* VirtualGridTile::LabelText() const {
    // Label is declared as a plain component, so one that is not a text gives null here, just like
    // an unset one; both callers check for that.
    Engine::Component* label = Label.Get();
    return label ? dynamic_cast<Engine::Text*>(label) : nullptr;
}

void VirtualGridTile::Test() {
    Engine::Text* label = LabelText();
    VirtualGrid* grid = VirtualGrid::I.Get();
    if (!label || !grid) return;
    label->SetText(std::to_string(X) + " " + std::to_string(Y) + " (" +
                   grid->FindPointAtPosition(transform().Position()).ToString() + ")");
}

} // namespace BW
