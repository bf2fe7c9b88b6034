/*
 * Checks how sprite buttons select, press, disable and redraw, by calling them directly and by
 * feeding pointer states through the event system. A fixture builds the buttons and records their
 * sounds and clicks, so that a test can compare whole sequences. The last selected button and the
 * sound hook are static, so the fixture resets them around the tests. Colour and scale changes
 * take time, so tests advance the engine clock before checking final values. The last two tests
 * cover a canvas button and a button built by the layout helper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "support/EngineTest.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::SpriteRenderer;
using Engine::Vec2;
using Engine::Vec3;
using SF::SpriteButton;
using State = SF::SpriteButton::State;

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Compares with a tolerance of 0.001 per channel, because a colour reached by a tween need not
// match its target bit for bit.
bool Near(Color a, Color b) {
    auto close = [](float x, float y) { return std::abs(x - y) < 1e-3f; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// Holds what the buttons report back: their callbacks append to the two vectors below, so the
// order of events can be checked as well as their number.
class SpriteButtonTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SpriteButton::ResetStatics();
        BW::ResetHooks();
        // Assigned after the resets so that they cannot undo it. The lambda keeps a pointer to
        // this fixture, while the hook itself is static and outlives it.
        SpriteButton::PlaySound = [this](const std::string& id) { sounds.push_back(id); };
    }
    void TearDown() override {
        // Drops the lambda that points to this fixture. GoogleTest builds a new fixture for the
        // next test, so a hook left here would write into a dead one.
        SpriteButton::PlaySound = nullptr;
        BW::ResetHooks();
        EngineTest::TearDown();
    }

    // A 2-unit square button with a marker child, at (x, 0); set up when it becomes active.
    SpriteButton* MakeButton(const std::string& name, float x = 0, bool withMarker = true) {
        auto* o = GameObject::Create(name);
        // Inactive while it is being built: set-up runs on activation and has to find the sprite,
        // colours and marker already in place. Activating earlier would let it run on a half-built
        // button.
        o->SetActive(false);
        o->transform().localPosition = {x, 0, 0};
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->sprite = "idle";
        sprite->color = kBlue;
        o->AddComponent<Engine::BoxCollider2D>()->size = {2, 2};
        auto* b = o->AddComponent<SpriteButton>();
        b->DisabledColor = kGrey;
        if (withMarker) {
            auto* marker = GameObject::Create(name + "Marker", o);
            marker->AddComponent<SpriteRenderer>()->sprite = "marker";
            b->SelectedMarker = marker;
        }
        // The name is captured by value, since the callback runs long after this function has
        // returned.
        b->onClick = [this, name] { clicks.push_back(name); };
        o->SetActive(true);
        return b;
    }

    static bool MarkerShown(SpriteButton* b) { return b->SelectedMarker.Get()->activeSelf(); }

    std::vector<std::string> sounds;
    std::vector<std::string> clicks;
};

// The inhibit time counts from the last accepted press, disabled buttons included.
TEST_F(SpriteButtonTest, PressesWithinTheInhibitTimeAreIgnored) {
    struct Case {
        double gap;
        bool disabled;
        int clicks;
        std::vector<std::string> sounds;
    };
    // With a gap of 1.0 the second press is dropped, leaving one click. With 1.2 it is accepted,
    // but the button is already selected, so only PRESSED is added and SELECTED is not repeated.
    // The disabled rows expect neither clicks nor sounds.
    const std::vector<Case> cases{
        {1.0, false, 1, {"SELECTED", "PRESSED"}},
        {1.2, false, 2, {"SELECTED", "PRESSED", "PRESSED"}},
        {1.0, true, 0, {}},
        {1.2, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " disabled " << c.disabled);
        sounds.clear();
        clicks.clear();
        auto* b = MakeButton("Play");
        if (c.disabled) b->DoDisable();
        RunSeconds(1.5); // away from the start of the clock
        b->Launched();
        EXPECT_EQ(SpriteButton::LastSelected(), b); // a press selects, even a disabled button
        RunSeconds(c.gap);
        b->Launched();
        EXPECT_EQ(static_cast<int>(clicks.size()), c.clicks);
        EXPECT_EQ(sounds, c.sounds);
        if (c.disabled) {
            EXPECT_FALSE(MarkerShown(b));
        }
        // Removes the button and lets a frame pass, so that the next case starts without a
        // selected button left over from this one.
        GameObject::Destroy(&b->gameObject());
        Frames(1);
    }
}

TEST_F(SpriteButtonTest, CallbackAndCustomSoundsFollowThePress) {
    auto* b = MakeButton("Play");
    b->PressedSoundID = "CLICK";
    b->SelectedSoundID = "HOVER";
    int called = 0;
    b->Launched([&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"HOVER", "CLICK"}));
    b->InhibitSoundOnPressed = true;
    b->InhibitTime = 0; // no gate at all
    // No time passes between the two presses, so this one counts only because the inhibit time is
    // zero. The button is already selected, which rules out a second HOVER, and the flag silences
    // CLICK, so the sound count stays at 2.
    b->Launched([&] { ++called; });
    EXPECT_EQ(called, 2);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(SpriteButtonTest, OneSelectedButtonAndADestroyedOneCountsAsNone) {
    auto* a = MakeButton("A", -3);
    auto* b = MakeButton("B", 3);
    EXPECT_FALSE(MarkerShown(a)); // hidden at set-up
    a->Selected(false);
    EXPECT_TRUE(MarkerShown(a));
    EXPECT_EQ(a->CurrentState, State::SELECTED);
    // Selecting b also deselects a: its marker is hidden and its state returns to DEFAULT without
    // a call on a itself.
    b->Selected(false);
    EXPECT_FALSE(MarkerShown(a));
    EXPECT_EQ(a->CurrentState, State::DEFAULT);
    EXPECT_EQ(SpriteButton::LastSelected(), b);

    GameObject::Destroy(&b->gameObject());
    Frames(1);
    EXPECT_EQ(SpriteButton::LastSelected(), nullptr);
    a->Selected(false); // must not reach the destroyed button
    EXPECT_EQ(SpriteButton::LastSelected(), a);
    EXPECT_TRUE(MarkerShown(a));
}

// A redraw that is not forced while selected must not replay the select sound and punch.
TEST_F(SpriteButtonTest, RedrawingASelectedButtonDoesNotReplayItsSound) {
    auto* b = MakeButton("Play");
    b->Selected(false);
    b->SetDefaultColor(kGrey);
    b->DoColorAccordingToState(false);
    EXPECT_EQ(sounds, std::vector<std::string>{"SELECTED"});
    // Forcing the redraw does replay the select sound, which shows that the silence above comes
    // from the argument and not from a button that has gone quiet.
    b->DoColorAccordingToState(true);
    EXPECT_EQ(sounds, (std::vector<std::string>{"SELECTED", "SELECTED"}));
}

TEST_F(SpriteButtonTest, DisableRecoloursAndSwapsTheSpriteEnableRestoresThem) {
    auto* b = MakeButton("Play");
    b->DisabledSprite = "off";
    auto* sprite = b->GetCurrentSprite();
    b->DoDisable();
    EXPECT_TRUE(b->Disabled());
    EXPECT_EQ(sprite->sprite, "off");
    // Sprite and state change at once, but the colour is tweened, so it is checked only after 0.3
    // seconds.
    RunSeconds(0.3);
    EXPECT_TRUE(Near(sprite->color, kGrey));

    b->DoEnable();
    EXPECT_FALSE(b->Disabled());
    EXPECT_EQ(b->CurrentState, State::DEFAULT);
    EXPECT_EQ(sprite->sprite, "idle");
    RunSeconds(0.3);
    EXPECT_TRUE(Near(sprite->color, kBlue));

    // A disabled button's default colour change waits for it to be enabled.
    b->DoDisable();
    RunSeconds(0.3);
    b->SetDefaultColor(Color::White());
    RunSeconds(0.3);
    EXPECT_TRUE(Near(sprite->color, kGrey));
}

TEST_F(SpriteButtonTest, DuringATransitionStatesChangeWithoutTweensOrPunch) {
    bool transitioning = true;
    // The hook reads the local variable by reference, so setting it to false further down ends the
    // transition for the button too.
    BW::Hooks().Transitioning = [&] { return transitioning; };
    auto* b = MakeButton("Play");
    b->AlsoScaleOnLaunch = true;
    auto* sprite = b->GetCurrentSprite();
    b->DoDisable();
    RunSeconds(0.3);
    EXPECT_EQ(b->CurrentState, State::DISABLED);
    // Still the original blue after 0.3 seconds, although the state is already DISABLED: the state
    // change goes through while the colour tween is left out.
    EXPECT_EQ(sprite->color, kBlue);

    b->DoEnable();
    b->Launched();
    EXPECT_FALSE(b->IsScalingDownUp());
    EXPECT_EQ(clicks.size(), 1u);

    transitioning = false;
    // Waits out the inhibit time since the press above, or the next one would be ignored and no
    // punch would start.
    RunSeconds(1.2);
    b->Launched();
    EXPECT_TRUE(b->IsScalingDownUp());
    RunSeconds(0.3);
    EXPECT_FALSE(b->IsScalingDownUp());
}

// A stretched or mirrored button keeps its shape after the press feedback.
TEST_F(SpriteButtonTest, PunchScaleRestoresEveryAxis) {
    auto* b = MakeButton("Play");
    // Unequal axes and a negative x would show up a punch that ends by setting one uniform scale,
    // such as 1, on all axes.
    b->transform().localScale = {-2, 1, 1};
    b->DoPunchScale();
    b->DoPunchScale(); // busy: ignored
    // Samples the punch midway, when y has dropped below 1. After 0.25 seconds in total it must be
    // over and the scale back at (-2, 1, 1).
    RunSeconds(0.05);
    EXPECT_LT(b->transform().localScale.y, 1.0f);
    RunSeconds(0.2);
    const Vec3 s = b->transform().localScale;
    EXPECT_FLOAT_EQ(s.x, -2);
    EXPECT_FLOAT_EQ(s.y, 1);
    EXPECT_FLOAT_EQ(s.z, 1);
    EXPECT_FALSE(b->IsScalingDownUp());
}

TEST_F(SpriteButtonTest, MissingSpriteOrMarkerAreReportedSafely) {
    auto* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    auto* b = bare->AddComponent<SpriteButton>();
    bare->SetActive(true);
    EXPECT_TRUE(LoggedError("Bare has no sprite!"));
    try {
        // Called directly, set-up throws to the caller; when activation ran it above, the same
        // text was found in the log instead.
        b->SetupOnAwake();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bare has no sprite!");
    }
    b->DoFlash();
    EXPECT_TRUE(Logged("No sprite", Engine::LogType::Info));

    auto* plain = MakeButton("Plain", 0, false);
    // Without a marker the state still changes, but the select sound that a button with a marker
    // plays is not heard.
    plain->Selected(false);
    EXPECT_EQ(plain->CurrentState, State::SELECTED);
    EXPECT_TRUE(sounds.empty());
}

// The road from the pointer: enter selects, a click presses; a disabled button ignores both.
TEST_F(SpriteButtonTest, PointerReachesEnabledButtonsOnly) {
    Engine::Screen::SetSize(1000, 1000);
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<Engine::Camera>(); // x, y in [-5, 5]: 100 pixels a unit
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto* on = MakeButton("On", -3);
    auto* off = MakeButton("Off", 3);
    off->DoDisable();
    // Turns a world x at height 0 into pixels: x = 3 gives (800, 500) and x = -3 gives (200, 500),
    // the centres of the two buttons.
    auto at = [](float x) { return Vec2{500 + 100 * x, 500}; };
    // Plays a move, a press and a release at one point, in the order the event system would meet
    // them.
    auto click = [](Vec2 p) {
        Engine::UI::SetPointer({p, false, false, false});
        Engine::UI::SetPointer({p, true, true, false});
        Engine::UI::SetPointer({p, false, false, true});
    };
    click(at(3));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(SpriteButton::LastSelected(), off); // the press still selects it, as from code
    EXPECT_EQ(off->CurrentState, State::SELECTED);

    RunSeconds(1.5);
    // Only moves the pointer over the button, which is enough to select it and show its marker
    // before any press.
    Engine::UI::SetPointer({at(-3), false, false, false});
    EXPECT_EQ(SpriteButton::LastSelected(), on);
    EXPECT_TRUE(MarkerShown(on));
    click(at(-3));
    EXPECT_EQ(clicks, std::vector<std::string>{"On"});
}

TEST_F(SpriteButtonTest, UIButtonDimsItsLabelWhenDisabledAndPunchesOnPress) {
    Engine::Screen::SetSize(1000, 1000);
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* o = GameObject::Create("Ok", canvas);
    Engine::RectLayout& r = o->transform().rect;
    // With anchors and pivot at the corner, the rectangle runs from (100, 100) to (200, 150), so
    // the pointer at (120, 120) used below lies inside it.
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = {100, 100};
    r.sizeDelta = {100, 50};
    o->AddComponent<Engine::UIImage>();
    auto* button = o->AddComponent<SF::UIButtonDefault>();
    auto* label = GameObject::Create("Label", o)->AddComponent<Engine::UIText>();
    Frames(1);

    button->interactable = false;
    // The label follows the interactable flag when a frame runs, so the alpha is read one frame
    // after the change.
    Frames(1);
    EXPECT_FLOAT_EQ(label->color.a, 0.3f);
    button->interactable = true;
    Frames(1);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);

    Engine::UI::SetPointer({{120, 120}, false, false, false});
    Frames(1);
    Engine::UI::SetPointer({{120, 120}, true, true, false});
    Frames(1);
    bool shrank = false;
    // Looks for a shrink in any of 15 frames while the pointer is held, so the test does not
    // depend on the exact frame in which the punch dips.
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        shrank = shrank || o->transform().localScale.x < 1.0f;
    }
    EXPECT_TRUE(shrank);
    Engine::UI::SetPointer({{120, 120}, false, false, true});
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(o->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(o->transform().localScale.z, 1.0f);
}

// The screens' buttons keep dark text on their pale cards whatever the pointer did: hovered,
// pressed (selected) and left again.
TEST_F(SpriteButtonTest, ALayoutButtonsTextStaysDarkOnEveryState) {
    GameObject* parent = GameObject::Create("Screen");
    SF::Layout::ButtonParts parts = SF::Layout::Button(*parent, "Play", "Play", {0, 0}, {3, 0.9f}, [] {});
    // Dark enough to read on a card: well below the middle grey.
    auto dark = [&parts] {
        // Reads the label again on every call, so the one lambda serves all the states. The
        // weights add up to 1: a grey of 0.3 gives 0.3 and passes, while 0.5 fails.
        const Color c = parts.label->color;
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 0.35f;
    };
    ASSERT_TRUE(dark());
    parts.button->Rollover();
    EXPECT_TRUE(dark()) << "hovered";
    parts.button->Launched();
    RunSeconds(0.5);
    EXPECT_TRUE(dark()) << "pressed";
    parts.button->Rollout();
    // Gives any colour change started by leaving the button time to finish, so that the resting
    // colour is the one judged.
    RunSeconds(0.5);
    EXPECT_TRUE(dark()) << "selected, the pointer gone";
}

} // namespace
