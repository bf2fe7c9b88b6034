/*
 * Checks the components that fit a camera or canvas to the screen, scroll layers, follow a target
 * and move along waypoints. Tests set the screen size first, build a tagged camera with
 * half-height 5, add the component and then step frames, because the components do much of their
 * work in frame updates. Pure arithmetic is checked separately through static functions, without a
 * scene. Expected positions rest on the 16:9 view, which reaches 8.89 units to either side of the
 * camera.
 */
#include <cmath>
#include <string>

#include <ostream>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkTest.h"
#include "framework/scene/CameraFitting.h"

namespace {

using namespace BW;

class CameraFittingTest : public Testing::FrameworkTest {
  protected:
    // Orthographic size is half the view height, and the value 5 is the base for the expected
    // sizes in the tables and zoom test. The z argument matters to parallax, which compares camera
    // and layer depth.
    Engine::Camera* MakeCamera(float z = -10) {
        auto* go = Engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        auto* cam = go->AddComponent<Engine::Camera>();
        cam->orthographicSize = 5;
        go->transform().SetPosition({0, 0, z});
        return cam;
    }
};

// One screen size with the CameraSizeManager settings and the orthographic size they should give,
// starting from 5.
struct SizeCase {
    int width, height;
    bool adapt;
    float zoom;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << (c.adapt ? " adapt" : "");
}

// The fixture already derives from the GoogleTest base class, so WithParamInterface is added here;
// TestWithParam would bring in that base a second time.
class CameraSizeTable : public CameraFittingTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CameraSizeTable, FitsTheOrthographicSize) {
    const auto& c = GetParam();
    Engine::Screen::SetSize(c.width, c.height);
    auto* cam = MakeCamera();
    auto* m = cam->gameObject().AddComponent<CameraSizeManager>();
    // Settings are assigned after AddComponent, so the component has to read them no earlier than
    // its first frame.
    m->AdaptToAspect = c.adapt;
    m->ZoomFactor = c.zoom;
    Frames(1);
    EXPECT_NEAR(cam->orthographicSize, c.expected, 1e-4f);
    RunSeconds(3); // re-set from the base size, not compounded
    EXPECT_NEAR(cam->orthographicSize, c.expected, 1e-4f);
}

// The adapted factor is 1 minus the gap between the screen's height/width and 0.5625, and the zoom
// then multiplies it. At 1280 x 720 the gap is 0, leaving 5 x 2 = 10.
INSTANTIATE_TEST_SUITE_P(Screens, CameraSizeTable,
                         ::testing::Values(SizeCase{1920, 1080, true, 1, 5},
                                           SizeCase{1024, 768, true, 1, 5 * 0.8125f}, // 1 - |0.5625 - 0.75|
                                           SizeCase{1024, 768, false, 1.5f, 7.5f},
                                           SizeCase{1280, 720, true, 2, 10}),
                         [](const auto& p) { return std::to_string(p.index); });

TEST_F(CameraFittingTest, AdaptingLogsBothScales) {
    Engine::Screen::SetSize(1024, 768);
    MakeCamera()->gameObject().AddComponent<CameraSizeManager>()->AdaptToAspect = true;
    Frames(1);
    // 768 / 1024 gives 0.75. At least one line is asked for, not exactly one, so repeated logging
    // is accepted.
    EXPECT_GE(CountLogged("currentScale 0.75"), 1);
    EXPECT_GE(CountLogged("referenceScale 0.5625"), 1);
}

