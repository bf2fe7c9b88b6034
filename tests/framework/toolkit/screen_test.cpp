/*
 * Covers the screen helpers, sprite and text fitting, animator parameter lookup, colour and
 * visibility extensions, the debug manager's time-scale keys and the flickering light. Everything
 * runs on a fixed 800 by 600 screen, from which the expected numbers follow. The debug tests build
 * a root manager, a canvas, a panel and a text, let some frames pass so that the debug manager can
 * set itself up, then feed keys into the input by hand and call its methods directly.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Images.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/FrameworkTest.h"
#include "framework/core/SimpleGameManager.h"
#include "framework/debug/DebugManager.h"
#include "framework/scene/LightFlicker.h"
#include "framework/toolkit/RendererExtensions.h"
#include "framework/toolkit/TTScreen.h"

namespace {

namespace TT = BW::TT;
using Engine::GameObject;

class ScreenTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Screen::SetSize(800, 600);
    }
    // The orthographic size is half the height of the view in world units, so 5 gives a view 10
    // units high and, at 800 by 600, 13.33 wide.
    Engine::Camera* MakeCamera(float orthoSize) {
        GameObject* object = GameObject::Create("Camera");
        object->SetTag("MainCamera");
        // Set back along z, so that objects placed at z = 0 lie in front of the camera.
        object->transform().localPosition = {0, 0, -10};
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->orthographicSize = orthoSize;
        return camera;
    }
};

TEST_F(ScreenTest, OutOfScreenByOnePixel) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas);
    auto& rect = panel->transform().rect;
    // With anchors and pivot in the lower left corner, the anchored position and the size read
    // directly as pixels from that corner.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.sizeDelta = {800, 600};
    EXPECT_FALSE(TT::IsOutOfScreen(*panel)) << "exactly the screen";
    rect.sizeDelta = {801, 600};
    EXPECT_TRUE(TT::IsOutOfScreen(*panel)) << "one pixel beyond the right edge";
    rect.sizeDelta = {100, 100};
    // The panel is now far smaller than the screen, so only the single pixel past the left edge
    // can put it outside.
    rect.anchoredPosition = {-1, 0};
    EXPECT_TRUE(TT::IsOutOfScreen(*panel));
    // The rectangle is centred on the origin: x runs from -400 to 400 and y from -300 to 300.
    EXPECT_EQ(TT::ScreenRect(), (Engine::Rect{-400, -300, 800, 600}));
}

TEST_F(ScreenTest, PointerOverUIWithAndWithoutATag) {
    GameObject::Create("Events")->AddComponent<Engine::EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    GameObject* button = GameObject::Create("Button", canvas);
    button->SetTag("Generic/FirstImage");
    button->transform().rect.sizeDelta = {100, 100};
    button->AddComponent<Engine::UIImage>();
    // The pointer is at the centre of the screen, where the 100-pixel button lies. The later
    // position, (10, 10), is well clear of it.
    Engine::UI::SetPointer({{400, 300}});
    EXPECT_TRUE(TT::IsPointerOverUIObject());
    EXPECT_TRUE(TT::IsPointerOverUIObject("Generic/FirstImage"));
    EXPECT_FALSE(TT::IsPointerOverUIObject("Generic/SecondImage"));
    Engine::UI::SetPointer({{10, 10}});
    EXPECT_FALSE(TT::IsPointerOverUIObject());
}

TEST_F(ScreenTest, FitSpriteCoversTheLongerSide) {
    MakeCamera(5);                                   // 800 x 600: a view 13.33 x 10 units
    Engine::Images::Register("bg", {200, 100, 100}); // 2 x 1 units
    GameObject* object = GameObject::Create("Bg");
    object->transform().localPosition = {3, 4, 1};
    auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
    sprite->sprite = "bg";
    TT::FitSpriteToCamera(object->transform(), *sprite);
    EXPECT_EQ(object->transform().Position(), (Engine::Vec3{0, 0, 0}));
    // The longer side of the view, 13.33 units, divided by the sprite's width of 2 gives 6.67. The
    // same factor is used for y, so the picture keeps its proportions.
    EXPECT_NEAR(object->transform().localScale.x, (10.0f * 800 / 600) / 2, 1e-4);
    EXPECT_NEAR(object->transform().localScale.y, (10.0f * 800 / 600) / 2, 1e-4);
    EXPECT_EQ(object->transform().localScale.z, 0);
}

TEST_F(ScreenTest, FitImageToTextScalesByLineCount) {
    GameObject* object = GameObject::Create("Balloon");
    auto* text = object->AddComponent<Engine::WorldText>();
    auto* bg = GameObject::Create("Bg")->AddComponent<Engine::SpriteRenderer>();
    // Starting from a y scale of 2 shows that the line ratio multiplies the old scale and does not
    // replace it: 2 * 3 / 1 = 6.
    bg->transform().localScale = {1, 2, 1};
    TT::FitImageToText(*text, "one\ntwo\nthree", *bg);
    EXPECT_EQ(text->text(), "one\ntwo\nthree");
    EXPECT_NEAR(bg->transform().localScale.y, 6.0f, 1e-4) << "three lines over one";
}

TEST_F(ScreenTest, AnimatorParameters) {
    std::string error;
    auto controller = Engine::AnimatorController::FromJson(
        R"({"name":"c","parameters":[{"name":"Speed","type":"float"}],"layers":[{"name":"Base","states":[{"name":"Idle"}]}]})",
        error);
    ASSERT_TRUE(controller) << error;
    auto* animator = GameObject::Create("A")->AddComponent<Engine::Animator>();
    EXPECT_FALSE(TT::ContainsParam(*animator, "Speed")) << "no controller yet";
    animator->SetController(controller);
    EXPECT_TRUE(TT::ContainsParam(*animator, "Speed"));
    // Parameter names are matched by case.
    EXPECT_FALSE(TT::ContainsParam(*animator, "speed"));
}

TEST_F(ScreenTest, ColourAndVisibilityExtensions) {
    using KX::QoExtensions::SpriteExtensions;
    using KX::QoExtensions::UIExtensions;
    auto* sprite = GameObject::Create("S")->AddComponent<Engine::SpriteRenderer>();
    sprite->color = {0.1f, 0.2f, 0.3f, 1};
    SpriteExtensions::SetAlpha(*sprite, 0.5f);
    EXPECT_EQ(sprite->color, (Engine::Color{0.1f, 0.2f, 0.3f, 0.5f}));
    // The separate alpha argument wins over the 0.9 inside the colour.
    SpriteExtensions::SetColor(*sprite, {1, 0, 0, 0.9f}, 0.25f);
    EXPECT_EQ(sprite->color, (Engine::Color{1, 0, 0, 0.25f}));
    auto* image = GameObject::Create("I")->AddComponent<Engine::UIImage>();
    // Called through the base type, so the extension is shown to need no more than a Graphic.
    Engine::Graphic& graphic = *image;
    UIExtensions::SetAlpha(graphic, 0.3f);
    EXPECT_EQ(image->color.a, 0.3f);

    Engine::Camera* camera = MakeCamera(5);
    Engine::Images::Register("dot", {100, 100, 100});
    sprite->sprite = "dot";
    EXPECT_TRUE(BW::RendererExtensions::IsVisibleFrom(*sprite, *camera));
    // The view reaches about 6.67 units to either side, so a one-unit sprite at x = 20 is well
    // outside it.
    sprite->transform().localPosition = {20, 0, 0};
    EXPECT_FALSE(BW::RendererExtensions::IsVisibleFrom(*sprite, *camera));
}

// ---- debug manager and light flicker ----

class TestDebugManager : public BW::DebugManager {
  public:
    // Shows that the start hook ran exactly once.
    int starts = 0;

  protected:
    void OnStart() override { ++starts; }
};

class TestRoot : public BW::SimpleGameManager {
  public:
    // Set in the constructor, so the flag is already in place when the debug manager is added and
    // starts.
    explicit TestRoot(bool production) { Production = production; }

  protected:
    // Puts this root in the injected instance. The two overrides below are empty, so none of the
    // base class's own work for those steps runs.
    void SetConcreteInstance() override { InjectedReferrableInstance = this; }
    void OnStart() override {}
    void SetPlayStateToRunAndFirstStartTime() override {}
};

class DebugManagerTest : public ScreenTest {
  protected:
    // The canvas and panel are assigned after the component was added, so a test has to run frames
    // before it checks anything that the manager's setup produces.
    TestDebugManager* MakeDebug(bool production) {
        GameObject::Create("Root")->AddComponent<TestRoot>(production);
        GameObject* canvasObject = GameObject::Create("DebugCanvas");
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        panel = GameObject::Create("Panel", canvasObject);
        text = GameObject::Create("Text", panel)->AddComponent<Engine::UIText>();
        auto* debug = canvasObject->AddComponent<TestDebugManager>();
        debug->DebugCanvas = canvas;
        debug->DebugPanel = panel;
        return debug;
    }
    void PressKeys(std::initializer_list<Engine::Key> keys) {
        // Keys are never released here. Opening a new input frame stops a key from an earlier call
        // from counting as a new press: Num2 is still held when Num5 is tried.
        Engine::TheInput().BeginFrame();
        for (Engine::Key k : keys)
            Engine::TheInput().SetKey(k, true);
    }
    Engine::Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    Engine::UIText* text = nullptr;
};

TEST_F(DebugManagerTest, TimeScaleKeysTakeTheFirstKeyDown) {
    TestDebugManager* debug = MakeDebug(false);
    Frames(2);
    EXPECT_EQ(debug->starts, 1);
    EXPECT_TRUE(debug->SetupState.IsSetupped());
    EXPECT_EQ(debug->DebugText(), static_cast<Engine::Text*>(text));
    struct Case {
        std::initializer_list<Engine::Key> keys;
        float scale;
    };
    // Where two keys are given, only one scale is applied: 0.5 for Num2 with Num4, and 1 for Num4
    // with Num3 although Num4 is listed first.
    for (const Case& c : {Case{{Engine::Key::Num2, Engine::Key::Num4}, 0.5f}, Case{{Engine::Key::Num5}, 5},
                          Case{{Engine::Key::Num1}, 0.1f}, Case{{Engine::Key::Num4, Engine::Key::Num3}, 1}}) {
        PressKeys(c.keys);
        debug->ChangeTimeScale();
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.scale);
        EXPECT_FLOAT_EQ(Engine::Time::tweenTimeScale(), 1) << "the engine scale only";
    }
    debug->OpenCloseDebug();
    EXPECT_FALSE(panel->activeSelf());
    // The last case left the scale at 1, so a key that was still obeyed would show as a change.
    PressKeys({Engine::Key::Num4});
    debug->ChangeTimeScale();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1) << "ignored while the panel is hidden";
    debug->OpenCloseDebug();
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(DebugManagerTest, ProductionHidesTheCanvasAndIgnoresKeys) {
    TestDebugManager* debug = MakeDebug(true);
    Frames(2);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_EQ(debug->DebugText(), nullptr);
    EXPECT_TRUE(debug->SetupState.IsSetupped()) << "the manager keeps running on the canvas object";
    PressKeys({Engine::Key::Num5});
    debug->ChangeTimeScale();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(ScreenTest, LightFlickerStaysBetweenBaseAndBasePlusAdd) {
    GameObject* object = GameObject::Create("Lamp");
    auto* light = object->AddComponent<Engine::Light>();
    // Set before the flicker is added, because the flicker takes its base intensity when it is
    // created.
    light->intensity = 2;
    auto* flicker = object->AddComponent<BW::LightFlicker>();
    // Both start far outside the expected range, so the first frame replaces them.
    float lo = 99, hi = -99;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        lo = std::min(lo, light->intensity);
        hi = std::max(hi, light->intensity);
    }
    // With a base of 2 the light may rise by up to 1, which gives 2 to 3; 0.05 is the tolerance at
    // each end.
    EXPECT_GE(lo, 2 - 0.05f);
    EXPECT_LE(hi, 3 + 0.05f);
    EXPECT_GT(hi - lo, 0.1f) << "it does flicker";

    light->intensity = 10; // other code moves the light; a re-enable keeps the base from creation
    flicker->SetEnabled(false);
    flicker->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(flicker->BaseIntensity(), 2);
    EXPECT_LE(light->intensity, 3.05f);

    // With nothing to add, the light has no room above its base, so after the restart it has to
    // sit at exactly 2.
    flicker->addIntensity = 0;
    flicker->SetEnabled(false);
    flicker->SetEnabled(true);
    Frames(5);
    EXPECT_EQ(light->intensity, 2);
}

} // namespace
