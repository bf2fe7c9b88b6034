// Cameras: conversions and visibility, the main camera, culling layers; virtual cameras: the live
// one by priority and on ties, the brain's cut and blend, follow targets and noise.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// The fixture's two helpers build a scene from nothing, so the tags, priorities and creation order
// in a test are exactly those the test itself sets up.
class CameraTest : public Testing::EngineTest {
  protected:
    // The tag is what Camera::main() looks for. The default z of -10 puts the plane z = 0 at depth
    // 10, which is the depth used in the expected screen points and in the 90 degree view below.
    Camera& MainCamera(Vec3 at = {0, 0, -10}) {
        auto* o = GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->transform().localPosition = at;
        return *o->AddComponent<Camera>();
    }
    // The component is added before its priority is set, so the order of Vcam calls is also the
    // order of activation, which decides ties. The game object owns the component, and the
    // reference lives only as long as that object.
    VirtualCamera& Vcam(const std::string& name, int priority) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->priority = priority;
        return *v;
    }
};

// The tolerance is absolute and holds for each component by itself. The default suits pixels and
// world units; the noise test passes a tighter one to show that no offset remains.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, OrthographicViewMapsToTheScreen) {
    Screen::SetSize(1920, 1080);
    Camera& cam = MainCamera({2, 1, -10});
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
    // Size 5: the view is 10 high and 10 x 16/9 wide, centred on the camera.
    ExpectNear(cam.WorldToScreenPoint({2, 1, 0}), {960, 540, 10});
    // The point is 5 above the camera, half of the 10 unit height, so it lands 540 pixels above
    // the centre: 540 + 540 = 1080. Screen y grows upwards.
    ExpectNear(cam.WorldToScreenPoint({2, 6, 0}), {960, 1080, 10});
    // The third component of a screen point is the distance from the camera, not a world z: -10 +
    // 10 gives 0. The right edge is half the width, 5 x 16/9 or about 8.89, from the camera's x of
    // 2.
    ExpectNear(cam.ScreenToWorldPoint({1920, 1080, 10}), {2 + 5 * 16.0f / 9.0f, 6, 0});
    // Only x and y are divided by the screen size, 480 / 1920 and 270 / 1080; the depth passes
    // through unchanged.
    ExpectNear(cam.ScreenToViewportPoint({480, 270, 3}), {0.25f, 0.25f, 3});
}

// Each conversion is checked against its own inverse, so a roll or viewport applied in one
// direction only would show up without expected pixels being worked out by hand.
TEST_F(CameraTest, ConversionsRoundTrip) {
    struct Case {
        const char* name;
        bool orthographic;
        float rotation;
        Rect viewport;
    };
    const Case cases[] = {
        {"ortho", true, 0, {0, 0, 1, 1}},
        {"ortho rolled", true, 30, {0, 0, 1, 1}},
        {"ortho picture-in-picture", true, 0, {0.6f, 0.1f, 0.3f, 0.3f}},
        {"perspective", false, 0, {0, 0, 1, 1}},
        {"perspective rolled in a corner", false, -45, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    // With the camera at z = -10 these points have depths 10, 10, 15 and 30. All are in front of
    // it, so the perspective division is defined and can be undone.
    const Vec3 worlds[] = {{0, 0, 0}, {3.5f, -2, 0}, {-7, 4, 5}, {0.25f, 0.5f, 20}};
    for (const Case& c : cases) {
        Camera& cam = MainCamera({1, -2, -10});
        cam.orthographic = c.orthographic;
        cam.rect = c.viewport;
        cam.transform().localEulerAngles.z = c.rotation;
        for (Vec3 w : worlds) {
            SCOPED_TRACE(c.name);
            ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(w)), w);
            ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(w)), w);
        }
        // Starting from a pixel checks the opposite composition, including that the depth of 15
        // put in comes back as the third component.
        const Vec3 screen{100, 200, 15};
        ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(screen)), screen);
        // Each case makes its own tagged camera, so the old one is destroyed and a frame is run
        // before the next case; otherwise main cameras would pile up.
        GameObject::Destroy(&cam.gameObject());
        Frames(1);
    }
}