// Expected scaler values for one screen size, where 0 matches the width and 1 the height.
struct MatchCase {
    int width, height;
    float aspectMatch; // CanvasAspectRatioPreserver against 1920 x 1080
    float screenMatch; // CanvasMatchWidthHeightFix
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class CanvasMatchTable : public CameraFittingTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(CanvasMatchTable, MatchesWidthOrHeight) {
    const auto& c = GetParam();
    Engine::Screen::SetSize(c.width, c.height);
    MakeCamera();
    auto* a = Engine::GameObject::Create("CanvasA");
    auto* sa = a->AddComponent<Engine::CanvasScaler>();
    // Both scalers start at 0.5, a value neither component should leave behind, so a component
    // that did nothing would fail. Separate canvases keep one from overwriting the other's result.
    sa->matchWidthOrHeight = 0.5f;
    a->AddComponent<CanvasAspectRatioPreserver>();
    auto* b = Engine::GameObject::Create("CanvasB");
    auto* sb = b->AddComponent<Engine::CanvasScaler>();
    sb->matchWidthOrHeight = 0.5f;
    b->AddComponent<CanvasMatchWidthHeightFix>();
    Frames(1);
    EXPECT_FLOAT_EQ(sa->matchWidthOrHeight, c.aspectMatch);
    EXPECT_FLOAT_EQ(sb->matchWidthOrHeight, c.screenMatch);
}

// The first column turns to height when the screen is wider than 16:9, as 2560 x 1080 is. The
// second does so when width / height exceeds 0.5, so 500 x 1000 stays at 0 and 600 x 1000 gives 1.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasMatchTable,
                         ::testing::Values(MatchCase{1920, 1080, 0, 1}, // exactly the reference: width
                                           MatchCase{2560, 1080, 1, 1}, MatchCase{1024, 768, 0, 1},
                                           MatchCase{500, 1000, 0, 0}, // exactly 0.5
                                           MatchCase{600, 1000, 0, 1}),
                         [](const auto& p) { return std::to_string(p.index); });

TEST(ParallaxNumbers, DampedDriftShareAndCopies) {
    EXPECT_NEAR(OrthographicParallax::DampedStep(3, 1.0f / 60), 0.016776f, 1e-5f);
    EXPECT_FLOAT_EQ(OrthographicParallax::DampedStep(3, 0), 0);
    // The share is 1 - |camera z / layer z|, held at 0 or above: 1 - 10/20 = 0.5, while a layer at
    // depth 5 would give -1 and gets 0. Depth 0 also gives 0, and the sign of the depth does not
    // matter.
    EXPECT_FLOAT_EQ(OrthographicParallax::FollowShare(-10, 20), 0.5f);
    EXPECT_FLOAT_EQ(OrthographicParallax::FollowShare(-10, 10), 0);
    EXPECT_FLOAT_EQ(OrthographicParallax::FollowShare(-10, 5), 0);
    EXPECT_FLOAT_EQ(OrthographicParallax::FollowShare(-10, 0), 0);
    EXPECT_FLOAT_EQ(OrthographicParallax::FollowShare(-10, -40), 0.75f);
    EXPECT_EQ(OrthographicParallax::CopiesFor(8.8889f, 4, 0), 5);
    // The third argument narrows the step between copies: 17.78 / 3.5 = 5.08, rounded up to 6.
    // With the full width of 4 the quotient is 4.44 and five copies are enough.
    EXPECT_EQ(OrthographicParallax::CopiesFor(8.8889f, 4, 0.5f), 6);
    EXPECT_EQ(OrthographicParallax::CopiesFor(8.8889f, 4, 4), -1); // no progress per copy
}

