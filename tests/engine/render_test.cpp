// Render models: sprite sizes and bounds, sorting and the draw list, materials, effects, the
// screen, the headless frame recorder, and the reset between runs.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/headless/FrameRecorder.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Effects.h"
#include "engine/render/Images.h"
#include "engine/render/Layers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// The helpers return references to components living on the objects they create, so a reference is
// good for as long as its object exists. EngineTest supplies the frame stepping, the log checks
// and the engine reset that the tests rely on.
class RenderTest : public Testing::EngineTest {
  protected:
    // The tag is what lets Camera::main() find this camera in the draw-list test. It stands at z
    // -10, so a sprite at z -1 is 9 units away and one at z 1 is 11 units away; a larger z means
    // further back.
    Camera& MainCamera() {
        auto* o = GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->transform().localPosition = {0, 0, -10};
        return *o->AddComponent<Camera>();
    }
    // The object has no parent, so the local position given here is also its world position.
    // Callers that need a sorting layer, an image or a parent set it on the result.
    SpriteRenderer& Sprite(const std::string& name, int order = 0, Vec3 at = {}) {
        auto* o = GameObject::Create(name);
        o->transform().localPosition = at;
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sortingOrder = order;
        return *s;
    }
};

TEST_F(RenderTest, SpriteSizeComesFromItsImageOrItsDrawnSize) {
    // The drawn size is the pixel size divided by the third number: 200 / 100 = 2 wide and 400 /
    // 100 = 4 high.
    Images::Register("door", {200, 400, 100});
    auto& s = Sprite("Door");
    s.sprite = "door";
    EXPECT_EQ(s.DrawnSize(), (Vec2{2, 4}));
    s.size = {0.1f, 0.1f}; // ignored while simple
    EXPECT_EQ(s.DrawnSize(), (Vec2{2, 4}));
    // The size set earlier was kept although it had no effect, and it takes over as soon as the
    // mode is Sliced.
    s.drawMode = SpriteDrawMode::Sliced;
    EXPECT_EQ(s.DrawnSize(), (Vec2{0.1f, 0.1f}));
    s.sprite = "missing";
    s.drawMode = SpriteDrawMode::Simple;
    EXPECT_EQ(s.DrawnSize(), (Vec2{1, 1})); // an unknown image is one unit square, never zero
}

// Bounds are in world space. The centre is the parent position plus the scaled local one, 10 + 2 *
// 1 = 12 and 0 + 2 * 1 = 2, and the size is 3 * 2 = 6 by 1 * 2 = 2.
TEST_F(RenderTest, SpriteBoundsFollowPositionScaleAndRotation) {
    auto* parent = GameObject::Create("Room");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    auto* o = GameObject::Create("Body", parent);
    o->transform().localPosition = {1, 1, 0};
    auto* s = o->AddComponent<SpriteRenderer>();
    s->drawMode = SpriteDrawMode::Sliced;
    s->size = {3, 1};
    Bounds b = s->bounds();
    EXPECT_FLOAT_EQ(b.center.x, 12);
    EXPECT_FLOAT_EQ(b.center.y, 2);
    EXPECT_FLOAT_EQ(b.size.x, 6);
    EXPECT_FLOAT_EQ(b.size.y, 2);
    // A quarter turn swaps the sides of the enclosing box, so 6 by 2 becomes 2 by 6. The centre
    // stays at y 2, which puts the lower edge at 2 - 6 / 2 = -1. The sine and cosine are not
    // exact, hence the tolerance.
    o->transform().localEulerAngles.z = 90;
    b = s->bounds();
    EXPECT_NEAR(b.size.x, 2, 1e-4);
    EXPECT_NEAR(b.size.y, 6, 1e-4);
    EXPECT_NEAR(b.min().y, -1, 1e-4); // the lower edge a balloon's tail is placed on
}