TEST_F(CameraTest, ViewportRectangleSetsPixelSizeAndAspect) {
    Screen::SetSize(1920, 1080);
    Camera& cam = MainCamera();
    // The height is 0.75 x 1080 = 810 pixels. The aspect follows the viewport, about 2.37, and not
    // the whole screen, about 1.78.
    cam.rect = {0, 0.125f, 1, 0.75f};
    EXPECT_EQ(cam.pixelWidth(), 1920);
    EXPECT_EQ(cam.pixelHeight(), 810);
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 810.0f);
    cam.rect = {0.9f, 0.9f, 0.5f, 0.5f}; // clipped to the screen
    // Only a tenth of the screen lies to the right of 0.9, so the width is 192 pixels and not the
    // 960 that the rectangle asks for.
    EXPECT_EQ(cam.pixelWidth(), 192);
    cam.rect = {0, 0, 0, 0};
    EXPECT_FLOAT_EQ(cam.aspect(), 1); // an empty viewport never divides by zero
}

TEST_F(CameraTest, VisibilityOfBoxes) {
    Screen::SetSize(1000, 1000); // square: the view is x, y in [-5, 5]
    Camera& cam = MainCamera();
    struct Case {
        Bounds box;
        bool visible;
    };
    // A box is given by its centre and full size: 5.5 with size 1 spans 5 to 6 and meets the edge
    // at 5, while 6.1 spans 5.6 to 6.6 and misses it. The last box spans 0 to 40, so a test of the
    // centre alone would wrongly drop it.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 1, 0}}, true},     {{{5.5f, 0, 0}, {1, 1, 0}}, true}, // touches the right edge
        {{{6.1f, 0, 0}, {1, 1, 0}}, false}, {{{0, -5.6f, 0}, {1, 1, 0}}, false},
        {{{0, 0, -10}, {1, 1, 0}}, false},  // at the camera's own depth, before the near plane
        {{{0, 0, -20}, {1, 1, 0}}, false},  // behind it
        {{{0, 0, 2000}, {1, 1, 0}}, false}, // beyond the far plane
        {{{20, 0, 0}, {40, 1, 0}}, true},   // a wide box reaching in
    };
    for (const Case& c : cases)
        EXPECT_EQ(cam.IsVisible(c.box), c.visible)
            << c.box.center.x << "," << c.box.center.y << "," << c.box.center.z;

    cam.orthographic = false;
    cam.fieldOfView = 90; // at distance 10 the view is x, y in [-10, 10]
    EXPECT_TRUE(cam.IsVisible({{9, 0, 0}, {1, 1, 0}}));
    // The box starts at 10.5, past the half width of 10 that a 90 degree view has at distance 10.
    EXPECT_FALSE(cam.IsVisible({{11, 0, 0}, {1, 1, 0}}));
    // At z = 10 the distance is 20 and so is the half width, which takes in a box at 15.
    EXPECT_TRUE(cam.IsVisible({{15, 0, 10}, {1, 1, 0}})); // farther away the view is wider
}

TEST_F(CameraTest, MainCameraNeedsTheTagAndAnEnabledCamera) {
    // An enabled but untagged camera exists first, so the null result shows that main() does not
    // fall back to whatever camera there is.
    auto* untagged = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& cam = MainCamera();
    EXPECT_EQ(Camera::main(), &cam);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam.SetEnabled(true);
    cam.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The camera is made active again before it is destroyed, so that the null afterwards can only
    // come from the destruction.
    cam.gameObject().SetActive(true);
    GameObject::Destroy(&cam.gameObject());
    EXPECT_EQ(Camera::main(), nullptr); // absent at once, not at the end of the frame
    untagged->depth = 1;
    // The untagged camera is counted and the destroyed one is not, although no frame has run
    // since.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraTest, CullingMaskByLayerName) {
    Camera& cam = MainCamera();
    auto* sprite = GameObject::Create("Stands")->AddComponent<SpriteRenderer>();
    sprite->layer = Layers::NameToLayer("Environment");
    EXPECT_TRUE(cam.Renders(*sprite));
    cam.HideLayer("Environment");
    EXPECT_FALSE(cam.Renders(*sprite));
    // Hiding one layer must leave the others alone, so layer 0 is still drawn.
    EXPECT_TRUE(cam.RendersLayer(0));
    cam.ShowLayer("Environment");
    EXPECT_TRUE(cam.Renders(*sprite));
    // The layer is visible again by now, so the refusal comes from the disabled renderer alone.
    sprite->SetEnabled(false);
    EXPECT_FALSE(cam.Renders(*sprite));
    EXPECT_EQ(Layers::NameToLayer("Environment"), Layers::NameToLayer("Environment"));
    EXPECT_EQ(Layers::LayerToName(sprite->layer), "Environment");
}

