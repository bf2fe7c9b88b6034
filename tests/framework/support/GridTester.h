// A test component for the tile grid: click a start tile (yellow) and a goal (red); a second later
// the search shows the cells it reached (blue) and the path (green), and two seconds after that the
// tiles get their colours back. TestBresenham shows a line in red for two seconds.
#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/grid/TileManager.h"

namespace BW {

class GridTester : public Engine::Component {
  public:
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Engine::Color StartColor{1, 1, 0, 1};
    Engine::Color GoalColor{1, 0, 0, 1};
    Engine::Color ReachedColor{0, 0, 1, 1};
    Engine::Color PathColor{0, 1, 0, 1};

    void TestBresenham();
    bool ShowingPath() const { return showing_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Listen();
    void OnTileClicked(Tile* tile);
    Engine::Routine ShowPath();
    Engine::Routine ShowLine();
    static void Paint(Tile* tile, Engine::Color color);

    Engine::Ref<Tile> start_, goal_;
    bool showing_ = false;
    bool started_ = false;
    int subscription_ = 0;
};

} // namespace BW