// Three keys decide the order: the sorting layer in the order of SetNames, then the sorting order,
// then the depth. Backdrop has order 100 and still comes first because its layer does, while Near
// and Far tie on layer and order, so the further one is drawn first.
TEST_F(RenderTest, DrawListSortsBackToFrontAndSkipsWhatTheCameraDoesNotDraw) {
    SortingLayers::SetNames({"Background", "Default", "Balloons"});
    MainCamera();
    auto& bg = Sprite("Backdrop", 100);
    bg.sortingLayerName = "Background";
    auto& near = Sprite("Near", 5, {0, 0, -1});
    auto& far = Sprite("Far", 5, {0, 0, 1});
    auto& body = Sprite("Body", 20);
    body.sortingLayerName = "Balloons";
    auto* figure = GameObject::Create("Figure");
    // The group's order stands in for that of the sprites below it when they are compared with
    // sprites outside the group.
    figure->AddComponent<SortingGroup>()->sortingOrder = 10;
    auto& shadow = Sprite("Shadow", -50);
    // The parent is set after the sprite exists, so the group has to be found from the hierarchy
    // as it is at collection time.
    shadow.gameObject().SetParent(figure);
    auto& hidden = Sprite("Hidden");
    hidden.SetEnabled(false);
    // Enabled and on a drawn layer, this sprite is left out purely because x 100 lies outside the
    // camera's view.
    auto& away = Sprite("Away", 0, {100, 0, 0});
    auto& culled = Sprite("Culled");
    // This layer decides which cameras draw the object. It is separate from sortingLayerName,
    // which just affects the order.
    culled.layer = Layers::NameToLayer("Environment");
    Camera::main()->HideLayer("Environment");
    (void)bg, (void)near, (void)far, (void)body, (void)away;

    std::vector<DrawItem> list;
    CollectDrawList(Camera::main(), list);
    std::vector<std::string> names;
    for (auto& d : list)
        names.push_back(d.component->gameObject().name());
    // The shadow sorts with its figure (order 10), above the order-5 sprites despite its own -50.
    EXPECT_EQ(names, (std::vector<std::string>{"Backdrop", "Far", "Near", "Shadow", "Body"}));
}

// A renderer uses the shared material until material() is first called, and from then on its own
// copy. CurrentMaterial() reads whichever is in use without making a copy, so checks that must not
// change the state go through it.
TEST_F(RenderTest, OwnMaterialIsACopyTheSharedOneIsShared) {
    auto shared = Material::Shared("Blur");
    shared->SetFloat("_Size", 2);
    EXPECT_EQ(Material::Shared("Blur"), shared);
    auto& a = Sprite("A");
    auto& b = Sprite("B");
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    Material::Shared("Blur")->SetFloat("_Size", 3); // one write reaches every user
    EXPECT_FLOAT_EQ(a.CurrentMaterial()->GetFloat("_Size"), 3);
    // The first material() call makes the copy, taking along the _Size of 3 written before. Later
    // writes stay in the copy, so the shared material never gets _Cutoff and b still points at the
    // shared one.
    a.material().SetFloat("_Cutoff", 0.5f);
    a.material().mainTexture = "away_helmet";
    EXPECT_FLOAT_EQ(a.material().GetFloat("_Size"), 3);
    EXPECT_FALSE(shared->HasProperty("_Cutoff"));
    EXPECT_EQ(b.CurrentMaterial(), shared.get());
    // Reading a float that was never set gives 0 rather than an error; HasProperty tells the two
    // apart.
    EXPECT_FLOAT_EQ(b.CurrentMaterial()->GetFloat("_Missing"), 0);
    EXPECT_EQ(&a.material(), a.CurrentMaterial()); // the same instance from then on
    auto* copy = GameObject::Instantiate(a.gameObject());
    auto* copied = copy->GetComponent<SpriteRenderer>();
    EXPECT_NE(copied->CurrentMaterial(), a.CurrentMaterial()); // a clone owns its own copy
    EXPECT_EQ(copied->CurrentMaterial()->mainTexture, "away_helmet");
}