TEST_F(CameraTest, LiveVirtualCameraIsTheHighestPriorityAndTheLatestEnabledOnTies) {
    struct Step {
        const char* action;
        const char* live;
    };
    // Cameras A (0), B (0), C (99) created in that order; each step acts, then reads the live one.
    const std::vector<Step> steps{
        {"", "C"},
        {"C=0", "C"}, // a tie of three: C was enabled last; a priority change is no
                      // activation
        {"A off", "C"},
        {"A on", "A"}, // re-enabled: now the latest
        {"B=99", "B"},
        {"B inactive", "A"},
        {"B active", "B"},
        {"B=0", "B"}, // B was enabled after A
        {"C=1", "C"},
        {"C off", "B"},
    };
    // A braced list is evaluated from left to right, so the cameras are activated in the order A,
    // B, C whatever order the map keeps them in.
    std::map<std::string, VirtualCamera*> cams{
        {"A", &Vcam("A", 0)}, {"B", &Vcam("B", 0)}, {"C", &Vcam("C", 99)}};
    for (const Step& s : steps) {
        const std::string a = s.action;
        if (!a.empty()) {
            // The first letter picks the camera. It must be A, B or C, since the map's operator[]
            // would insert a null pointer for any other.
            VirtualCamera* v = cams[a.substr(0, 1)];
            if (a.find('=') != std::string::npos) v->priority = std::stoi(a.substr(2));
            if (a.ends_with(" off")) v->SetEnabled(false);
            if (a.ends_with(" on")) v->SetEnabled(true);
            // The space in each suffix matters: "B inactive" also ends with "active", but not with
            // " active", so only one of the two branches runs.
            if (a.ends_with(" inactive")) v->gameObject().SetActive(false);
            if (a.ends_with(" active")) v->gameObject().SetActive(true);
        }
        VirtualCamera* live = VirtualCamera::Live();
        // This must be an ASSERT, as the next line dereferences the pointer.
        ASSERT_NE(live, nullptr) << s.action;
        EXPECT_EQ(live->name(), s.live) << "after " << s.action;
    }
}

TEST_F(CameraTest, ChannelsKeepSplitViewsApart) {
    auto& main = Vcam("Main", 10);
    auto& split = Vcam("Split", 99);
    // Split has the higher priority, 99 against 10, but competes only within channel 1, so Main
    // stays live on channel 0.
    split.channel = 1;
    EXPECT_EQ(VirtualCamera::Live(0), &main);
    EXPECT_EQ(VirtualCamera::Live(1), &split);
    EXPECT_TRUE(split.IsLive());
    // A channel without cameras has no live one, so callers must be ready for null.
    EXPECT_EQ(VirtualCamera::Live(2), nullptr);
}

