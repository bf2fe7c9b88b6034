// The GUI kit: the scale for odd DPI values, when styles are rebuilt, the real-time slide, the
// drag-scrolling area and the images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ConsoleFixture.h"
#include "debug_console/GUIKit.h"
#include "engine/gui/ImmediateGui.h"

namespace {

using namespace DebugConsole;
using Engine::Rect;

// Exercises DebugGUI and the parts that hang on it against a recording GUI and a clock moved by
// hand. BeginGUI is the kit's heartbeat: it refreshes the scale, rebuilds the styles when the
// screen changed, and moves running slides by the real time that has passed. The scale lives in
// guiScale, outside the kit, and the Scaled helpers read it, so it has to be refreshed before
// sizes are taken. The scroll area works inside a begin and end pair for each event pass and
// carries its scroll position from one pass to the next.
class KitTest : public ConsoleTesting::ConsoleTest {};

TEST_F(KitTest, TheScaleFollowsTheDpiAndIgnoresDpiValuesThatMeanNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The scale is the DPI divided by 150 and at least 1; zero, negative, infinite and NaN values
    // give 1. ScaledInt cuts the fraction off: 28 at 2.8 is 78.4 and gives 78, and 28 at 1.07 is
    // 29.96 and gives 29, not 30.
    struct Case {
        float dpi, scale;
        int scaled28;
    } cases[] = {{0, 1, 28},    {96, 1, 28},  {120, 1, 28},       {149.9f, 1, 28},
                 {150, 1, 28},  {300, 2, 56}, {420, 2.8f, 78},    {nan, 1, 28},
                 {-300, 1, 28}, {inf, 1, 28}, {160.5f, 1.07f, 29}};
    for (const Case& c : cases) {
        gui.SetDpi(c.dpi);
        DebugGUI kit;
        kit.RefreshGUIScale(&gui);
        EXPECT_NEAR(guiScale, c.scale, 1e-6) << c.dpi;
        EXPECT_EQ(ScaledInt(28), c.scaled28) << c.dpi;
        EXPECT_FLOAT_EQ(Scaled(10), 10 * c.scale) << c.dpi;
    }
}

TEST_F(KitTest, StylesAreRebuiltOnlyWhenTheScreenSizeOrDpiChanges) {
    DebugGUI kit;
    gui.SetDpi(96);
    kit.RefreshGUIScale(&gui);
    EXPECT_EQ(kit.style.Builds(), 0) << "first use: the scale only";
    kit.BeginGUI(gui);
    // A second pass on an unchanged screen must not build again, hence the count of 1 below.
    kit.BeginGUI(gui);
    EXPECT_EQ(kit.style.Builds(), 1);
    gui.SetScreenSize({720, 1280}); // rotated
    kit.BeginGUI(gui);
    EXPECT_EQ(kit.style.Builds(), 2);
    gui.SetDpi(300); // moved to a denser screen, same size
    kit.BeginGUI(gui);
    EXPECT_EQ(kit.style.Builds(), 3);
    EXPECT_FLOAT_EQ(guiScale, 2);
    EXPECT_EQ(kit.style.Log.rowEvidence.border.left, 16) << "the HD selection frame from scale 2";
    EXPECT_EQ(kit.style.Log.rowEvidence.normal.background.name, "debug_console/log_selected_border_hd");
    // 299 / 150 is just under 2, so the frame goes back to the normal image with its 8 px border.
    // The switch works in both directions.
    gui.SetDpi(299);
    kit.BeginGUI(gui);
    EXPECT_EQ(kit.style.Log.rowEvidence.border.left, 8);
    EXPECT_EQ(kit.images.LoadsTried(), static_cast<int>(kImageCount)) << "each image is tried once";
}

TEST_F(KitTest, AMissingImageStaysMissingAndItsSizeFallsBackToTheDrawnOne) {
    Engine::Headless::RecordingGui bare; // no textures at all
    DebugGUI kit;
    kit.BeginGUI(bare);
    // Forces a second build, so the count below also shows that a failed load is remembered and
    // not tried again.
    kit.RebuildStyles(bare);
    EXPECT_EQ(kit.images.LoadsTried(), static_cast<int>(kImageCount));
    EXPECT_FALSE(kit.images[Img::PopupButton]);
    // With no texture to measure, SizeOf answers with the size the image was drawn at, so layout
    // still gets usable numbers.
    EXPECT_EQ(kit.images.SizeOf(Img::PopupButton), (Engine::Vec2{128, 128}));
    EXPECT_EQ(kit.images.SizeOf(Img::LogCopyButton), (Engine::Vec2{140, 56}));
}

TEST_F(KitTest, ASlideRunsOnRealTimeWhileGameTimeIsStopped) {
    DebugGUI kit;
    TweenUnit slide(0.3f, &kit);
    int done = 0;
    // Stops game time, so any progress below must come from the main clock.
    Engine::Time::SetTimeScale(0);
    slide.PlayForward([&] { ++done; });
    // 0.15 s of 0.3 s is t = 0.5, and easing out gives 1 - (1 - 0.5)^2 = 0.75.
    Engine::MainClock().Advance(150'000);
    kit.BeginGUI(gui);
    EXPECT_FLOAT_EQ(slide.value, 0.75f) << "t 0.5 eased out";
    kit.BeginGUI(gui); // several passes in one frame: no time passed
    EXPECT_FLOAT_EQ(slide.value, 0.75f);
    // Brings the total to 0.35 s, past the end, so the value must be held at 1.
    Engine::MainClock().Advance(200'000);
    kit.BeginGUI(gui);
    EXPECT_EQ(slide.value, 1);
    EXPECT_EQ(done, 1);
    int back = 0;
    slide.PlayBackwards([&] { ++back; });
    // 40 steps of about 16.7 ms make 0.67 s, more than twice the slide's length. The later passes
    // would reveal an action that runs again or a value that slips below 0.
    for (int i = 0; i < 40; ++i) {
        Engine::MainClock().Advance(16'667);
        kit.BeginGUI(gui);
    }
    EXPECT_EQ(slide.value, 0) << "exactly 0 at the end";
    EXPECT_EQ(back, 1) << "the action runs once";
    EXPECT_EQ(done, 1);
}

TEST_F(KitTest, ADragScrollingAreaShowsItsBarOnlyWhenNeededAndKeepsItsScrollInRange) {
    DebugGUI kit;
    kit.BeginGUI(gui);
    ScrollDragArea area(kit, true, false);
    const Rect position{100, 100, 300, 200};
    // Runs one whole event pass over the area and returns the content rectangle, whose width tells
    // whether room was taken for the bar.
    auto pass = [&](Engine::GuiEventType type, Engine::Vec2 at, float contentH) {
        gui.BeginPass({type, at, {}, 0});
        const Rect content = area.BeginScrollView(gui, position, {0, 0, 300, contentH});
        area.EndScrollView(gui);
        gui.EndPass();
        return content;
    };
    gui.ClearCalls();
    EXPECT_EQ(pass(Engine::GuiEventType::Repaint, {}, 150).width, 300) << "fits: full width";
    EXPECT_FALSE(gui.DrewNamed("Button", "Global.vScrollbarBt")) << "no jump buttons";
    const float bar = kit.style.Global.vScrollbar.fixedWidth;
    // 1000 px of content in a 200 px view needs the bar, so the content loses the bar's width and
    // 1 px more.
    EXPECT_EQ(pass(Engine::GuiEventType::Repaint, {}, 1000).width, 300 - bar - 1);
    EXPECT_TRUE(gui.DrewNamed("Button", "Global.vScrollbarBt"));

    // A drag of 100 px up scrolls 100 px towards the end; further is held at the end.
    pass(Engine::GuiEventType::MouseDown, {200, 250}, 1000);
    pass(Engine::GuiEventType::MouseDrag, {200, 150}, 1000);
    EXPECT_EQ(area.scrollPosition().y, 100);
    // The drag asks for far more, but the scroll ends at content height less view height, 1000 -
    // 200 = 800.
    pass(Engine::GuiEventType::MouseDrag, {200, -2000}, 1000);
    EXPECT_EQ(area.scrollPosition().y, 800);
    pass(Engine::GuiEventType::MouseUp, {200, -2000}, 1000);
    pass(Engine::GuiEventType::MouseDrag, {200, 500}, 1000);
    EXPECT_EQ(area.scrollPosition().y, 800) << "a drag after the release moves nothing";
    area.SendToTop();
    // SendToTop acts at once, while SendToBottom only leaves a request: the content height is
    // known when the next BeginScrollView gets it. That is why the position still reads 0 here and
    // 800 after a pass.
    area.SendToBottom();
    EXPECT_EQ(area.scrollPosition().y, 0) << "the bottom is applied at the next begin";
    pass(Engine::GuiEventType::Repaint, {}, 1000);
    EXPECT_EQ(area.scrollPosition().y, 800);
    // 150 px fit in the 200 px view, so the largest allowed scroll is 0 and the old 800 must be
    // pulled back.
    pass(Engine::GuiEventType::Repaint, {}, 150);
    EXPECT_EQ(area.scrollPosition().y, 0) << "held in range when the content shrinks";
    area.SendToBottom();
    pass(Engine::GuiEventType::Repaint, {}, 150);
    EXPECT_EQ(area.scrollPosition().y, 0) << "content that fits has no bottom to go to";
}

} // namespace
