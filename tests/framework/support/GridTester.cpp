/*
 * Turns clicks on tiles into a coloured picture of a path search. The first click stores the
 * start, the second stores the goal and launches a routine that searches, paints, waits and
 * restores; further clicks are ignored until it has finished. A separate routine paints a straight
 * line of tiles.
 */
#include "framework/support/GridTester.h"

namespace BW {

void GridTester::Paint(Tile* tile, Engine::Color color) {
    if (!tile) return;
    if (Engine::SpriteRenderer* sprite = tile->Sprite.Get()) sprite->color = color;
}

void GridTester::Start() {
    started_ = true;
    if (TileManager* manager = TileManager::I.Get()) manager->Setup();
    Listen();
}

void GridTester::OnEnable() {
    // An enable that comes before Start does not subscribe; Start sets the manager up first and
    // then listens.
    if (started_) Listen();
}

void GridTester::OnDisable() {
    if (subscription_) TileManager::TileClicked.Unsubscribe(subscription_);
    subscription_ = 0;
}

void GridTester::Listen() {
    // A non-zero id means already subscribed, so Start and OnEnable cannot register two handlers.
    if (subscription_) return;
    // The handler holds a Ref, not a bare this, so a click after the component is gone finds null.
    Engine::Ref<GridTester> self = this;
    subscription_ = TileManager::TileClicked.Subscribe([self](Tile* tile) {
        if (GridTester* tester = self.Get()) tester->OnTileClicked(tile);
    });
}

void GridTester::OnTileClicked(Tile* tile) {
    if (showing_ || !tile) return;
    if (!start_) {
        start_ = tile;
        Paint(tile, StartColor);
        return;
    }
    goal_ = tile;
    Paint(tile, GoalColor);
    showing_ = true;
    Engine::StartRoutine(*this, ShowPath());
}

Engine::Routine GridTester::ShowPath() {
    co_await Engine::WaitSeconds{1};
    // Looked up after the wait, since the manager or either tile may have gone during that second.
    TileManager* manager = TileManager::I.Get();
    Tile* start = start_.Get();
    Tile* goal = goal_.Get();
    if (manager && start && goal) {
        const TileManager::CameFrom cameFrom = manager->AStar(start, goal, false, false);
        for (const auto& [tile, from] : cameFrom)
            if (from != start && from != goal) Paint(from, ReachedColor);
        // Painted after the reached tiles, so the path colour wins where both apply.
        for (Tile* step : TileManager::AStarFindPath(start, goal, cameFrom))
            if (step != start && step != goal) Paint(step, PathColor);
    }
    co_await Engine::WaitSeconds{2};
    if (TileManager* m = TileManager::I.Get())
        for (const auto& [point, tile] : m->Tiles)
            if (Tile* t = tile.Get()) Paint(t, t->DefaultColor);
    start_.Reset();
    goal_.Reset();
    showing_ = false;
}

void GridTester::TestBresenham() {
    Engine::StartRoutine(*this, ShowLine());
}

Engine::Routine GridTester::ShowLine() {
    std::vector<Engine::Ref<Tile>> line;
    if (TileManager* manager = TileManager::I.Get())
        for (Point p : GetPointsOnLine(x0, y0, x1, y1))
            if (Tile* t = manager->TileAt(p)) {
                Paint(t, GoalColor);
                line.emplace_back(t);
            }
    co_await Engine::WaitSeconds{2};
    // Refs let tiles destroyed during the wait be skipped.
    for (auto& ref : line)
        if (Tile* t = ref.Get()) Paint(t, t->DefaultColor);
}

} // namespace BW