TEST_F(CameraTest, BrainCutsToTheLiveShotInLateUpdate) {
    Camera& cam = MainCamera();
    auto* brain = cam.gameObject().AddComponent<CameraBrain>();
    // A blend time of zero makes the brain jump to the shot, so one frame is enough to read the
    // final values.
    brain->defaultBlend = 0;
    auto* target = GameObject::Create("Skater");
    target->transform().localPosition = {4, 2, 0};
    auto& shot = Vcam("Follow", 10);
    shot.follow = target;
    shot.followOffset = {0, 1, -10};
    shot.cameraOffset = {0.5f, 0, 0};
    shot.lens = {3, 40, 15};
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &shot);
    // The position is the target plus both offsets: x is 4 + 0 + 0.5, y is 2 + 1 + 0 and z is 0 -
    // 10 + 0. The three lens values arrive as size, field of view and roll.
    ExpectNear(cam.transform().Position(), {4.5f, 3, -10});
    EXPECT_FLOAT_EQ(cam.orthographicSize, 3);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam.transform().localEulerAngles.z, 15);

    // Targets moved during the updates are filmed the same frame.
    struct Mover : Component {
        void Update() override { transform().localPosition.x += 1; }
    };
    target->AddComponent<Mover>();
    Frames(2);
    // Two updates move the target from 4 to 6 and the camera offset adds 0.5. A brain that ran
    // before the updates would be a frame behind, at 5.5.
    EXPECT_NEAR(cam.transform().Position().x, 6.5f, 1e-4);
    GameObject::Destroy(target); // a gone target leaves the shot at its own place
    shot.transform().localPosition = {-1, -1, -10};
    Frames(1);
    // Without a target followOffset no longer counts but cameraOffset still does: x is -1 + 0.5,
    // and y stays at -1 instead of rising to 0.
    ExpectNear(cam.transform().Position(), {-0.5f, -1, -10});
}

TEST_F(CameraTest, BrainBlendsBetweenShotsOverItsTime) {
    Camera& cam = MainCamera();
    auto* brain = cam.gameObject().AddComponent<CameraBrain>();
    brain->defaultBlend = 1;
    auto& a = Vcam("A", 10);
    a.transform().localPosition = {0, 0, -10};
    a.lens.orthographicSize = 4;
    Frames(1); // the first shot cuts
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(cam.transform().Position(), {0, 0, -10});

    auto& b = Vcam("B", 20);
    b.transform().localPosition = {10, 0, -10};
    b.lens.orthographicSize = 8;
    Frames(1); // the switch frame shows the start of the blend
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(cam.transform().Position().x, 0, 1e-4);
    RunSeconds(0.5);
    EXPECT_NEAR(cam.transform().Position().x, 5, 0.05); // half way (the ease is symmetric)
    // The lens blends together with the position: half way from 4 to 8 is 6. The tolerance of 0.05
    // leaves room for whole frames not adding up to exactly half a second.
    EXPECT_NEAR(cam.orthographicSize, 6, 0.05);
    // Together with the first half second this makes 1.1 seconds, safely past the blend time of 1.
    RunSeconds(0.6);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(cam.transform().Position(), {10, 0, -10});
    EXPECT_FLOAT_EQ(cam.orthographicSize, 8);
}

TEST_F(CameraTest, NoiseShakesTheLiveShotAndStopsAtZeroAmplitude) {
    Camera& cam = MainCamera();
    cam.gameObject().AddComponent<CameraBrain>()->defaultBlend = 0;
    auto& shot = Vcam("Shot", 10);
    shot.transform().localPosition = {0, 0, -10};
    auto* noise = shot.gameObject().AddComponent<CameraNoise>();
    noise->amplitudeGain = 2;
    float maxOffset = 0;
    // One frame could catch the noise near zero, so the largest offset over 120 frames is
    // compared.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        maxOffset = std::max(maxOffset, std::fabs(cam.transform().Position().x));
    }
    EXPECT_GT(maxOffset, 0.01f);
    // The offset may not exceed the gain times the constant; 1e-5 allows for float rounding.
    EXPECT_LE(maxOffset, 2 * CameraNoise::kPositionPerAmplitude + 1e-5f);
    EXPECT_EQ(noise->Sample(1.25f), noise->Sample(1.25f)); // repeatable
    noise->amplitudeGain = 0;
    Frames(1);
    // The offset has to be added to the shot afresh each frame. If it built up in the camera's
    // transform, the camera would stay displaced once the gain is zero.
    ExpectNear(cam.transform().Position(), {0, 0, -10}, 1e-6f);
    EXPECT_FLOAT_EQ(cam.transform().localEulerAngles.z, 0);
}

} // namespace
