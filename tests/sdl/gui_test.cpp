// The immediate-mode GUI in the window: controls draw where they are asked to, a press and a
// release on a button click it, windows drag by their title, scroll views by their content,
// and text is measured with the GUI font.
#include "SdlTest.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/sdl/SdlGui.h"

namespace {

using namespace Engine;
using Testing::SdlTest;

class GuiTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        if (IsSkipped()) return;
        Frames(2); // the display's own pointer enters the window first
    }
    static void Push(Uint32 type, int x, int y, bool held = false) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // A GUI rectangle (top-left origin) as a screen rectangle (bottom-left origin).
    static Rect FromGui(Rect r) { return {r.x, 540 - r.y - r.height, r.width, r.height}; }
};

TEST_F(GuiTest, ControlsDrawInTheirRectanglesAndAButtonClicksOnPressAndRelease) {
    int clicks = 0;
    const Rect box{20, 20, 300, 120}, button{20, 200, 200, 60};
    AddGuiOverlay([&](ImmediateGui& gui) {
        gui.Box(box, GuiContent("Console"));
        if (gui.Button(button, GuiContent("Tap"))) ++clicks;
    });
    Frames(1);
    EXPECT_GT(PixelsDiffering(FromGui(box), Rgb(0, 0, 0), 20), 300 * 120 * 9 / 10) << "the box's panel";
    EXPECT_GT(PixelsDiffering(FromGui({20, 20, 300, 40}), Rgb(40, 40, 46), 120), 50) << "its title text";
    EXPECT_EQ(PixelsDiffering(FromGui({400, 20, 300, 300}), Rgb(0, 0, 0), 20), 0) << "nothing elsewhere";

    Push(SDL_MOUSEBUTTONDOWN, 100, 230);
    Frames(1);
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    Push(SDL_MOUSEBUTTONUP, 100, 230);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // Pressed on the button, released elsewhere: no click.
    Push(SDL_MOUSEBUTTONDOWN, 100, 230);
    Frames(1);
    Push(SDL_MOUSEMOTION, 600, 400, true);
    Push(SDL_MOUSEBUTTONUP, 600, 400);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, WindowsDragByTheirTitleAndScrollViewsByTheirContent) {
    Rect window{100, 100, 300, 200};
    Vec2 scroll{};
    int bodies = 0;
    AddGuiOverlay([&](ImmediateGui& gui) {
        window = gui.Window(
            1, window, [&](int) { ++bodies; }, GuiContent("Log"));
        scroll = gui.BeginScrollView({500, 50, 200, 200}, scroll, {0, 0, 180, 600});
        gui.Label({0, 0, 180, 600}, GuiContent("long content"));
        gui.EndScrollView();
    });
    Frames(1);
    EXPECT_GT(bodies, 0);
    Push(SDL_MOUSEBUTTONDOWN, 150, 105); // in the title strip
    Frames(1);
    Push(SDL_MOUSEMOTION, 190, 135, true);
    Frames(1);
    Push(SDL_MOUSEBUTTONUP, 190, 135);
    Frames(1);
    EXPECT_EQ(window.x, 140);
    EXPECT_EQ(window.y, 130);

    Push(SDL_MOUSEBUTTONDOWN, 600, 200);
    Frames(1);
    Push(SDL_MOUSEMOTION, 600, 100, true); // content dragged up 100 px scrolls down 100
    Frames(1);
    EXPECT_EQ(scroll.y, 100);
    Push(SDL_MOUSEMOTION, 600, -900, true); // far past the end: clamped to content - area
    Frames(1);
    Push(SDL_MOUSEBUTTONUP, 600, -900);
    Frames(1);
    EXPECT_EQ(scroll.y, 400);
}

TEST_F(GuiTest, TextIsMeasuredWithTheGuiFontAndMissingTexturesComeBackEmpty) {
    ImmediateGui& gui = backend->Gui();
    GuiStyle style = gui.skin().label;
    style.padding = {};
    const Vec2 narrow = gui.CalcSize(style, GuiContent("iiii"));
    const Vec2 wide = gui.CalcSize(style, GuiContent("WWWW"));
    EXPECT_GT(wide.x, narrow.x * 2);
    EXPECT_EQ(gui.CalcSize(style, GuiContent("<b>iiii</b>")).y, narrow.y) << "tags take no room";
    style.wordWrap = true;
    EXPECT_GT(gui.CalcHeight(style, GuiContent("word word word word word word"), 60), narrow.y * 2);

    const GuiTexture missing = gui.LoadTexture("debug_console/Square_white");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.name, "debug_console/Square_white");
    AddGuiOverlay([&](ImmediateGui& g) { g.DrawTexture({0, 0, 50, 50}, missing); });
    Frames(1); // drawing an empty texture draws nothing and fails nothing
    EXPECT_EQ(PixelsDiffering(FromGui({0, 0, 50, 50}), Rgb(0, 0, 0), 20), 0);
}

} // namespace
