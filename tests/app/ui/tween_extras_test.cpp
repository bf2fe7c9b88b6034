// Camera shake: the linear fall to exactly 0, restarts, shakes without a length, a missing noise
// stage. Clip plug-ins: the types and ids we answer, the cache, property and action tracks on a
// virtual camera.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/ui/CameraShake.h"
#include "app/ui/TweenExtras.h"
#include "engine/GameObject.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineTest.h"

using namespace Engine;
using SF::CameraShake;
using SF::TimelinePluginManager;
using SF::TweenTimelinePlugins;

namespace {

// Puts a camera, its noise stage and the shake on one object, which is what a shake needs to work.
// The three pointers only borrow: the object owns the components, so a pointer must not be used
// after its component is destroyed.
class CameraShakeTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* o = GameObject::Create("Match VCam");
        vcam = o->AddComponent<VirtualCamera>();
        noise = o->AddComponent<CameraNoise>();
        // Starts from stillness, so a nonzero gain seen later was written by a shake or by the
        // test itself.
        noise->amplitudeGain = 0;
        shake = o->AddComponent<CameraShake>();
    }
    VirtualCamera* vcam = nullptr;
    CameraNoise* noise = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, AmplitudeFallsLinearlyAndEndsAtExactlyZero) {
    // Lengths that end on a frame, between frames, and within the first frame.
    const float dt = 1.0f / 60;
    // At 60 frames a second these last 30 frames, 30.6 frames and about a quarter of one frame.
    for (float time : {0.5f, 0.51f, 0.004f}) {
        SCOPED_TRACE(time);
        shake->ShakeCamera(2, time);
        EXPECT_FLOAT_EQ(noise->amplitudeGain, 2);
        Frames(1);
        // After one frame a 0.5 s shake of 2 stands at 2 * (1 - 0.01667 / 0.5) = 1.933. For 0.004
        // s the formula would go far below zero, so that length is left to the checks after the
        // loop.
        if (time > dt) {
            EXPECT_NEAR(noise->amplitudeGain, 2 * (1 - dt / time), 1e-4f);
        }
        // Rounds up to whole frames and adds one for rounding in the summed frame times: 0.51 s
        // gives 31 + 1 = 32. The loop starts at 1 because one frame has already run.
        const int frames = static_cast<int>(std::ceil(time / dt)) + 1;
        float last = noise->amplitudeGain;
        for (int i = 1; i < frames; ++i) {
            Frames(1);
            // Not strictly less, because the gain stays at 0 in frames that run after the end.
            EXPECT_LE(noise->amplitudeGain, last);
            last = noise->amplitudeGain;
        }
        // Compared exactly: the component stops writing once the shake is over, so a tiny
        // remainder would stay on the camera for good.
        EXPECT_EQ(noise->amplitudeGain, 0.0f);
        EXPECT_LE(shake->shakeTimer, 0);
        // Once over, the component leaves the noise alone.
        noise->amplitudeGain = 0.3f;
        Frames(3);
        EXPECT_EQ(noise->amplitudeGain, 0.3f);
        noise->amplitudeGain = 0;
    }
}

TEST_F(CameraShakeTest, SecondShakeRestartsFromItsOwnIntensityAndTime) {
    shake->ShakeCamera(1, 1);
    RunSeconds(0.5);
    // Half of the one second is gone, so half of the intensity is left. The tolerance covers one
    // frame more or less, which is worth 1/60, about 0.017.
    EXPECT_NEAR(noise->amplitudeGain, 0.5f, 0.02f);
    shake->ShakeCamera(4, 2);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 4);
    EXPECT_FLOAT_EQ(shake->startingIntensity, 4);
    EXPECT_FLOAT_EQ(shake->shakeTimerTotal, 2);
    RunSeconds(1);
    // The second shake loses 4 / 2 = 2 per second, so one second leaves 2. With the first shake's
    // length of 1 s it would already be over here.
    EXPECT_NEAR(noise->amplitudeGain, 2, 0.05f);
    RunSeconds(1.1);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
}

TEST_F(CameraShakeTest, ShakeWithoutALengthEndsAtOnce) {
    // Without a length there is nothing to fall back over: the camera is still at once, also when
    // such a shake cuts a running one short, and the amplitude never stays up.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float intensity, time;
    } const cases[] = {{"zero", 3, 0}, {"negative", 3, -1}, {"nan time", 3, nan}, {"nan intensity", nan, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A long shake runs first, so the gain is close to 1 when the case cuts in and a call that
        // did nothing would be noticed.
        shake->ShakeCamera(1, 10);
        Frames(2);
        shake->ShakeCamera(c.intensity, c.time);
        // No frame has run since the call, so ShakeCamera itself has to write the 0. The check
        // after two more frames shows that the ten-second shake does not come back.
        EXPECT_EQ(noise->amplitudeGain, 0.0f);
        Frames(2);
        EXPECT_EQ(noise->amplitudeGain, 0.0f);
        // This also rules out a NaN left in the timer, since every ordered comparison with NaN is
        // false.
        EXPECT_LE(shake->shakeTimer, 0);
    }
}