// Emission ends after the duration or at Stop, and the effect counts as playing until the last
// particle's lifetime is over. The one-shot emits until 2 s and plays until 3 s, so it is still
// playing at 2.5 s. Stopped at 1 s, the looping one plays until 2 s: yes at 1.5 s, no at 2.5 s.
// Clearing drops the particles at once, so nothing is left at 1.5 s.
TEST_F(RenderTest, ParticleEffectsEmitForTheirDurationAndLingerForTheLifetime) {
    struct Case {
        const char* name;
        bool looping;
        bool stopAt1;
        bool clear;
        bool emittingAt15, playingAt15, playingAt25;
    };
    // Duration 2 s, lifetime 1 s, checked at 1.5 s and 2.5 s.
    const Case cases[] = {
        {"one-shot", false, false, false, true, true, true},
        {"looping", true, false, false, true, true, true},
        {"stopped at 1 s", true, true, false, false, true, false},
        {"stopped and cleared", true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        auto* o = GameObject::Create(c.name);
        auto* fx = o->AddComponent<ParticleEffect>();
        fx->looping = c.looping;
        fx->duration = 2;
        fx->startLifetime = 1;
        EXPECT_FALSE(fx->isPlaying()) << c.name;
        // The settings above must be in place before this first frame, because that is when the
        // effect starts by itself.
        Frames(1);
        EXPECT_TRUE(fx->isPlaying()) << c.name; // plays once its object is up
        RunSeconds(1);
        if (c.stopAt1) fx->Stop(c.clear);
        RunSeconds(0.5);
        EXPECT_EQ(fx->isEmitting(), c.emittingAt15) << c.name;
        EXPECT_EQ(fx->isPlaying(), c.playingAt15) << c.name;
        RunSeconds(1);
        EXPECT_EQ(fx->isPlaying(), c.playingAt25) << c.name;
        // At 2.5 s the 2 s of emission are over, although particles may still be alive.
        if (!c.looping) {
            EXPECT_FALSE(fx->isEmitting()) << c.name;
        }
        GameObject::Destroy(o);
    }
}

// Play is ignored while the effect emits but starts a new run once it has ended.
TEST_F(RenderTest, ParticleEffectRestartsOnPlayAndClearsWhenItsObjectGoesInactive) {
    auto* o = GameObject::Create("Fire");
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->playOnAwake = false;
    fx->looping = false;
    fx->duration = 1;
    fx->startLifetime = 0;
    Frames(1);
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    RunSeconds(0.5);
    fx->Play(); // already emitting: no restart
    // This is 1.1 s after the first Play, past the duration of 1 s. Had the second Play restarted
    // the effect at 0.5 s, it would run until 1.5 s and the next check would fail.
    RunSeconds(0.6);
    EXPECT_FALSE(fx->isPlaying()); // with no lifetime it stops with its emission
    fx->Play();
    EXPECT_TRUE(fx->isEmitting());
    // The effect had just been started again, so it is the deactivation that ends it and not its
    // duration.
    o->SetActive(false);
    EXPECT_FALSE(fx->isPlaying());

    // Stopping an effect before its first update keeps it from playing on awake.
    auto* quiet = GameObject::Create("Quiet")->AddComponent<ParticleEffect>();
    quiet->Stop();
    Frames(2);
    EXPECT_FALSE(quiet->isPlaying());
}

// The flash fades in a straight line from its starting intensity to zero over the given time.
TEST_F(RenderTest, HighlightFlashFadesAndTheTargetPulseEnds) {
    auto* fx = GameObject::Create("Skater")->AddComponent<HighlightEffect>();
    fx->HitFX({1, 0, 0, 1}, 1, 0.8f);
    Frames(1);
    // One frame has already run, so this brings the total to 0.5 s of the 1 s fade: 0.8 * (1 -
    // 0.5) = 0.4. One frame of fading is about 0.013, which the tolerance of 0.02 covers.
    RunSeconds(0.5 - 1.0 / 60);
    EXPECT_NEAR(fx->hitIntensity(), 0.4f, 0.02f);
    // Past the end the intensity rests at 0 instead of going negative, and the colour is kept.
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(fx->hitIntensity(), 0);
    EXPECT_EQ(fx->hitColor(), (Color{1, 0, 0, 1}));
    fx->HitFX(Color::White(), 0, 1); // no fade time: no flash
    EXPECT_FLOAT_EQ(fx->hitIntensity(), 0);
    fx->StartTargetEffect();
    EXPECT_TRUE(fx->isTargetEffectRunning());
    RunSeconds(1.1);
    EXPECT_FALSE(fx->isTargetEffectRunning());
}

// A weight is held within 0 to 1, so 3 becomes 1 and -1 becomes 0. The screen-wide weight is the
// largest among active effects, not their sum, and is worked out again when one goes inactive: 1
// while b is active, then the 0.96 of a.
TEST_F(RenderTest, BlackAndWhiteWeightIsClampedAndTheStrongestCounts) {
    auto* a = GameObject::Create("A")->AddComponent<BlackAndWhiteEffect>();
    auto* b = GameObject::Create("B")->AddComponent<BlackAndWhiteEffect>();
    a->SetWeight(0.96f);
    b->SetWeight(3);
    EXPECT_FLOAT_EQ(b->weight(), 1);
    EXPECT_FLOAT_EQ(BlackAndWhiteEffect::CurrentWeight(), 1);
    b->gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(BlackAndWhiteEffect::CurrentWeight(), 0.96f);
    a->SetWeight(-1);
    EXPECT_FLOAT_EQ(BlackAndWhiteEffect::CurrentWeight(), 0);
}

// With no mode handler set, a valid request takes effect at once and the refresh rate defaults to
// 60. A refused one logs an error and leaves the former size in place.
TEST_F(RenderTest, ScreenModesApplyHeadlessAndBadSizesAreRefused) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    Screen::SetResolution(1280, 720, true);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1280, 720, 60}));
    EXPECT_TRUE(Screen::fullScreen());
    Screen::SetResolution(0, 720, false);
    EXPECT_TRUE(LoggedError("not a size"));
    EXPECT_EQ(Screen::width(), 1280);
    // The list is given out of order on purpose. It is sorted by size and then by refresh rate, so
    // 1920x1080 at 60 comes after 1920x1080 at 30.
    Screen::SetResolutions({{1920, 1080, 60}, {800, 600, 60}, {1920, 1080, 30}});
    ASSERT_EQ(Screen::resolutions().size(), 3u);
    EXPECT_EQ(Screen::resolutions().front(), (Resolution{800, 600, 60}));
    EXPECT_EQ(Screen::resolutions().back(), (Resolution{1920, 1080, 60})); // the last is the largest

    // With a window the back end applies the request and reports back.
    Resolution asked{};
    Screen::SetModeHandler([&](const Resolution& r, bool) { asked = r; });
    // The handler receives the request, but width() stays at 1280 because nothing here reports a
    // new size back. The safe area follows the size in force, not the requested one.
    Screen::SetResolution(800, 600, false, 75);
    EXPECT_EQ(asked, (Resolution{800, 600, 75}));
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1280, 720}));

    // Levels outside the range are brought to its nearest end: 7 gives the level named High and -1
    // gives level 0.
    RenderSettings::SetQualityLevel(7, false);
    EXPECT_EQ(RenderSettings::QualityName(), "High");
    RenderSettings::SetQualityLevel(-1);
    EXPECT_EQ(RenderSettings::QualityLevel(), 0);
}

