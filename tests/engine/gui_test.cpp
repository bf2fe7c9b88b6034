/*
 * Runs overlays through the engine's frame loop against a recording backend and checks what they
 * drew. A test registers an overlay, runs frames and then reads the backend's call list. A frame
 * without input invokes an overlay twice, for layout and then repaint, so counters and call lists
 * come out doubled. Clicks arrive either by button text through the recording backend or as an
 * input script replayed with the frames. Overlays, input service and GUI backend are reached
 * through global functions, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/headless/RecordingGui.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "support/EngineTest.h"

using namespace Engine;
using Engine::InputScript;
using Engine::ScriptTime;
using Engine::Headless::GuiCall;
using Engine::Headless::RecordingGui;

namespace {

// The GUI layer is given the address of gui, a fixture member. TearDown therefore resets the GUI
// while gui still exists, and does so before the base class takes the engine down.
class GuiTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        TheInput().Reset();
        ResetGui();
        SetGuiBackend(&gui);
    }
    void TearDown() override {
        backend.Script().Clear();
        ResetGui();
        TheInput().Reset();
        EngineTest::TearDown();
    }

    // Flattens a call to op:text:event so that a whole frame compares as one list. A box without
    // text gives "Box::Layout", with nothing between the colons.
    std::vector<std::string> Ops(const std::vector<GuiCall>& calls) {
        std::vector<std::string> out;
        for (auto& c : calls)
            out.push_back(c.op + ":" + c.text + ":" + std::string(GuiEventTypeName(c.event)));
        return out;
    }

    RecordingGui gui;
};

TEST_F(GuiTest, OverlaysDrawOncePerEventAndTheCallsAreRecorded) {
    AddGuiOverlay([](ImmediateGui& g) {
        g.Box({0, 0, 100, 40});
        g.SetContentColor({1, 0, 0, 1});
        g.Label({4, 4, 80, 20}, "hello");
        if (g.Button({4, 24, 40, 12}, "ok")) g.Label({50, 24, 40, 12}, "clicked");
    });
    Frames(1);
    // SetContentColor adds no entry of its own; it shows up as the contentColor of the label drawn
    // after it.
    EXPECT_EQ(Ops(gui.Calls()),
              (std::vector<std::string>{"Box::Layout", "Label:hello:Layout", "Button:ok:Layout",
                                        "Box::Repaint", "Label:hello:Repaint", "Button:ok:Repaint"}));
    // Drawn() gives three entries where Calls() has six: one for each control, not one for each
    // pass.
    const auto drawn = gui.Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].style, "box");
    EXPECT_EQ(drawn[1].contentColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(drawn[2].style, "button");
    EXPECT_FALSE(drawn[2].result);

    // Clearing first limits the checks below to the coming frame. The button returns true in just
    // one of that frame's calls, and the nested label is drawn in that same call.
    gui.ClearCalls();
    gui.ClickNext("ok");
    Frames(1);
    EXPECT_TRUE(gui.DrewNamed("Label", "clicked")) << "a scripted click answers the next matching button";
    EXPECT_EQ(
        std::ranges::count_if(gui.Calls(), [](const GuiCall& c) { return c.op == "Button" && c.result; }), 1);
    gui.ClearCalls();
    Frames(1);
    EXPECT_FALSE(gui.DrewNamed("Label", "clicked")) << "once only";
}

// The overlay ends each pass with a changed tint and with input disabled. seen[0] comes from
// layout and seen[1] from repaint, so white in seen[1] shows that the color was restored in
// between.
TEST_F(GuiTest, PassStateStartsFreshEachPass) {
    std::vector<Color> seen;
    AddGuiOverlay([&](ImmediateGui& g) {
        seen.push_back(g.color());
        g.SetColor({0, 0, 0, 0.5f});
        g.SetEnabled(false);
    });
    Frames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], Color::White()) << "a tint left by the layout pass must not reach the repaint";
}

TEST_F(GuiTest, ScriptedPointerClicksButtonsThroughScrollViews) {
    int clicks = 0, topClicks = 0;
    bool toggle = false;
    AddGuiOverlay([&](ImmediateGui& g) {
        // Content y maps to screen y as view top + y - scroll. The row lands at 100 + 100 - 50 =
        // 150; the other button lands at 100 + 0 - 50 = 50, above the view's top edge at 100.
        const Vec2 scroll = g.BeginScrollView({0, 100, 200, 100}, {0, 50}, {0, 0, 200, 400});
        EXPECT_EQ(scroll, (Vec2{0, 50}));
        if (g.Button({0, 100, 100, 20}, "row")) ++clicks;     // on screen at y 150..170
        if (g.Button({0, 0, 100, 20}, "hidden")) ++topClicks; // scrolled above the view: clipped
        g.EndScrollView();
        // The result is fed back as the next value, so the toggle keeps its state from pass to
        // pass and one click leaves it true.
        toggle = g.Toggle({300, 10, 20, 20}, toggle, "flag");
    });
    // GUI rectangles count y from the top, input from the bottom.
    const auto at = [&](float x, float y) { return Vec3{x, gui.ScreenSize().y - y, 0}; };
    // A click presses on its frame and lets go on the next, so clicks two frames apart do not
    // overlap. The second aims at y 55, inside the 50..70 strip the clipped button would cover.
    backend.LoadInputScript(InputScript{}
                                .Click(ScriptTime::Frame(2), at(10, 155))
                                .Click(ScriptTime::Frame(4), at(10, 55))
                                .Click(ScriptTime::Frame(6), at(305, 15)));
    Frames(8);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(topClicks, 0);
    EXPECT_TRUE(toggle);
    const auto row = std::ranges::find_if(gui.Calls(), [](const GuiCall& c) { return c.text == "row"; });
    ASSERT_NE(row, gui.Calls().end());
    EXPECT_EQ(row->screenRect, (Rect{0, 150, 100, 20}));
}

TEST_F(GuiTest, PressOutsideThenReleaseInsideIsNoClick) {
    int clicks = 0;
    AddGuiOverlay([&](ImmediateGui& g) {
        if (g.Button({0, 0, 50, 50}, "b")) ++clicks;
    });
    backend.LoadInputScript(InputScript{}
                                .MoveTo(ScriptTime::Frame(1), {100, 100, 0})
                                .MouseDown(ScriptTime::Frame(2))
                                .MoveTo(ScriptTime::Frame(3), {10, 10, 0})
                                .MouseUp(ScriptTime::Frame(4)));
    Frames(5);
    EXPECT_EQ(clicks, 0);
    // The move while held replays as a drag.
    EXPECT_TRUE(std::ranges::any_of(gui.Calls(),
                                    [](const GuiCall& c) { return c.event == GuiEventType::MouseDrag; }));
}

TEST_F(GuiTest, DisabledGuiTakesNoInput) {
    int clicks = 0;
    AddGuiOverlay([&](ImmediateGui& g) {
        g.SetEnabled(false);
        if (g.Button({0, 0, 50, 50}, "b")) ++clicks;
    });
    backend.LoadInputScript(InputScript{}.Click(ScriptTime::Frame(1), {10, 10, 0}));
    Frames(3);
    EXPECT_EQ(clicks, 0);
    // The recorded call keeps the enabled state that was in force when it was drawn.
    EXPECT_FALSE(gui.Drawn().back().enabled);
}

// Width is the glyphs of the longest line times 5 plus 4 of padding; height is lines times 12 plus
// 2. "abcd" gives 4 * 5 + 4 = 24 by 14. With rich text off the tags count as well: nine glyphs, 49
// wide.
TEST_F(GuiTest, MeasuresWithTheFixedHeadlessMetrics) {
    GuiStyle s;
    s.fontSize = 10; // glyph 5 wide, line 12 high
    s.padding = {2, 2, 1, 1};
    struct Case {
        std::string text;
        bool rich, wrap;
        float width; // for CalcHeight
        Vec2 size;
        float height;
    };
    const std::vector<Case> cases = {
        {"abcd", true, false, 0, {24, 14}, 14},
        {"<b>ab</b><color=#fff>cd</color>", true, false, 0, {24, 14}, 14},
        {"<b>ab</b>", false, false, 0, {49, 14}, 14},
        {"one\ntwo three", true, false, 0, {49, 26}, 26},
        {"aaa bbb ccc", true, true, 34, {59, 14}, 38}, // 30 px inside: one word a line
        {"ééé", true, false, 0, {19, 14}, 14},         // glyphs, not bytes
    };
    for (const Case& c : cases) {
        s.richText = c.rich;
        s.wordWrap = c.wrap;
        EXPECT_EQ(gui.CalcSize(s, c.text), c.size) << c.text;
        // CalcSize does not wrap, so "aaa bbb ccc" is 11 * 5 + 4 = 59 wide on one line. CalcHeight
        // at 34 has 30 inside, too little for two words at 35, so three lines give 38. Cases with
        // width 0 are measured at 1000, where nothing wraps.
        EXPECT_FLOAT_EQ(gui.CalcHeight(s, c.text, c.width > 0 ? c.width : 1000), c.height) << c.text;
    }
    // A fixed height replaces the measured 14.
    s.fixedHeight = 30;
    EXPECT_EQ(gui.CalcSize(s, "x").y, 30);
}

TEST_F(GuiTest, ScreenSafeAreaDpiAndTextures) {
    EXPECT_EQ(gui.SafeArea(), (Rect{0, 0, 1280, 720}));
    gui.SetScreenSize({800, 600});
    EXPECT_EQ(gui.SafeArea(), (Rect{0, 0, 800, 600})) << "the whole window until set";
    gui.SetSafeArea({0, 40, 800, 520});
    EXPECT_EQ(gui.SafeArea(), (Rect{0, 40, 800, 520}));
    gui.SetDpi(300);
    EXPECT_EQ(gui.Dpi(), 300);

    // A texture is found only under a name registered here first; an unknown name gives a handle
    // that tests false.
    gui.SetTexture("debug_console/Square_white", 16, 16);
    const GuiTexture t = gui.LoadTexture("debug_console/Square_white");
    EXPECT_TRUE(t);
    EXPECT_EQ(t.width, 16);
    EXPECT_EQ(gui.LoadTexture("debug_console/Square_white"), t) << "the same handle each time";
    EXPECT_FALSE(gui.LoadTexture("debug_console/Missing")) << "a missing texture stays missing";
}

// Counts rise by two a frame, one for each pass. After Destroy the owned count stays at 2 while
// plain goes on to 4, and RemoveGuiOverlay stops it there. The throwing overlay is registered
// between the two, so its exception has to be caught before plain's turn.
TEST_F(GuiTest, OwnedOverlayGoesWithItsOwnerAndAThrowingOneIsContained) {
    int owned = 0, plain = 0;
    GameObject* console = GameObject::Create("console");
    AddGuiOverlay([&](ImmediateGui&) { ++owned; }, console);
    AddGuiOverlay([](ImmediateGui&) { throw std::runtime_error("draw failed"); });
    const int id = AddGuiOverlay([&](ImmediateGui&) { ++plain; });
    Frames(1);
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(plain, 2) << "an overlay after a throwing one still draws";
    EXPECT_TRUE(LoggedError("draw failed"));
    GameObject::Destroy(console);
    Frames(1);
    EXPECT_EQ(owned, 2);
    RemoveGuiOverlay(id);
    Frames(1);
    EXPECT_EQ(plain, 4);
}

// Offsets add up: window (100, 50), group (10, 20) and label (1, 2) put the label at (111, 72).
// The title takes no room from the content.
TEST_F(GuiTest, WindowsAndGroupsOffsetTheirContent) {
    AddGuiOverlay([](ImmediateGui& g) {
        g.Window(
            7, {100, 50, 300, 200},
            [&g](int id) {
                EXPECT_EQ(id, 7);
                g.BeginGroup({10, 20, 100, 100});
                g.Label({1, 2, 30, 10}, "inner");
                g.EndGroup();
            },
            "title");
        g.EndGroup(); // unbalanced: warned, harmless
    });
    Frames(1);
    // A named copy keeps the iterator from find_if and the end() it is compared with on the same
    // list.
    const auto drawn = gui.Drawn();
    const auto inner = std::ranges::find_if(drawn, [](const GuiCall& c) { return c.text == "inner"; });
    ASSERT_NE(inner, drawn.end());
    EXPECT_EQ(inner->screenRect, (Rect{111, 72, 30, 10}));
    EXPECT_TRUE(LoggedWarning("EndGroup without its Begin"));
}

} // namespace
