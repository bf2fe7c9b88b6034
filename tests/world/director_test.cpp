// The camera director: which camera is live and which was before, the lock, the zooms of entering
// and leaving a scene, the black-and-white weight and which director the scene flow finds.
#include <gtest/gtest.h>

#include "app/Hooks.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineTest.h"
#include "world/Director.h"

namespace {

using Engine::GameObject;
using Engine::VirtualCamera;
using Kind = SF::DirectorServices::Kind;

// Builds one real camera and a House director over three virtual cameras, all starting at priority
// 0. The tests read the live camera from the priorities rather than from the director's own
// record, so the two are checked against each other.
class DirectorTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Hooks outlive a test, so they are reset before it as well as after it in TearDown.
        SF::ResetHooks();
        camera = GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
        camera->orthographicSize = 5.4f;
        director = GameObject::Create("Director")->AddComponent<SF::Director>(Kind::House);
        director->DefaultWorldCamera = camera;
        // The director keeps its own resting size beside the camera's. The zoom test relies on
        // both starting at 5.4.
        director->orthographicSize = 5.4f;
        for (const char* name : {"A", "B", "C"}) {
            auto* cam = GameObject::Create(name)->AddComponent<VirtualCamera>();
            cam->priority = 0;
            director->AllCameras.push_back(cam);
            cams.push_back(cam);
        }
    }
    void TearDown() override {
        SF::ResetHooks();
        EngineTest::TearDown();
    }

    // Index in `cams` of the camera at maxPriority, or -1 when there is none. A second camera at
    // that priority fails the test here, so every use also checks that the switch lowered the old
    // one.
    int Live() const {
        int live = -1;
        for (int i = 0; i < 3; ++i)
            if (cams[i]->priority == SF::Director::maxPriority) {
                EXPECT_EQ(live, -1) << "two cameras live";
                live = i;
            }
        return live;
    }

    Engine::Camera* camera = nullptr;
    SF::Director* director = nullptr;
    // Same order as the director's AllCameras, so index 0 is A. The engine objects own the
    // components; these are plain pointers.
    std::vector<VirtualCamera*> cams;
};

// After A, B, C the current camera is C and the previous one B. Going back makes B current and C
// previous, so a second step back returns to C instead of reaching A: one camera is remembered,
// not a history.
TEST_F(DirectorTest, SwitchingRemembersThePreviousCameraAndGoingBackSwapsThem) {
    int switched = 0;
    director->ToCamera(cams[0], [&] { ++switched; });
    director->ToCamera(cams[1], [&] { ++switched; });
    director->ToCamera(cams[2], [&] { ++switched; });
    // No time is run, so the callbacks must have come inside ToCamera itself.
    EXPECT_EQ(switched, 3);
    EXPECT_EQ(Live(), 2);
    EXPECT_EQ(director->previous.Get(), cams[1]);

    director->ToPrevious();
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(director->current.Get(), cams[1]);
    EXPECT_EQ(director->previous.Get(), cams[2]);
    director->ToPrevious();
    EXPECT_EQ(Live(), 2);
    EXPECT_EQ(director->previous.Get(), cams[1]);
}

TEST_F(DirectorTest, TheLiveCameraAgainNeitherLowersTheOthersNorCallsBack) {
    director->ToCamera(cams[0]);
    // A real switch would have lowered this camera to 0, so the 5 surviving shows that the call
    // stopped before the lowering.
    cams[1]->priority = 5; // a camera the scene raised by hand stays where it is
    int switched = 0;
    director->ToCamera(cams[0], [&] { ++switched; });
    EXPECT_EQ(switched, 0);
    EXPECT_EQ(cams[1]->priority, 5);
    EXPECT_EQ(director->current.Get(), cams[0]);
}

TEST_F(DirectorTest, ALockedDirectorIgnoresSwitchesAndGoingBackUnlocksItEvenWithNothingToGoBackTo) {
    director->ToCamera(cams[0]);
    director->currentIsLocked = true;
    director->ToCamera(cams[1]);
    EXPECT_EQ(Live(), 0);
    // The lock is cleared even though the step back has no target, and A stays live.
    director->ToPrevious(); // no previous camera yet
    EXPECT_FALSE(director->currentIsLocked);
    EXPECT_EQ(Live(), 0);
}

TEST_F(DirectorTest, LoweringKeepsTheLastRaisedCameraInListOrderAsPrevious) {
    cams[0]->priority = 3;
    cams[2]->priority = 7;
    // A at 3 and C at 7 both stand above 0 and both drop to 0. C comes later in AllCameras, so it
    // is the one left as previous.
    director->LowerAll(cams[1]);
    EXPECT_EQ(director->previous.Get(), cams[2]);
    EXPECT_EQ(cams[0]->priority, 0);
    EXPECT_EQ(cams[2]->priority, 0);
}

TEST_F(DirectorTest, LeavingWidensByOneUnitOverOneOrThreeSecondsAndEnteringComesBackFromNarrower) {
    struct Case {
        bool fast;
        double seconds;
    };
    for (const Case c : {Case{true, 1.0}, Case{false, 3.0}}) {
        // Each case starts from 5.4 again, since the one before it left the camera at 6.4.
        camera->orthographicSize = 5.4f;
        director->ZoomOutLeavingScene(c.fast);
        // The two checks bracket the duration: for the fast zoom at 0.9 s and 1.1 s, for the slow
        // one at 2.9 s and 3.1 s.
        RunSeconds(c.seconds - 0.1);
        EXPECT_LT(camera->orthographicSize, 6.4f - 0.001f) << "fast " << c.fast;
        RunSeconds(0.2);
        EXPECT_FLOAT_EQ(camera->orthographicSize, 6.4f) << "fast " << c.fast;
    }
    bool done = false;
    // The camera still stands at 6.4 here, yet the zoom starts at 4.4, one unit under the
    // director's 5.4. The start comes from the resting size, not from where the camera happens to
    // be.
    director->ZoomInEnteringScene(2, [&] { done = true; });
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.4f);
    RunSeconds(2.1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.4f);
}

TEST_F(DirectorTest, ANewZoomReplacesTheOneUnderWay) {
    director->ZoomOutLeavingScene(false);
    RunSeconds(0.5);
    director->ZoomInEnteringScene(1, {});
    // The check falls 4 s after the leaving zoom began. That zoom takes 3 s, so had it gone on it
    // would have finished by now and left 6.4.
    RunSeconds(3.5);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.4f) << "the leaving zoom must not pull the size back out";
}

TEST_F(DirectorTest, BlackAndWhiteSetsTheEffectsWeightWhenThereIsOne) {
    director->DoCameraBlackAndWhite(true); // no effect: nothing happens
    auto* effect = GameObject::Create("BW")->AddComponent<Engine::BlackAndWhiteEffect>();
    director->CameraBWVfx = effect;
    director->DoCameraBlackAndWhite(true);
    EXPECT_FLOAT_EQ(effect->weight(), 0.96f);
    director->DoCameraBlackAndWhite(false);
    EXPECT_FLOAT_EQ(effect->weight(), 0.0f);
}

TEST_F(DirectorTest, TheSceneFlowFindsTheHouseDirectorFirst) {
    // Created after the House director and present together with it, so the first lookup has a
    // real choice to make. Once the House one is destroyed the lookup falls through to this one.
    auto* theatre = GameObject::Create("Theatre")->AddComponent<SF::Director>(Kind::Theatre);
    EXPECT_EQ(SF::Director::GetInstance(), director);
    GameObject::Destroy(&director->gameObject());
    EXPECT_EQ(SF::Director::GetInstance(), theatre);
}

} // namespace