// A separate loop drives the recording back end, so the frame it records is number 1 regardless of
// the fixture's own loop.
TEST_F(RenderTest, RecorderListsLabelsWithTheirShownPart) {
    Headless::RecordingBackend recording;
    Loop recordingLoop(recording);
    MainCamera();
    auto* label = GameObject::Create("Balloon")->AddComponent<WorldText>();
    label->SetText("<color=red>Hello</color> there");
    // The limit counts visible characters and not markup: five for Hello, one for the space and
    // one for the t. Searching for "there" therefore finds nothing, although the full text
    // contains it.
    label->SetMaxVisibleCharacters(7);
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* title = GameObject::Create("Title", canvas);
    title->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* uiText = title->AddComponent<UIText>();
    uiText->SetText("Match day");
    uiText->color = {1, 1, 1, 0.8f};
    auto* bw = GameObject::Create("Filter")->AddComponent<BlackAndWhiteEffect>();
    bw->SetWeight(0.96f);
    recordingLoop.RunFrame();

    const auto& rec = recording.recorder;
    const auto* balloon = rec.FindObject("Balloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->shownText, "Hello t");
    EXPECT_EQ(rec.FindShownText("there"), nullptr);
    const auto* t = rec.FindShownText("Match day");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, DrawKind::UIText);
    // The group's alpha multiplies the text's own: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(t->color.a, 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(rec.blackAndWhiteWeight(), 0.96f);
    EXPECT_EQ(rec.frame(), 1);
}

// One value is changed in each of four global stores, so that state left over from one test cannot
// alter the next. The final check asks for the shared material by name again and must get one
// without the old property.
TEST_F(RenderTest, ResetEngineRestoresThePresentationState) {
    Screen::SetSize(640, 480);
    SortingLayers::SetNames({"A", "B"});
    Images::Register("x", {10, 10, 10});
    Material::Shared("M")->SetFloat("_Size", 1);
    ResetEngine();
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default"}));
    EXPECT_FALSE(Images::Find("x").has_value());
    EXPECT_FALSE(Material::Shared("M")->HasProperty("_Size"));
}

} // namespace