TEST_F(CameraShakeTest, InstanceIsTheLastCreatedAndTakesItsOwnCamera) {
    EXPECT_EQ(CameraShake::Instance(), shake);
    EXPECT_EQ(shake->virtualCamera(), vcam);
    auto* other = GameObject::Create("Second VCam");
    auto* secondCam = other->AddComponent<VirtualCamera>();
    auto* second = other->AddComponent<CameraShake>();
    EXPECT_EQ(CameraShake::Instance(), second);
    EXPECT_EQ(second->virtualCamera(), secondCam);
    GameObject::Destroy(other);
    // The first shake still exists, but the instance does not fall back to it. Code that asks for
    // the instance must expect null even while another shake is alive.
    EXPECT_EQ(CameraShake::Instance(), nullptr);
}

TEST_F(CameraShakeTest, MissingNoiseStageIsAClearErrorNotACrash) {
    auto* bare = GameObject::Create("Bare VCam");
    bare->AddComponent<VirtualCamera>();
    auto* s = bare->AddComponent<CameraShake>();
    // The call must refuse the shake: it logs the error and leaves the timer at or below zero, so
    // the frames that follow have nothing to run.
    s->ShakeCamera(1, 1);
    EXPECT_TRUE(LoggedError("has no CameraNoise"));
    EXPECT_LE(s->shakeTimer, 0);
    Frames(2);
    // The noise removed in the middle of a shake stops it.
    shake->ShakeCamera(1, 1);
    // Destroys the component alone; the object and its shake live on and must notice the loss
    // during their next frames. The fixture's noise pointer is not used after this.
    GameObject::Destroy(noise);
    Frames(2);
    EXPECT_LE(shake->shakeTimer, 0);
}

// ---- clip plug-ins and tracks

class ClipPluginTest : public Testing::EngineTest {
  protected:
    // The manager is static and outlives a single test, so it is emptied before our providers are
    // registered, and again in TearDown so that they do not reach other tests.
    void SetUp() override {
        EngineTest::SetUp();
        TimelinePluginManager::Reset();
        TweenTimelinePlugins::Register();
    }
    void TearDown() override {
        TimelinePluginManager::Reset();
        EngineTest::TearDown();
    }
    // The new object owns the camera; the reference is good for as long as that object lives.
    VirtualCamera& Vcam(const char* name, int priority) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->priority = priority;
        return *v;
    }
};

TEST_F(ClipPluginTest, ProvidersAnswerOnlyOurTypesAndId) {
    struct Case {
        const char* type;
        std::vector<std::string> properties; // empty: no plug-in
    } const cases[] = {
        {"Engine::VirtualCamera", {"FieldOfView", "Dutch"}},
        {"Engine::VirtualCamera::CameraOffset", {"CameraOffset"}},
        {"Engine::Camera", {}},
        {"", {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "null");
        const SF::TweenPlugin* p = TweenTimelinePlugins::GetTweenPlugin(c.type);
        // Null is expected exactly where the property list is empty. A mismatch ends the test
        // here, before the pointer is used.
        ASSERT_EQ(p != nullptr, !c.properties.empty());
        if (!p) continue;
        std::vector<std::string> names;
        for (const auto& prop : p->properties)
            names.push_back(prop.name);
        // Compares the order as well as the names, so FieldOfView has to come before Dutch.
        EXPECT_EQ(names, c.properties);
    }
    EXPECT_EQ(TweenTimelinePlugins::GetActionPlugin(nullptr), nullptr);
    EXPECT_EQ(TweenTimelinePlugins::GetActionPlugin("Other.Set"), nullptr);
    const SF::ActionPlugin* a = TweenTimelinePlugins::GetActionPlugin("SF.Camera");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->actions.size(), 1u);
    EXPECT_EQ(a->actions[0].targetLabel, "VCam");
    EXPECT_EQ(a->actions[0].intLabel, "Priority");
}

TEST_F(ClipPluginTest, ManagerAsksProvidersOncePerTypeAndId) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(TimelinePluginManager::TweenPluginFor("Engine::VirtualCamera"), nullptr);
        EXPECT_EQ(TimelinePluginManager::TweenPluginFor("Engine::Camera"), nullptr);
        EXPECT_NE(TimelinePluginManager::ActionPluginFor("SF.Camera"), nullptr);
        EXPECT_EQ(TimelinePluginManager::ActionPluginFor("Other.Set"), nullptr);
    }
    EXPECT_EQ(TimelinePluginManager::ProviderCalls(), 3);
}

