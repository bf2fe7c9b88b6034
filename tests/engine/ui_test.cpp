// UI: canvas scaling, rectangles in screen pixels, canvas groups, buttons, the event system and
// the pointer: pointer-over-UI hits, and world colliders whose events reach the topmost only.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Drives the UI and pointer system with made-up pointer states and checks what reaches the
// objects. The fixture builds a camera, an event system and a square screen, so that world units
// and pixels convert easily. Listener components append the events they get to this shared
// journal, and Take hands the lines over and empties it, so a check sees only what happened since
// the one before. The order of pointer calls matters, because enter, exit and click depend on
// where the pointer was and what was pressed earlier.
std::vector<std::string> journal;

// Writes "<object>:<event>" for every pointer event it gets.
class Listener : public Component, public PointerHandler {
  public:
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }

  private:
    // The line carries the object's name, so two listeners on one object write the same line
    // twice.
    void Note(const char* what) { journal.push_back(name() + ":" + what); }
};

// Holds the scene the tests share, with helpers that build world buttons and panels and feed the
// pointer.
class UiTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is a global and would otherwise carry lines over from the test before.
        journal.clear();
        Screen::SetSize(1000, 1000);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().localPosition = {0, 0, -10};
        camera = cam->AddComponent<Camera>(); // the view is x, y in [-5, 5]: 100 pixels a unit
        // Pointer events are delivered only while an event system is enabled; one test switches
        // this one off to show it.
        system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A sprite button in the world, centred at (x, y) (world units), 2 units square.
    GameObject* WorldButton(const std::string& name, float x, float y, int order, float z = 0) {
        auto* o = GameObject::Create(name);
        o->transform().localPosition = {x, y, z};
        o->AddComponent<SpriteRenderer>()->sortingOrder = order;
        // The collider is what the pointer hits; the sprite beside it supplies the sorting order
        // that ranks overlapping buttons.
        o->AddComponent<BoxCollider2D>()->size = {2, 2};
        o->AddComponent<Listener>();
        return o;
    }

    GameObject* MakeCanvas(int order = 0) {
        auto* c = GameObject::Create("Canvas");
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }

    // A UI image at a pixel rectangle of the (unscaled) canvas.
    GameObject* Panel(GameObject* canvas, const std::string& name, Rect pixels) {
        auto* o = GameObject::Create(name, canvas);
        RectLayout& r = o->transform().rect;
        // With both anchors and the pivot at the bottom-left corner, anchoredPosition is the
        // panel's lower-left pixel and sizeDelta is its plain size.
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.anchoredPosition = {pixels.x, pixels.y};
        r.sizeDelta = {pixels.width, pixels.height};
        o->AddComponent<UIImage>();
        return o;
    }

    // The world point (x, y) in screen pixels.
    static Vec2 At(float x, float y) { return {500 + 100 * x, 500 + 100 * y}; }

    // The three flags mean went down, is held and went up. Move leaves them all false, even
    // between a Press and a Release; the pressed object is remembered until the release.
    void Move(Vec2 p) { UI::SetPointer({p, false, false, false}); }
    void Press(Vec2 p) { UI::SetPointer({p, true, true, false}); }
    void Release(Vec2 p) { UI::SetPointer({p, false, false, true}); }
    void Click(Vec2 p) {
        Press(p);
        Release(p);
    }
    // Returns the lines so far and leaves the journal empty in one step.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    Camera* camera = nullptr;
    EventSystem* system = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(UiTest, CanvasScalerFactorsFromTheScreenSize) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // The two ratios are blended as powers, not averaged. For 1920x540 the width ratio is 1 and
    // the height ratio 0.5: match 0 gives 1, match 1 gives 0.5, and match 0.5 gives the square
    // root of 0.5, about 0.707.
    const Case cases[] = {
        {{1920, 1080}, 0, 1},
        {{3840, 2160}, 0, 2},
        {{960, 540}, 1, 0.5f},
        {{1920, 540}, 0, 1},
        {{1920, 540}, 1, 0.5f},
        {{1920, 540}, 0.5f, 0.70710678f},
        {{3840, 1080}, 0.5f, 1.41421356f},
        {{1280, 1024}, 2, 1024.0f / 1080.0f}, // match is clamped to 0..1
    };
    CanvasScaler scaler;
    scaler.referenceResolution = {1920, 1080};
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.factor, 1e-5) << c.screen.x << "x" << c.screen.y;
    }
    // In this mode the screen size and the reference resolution play no part.
    scaler.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    scaler.constantScaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({640, 480}), 1.5f);
    // The mode has to go back to scaling, or the zero reference below would not be used at all.
    scaler.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({640, 480}), 1); // a bad reference never divides by zero
}

