/*
 * Maps grid points to the tiles found under the grid root, and answers position, neighbour and
 * path queries from that map. Setup fills Tiles and PointCenters together and has to run before
 * the queries can find anything. AStarPath goes through the shared instance I, which Awake sets:
 * AStar records where each tile was reached from, and AStarFindPath walks those links back from
 * the goal. Pointer events are resolved to the nearest tile and raised as TileSelected on press
 * and TileClicked on release.
 */
#include "framework/grid/TileManager.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Text.h"
#include "framework/toolkit/TTScene.h"
#include "framework/toolkit/TTScreen.h"

namespace BW {

namespace {
bool ParseName(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole name must be digits with an optional minus, so "12a" is refused.
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

constexpr Engine::Color kMagenta{1, 0, 1, 1};

// Ties go to the lower row, then the lower column, so the answer does not depend on map order.
bool Nearer(float d, Point p, float bestDistance, Point best) {
    if (d != bestDistance) return d < bestDistance;
    return p.Y != best.Y ? p.Y < best.Y : p.X < best.X;
}
} // namespace

// ---- tiles ----

void Tile::SetupByEditor(Engine::Color oddColor, Engine::Color evenColor) {
    const Engine::GameObject* row = gameObject().Parent();
    // The checks stop at the first failure, so a bad column name leaves GridY unread. Setup then
    // goes on with whatever GridX and GridY hold.
    if (!ParseName(gameObject().name(), GridX) || !row || !ParseName(row->name(), GridY))
        Engine::Log::Error("Tile " + gameObject().name() +
                           ": a tile is named by its column and sits under an object named by its row");
    TilePoint = {GridX, GridY};
    if (!Sprite) Sprite = gameObject().GetComponent<Engine::SpriteRenderer>();
    ResetColor(oddColor, evenColor);
    ShowDebugLabel();
}

void Tile::SetupByRuntime() {
    Sprite = gameObject().GetComponent<Engine::SpriteRenderer>();
    // GridX and GridY must already be set here. The new name is no longer a bare column number, so
    // SetupByEditor could not read it again.
    gameObject().SetName("Tile " + std::to_string(GridX) + " " + std::to_string(GridY));
    TilePoint = {GridX, GridY};
    ShowDebugLabel();
}

void Tile::ShowDebugLabel() {
    Engine::GameObject* label = TT::FindObjectChildWithTag(&gameObject(), "Debug");
    if (!label) return;
    if (auto* text = label->GetComponent<Engine::Text>()) text->SetText(TilePoint.ToString());
}

void Tile::ResetColor(Engine::Color oddColor, Engine::Color evenColor) {
    // A checkerboard by the parity of the sum: (2,3) gives 5 and is odd. The bit test also works
    // for negative sums.
    DefaultColor = ((GridX + GridY) & 1) != 0 ? oddColor : evenColor;
    if (Engine::SpriteRenderer* sprite = Sprite.Get()) sprite->color = DefaultColor;
}

void Tile::ColorByCost() {
    Engine::SpriteRenderer* sprite = Sprite.Get();
    if (!sprite) return;
    // Near zero restores the default colour, 0.5 shows magenta and 1 shows black. A negative cost
    // matches no branch and leaves the colour alone.
    if (std::fabs(Cost) < 1e-6f)
        sprite->color = DefaultColor;
    else if (Cost > 0 && Cost < 0.9f)
        sprite->color = kMagenta;
    else if (Cost > 0.9f)
        sprite->color = Engine::Color::Black();
}

std::vector<Tile*> Tile::GetNeighbours() const {
    std::vector<Tile*> out;
    TileManager* manager = TileManager::I.Get();
    if (!manager) return out;
    auto add = [&](Point offset) {
        // Points without a tile are left out, so a tile at the grid's edge has fewer neighbours.
        if (Tile* t = manager->TileAt(TilePoint + offset)) out.push_back(t);
    };
    add(Point::North);
    add(Point::East);
    add(Point::West);
    add(Point::South);
    if (manager->EnableDiagonals) {
        add({1, 1});
        add({-1, 1});
        add({1, -1});
        add({-1, -1});
    }
    return out;
}

// ---- manager ----

std::size_t TileManager::Vec3Hash::operator()(const Engine::Vec3& v) const noexcept {
    // Hashes the raw bits of the three floats. Multiplying before each xor makes the result depend
    // on the order of the coordinates.
    std::uint32_t bits[3];
    std::memcpy(&bits[0], &v.x, 4);
    std::memcpy(&bits[1], &v.y, 4);
    std::memcpy(&bits[2], &v.z, 4);
    std::size_t h = bits[0];
    h = h * 0x9E3779B97F4A7C15ULL ^ bits[1];
    h = h * 0x9E3779B97F4A7C15ULL ^ bits[2];
    return h;
}

void TileManager::Awake() {
    if (!I) I = this;
}

void TileManager::Update() {
    if (warnedAboutSetup_ || !Tiles.empty()) return;
    // Allows three seconds after scene load for Setup to be called, then logs once.
    if (Engine::Time::time() - Engine::Scenes::SceneLoadedTime() > 3) {
        warnedAboutSetup_ = true;
        Engine::Log::Info("Tile manager setup call seems lacking");
    }
}

void TileManager::Setup() {
    // A repeated call does nothing once tiles are registered, but a call that found none can be
    // tried again.
    if (!Tiles.empty()) return;
    Engine::GameObject* root = GridRoot.Get();
    if (!root) root = &gameObject();
    const std::vector<Tile*> found = root->GetComponentsInChildren<Tile>(false);
    for (Tile* tile : found) {
        // Must come before the lookup, because it sets the TilePoint used as the key.
        tile->SetupByRuntime();
        // The first tile found at a point keeps it. A duplicate has still been renamed, and it
        // counts in DebugText, which reports the tiles found.
        if (Tiles.count(tile->TilePoint)) {
            if (ShowWarnings) Engine::Log::Info("duplicated " + tile->TilePoint.ToString());
            continue;
        }
        Tiles.emplace(tile->TilePoint, tile);
        // The centre is fixed at setup: FindPointAtPosition and Position keep using it even if the
        // tile moves later.
        PointCenters.emplace(tile->TilePoint, tile->transform().Position());
    }
    DebugText = "tiles.Length " + std::to_string(found.size());
}

Tile* TileManager::TileAt(Point p) const {
    auto it = Tiles.find(p);
    return it == Tiles.end() ? nullptr : it->second.Get();
}

Tile* TileManager::FindTileAtPosition(Engine::Vec3 position) {
    // Keyed on the exact position, z included, so only a repeat of the same coordinates skips the
    // scan.
    if (auto it = positionCache_.find(position); it != positionCache_.end()) return it->second.Get();
    Tile* best = nullptr;
    float bestDistance = 0;
    for (const auto& [point, ref] : Tiles) {
        Tile* tile = ref.Get();
        if (!tile) continue;
        const Engine::Vec3 p = tile->transform().Position();
        // Distance is the sum of the x and y differences, with z ignored: a tile at (1,1) is 3
        // away from position (3,2).
        const float d = std::fabs(p.x - position.x) + std::fabs(p.y - position.y);
        // The first usable tile is taken unconditionally. Midway between tiles (0,0) and (1,0) the
        // distances tie, and the lower column gives (0,0).
        if (!best || Nearer(d, point, bestDistance, best->TilePoint)) {
            best = tile;
            bestDistance = d;
        }
    }
    positionCache_.emplace(position, best);
    return best;
}

Point TileManager::FindPointAtPosition(Engine::Vec3 position) const {
    // Needed because (0,0) is itself a valid point and cannot mark "nothing found yet". Without
    // any centres the result is (0,0).
    bool any = false;
    Point best{0, 0};
    float bestDistance = 0;
    for (const auto& [point, center] : PointCenters) {
        const float d = std::fabs(center.x - position.x) + std::fabs(center.y - position.y);
        if (!any || Nearer(d, point, bestDistance, best)) {
            any = true;
            best = point;
            bestDistance = d;
        }
    }
    return best;
}

Engine::Vec3 TileManager::Position(Point p) const {
    auto it = PointCenters.find(p);
    if (it == PointCenters.end()) {
        Engine::Log::Error("TileManager.Position: no tile at " + p.ToString() +
                           "; call Setup and ask for a tile point");
        return {};
    }
    return it->second;
}

std::vector<Tile*> TileManager::Neighbors(const Tile& tile) const {
    std::vector<Tile*> out;
    const Point p = tile.TilePoint;
    auto add = [&](Point q) {
        if (Tile* t = TileAt(q)) out.push_back(t);
    };
    // The order matters to AStar: among equal priorities the earliest queued tile comes out first,
    // so this sequence helps choose between equally good paths. It differs from the order in
    // Tile::GetNeighbours.
    add({p.X - 1, p.Y});
    add({p.X + 1, p.Y});
    add({p.X, p.Y + 1});
    add({p.X, p.Y - 1});
    if (EnableDiagonals) {
        add({p.X - 1, p.Y + 1});
        add({p.X + 1, p.Y + 1});
        add({p.X - 1, p.Y - 1});
        add({p.X + 1, p.Y - 1});
    }
    return out;
}

std::vector<Point> TileManager::Neighbors(Point p) const {
    // Pure arithmetic: unlike the overload for tiles, this also returns points that have no tile.
    std::vector<Point> out{p + Point::North, p + Point::South, p + Point::East, p + Point::West};
    if (EnableDiagonals) {
        out.push_back(p + Point{1, 1});
        out.push_back(p + Point{-1, 1});
        out.push_back(p + Point{1, -1});
        out.push_back(p + Point{-1, -1});
    }
    return out;
}

Tile* TileManager::FindNeighbourCostingLess(Tile* t, float minimalCost, int maxDepth,
                                            int currentDepth) const {
    if (!t) return nullptr;
    const std::vector<Tile*> around = Neighbors(*t);
    // All direct neighbours are tested before going deeper, and a cost equal to minimalCost is
    // accepted.
    for (Tile* n : around)
        if (n->Cost <= minimalCost) return n;
    // No visited tiles are recorded, so this limit is what ends the recursion. Counting from 0, a
    // maxDepth of 0 tests just the direct neighbours and 1 adds theirs.
    if (currentDepth + 1 > maxDepth) return nullptr;
    // Depth first: with enough depth, a hit three steps away through the first neighbour is
    // returned before one two steps away through the second.
    for (Tile* n : around)
        if (n != t)
            if (Tile* found = FindNeighbourCostingLess(n, minimalCost, maxDepth, currentDepth + 1))
                return found;
    return nullptr;
}

TileManager::CameFrom TileManager::AStar(Tile* start, Tile* goal, bool includeBlockedEnd,
                                         bool ignoreCosts) const {
    MapAStarStore<Tile*, std::hash<Tile*>> store;
    // A null end gives an empty map, which AStarFindPath turns into a path holding just the goal.
    if (!start || !goal) return store.cameFrom;
    AStarOptions options;
    options.includeBlockedEnd = includeBlockedEnd;
    options.ignoreCosts = ignoreCosts;
    // Scales what each step adds: a tile of cost 0.5 with a multiplier of 2 adds 1 to the cost so
    // far.
    options.costToDistanceMultiplier = CostToDistanceMultiplier;
    AStarSearch(
        start, goal, options, store,
        [this](Tile* t, auto&& visit) {
            for (Tile* n : Neighbors(*t))
                visit(n);
        },
        [](Tile* t) { return t->Cost; }, [](Tile* a, Tile* b) { return a->DistanceFrom(*b); });
    // Contains the start linked to itself, and the goal only if the search reached it.
    return store.cameFrom;
}

std::vector<Tile*> TileManager::AStarFindPath(Tile* start, Tile* goal, const CameFrom& cameFrom) {
    // With links C to B and B to A, a walk from goal C to start A collects C, B, A and is reversed
    // to A, B, C.
    return AStarWalkBack(
        start, goal, cameFrom.size(),
        [&](Tile* t) -> std::optional<Tile*> {
            auto it = cameFrom.find(t);
            if (it == cameFrom.end()) return std::nullopt;
            return it->second;
        },
        [](Tile* missing) {
            // A null goal also ends up here as the missing step, hence the test before its name is
            // read.
            if (TileManager* m = I.Get(); m && m->ShowWarnings && missing)
                Engine::Log::Info("step not found in path " + missing->gameObject().name());
        });
}

std::vector<Tile*> TileManager::AStarPath(Tile* start, Tile* goal, bool includeBlockedEnd, bool ignoreCosts) {
    TileManager* manager = I.Get();
    if (!manager) {
        Engine::Log::Error("TileManager.AStarPath: no tile manager in the scene");
        // The same shape as an unreached goal, so callers must not take a one-tile path as proof
        // of a route unless start and goal are the same.
        return {goal};
    }
    return AStarFindPath(start, goal, manager->AStar(start, goal, includeBlockedEnd, ignoreCosts));
}

bool TileManager::PointerAllowed() const {
    // With DoNotKillMouseUpOverUI set, the UI test is skipped and both presses and releases go
    // through.
    return DoNotKillMouseUpOverUI || !TT::IsPointerOverUIObject();
}

// A grid without tiles (Setup not called yet) raises nothing rather than a null tile.
void TileManager::OnPointerDown(const Engine::PointerEventData& event) {
    if (!PointerAllowed()) return;
    if (Tile* tile = FindTileAtPosition(event.worldPosition)) TileSelected.Raise(tile);
}

void TileManager::OnPointerUp(const Engine::PointerEventData& event) {
    if (!PointerAllowed()) return;
    // Looked up afresh from the release position, so a drag can raise TileSelected for one tile
    // and TileClicked for another.
    if (Tile* tile = FindTileAtPosition(event.worldPosition)) TileClicked.Raise(tile);
}

} // namespace BW