TEST_F(ClipPluginTest, PropertyTracksDriveTheLensAndOffset) {
    VirtualCamera& cam = Vcam("Shot", 10);
    // A number property takes the first component of the key's value; the other two stay 0.
    const SF::PropertyTrack fov{"Engine::VirtualCamera", "FieldOfView", {{0, {40, 0, 0}}, {2, {60, 0, 0}}}};
    const SF::PropertyTrack dutch{"Engine::VirtualCamera", "Dutch", {{1, {-10, 0, 0}}}};
    const SF::PropertyTrack offset{
        "Engine::VirtualCamera::CameraOffset", "CameraOffset", {{0, {0, 0, 0}}, {1, {2, -4, 1}}}};
    struct Case {
        float time, fov, dutch;
        // Before the first key and after the last the track holds that key's value. At 0.5 s the
        // field of view is a quarter of the way from 40 to 60, so 45, and the offset is halfway.
        // Dutch has a single key and gives -10 at all times tried.
        Vec3 offset;
    } const cases[] = {{-1, 40, -10, {0, 0, 0}}, {0.5f, 45, -10, {1, -2, 0.5f}}, {3, 60, -10, {2, -4, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(fov.Apply(cam, c.time));
        ASSERT_TRUE(dutch.Apply(cam, c.time));
        ASSERT_TRUE(offset.Apply(cam, c.time));
        EXPECT_FLOAT_EQ(cam.lens.fieldOfView, c.fov);
        EXPECT_FLOAT_EQ(cam.lens.dutch, c.dutch);
        EXPECT_FLOAT_EQ(cam.cameraOffset.x, c.offset.x);
        EXPECT_FLOAT_EQ(cam.cameraOffset.y, c.offset.y);
        EXPECT_FLOAT_EQ(cam.cameraOffset.z, c.offset.z);
    }
}

TEST_F(ClipPluginTest, UnknownTracksWriteNothing) {
    VirtualCamera& cam = Vcam("Shot", 10);
    const SF::PropertyTrack tracks[] = {
        {"Engine::Camera", "FieldOfView", {{0, {1, 0, 0}}}},
        {"Engine::VirtualCamera", "CameraOffset", {{0, {1, 1, 1}}}}, // offset lives on the extension type
        {"Engine::VirtualCamera", "FieldOfView", {}},
    };
    for (const auto& t : tracks)
        EXPECT_FALSE(t.Apply(cam, 0)) << t.targetType << "." << t.property;
    // Vcam sets nothing but the priority, so 60 is the lens's own default and the 1 from the first
    // track never arrived.
    EXPECT_FLOAT_EQ(cam.lens.fieldOfView, 60);
    EXPECT_FLOAT_EQ(cam.cameraOffset.x, 0);
    EXPECT_TRUE(LoggedWarning("animates nothing we know"));
    // The action name is right and the firing at 0.5 s lies inside the window played, so the
    // foreign plug-in id alone keeps the priority from becoming 99.
    const SF::ActionTrack foreign{
        "Other.Set", std::string(TweenTimelinePlugins::kSetPriorityAction), {{0.5f, 99}}};
    EXPECT_EQ(foreign.Play(cam, 0, 1), 0);
    EXPECT_EQ(cam.priority, 10);
}

TEST_F(ClipPluginTest, PriorityActionSwitchesTheLiveCamera) {
    VirtualCamera& wide = Vcam("Wide", 20);
    VirtualCamera& close = Vcam("Close", 10);
    EXPECT_EQ(VirtualCamera::Live(), &wide);
    // Raises the close camera above the wide one's 20 at 1 s and drops it below at 2 s.
    const SF::ActionTrack track{
        "SF.Camera", std::string(TweenTimelinePlugins::kSetPriorityAction), {{1, 30}, {2, 5}}};
    EXPECT_EQ(track.Play(close, 0, 0.5f), 0);
    EXPECT_EQ(VirtualCamera::Live(), &wide);
    EXPECT_EQ(track.Play(close, 0.5f, 1), 1); // a firing on the window's end counts once
    EXPECT_EQ(VirtualCamera::Live(), &close);
    // The window's start is exclusive: the firing at 1 s was counted by the call before, and only
    // the one at 2 s counts now. Windows played end to end therefore neither repeat nor lose a
    // firing.
    EXPECT_EQ(track.Play(close, 1, 2.5f), 1);
    EXPECT_EQ(VirtualCamera::Live(), &wide);
}

} // namespace