TEST_F(UiTest, RectanglesPlaceTheirCornersInScreenPixels) {
    Screen::SetSize(1920, 1080);
    auto* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {960, 540}; // two pixels a unit

    struct Case {
        const char* name;
        // The initialisers give anchorMin, anchorMax, pivot, sizeDelta and anchoredPosition, in
        // that order.
        RectLayout rect;
        Vec3 localScale;
        Rect expected; // screen pixels
    };
    // The canvas is 960x540 units at two pixels each. With stretched anchors sizeDelta adds to the
    // anchored span: 960 - 20 = 940 units, or 1880 pixels, with a margin of 20 pixels on both
    // sides. The last case keeps its pivot corner at the screen centre and grows to 100 * 2 * 2 =
    // 400 by 100 * 0.5 * 2 = 100.
    const Case cases[] = {
        {"centred 100x50",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}},
         {1, 1, 1},
         {860, 490, 200, 100}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 5}}, {1, 1, 1}, {10, 10, 20, 20}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}},
         {1, 1, 1},
         {20, 20, 1880, 1040}},
        {"top strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}}, {1, 1, 1}, {0, 1000, 1920, 80}},
        {"scaled about its pivot",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}},
         {2, 0.5f, 1},
         {960, 540, 400, 100}},
    };
    for (const Case& c : cases) {
        auto* o = GameObject::Create(c.name, canvas);
        o->transform().rect = c.rect;
        o->transform().localScale = c.localScale;
        const Rect r = UI::ScreenRect(*o);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.name;
    }

    // A child anchors in its parent's rectangle; localPosition adds to the anchored position.
    auto* parent = GameObject::Create("Parent", canvas);
    // The parent spans 10 .. 210 by 10 .. 110 units.
    parent->transform().rect = {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 10}};
    auto* child = GameObject::Create("Child", parent);
    // Anchors and pivot are all top-right, so the child's top-right corner would sit at (210,
    // 110); the localPosition below pulls it 5 units left, to 205 units or 410 pixels.
    child->transform().rect = {{1, 1}, {1, 1}, {1, 1}, {20, 10}, {0, 0}};
    child->transform().localPosition = {-5, 0, 0};
    const auto corners = UI::GetWorldCorners(*child);
    EXPECT_NEAR(corners[2].x, (10 + 200 - 5) * 2, 1e-3); // top-right
    EXPECT_NEAR(corners[2].y, (10 + 100) * 2, 1e-3);
    EXPECT_NEAR(corners[0].x, (10 + 200 - 5 - 20) * 2, 1e-3); // bottom-left
    EXPECT_NEAR(corners[1].y, (10 + 100) * 2, 1e-3);          // top-left
    EXPECT_NEAR(corners[3].y, (10 + 90) * 2, 1e-3);           // bottom-right
}

TEST_F(UiTest, CanvasGroupAlphaIsTheProductOfTheGroupsAbove) {
    struct Case {
        float outer, middle, inner;
        bool middleEnabled, innerIgnoresParents;
        float expected;
    };
    // The third case multiplies all three: 0.5 * 0.4 * 0.5 = 0.1. With the middle group disabled
    // 0.5 * 0.5 = 0.25 remains, and when the inner group ignores its parents only its own 0.5
    // counts.
    const Case cases[] = {
        {1, 1, 1, true, false, 1},
        {0.5f, 0.5f, 1, true, false, 0.25f},
        {0.5f, 0.4f, 0.5f, true, false, 0.1f},
        {0.5f, 0.4f, 0.5f, false, false, 0.25f}, // a disabled group counts for nothing
        {0.5f, 0.4f, 0.5f, true, true, 0.5f},
        {2, 1, 1, true, false, 1}, // alphas clamp to 0..1
    };
    for (const Case& c : cases) {
        auto* a = GameObject::Create("A");
        auto* b = GameObject::Create("B", a);
        auto* d = GameObject::Create("C", b);
        // The leaf has no group of its own, so its alpha comes entirely from the objects above it.
        auto* leaf = GameObject::Create("Leaf", d);
        a->AddComponent<CanvasGroup>()->alpha = c.outer;
        auto* mid = b->AddComponent<CanvasGroup>();
        mid->alpha = c.middle;
        mid->SetEnabled(c.middleEnabled);
        auto* in = d->AddComponent<CanvasGroup>();
        in->alpha = c.inner;
        in->ignoreParentGroups = c.innerIgnoresParents;
        EXPECT_NEAR(CanvasGroup::EffectiveAlpha(*leaf), c.expected, 1e-6);
    }
}