TEST_F(CameraFittingTest, ParallaxKeepsTheViewCoveredMovingOneCopyPerFrame) {
    Engine::Screen::SetSize(1920, 1080);
    auto* cam = MakeCamera(-10);
    auto* layer = Engine::GameObject::Create("Hills");
    // Camera and layer are equally far from the plane z = 0, so the follow share is 0 and the
    // layer gets no follow movement to offset the scrolling.
    layer->transform().SetPosition({0, 0, 10});
    auto* sprite = layer->AddComponent<Engine::SpriteRenderer>();
    sprite->drawMode = Engine::SpriteDrawMode::Sliced;
    // The fixed width of 4 is what the half-widths of 2 and the slack of 4 further down rely on.
    sprite->size = {4, 3};
    auto* px = cam->gameObject().AddComponent<OrthographicParallax>();
    px->levels = {layer};
    px->scrollSpeed = 30;
    Frames(1);
    ASSERT_EQ(layer->ChildCount(), 6); // ceil(2 x 8.89 / 4) + 1
    // The camera's left edge was uncovered: the last copy went to the front.
    EXPECT_EQ(layer->Children().front()->name(), "Hills5");
    EXPECT_EQ(layer->Children()[1]->name(), "Hills0");
    // The layer has become a plain parent: its own sprite is gone and the copies do the drawing.
    EXPECT_EQ(layer->GetComponent<Engine::SpriteRenderer>(), nullptr);
    std::string first = layer->Children().front()->name();
    int moves = 0;
    for (int f = 0; f < 600; ++f) {
        Frames(1);
        const std::string now = layer->Children().front()->name();
        if (now != first) ++moves;
        first = now;
        const float camX = cam->transform().Position().x;
        const float right = layer->Children().back()->transform().Position().x + 2;
        const float left = layer->Children().front()->transform().Position().x - 2;
        // The right edge must be covered on every frame. The left check allows one copy's width of
        // lag, since a single move per frame may not catch up at once.
        ASSERT_GE(right, camX + px->ScreenBounds().x - 1e-3f) << "frame " << f;
        ASSERT_LE(left, camX - px->ScreenBounds().x + 4) << "frame " << f;
    }
    // These two checks keep the loop from passing on a scene where nothing scrolled.
    EXPECT_GT(moves, 0);
    EXPECT_GT(cam->transform().Position().x, 5.0f);
}

// Adds a following camera and an east boundary that is in view from the start: its left edge is at
// 9.5 - 1 = 8.5, inside the 8.89 the camera sees.
class FollowCameraTest : public CameraFittingTest {
  protected:
    void SetUp() override {
        // The base set-up has to run before any object is created.
        CameraFittingTest::SetUp();
        Engine::Screen::SetSize(1920, 1080);
        cam = MakeCamera(-10);
        follow = cam->gameObject().AddComponent<FollowCamera>();
        east = Engine::GameObject::Create("East");
        east->transform().SetPosition({9.5f, 0, 0});
        auto* s = east->AddComponent<Engine::SpriteRenderer>();
        s->drawMode = Engine::SpriteDrawMode::Sliced;
        s->size = {2, 20};
        follow->EastBoundary = east;
    }
    Engine::Camera* cam = nullptr;
    FollowCamera* follow = nullptr;
    Engine::GameObject* east = nullptr;
};

// The target lies both beyond the boundary and above the camera, so x must stay put while y still
// follows.
TEST_F(FollowCameraTest, AVisibleBoundaryHoldsOnlyItsOwnDirection) {
    auto* target = Engine::GameObject::Create("Target");
    target->transform().SetPosition({20, 3, 0});
    follow->TargetToFollow = target;
    RunSeconds(1);
    const auto p = cam->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_GT(p.y, 1.0f);
}

TEST_F(FollowCameraTest, TwoQuickPansIntoABoundaryGiveOneBump) {
    Frames(1);
    follow->FollowPosition({1, 0});
    EXPECT_TRUE(follow->BumpRunningX());
    Frames(3);
    follow->FollowPosition({1, 0}); // still bumping: no second one
    RunSeconds(0.1);
    EXPECT_TRUE(follow->BumpRunningX());
    // The bump is still running about 0.15 s after it began and is over by about 0.3 s. A second
    // bump queued behind the first would still be showing here.
    RunSeconds(0.15);
    EXPECT_FALSE(follow->BumpRunningX());
    EXPECT_NEAR(cam->transform().Position().x, 0, 1e-4f); // went and came back
    follow->FollowPosition({0, -2});                      // no south boundary: moves
    EXPECT_FLOAT_EQ(cam->transform().Position().y, -2);
}

