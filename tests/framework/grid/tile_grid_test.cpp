/*
 * Checks the grid made of tile objects on a real 3 x 3 hierarchy, then drives it with a simulated
 * pointer. The base fixture builds rows and tiles whose names give their coordinates and lets the
 * manager collect them; tests then change costs or objects and search through tile pointers. The
 * pointer fixtures add a screen, event system, camera and collider, so a world position becomes a
 * screen position and is resolved back to a tile. Tile events are static and outlive a test's
 * objects, so tests that subscribe clear them at the end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "framework/FrameworkTest.h"
#include "framework/grid/TileManager.h"
#include "framework/grid/VirtualGrid.h"
#include "framework/support/GridTester.h"

namespace {

using BW::Point;
using BW::Tile;
using BW::TileManager;
using Engine::Color;
using Engine::GameObject;

// Tiles with an odd X + Y take the first colour and the others the second, which gives a
// chequerboard: (2, 1) sums to 3 and is odd.
const Color kOdd{0.2f, 0.2f, 0.2f, 1};
const Color kEven{0.8f, 0.8f, 0.8f, 1};

// A 3 x 3 layout as a scene file gives it: rows named 0..2 under the root, tiles named 0..2 in each
// row, placed one unit apart; every tile has a "Debug" child with a text.
class TileGridTest : public Testing::FrameworkTest {
  protected:
    // The renderer and the tagged label exist before SetupByEditor and Setup run, which between
    // them colour the one and write the other. Each tile must already sit under its row, because
    // the row's name supplies Y. The manager's Setup comes last, as it gathers the tiles present
    // at that moment.
    void SetUp() override {
        FrameworkTest::SetUp();
        root = GameObject::Create("Grid");
        manager = root->AddComponent<TileManager>();
        manager->GridRoot = root;
        for (int y = 0; y < 3; ++y) {
            GameObject* row = GameObject::Create(std::to_string(y), root);
            for (int x = 0; x < 3; ++x) {
                GameObject* object = GameObject::Create(std::to_string(x), row);
                object->transform().localPosition = {static_cast<float>(x), static_cast<float>(y), 0};
                object->AddComponent<Engine::SpriteRenderer>();
                Tile* tile = object->AddComponent<Tile>();
                GameObject* label = GameObject::Create("label", object);
                label->SetTag("Debug");
                label->AddComponent<Engine::WorldText>();
                tile->SetupByEditor(kOdd, kEven);
                // Stored row first, while At takes x first.
                tiles[y][x] = tile;
            }
        }
        manager->Setup();
    }
    Tile* At(int x, int y) { return tiles[y][x]; }
    // Reduces tiles to coordinates, so that a failed comparison can be read. Each entry is
    // dereferenced, so the list must hold no null.
    static std::vector<Point> Points(const std::vector<Tile*>& path) {
        std::vector<Point> out;
        for (Tile* t : path)
            out.push_back(t->TilePoint);
        return out;
    }

    // Plain pointers to objects the engine manages; once a test destroys a tile, its entry has to
    // be checked with IsAlive before use.
    GameObject* root = nullptr;
    TileManager* manager = nullptr;
    Tile* tiles[3][3] = {};
};

// The object began as "2" under a row called "1", so its coordinates have to be read before it is
// renamed to "Tile 2 1"; the new name no longer parses as a column.
TEST_F(TileGridTest, LayoutIsReadFromNamesAndLabelled) {
    Tile* t = At(2, 1);
    EXPECT_EQ(t->TilePoint, Point(2, 1));
    EXPECT_EQ(t->gameObject().name(), "Tile 2 1");
    EXPECT_EQ(t->gameObject().Child(0)->GetComponent<Engine::WorldText>()->text(), "2 1");
    EXPECT_EQ(t->DefaultColor, kOdd) << "odd X + Y";
    EXPECT_EQ(At(1, 1)->Sprite->color, kEven);
    EXPECT_EQ(manager->Tiles.size(), 9u);
    EXPECT_EQ(manager->DebugText, "tiles.Length 9");
    EXPECT_EQ(manager->Position({2, 1}), (Engine::Vec3{2, 1, 0}));
    manager->Setup();
    EXPECT_EQ(manager->Tiles.size(), 9u) << "a second Setup does nothing";
}

TEST_F(TileGridTest, MisnamedAndDuplicatedTilesAreReported) {
    GameObject* row = root->Child(0);
    GameObject* odd = GameObject::Create("x", row);
    odd->AddComponent<Tile>()->SetupByEditor(kOdd, kEven);
    // The complaint is already logged here, before the manager's Setup runs again.
    EXPECT_TRUE(LoggedError("a tile is named by its column"));
    // Emptying Tiles is what lets Setup work again; while it is filled, another call changes
    // nothing.
    manager->Tiles.clear();
    manager->ShowWarnings = true;
    manager->Setup(); // the misnamed tile reads as (0, 0) and meets the real one
    // Tiles keeps one entry per point, so it stays at 9, while DebugText counts the 10 tiles
    // found.
    EXPECT_EQ(manager->Tiles.size(), 9u);
    EXPECT_TRUE(Logged("duplicated 0 0", Engine::LogType::Info));
    EXPECT_EQ(manager->DebugText, "tiles.Length 10");
}

TEST_F(TileGridTest, PathAroundABlockedCentreAndBlockedGoals) {
    At(1, 1)->Cost = 1;
    const auto path = Points(TileManager::AStarPath(At(0, 0), At(2, 2), false, false));
    ASSERT_EQ(path.size(), 5u);
    EXPECT_EQ(path.front(), Point(0, 0));
    EXPECT_EQ(path.back(), Point(2, 2));
    EXPECT_EQ(std::count(path.begin(), path.end(), Point(1, 1)), 0);

    // The goal is now blocked as well as the centre. The first flag of AStarPath opens only the
    // goal, so that path still has to go round; the second opens both.
    At(2, 2)->Cost = 1;
    EXPECT_EQ(Points(TileManager::AStarPath(At(0, 0), At(2, 2), false, false)), (std::vector<Point>{{2, 2}}));
    EXPECT_EQ(TileManager::AStarPath(At(0, 0), At(2, 2), true, false).size(), 5u);
    EXPECT_EQ(TileManager::AStarPath(At(0, 0), At(2, 2), false, true).size(), 5u)
        << "ignoreCosts frees every tile";
    EXPECT_EQ(Points(TileManager::AStarPath(At(0, 0), At(0, 0), false, false)), (std::vector<Point>{{0, 0}}));

    // Walled in: the search ends once the reachable tiles are exhausted.
    At(0, 1)->Cost = At(1, 0)->Cost = 1;
    // Both neighbours of the start are blocked now, so the search runs dry at once and the goal
    // comes back alone.
    manager->ShowWarnings = true;
    EXPECT_EQ(Points(TileManager::AStarPath(At(0, 0), At(2, 0), false, false)), (std::vector<Point>{{2, 0}}));
    EXPECT_TRUE(Logged("step not found in path Tile 2 0", Engine::LogType::Info));
}

TEST_F(TileGridTest, NeighboursPickingAndCheaperTiles) {
    auto points = [](const std::vector<Tile*>& ts) { return Points(ts); };
    // Both calls return the same four tiles in different orders: left, right, up, down from the
    // manager, but up, right, left, down from the tile. Code that depends on the order cannot swap
    // one for the other.
    EXPECT_EQ(points(manager->Neighbors(*At(1, 1))), (std::vector<Point>{{0, 1}, {2, 1}, {1, 2}, {1, 0}}));
    EXPECT_EQ(points(At(1, 1)->GetNeighbours()), (std::vector<Point>{{1, 2}, {2, 1}, {0, 1}, {1, 0}}));
    manager->EnableDiagonals = true;
    // The corner has (1, 0), (0, 1) and (1, 1); the five places outside the layout are left out.
    EXPECT_EQ(manager->Neighbors(*At(0, 0)).size(), 3u) << "only existing tiles";
    manager->EnableDiagonals = false;

    EXPECT_EQ(manager->FindTileAtPosition({1.9f, 0.2f, 0}), At(2, 0));
    EXPECT_EQ(manager->FindPointAtPosition({0.1f, 2.2f, 5}), Point(0, 2));
    GameObject::Destroy(&At(2, 0)->gameObject());
    // The answer is remembered for this exact position, so the destroyed tile reads back as null
    // and no other tile is looked for. The slightly different position below is searched afresh.
    EXPECT_EQ(manager->FindTileAtPosition({1.9f, 0.2f, 0}), nullptr)
        << "a remembered answer stays (now gone)";
    // In a straight line (1, 0) and (2, 1) are almost equally near, both about 0.82 away, so this
    // result is sensitive to how distances are computed and compared.
    EXPECT_EQ(manager->FindTileAtPosition({1.8f, 0.2f, 0}), At(1, 0));
    // The zero vector is also where tile (0, 0) stands, so the return value alone does not reveal
    // a missing tile; the logged error does.
    EXPECT_EQ(manager->Position({7, 7}), (Engine::Vec3{}));
    EXPECT_TRUE(LoggedError("no tile at 7 7"));

    for (auto& row : tiles)
        for (Tile* t : row)
            if (t->IsAlive()) t->Cost = 1;
    // With everything else at 1, this is the one tile below the limit of 0.5, so the depth
    // argument alone decides whether it is found.
    At(2, 2)->Cost = 0.2f;
    EXPECT_EQ(manager->FindNeighbourCostingLess(At(0, 0), 0.5f, 1, 0), nullptr) << "two steps away, depth 1";
    EXPECT_EQ(manager->FindNeighbourCostingLess(At(0, 0), 0.5f, 3, 0), At(2, 2));
}

TEST_F(TileGridTest, ColoursByCost) {
    const Color magenta{1, 0, 1, 1};
    const std::vector<std::pair<float, Color>> cases = {
        {0, kEven},          {0.5f, magenta},        {0.95f, Color::Black()},
        {3, Color::Black()}, {0.9f, Color::White()}, {-1, Color::White()}, // left as it was
    };
    Tile* t = At(1, 1);
    for (const auto& [cost, color] : cases) {
        // White is none of the colours ColorByCost sets here, so a tile it leaves alone can be
        // told from one it painted.
        t->Sprite->color = Color::White();
        t->Cost = cost;
        t->ColorByCost();
        EXPECT_EQ(t->Sprite->color, color) << cost;
    }
}

// The fixture's own manager had its Setup call and stays silent. The second one is not destroyed,
// unlike a second VirtualGrid, and the counts at 2.9, 3.9 and 5.9 seconds show one message that is
// not repeated.
TEST_F(TileGridTest, MissingSetupIsNoticedOnceAfterThreeSeconds) {
    auto* other = GameObject::Create("Other")->AddComponent<TileManager>();
    EXPECT_EQ(TileManager::I.Get(), manager) << "the first manager stays I";
    RunSeconds(2.9);
    EXPECT_EQ(CountLogged("Tile manager setup call seems lacking"), 0);
    RunSeconds(1);
    EXPECT_EQ(CountLogged("Tile manager setup call seems lacking"), 1) << "the unset second manager, once";
    RunSeconds(2);
    EXPECT_EQ(CountLogged("Tile manager setup call seems lacking"), 1);
    (void)other;
}

// ---- pointer ----

class GridPointerTest : public TileGridTest {
  protected:
    // The camera faces the centre tile. A 3 x 3 box offset by (1, 1) spans -0.5 to 2.5 on both
    // axes and so covers the tiles at 0 to 2 with half a unit around them.
    void SetUp() override {
        TileGridTest::SetUp();
        Engine::Screen::SetSize(800, 600);
        GameObject::Create("Events")->AddComponent<Engine::EventSystem>();
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform().localPosition = {1, 1, -10};
        camera = cam->AddComponent<Engine::Camera>();
        auto* box = root->AddComponent<Engine::BoxCollider2D>();
        box->offset = {1, 1};
        box->size = {3, 3};
    }
    // Passing false reports a release, so a pointer that merely hovers cannot be expressed with
    // this helper.
    void Press(Engine::Vec3 world, bool down) {
        const Engine::Vec3 s = camera->WorldToScreenPoint(world);
        Engine::UI::SetPointer({{s.x, s.y}, down, down, !down});
    }
    Engine::Camera* camera = nullptr;
};

TEST_F(GridPointerTest, PressAndReleaseRaiseTheTileUnderThePointer) {
    std::vector<Point> selected, clicked;
    TileManager::TileSelected.Subscribe([&](Tile* t) { selected.push_back(t->TilePoint); });
    TileManager::TileClicked.Subscribe([&](Tile* t) { clicked.push_back(t->TilePoint); });
    Press({2, 1, 0}, true);
    Press({2, 1, 0}, false);
    EXPECT_EQ(selected, (std::vector<Point>{{2, 1}}));
    EXPECT_EQ(clicked, (std::vector<Point>{{2, 1}}));
    // The handlers capture local vectors by reference, so they must be gone before the test
    // returns.
    TileManager::TileSelected.Clear();
    TileManager::TileClicked.Clear();
}

TEST_F(GridPointerTest, TesterShowsTheSearchThenRestoresColours) {
    auto* tester = root->AddComponent<BW::GridTester>();
    // Gives the tester a frame to start before the first click arrives.
    Frames(1);
    Press({0, 0, 0}, true);
    Press({0, 0, 0}, false);
    EXPECT_EQ(At(0, 0)->Sprite->color, tester->StartColor);
    Press({2, 2, 0}, true);
    Press({2, 2, 0}, false);
    EXPECT_TRUE(tester->ShowingPath());
    EXPECT_EQ(At(2, 2)->Sprite->color, tester->GoalColor);
    RunSeconds(1.1);
    // Any shortest path between these corners has five tiles. The two ends keep their own colours,
    // which leaves three whatever the route.
    int green = 0;
    for (auto& row : tiles)
        for (Tile* t : row)
            green += t->Sprite->color == tester->PathColor;
    EXPECT_EQ(green, 3) << "the path between the ends";
    RunSeconds(2);
    EXPECT_FALSE(tester->ShowingPath());
    EXPECT_EQ(At(2, 2)->Sprite->color, At(2, 2)->DefaultColor);
    TileManager::TileClicked.Clear();
}

class VirtualGridPointerTest : public Testing::FrameworkTest {
  protected:
    // With the grid centred on the origin and one unit per cell, a column is x + 2 and a row y +
    // 2. The 5 x 5 box spans -2.5 to 2.5, the same area as the cells.
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Screen::SetSize(800, 600);
        GameObject::Create("Events")->AddComponent<Engine::EventSystem>();
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform().localPosition = {0, 0, -10};
        camera = cam->AddComponent<Engine::Camera>();
        GameObject* object = GameObject::Create("VGrid");
        grid = object->AddComponent<BW::VirtualGrid>();
        grid->CentralGridX = grid->CentralGridY = 2;
        object->AddComponent<Engine::BoxCollider2D>()->size = {5, 5};
    }
    // Sets both the raw input and the UI pointer to one position, so that polling and pointer
    // events agree. Separate flags for down and up allow hovering, with both false.
    void Point_(Engine::Vec3 world, bool down, bool up) {
        const Engine::Vec3 s = camera->WorldToScreenPoint(world);
        Engine::TheInput().SetPointer({s.x, s.y, 0});
        Engine::UI::SetPointer({{s.x, s.y}, down, down, up});
    }
    Engine::Camera* camera = nullptr;
    BW::VirtualGrid* grid = nullptr;
};

TEST_F(VirtualGridPointerTest, ClicksAndHoverAnnounceGridPoints) {
    std::vector<Point> clicked, hovered;
    BW::VirtualGrid::TileClicked.Subscribe([&](Point p) { clicked.push_back(p); });
    BW::VirtualGrid::TileWithNewMouseOver.Subscribe([&](Point p) { hovered.push_back(p); });
    grid->HandleMouseOver = true;
    Point_({1, 0, 0}, false, false);
    // The flag has changed without a frame passing, while the hovered points are compared only
    // after Frames has run.
    EXPECT_TRUE(grid->IsMouseOverGrid);
    Frames(1);
    // The pointer has not moved, so this second frame must not announce (3, 2) again.
    Frames(1);
    Point_({1, 0, 0}, true, false);
    Point_({1, 0, 0}, false, true);
    Point_({-1, 1, 0}, false, false);
    Frames(1);
    EXPECT_EQ(clicked, (std::vector<Point>{{3, 2}}));
    EXPECT_EQ(hovered, (std::vector<Point>{{3, 2}, {1, 3}})) << "announced once per new point";
    EXPECT_TRUE(Logged("tile 1 3", Engine::LogType::Info));
    Point_({9, 9, 0}, false, false);
    EXPECT_FALSE(grid->IsMouseOverGrid);
    BW::VirtualGrid::TileClicked.Clear();
    BW::VirtualGrid::TileWithNewMouseOver.Clear();
}

TEST_F(VirtualGridPointerTest, LabelledChildrenArePlacedOnTheirPoints) {
    GameObject* marker = GameObject::Create("m", &grid->gameObject());
    auto* tile = marker->AddComponent<BW::VirtualGridTile>();
    tile->X = 4;
    tile->Y = 1;
    auto* label = marker->AddComponent<Engine::WorldText>();
    tile->Label = label;
    grid->PositionLabeledChildren();
    // Column 4 and row 1, less the centre index 2 on each axis, give (2, -1).
    EXPECT_EQ(marker->transform().Position(), (Engine::Vec3{2, -1, 0}));
    EXPECT_EQ(marker->name(), "4 1");
    EXPECT_EQ(label->text(), "4 1");
    tile->Test();
    EXPECT_EQ(label->text(), "4 1 (4 1)");
}

} // namespace