TEST_F(UiTest, OnlyTheTopmostColliderGetsThePointer) {
    struct Case {
        const char* name;
        int orderA, orderB;
        // The camera stands at z = -10, so the smaller z is the nearer one. Depth decides only
        // between equal orders: at z 5 against -5, order 11 still beats 10.
        float zA, zB;
        const char* top;
    };
    // A is created before B; both cover the pointer.
    const Case cases[] = {
        {"higher sorting order", 20, 15, 0, 0, "A"},  {"higher sorting order", 15, 20, 0, 0, "B"},
        {"same order: nearer z", 10, 10, -1, 0, "A"}, {"same order: nearer z", 10, 10, 0, -1, "B"},
        {"order beats z", 11, 10, 5, -5, "A"},        {"full tie: enabled last", 10, 10, 0, 0, "B"},
    };
    for (const Case& c : cases) {
        auto* a = WorldButton("A", 0, 0, c.orderA, c.zA);
        // A covers x from -1 to 1 and B from -0.5 to 1.5, so the pointer at 0.2 is over both, and
        // (4, 4) is over neither.
        auto* b = WorldButton("B", 0.5f, 0, c.orderB, c.zB);
        Move(At(0.2f, 0));
        Click(At(0.2f, 0));
        Move(At(4, 4)); // away
        const std::string t = c.top;
        EXPECT_EQ(Take(), (Lines{t + ":enter", t + ":down", t + ":up", t + ":click", t + ":exit"})) << c.name;
        // The pair is removed, and a frame run, so that it cannot compete with the next pair at
        // the same spot.
        GameObject::Destroy(a);
        GameObject::Destroy(b);
        Frames(1);
    }
}

TEST_F(UiTest, SortingGroupsAndLayersDecideTopmostColliders) {
    // The names run from back to front.
    SortingLayers::SetNames({"Back", "Default", "Front"});
    // Order 50 would win within one layer, but A is put in the back layer, where B's order 0 in
    // Default still beats it.
    auto* a = WorldButton("A", 0, 0, 50);
    a->GetComponent<SpriteRenderer>()->sortingLayerName = "Back";
    auto* b = WorldButton("B", 0, 0, 0);
    EXPECT_EQ(UI::TopmostColliderAt(At(0, 0))->gameObject().name(), "B"); // a front layer beats any order
    auto* figure = GameObject::Create("Figure");
    figure->AddComponent<SortingGroup>()->sortingOrder = 25;
    a->SetParent(figure);
    a->GetComponent<SpriteRenderer>()->sortingLayerName = "Default";
    EXPECT_EQ(UI::TopmostColliderAt(At(0, 0))->gameObject().name(), "A"); // the group's order counts
    (void)b;
}

TEST_F(UiTest, PressReleaseAndClickFollowThePressedObject) {
    WorldButton("A", -2, 0, 0);
    WorldButton("B", 2, 0, 0);
    // The press also brings the enter, as no Move came before it.
    Press(At(-2, 0));
    Move(At(2, 0));
    Release(At(2, 0)); // released over another object: up to the pressed one, no click
    EXPECT_EQ(Take(), (Lines{"A:enter", "A:down", "A:exit", "B:enter", "A:up"}));
    // The pointer already rests on B from the release, so no second enter is written.
    Press(At(2, 0));
    // B reaches only to y = 1, so (3, 3) is off it.
    Move(At(3, 3));
    Move(At(2, 0));
    Release(At(2, 0)); // left and came back before the release: a click
    EXPECT_EQ(Take(), (Lines{"B:down", "B:exit", "B:enter", "B:up", "B:click"}));
    UI::SetPointer({At(2, 0), true, false, true}); // down and up within one frame
    EXPECT_EQ(Take(), (Lines{"B:down", "B:up", "B:click"}));
}