TEST_F(FollowCameraTest, ZoomAndDragMultiplier) {
    // The steps multiply the current size, so they do not cancel out: 5 x 1.2 = 6, then 6 x 0.8 =
    // 4.8.
    follow->ZoomChangeFactor = 0.2f;
    follow->ZoomPlus();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6);
    follow->ZoomMinus();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.8f);
    follow->SetDragMultiplier("2.5");
    EXPECT_FLOAT_EQ(follow->DragMultiplier, 2.5f);
    follow->SetDragMultiplier("fast");
    // Text that cannot be parsed leaves the previous multiplier in place and logs a warning.
    EXPECT_FLOAT_EQ(follow->DragMultiplier, 2.5f);
    EXPECT_TRUE(LoggedWarning("not a number: fast"));
}

TEST(CircularFillNumbers, FallsAndWrapsBeforeZero) {
    EXPECT_FLOAT_EQ(CircularFill::Next(1), 0.995f);
    EXPECT_FLOAT_EQ(CircularFill::Next(0.0149f), 1); // 0.0099 is below 0.01
    // A step takes 0.005, so a fall from 1 lasts roughly 200 steps and 1000 steps cover several
    // wraps. The lowest value seen must stay above 0.
    float v = 1, low = 1;
    for (int i = 0; i < 1000; ++i)
        low = std::min(low, v = CircularFill::Next(v));
    EXPECT_GT(low, 0.0f);
}

TEST_F(CameraFittingTest, CircularFillWritesTheCutoffAndLogs) {
    auto* go = Engine::GameObject::Create("Fill");
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    go->AddComponent<CircularFill>();
    Frames(2);
    // Two frames take two steps from 1: 0.995, then 0.99. Each value is logged once.
    EXPECT_NEAR(r->material().GetFloat("_Cutoff"), 0.99f, 1e-5f);
    EXPECT_EQ(CountLogged("revealOffset 0.995"), 1);
}

TEST_F(CameraFittingTest, PathStopsAfterTheLastWaypointOrOneOffThePlane) {
    auto* a = Engine::GameObject::Create("A");
    auto* b = Engine::GameObject::Create("B");
    b->transform().SetPosition({1, 0, 0});
    auto* c = Engine::GameObject::Create("C");
    c->transform().SetPosition({1, 1, 5});
    auto* mover = Engine::GameObject::Create("Mover")->AddComponent<FollowThePath>();
    mover->waypoints = {a, b, c};
    RunSeconds(0.6);
    // Index 2 means A and B have been reached and C is the current goal.
    EXPECT_EQ(mover->waypointIndex, 2);
    RunSeconds(2);
    EXPECT_EQ(mover->waypointIndex, 2); // C's z is not 0: never reached
    const auto p = mover->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_FLOAT_EQ(p.z, 0);

    mover->waypoints = {a, b};
    // The index must be reset along with the list: 2 equals the new list's size, which is the
    // finished state that the run below ends in.
    mover->waypointIndex = 0;
    RunSeconds(2);
    EXPECT_EQ(mover->waypointIndex, 2);
    EXPECT_FLOAT_EQ(mover->transform().Position().x, 1);
}

TEST(IdImages, LookUpByExactName) {
    std::vector<IdImageThumb> table{{{"Star", "star.png"}, "star_t.png"},
                                    {{"Moon", "moon.png"}, "moon_t.png"}};
    // ASSERT stops the test here, so a failed lookup is not dereferenced on the next line.
    ASSERT_NE(FindIdImage(table, "Moon"), nullptr);
    EXPECT_EQ(FindIdImage(table, "Moon")->ImageThumb, "moon_t.png");
    EXPECT_EQ(FindIdImage(table, "moon"), nullptr);
}

} // namespace