TEST_F(UiTest, NothingReachesThePointerWithoutAnEventSystem) {
    WorldButton("A", 0, 0, 0);
    // A disabled event system is no longer the current one, and the click below reaches no
    // listener.
    system->SetEnabled(false);
    Click(At(0, 0));
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(UI::CurrentEventSystem());
    system->SetEnabled(true);
    Ref<EventSystem> saved = UI::CurrentEventSystem();
    EXPECT_TRUE(saved);
    // Destroying the object clears the saved handle too, so a Ref can be tested after its target
    // has gone, unlike a raw pointer.
    GameObject::Destroy(&system->gameObject());
    EXPECT_FALSE(saved); // a saved handle reads absent once its object is gone
}

TEST_F(UiTest, DestroyedOrDisabledHandlersAreSkippedSafely) {
    auto* a = WorldButton("A", 0, 0, 0);
    Press(At(0, 0));
    // A is destroyed while it is both hovered and pressed. The release and the move that follow
    // must not reach it, so up, click and exit are all missing below.
    GameObject::Destroy(a);
    Release(At(0, 0));
    Move(At(1, 1));
    EXPECT_EQ(Take(), (Lines{"A:enter", "A:down"}));

    // A handler that throws is logged; the others still get the event.
    struct Thrower : Component, PointerHandler {
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("bad handler"); }
    };
    auto* b = WorldButton("B", 0, 0, 0);
    b->AddComponent<Thrower>();
    // WorldButton has already added one Listener, so B now has two with the thrower between them.
    // Both down lines in the journal show that handlers before and after the exception were
    // called.
    b->AddComponent<Listener>();
    Press(At(0, 0));
    EXPECT_TRUE(LoggedError("bad handler"));
    EXPECT_EQ(Take(), (Lines{"B:enter", "B:enter", "B:down", "B:down"}));
}

TEST_F(UiTest, UIInFrontOfTheWorldTakesThePointer) {
    // The high order does not help: it ranks world objects among themselves, and the canvas at
    // order 0 still comes first.
    WorldButton("A", 0, 0, 100);
    auto* canvas = MakeCanvas();
    // The panel covers pixels 400 .. 600 both ways, the same area as A, and At(0, 0) is (500,
    // 500), in the middle of both.
    auto* panel = Panel(canvas, "Panel", {400, 400, 200, 200});
    panel->AddComponent<Listener>();
    Click(At(0, 0));
    EXPECT_EQ(Take(), (Lines{"Panel:enter", "Panel:down", "Panel:up", "Panel:click"}));

    // A graphic that does not take the pointer lets it through; so does a group that does not block.
    panel->GetComponent<UIImage>()->raycastTarget = false;
    // The pointer has not moved, but what it hits has changed, so the panel gets its exit before A
    // gets its enter.
    Click(At(0, 0));
    EXPECT_EQ(Take(), (Lines{"Panel:exit", "A:enter", "A:down", "A:up", "A:click"}));
    panel->GetComponent<UIImage>()->raycastTarget = true;
    // The group sits on the canvas and covers the panel below it. The panel's own raycastTarget is
    // on again, so only the group lets the pointer through; A is still hovered and gets no new
    // enter.
    canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click(At(0, 0));
    EXPECT_EQ(Take(), (Lines{"A:down", "A:up", "A:click"}));
}

TEST_F(UiTest, PointerOverUIListsHitsFrontFirstWithTags) {
    auto* back = MakeCanvas(0);
    auto* front = MakeCanvas(5);
    auto* a = Panel(back, "A", {0, 0, 500, 500});
    a->SetTag("Generic/FirstImage");
    auto* b = Panel(back, "B", {100, 100, 100, 100}); // later in the hierarchy: drawn over A
    auto* c = Panel(front, "C", {150, 150, 100, 100});
    c->SetTag("Generic/SecondImage");
    (void)b;
    // The point lies in all three panels: A spans 0 .. 500, B 100 .. 200 and C 150 .. 250. C comes
    // first because its canvas has the higher order.
    UI::SetPointer({{160, 160}, false, false, false});
    std::vector<UI::UIHit> hits;
    ASSERT_TRUE(UI::IsPointerOverUI(&hits));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "C");
    EXPECT_EQ(hits[0].tag, "Generic/SecondImage");
    EXPECT_EQ(hits[1].gameObject->name(), "B");
    EXPECT_EQ(hits[2].gameObject->name(), "A");
    EXPECT_EQ(hits[2].tag, "Generic/FirstImage");
    UI::SetPointer({{900, 900}, false, false, false});
    EXPECT_FALSE(UI::IsPointerOverUI());
    c->SetActive(false);
    // RaycastAll takes its own point, so it finds A and B although the pointer was last set to
    // (900, 900).
    EXPECT_EQ(UI::RaycastAll({160, 160}).size(), 2u);
}

TEST_F(UiTest, ButtonsClickWhenInteractableAndInvokeAlways) {
    auto* canvas = MakeCanvas();
    auto* o = Panel(canvas, "Play", {100, 100, 100, 50});
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    // clicks is captured by reference, so pointer clicks and Invoke add to the same count.
    button->onClick.AddListener([&] { ++clicks; });
    Click({120, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(system->currentSelectedGameObject(), o); // pressing a button selects it

    button->interactable = false;
    Click({120, 120});
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    auto* group = canvas->AddComponent<CanvasGroup>();
    // The button's own flag is true again here, so it is the group above that makes IsInteractable
    // false.
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Click({120, 120});
    EXPECT_EQ(clicks, 1);
    button->Invoke(); // firing from code ignores interactable
    EXPECT_EQ(clicks, 2);

    // Invoke lets a listener's exception reach the caller; the pointer's click logs it.
    group->interactable = true;
    // The counting listener goes first, leaving only the one that throws.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] { throw std::runtime_error("handler failed"); });
    EXPECT_THROW(button->Invoke(), std::runtime_error);
    Click({120, 120});
    EXPECT_TRUE(LoggedError("handler failed"));

    // A clone of a button starts without the code-added listeners.
    auto* copy = GameObject::Instantiate(*o, canvas);
    // The original still holds the throwing listener at this point, so a count of 0 shows that it
    // was not copied.
    EXPECT_EQ(copy->GetComponent<Button>()->onClick.listenerCount(), 0);
}

TEST_F(UiTest, ButtonStatesFollowThePointerAndSelection) {
    struct Recording : Button {
        std::vector<SelectionState> states;
        // Runs the base transition before recording the state, so the tint checked at the end is
        // really applied.
        void DoStateTransition(SelectionState s, bool instant) override {
            Button::DoStateTransition(s, instant);
            states.push_back(s);
        }
    };
    auto* canvas = MakeCanvas();
    auto* o = Panel(canvas, "Play", {100, 100, 100, 50});
    auto* button = o->AddComponent<Recording>();
    // Lets the button settle in Normal, the first recorded state. The later steps change one thing
    // and run a frame, which gives one new state each time.
    Frames(1);
    Move({120, 120});
    Frames(1);
    Press({120, 120});
    Frames(1);
    Release({120, 120});
    Frames(1); // pressed, so selected
    Move({900, 900});
    // Moving away alone is not enough: the click left the button selected, and it has to lose the
    // selection to return to Normal.
    system->SetSelectedGameObject(nullptr);
    Frames(1);
    button->interactable = false;
    Frames(1);
    using S = SelectionState;
    EXPECT_EQ(button->states,
              (std::vector<S>{S::Normal, S::Highlighted, S::Pressed, S::Selected, S::Normal, S::Disabled}));
    EXPECT_EQ(o->GetComponent<UIImage>()->tint, button->colors.disabled); // the base transition tints
}

} // namespace

namespace {

// The whole road a player's click takes: input script, input service, pointer dispatch, button.
TEST_F(UiTest, ScriptedClicksOnNamedObjectsReachUiButtonsAndWorldColliders) {
    auto* canvas = MakeCanvas();
    int uiClicks = 0;
    // The panel covers pixels 100 .. 300 by 100 .. 180, well away from the door at the screen
    // centre.
    Panel(canvas, "Play", {100, 100, 200, 80})->AddComponent<Button>()->onClick.AddListener([&] {
        ++uiClicks;
    });
    WorldButton("Door", 0, 0, 1);
    using Engine::InputScript;
    using Engine::ScriptTime;
    // Targets are given by name, not by position. No object is called Nobody, so the last click
    // has nothing to hit and must leave the counts alone.
    backend.LoadInputScript(InputScript{}
                                .ClickOn(ScriptTime::Frame(2), "Play")
                                .ClickOn(ScriptTime::Frame(4), "Door")
                                .ClickOn(ScriptTime::Frame(6), "Nobody"));
    // Eight frames leave room for the last scripted click, at frame 6.
    Frames(8);
    EXPECT_EQ(uiClicks, 1);
    // Looks for the click line alone, since the journal also holds the enter, down and up lines
    // around it.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Door:click"), journal.end());
}

} // namespace
