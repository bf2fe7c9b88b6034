// The arena's cameras as the match scene lays them out, without a bout: which shot goes live for
// the home jammer's situation (and only every 2 s, the top shot's lock, the alternative far shot's
// turn), the split view (when it opens, which one, the jammer split once a jam, the close and the
// re-enable by id), the speed read-out, every switch with the environment layer, the bench and the
// return from it, the exhaustion views, the arrival's callback in every case, the map view, the
// shakes, the 16:9 viewport, and the HUD's camera never filming the arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "app/Hooks.h"
#include "app/ui/CameraShake.h"
#include "app/ui/Layout.h"
#include "engine/GameObject.h"
#include "engine/Scheduler.h"
#include "engine/render/Layers.h"
#include "engine/render/Renderer.h"
#include "match/ui/MatchCameraParts.h"
#include "match/ui/MatchDirector.h"
#include "support/EngineTest.h"

namespace {

using Engine::GameObject;
using JV = SF::MatchDirector::JammerView;
using Split = SF::MatchDirector::Split;

// Builds the arena's cameras on empty groups and drives the director by hand: a test fills in a
// JammerView, passes it to Update and reads back the live shot, the split and the lock. No
// simulation runs, so time moves only through RunSeconds and Frames.
class MatchCamerasTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        SF::ResetHooks();
        hud = &SF::Layout::MakeCamera();
        match = &SF::Layout::Group(nullptr, "Match");
        track = &SF::Layout::Group(match, "Track");
        d = &SF::BuildMatchCameras(*match, *track, *hud);
        // Replaces the director's random source. One decision takes one value from the front of
        // the queue, and an empty queue gives 0, which means no top shot (that needs 0.7) and the
        // strategy side of the split's coin. Tests assign the whole queue anew, so an unused value
        // cannot leak into the next step.
        d->Draw = [this] {
            if (draws.empty()) return 0.0f;
            const float v = draws.front();
            draws.pop_front();
            return v;
        };
        RunSeconds(3); // the director starts (the top shot waits half a minute), the clock passes 2 s
        d->Setup();
    }
    // The hooks are reset at both ends, so a test neither inherits hooks from an earlier suite nor
    // leaves its own to the next one.
    void TearDown() override {
        SF::ResetHooks();
        EngineTest::TearDown();
    }

    // Name of the virtual camera that holds the director's top priority, or an empty string when
    // none does. The loop goes on after a match on purpose, so that a switch which raises one shot
    // without lowering the last fails here.
    std::string Live() const {
        const Engine::VirtualCamera* live = nullptr;
        for (const auto& cam : d->AllCameras)
            if (cam && cam->priority == SF::Director::maxPriority) {
                EXPECT_EQ(live, nullptr) << "two shots live";
                live = cam.Get();
            }
        return live ? live->name() : "";
    }
    // Asks the one real world camera which layers it draws. The virtual cameras only say where to
    // look, so the stands are shown or hidden apart from the choice of shot.
    bool EnvironmentShown() const {
        return d->DefaultWorldCamera->RendersLayer(
            Engine::Layers::NameToLayer(SF::MatchDirector::kEnvironment));
    }
    // Past the first 30 s and the interval, so the top shot may be chosen.
    void TopAllowed() { d->lastUsedTop = -1000; }
    // Forced by default: the choice is made even within 2 s of the last one. Forcing does not get
    // past a lock, which the bench test relies on.
    void Update(const JV& j, bool force = true) { d->UpdateCameras(j, force); }
    // A view given by the three distances that decide the split. The default clock of 100 s lies
    // inside the stretch where the jammer split is allowed (under 150 s), so the coin and the jam
    // number decide unless a test passes another clock.
    static JV Spot(float ownPivot, float fromEnemy, float otherPivot, float clock = 100, int jam = 0) {
        JV j;
        j.ownPivotFromJammer = ownPivot;
        j.fromEnemyJammer = fromEnemy;
        j.otherPivotFromEnemyJammer = otherPivot;
        j.jamClock = clock;
        j.jam = jam;
        j.leavingFightZone = true; // a choice that stays on one shot
        return j;
    }
    // Distances on the closed side of each split rule: her pivot at 0 is not past 15 or 28, and
    // the other pivot at 10 is not under 4. Tests of the main shot use it so that the split stays
    // out of their way.
    static JV Quiet() { return Spot(0, 10, 10); }

    Engine::Camera* hud = nullptr;
    GameObject* match = nullptr;
    GameObject* track = nullptr;
    SF::MatchDirector* d = nullptr;
    std::deque<float> draws;
};

// ---- the main shot

struct ChoiceCase {
    // Each row gives the situation, the draw and the alternative-far flag before the call, then
    // the shot, the lock and the flag expected after it.
    const char* name;
    bool inFight, coming, leaving, scoring;
    float draw; // the top shot's chance: 0.7 and above is 7..9 of 0..9
    bool alternativeBefore;
    const char* live;
    bool locked, alternativeAfter;
};

// The alternative-far flag carries over between choices: leaving the fight zone sets it, a far
// shot away from the fight uses it and leaves it set, and coming back in clears it. The before and
// after columns pin each of these steps.
TEST_F(MatchCamerasTest, TheMainShotFollowsTheHomeJammersSituation) {
    const ChoiceCase cases[] = {
        {"scoring in the fight zone, 7 drawn", true, true, false, true, 0.7f, false, "HomeJammerTop", true,
         false},
        {"scoring in the fight zone, 6 drawn", true, true, false, true, 0.69f, false, "HomeTeamClose", false,
         false},
        {"in the fight zone, not scoring", true, false, false, false, 0.9f, false, "DefaultCameraFAR1", false,
         false},
        {"scoring and coming in", false, true, false, true, 0, true, "HomeTeamClose", false, false},
        {"coming in, not scoring", false, true, false, false, 0, false, "DefaultCameraFAR1", false, false},
        {"away from the fight", false, false, false, false, 0, false, "DefaultCameraFAR1", false, false},
        {"away from the fight after leaving it", false, false, false, false, 0, true, "DefaultCameraFAR2",
         false, true},
        {"leaving the fight zone", false, false, true, true, 0, false, "HomeJammer", false, true},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row ends locked on the top shot, and a locked director refuses later switches.
        // Each row therefore unlocks first and starts from the stadium, so the expected shot has
        // to come from this row's own choice.
        d->UnLockIt();
        d->ToStadiumBackground();
        TopAllowed();
        d->nextFarIsAlternative = c.alternativeBefore;
        draws = {c.draw};
        JV j;
        j.inFightZone = c.inFight;
        j.comingInFightZone = c.coming;
        j.leavingFightZone = c.leaving;
        j.scoring = c.scoring;
        // 10 keeps the other pivot clear of the split's under-4 rule, so these rows test the main
        // shot alone.
        j.fromEnemyJammer = j.otherPivotFromEnemyJammer = 10;
        Update(j);
        EXPECT_EQ(Live(), c.live);
        EXPECT_EQ(d->currentIsLocked, c.locked);
        EXPECT_EQ(d->nextFarIsAlternative, c.alternativeAfter);
        EXPECT_FALSE(EnvironmentShown()) << "the play's shots leave the stands out";
    }
}

// The call is forced and the camera is not locked, so only the home flag can be what keeps the
// stadium shot live.
TEST_F(MatchCamerasTest, TheAwayJammerNeverMovesTheCamera) {
    JV j = Quiet();
    j.home = false;
    Update(j);
    EXPECT_EQ(Live(), "StadiumBackground");
}

TEST_F(MatchCamerasTest, TheShotIsChosenEveryTwoSecondsAndTheTopShotHoldsItsLock) {
    JV leaving = Quiet();
    JV top = Quiet();
    top.leavingFightZone = false;
    top.inFightZone = top.scoring = true;

    // Half a minute into the scene the top shot is still not used, whatever is drawn.
    draws = {0.95f};
    // The draw of 0.95 would pass the 0.7 mark, so only the opening wait holds the top shot back.
    // The scene then falls to the far shot; HomeTeamClose is what a scoring fight gets when the
    // top shot was allowed and the draw failed.
    Update(top);
    EXPECT_EQ(Live(), "DefaultCameraFAR1");

    // Within 2 s of a choice nothing is chosen again.
    Update(leaving);
    EXPECT_EQ(Live(), "HomeJammer");
    // The forced choice above started the interval. An unforced call 1.5 s later is turned away,
    // and the next one, at 2.1 s, is taken.
    RunSeconds(1.5);
    top.inFightZone = false;
    Update(top, false);
    EXPECT_EQ(Live(), "HomeJammer");
    RunSeconds(0.6);
    Update(top, false);
    EXPECT_EQ(Live(), "DefaultCameraFAR2") << "the alternative far shot after she left the fight";

    // The top shot locks for 4 s: the choices in between change nothing.
    TopAllowed();
    top.inFightZone = true;
    draws = {0.8f};
    Update(top);
    ASSERT_EQ(Live(), "HomeJammerTop");
    // At 2.1 s the choice interval is over but the 4 s lock is not, so a refusal here can only
    // come from the lock. The second wait brings it to 4.2 s, and the same unforced call goes
    // through.
    RunSeconds(2.1);
    Update(leaving, false);
    EXPECT_EQ(Live(), "HomeJammerTop");
    RunSeconds(2.1);
    Update(leaving, false);
    EXPECT_EQ(Live(), "HomeJammer");
    // And it waits its interval before it comes again.
    d->nextFarIsAlternative = false;
    draws = {0.99f};
    // The flag was cleared just before because the shot of the leaving jammer had set it again,
    // and the far shot would otherwise be DefaultCameraFAR2. The high draw shows that the top
    // shot's interval counts from its last use.
    Update(top);
    EXPECT_EQ(Live(), "DefaultCameraFAR1");
}

TEST_F(MatchCamerasTest, TheAlternativeFarShotHasFiveSeconds) {
    JV j = Quiet();
    Update(j); // leaving: the next far shot is the alternative one
    j.leavingFightZone = false;
    Update(j);
    EXPECT_EQ(Live(), "DefaultCameraFAR2");
    // The calls are forced, so the 2 s interval plays no part: the alternative shot ends because
    // its own 5 s have run out.
    RunSeconds(5.1);
    Update(j);
    EXPECT_EQ(Live(), "DefaultCameraFAR1");
}

// ---- the split view

TEST_F(MatchCamerasTest, TheSplitOpensWhenThePlaySpreadsOut) {
    // The split opens on any of three rules: her pivot more than 28 away; her pivot more than 15
    // away with the other jammer closer than 6; or the other pivot closer than 4 to their jammer.
    // The comparisons are strict, and the closed rows sit exactly on a limit.
    struct Case {
        const char* name;
        float ownPivot, fromEnemy, otherPivot;
        bool opens;
    } cases[] = {
        {"her pivot far behind", 28.5f, 10, 10, true},
        {"her pivot at 28", 28, 10, 10, false},
        {"pivot past 15, the other jammer near", 15.5f, 5.5f, 10, true},
        {"pivot past 15, the other jammer at 6", 15.5f, 6, 10, false},
        {"pivot at 15, the other jammer near", 15, 5, 10, false},
        {"the other pivot on their jammer", 0, 10, 3.5f, true},
        {"the other pivot at 4", 0, 10, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes what the previous row opened. The wait covers the closing clip of 1 s and the
        // re-enable, without which the next row could not open anything.
        d->TurnOffSpot(0);
        RunSeconds(1.2);
        ASSERT_TRUE(d->enabledSplit);
        draws = {0.0f}; // the coin says strategy split
        Update(Spot(c.ownPivot, c.fromEnemy, c.otherPivot), false);
        EXPECT_EQ(d->SplitShown(), c.opens ? Split::Strategy : Split::None);
    }
}

TEST_F(MatchCamerasTest, TheJammerSplitShowsOnceAJamInItsLastStretchForFourSeconds) {
    // The rows depend on their order. The first uses up jam 0's jammer split, so the second falls
    // back to strategy. In jam 1 the clock at 150 and then the coin at 0.4 give strategy without
    // spending the jam's turn, which is why the last row still gets the jammer split.
    struct Case {
        const char* name;
        float coin, clock;
        int jam;
        Split shown;
    } cases[] = {
        {"heads, 149 s left", 0.6f, 149, 0, Split::Jammer},
        {"heads again in the same jam", 0.6f, 100, 0, Split::Strategy},
        {"heads in the next jam, 150 s left", 0.6f, 150, 1, Split::Strategy},
        {"tails in the next jam", 0.4f, 100, 1, Split::Strategy},
        {"heads in the next jam", 0.6f, 100, 1, Split::Jammer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d->TurnOffSpot(0);
        RunSeconds(1.2);
        draws = {c.coin};
        Update(Spot(30, 10, 10, c.clock, c.jam), false);
        EXPECT_EQ(d->SplitShown(), c.shown);
        RunSeconds(0.5);
        EXPECT_TRUE(d->SplitCameraQuad->activeSelf()) << "the frame shows 0.1 s after the cameras";
        EXPECT_TRUE(d->CameraJammerTextSplit->activeSelf() == (c.shown == Split::Jammer));
        if (c.shown == Split::Jammer) {
            // Together with the half second above this is 4.1 s after the opening, just past the
            // automatic close. The next wait reaches 5.2 s, past both the clip and the re-enable.
            RunSeconds(3.6); // 4 s after it opened it closes, and the clip takes 1 s more
            EXPECT_FALSE(d->enabledSplit);
            RunSeconds(1.1);
            EXPECT_EQ(d->SplitShown(), Split::None);
            EXPECT_TRUE(d->enabledSplit) << "re-enabled 1 s after its close";
        } else {
            RunSeconds(8);
            EXPECT_EQ(d->SplitShown(), Split::Strategy) << "a strategy split stays until it is closed";
        }
    }
}

// The argument of TurnOffSpot is the delay in seconds before the split may open again. Only one
// such timer exists: closing with 2 and then 6 leaves it disabled at 2.5 s and enabled at 6.5 s,
// while 6 and then 1 enables it within 1.2 s. The latest call wins, not the longest.
TEST_F(MatchCamerasTest, ClosingTheSplitReplacesThePendingReEnable) {
    d->TurnOffSpot(2);
    d->TurnOffSpot(6); // a commentator message after the jam's own close
    RunSeconds(2.5);
    EXPECT_FALSE(d->enabledSplit) << "the 2 s re-enable was killed";
    RunSeconds(4);
    EXPECT_TRUE(d->enabledSplit);
    d->TurnOffSpot(6);
    d->TurnOffSpot(1);
    RunSeconds(1.2);
    EXPECT_TRUE(d->enabledSplit) << "the last close decides";

    // A close right after an open: the frame's pending show does not bring it back.
    draws = {0.0f};
    Update(Spot(30, 10, 10), false);
    ASSERT_EQ(d->SplitShown(), Split::Strategy);
    // Called before the 0.1 s delay of the frame has passed. If the close left that delayed show
    // pending, the quad would appear over a split that is already gone.
    d->TurnOffSpot(4);
    RunSeconds(1.5);
    EXPECT_EQ(d->SplitShown(), Split::None);
    EXPECT_FALSE(d->SplitCameraQuad->activeSelf());

    // Development: the split stays open, but the re-enable still waits.
    d->DebugNeverTurnOffSpot = true;
    // Brings the time since TurnOffSpot(4) to 4.5 s, so the split is enabled again and the next
    // call can open it.
    RunSeconds(3);
    Update(Spot(30, 10, 10), false);
    d->TurnOffSpot(4);
    RunSeconds(1.5);
    EXPECT_EQ(d->SplitShown(), Split::Strategy);
    EXPECT_FALSE(d->enabledSplit);
}

TEST_F(MatchCamerasTest, TheSplitReadsOutTheJammersSpeedWhileItIsOpen) {
    JV j = Spot(30, 10, 10);
    j.nickname = "Dynamite";
    j.accruedSpeed = 1.6f;
    j.speedingTicksLeft = 3;
    Update(j, false); // opens the split first, so this call shows nothing yet
    EXPECT_EQ(d->FocusedTitle->text(), "");
    Update(j, false);
    EXPECT_EQ(d->FocusedTitle->text(), "Dynamite");
    EXPECT_EQ(d->FocusedStatsTitle->text(), "FOCUSED_SPEED");
    EXPECT_TRUE(d->rolling);
    EXPECT_FLOAT_EQ(d->latestAccruedSpedTo, 1.6f) << "half of the 3.2 shown";
    RunSeconds(2);
    EXPECT_FALSE(d->rolling);
    EXPECT_EQ(d->FocusedStats->text().substr(d->FocusedStats->text().size() - 4), " M/S");

    // Speed within 0.1 of the last read-out: nothing changes.
    j.accruedSpeed = 0.82f;
    Update(j, false);
    EXPECT_FALSE(d->rolling);
    // Fewer than 3 speeding ticks left: the read-out empties.
    j.accruedSpeed = 2;
    j.speedingTicksLeft = 2;
    Update(j, false);
    EXPECT_EQ(d->FocusedStatsTitle->text(), "");
    EXPECT_EQ(d->FocusedStats->text(), "");
    EXPECT_EQ(d->latestAccruedSpedTo, 0);
}

// ---- switches

TEST_F(MatchCamerasTest, EverySwitchMakesItsShotLiveWithOrWithoutTheStands) {
    struct Case {
        const char* name;
        std::function<void(std::function<void()>)> go;
        const char* live;
        bool environment;
    } cases[] = {
        {"default far with the stands", [&](auto cb) { d->ToDefaultFar(true, cb); }, "DefaultCameraFAR1",
         true},
        {"default far without", [&](auto cb) { d->ToDefaultFar(false, cb); }, "DefaultCameraFAR1", false},
        {"alternative far with the stands", [&](auto cb) { d->ToAlternativeFar(true, cb); },
         "DefaultCameraFAR2", true},
        {"home jammer", [&](auto cb) { d->ToHomeJammer(cb); }, "HomeJammer", false},
        {"home jammer top", [&](auto cb) { d->ToHomeJammerTop(cb); }, "HomeJammerTop", false},
        {"home team close", [&](auto cb) { d->ToHomeTeamClose(cb); }, "HomeTeamClose", false},
        {"tutorial", [&](auto cb) { d->ToHomeJammerTutorial(cb); }, "HomeJammerTutorial", false},
        {"stadium", [&](auto cb) { d->ToStadiumBackground(cb); }, "StadiumBackground", true},
        {"arrival", [&](auto cb) { d->ToEnterColiseum(cb); }, "EnterColiseumCamera", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts every row from a shot that is none of the targets. Two rows in a row end on
        // DefaultCameraFAR1, and without this step the second would find its shot live already and
        // get no callback.
        d->ToCamera(d->BenchCamera.Get());
        int called = 0;
        c.go([&] { ++called; });
        EXPECT_EQ(Live(), c.live);
        EXPECT_EQ(EnvironmentShown(), c.environment);
        EXPECT_EQ(called, 1);
        c.go([&] { ++called; });
        EXPECT_EQ(called, 1) << "a shot live already calls no callback";
    }
}

TEST_F(MatchCamerasTest, TheArrivalCallsItsCallbackASecondLaterInEveryCase) {
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* live;
    } cases[] = {
        {"from the stadium", [] {}, "EnterColiseumCamera"},
        {"locked on the stadium", [&] { d->LockIt(); }, "StadiumBackground"},
        {"the arrival live already", [&] { d->ToEnterColiseum({}); }, "EnterColiseumCamera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d->UnLockIt();
        d->ToStadiumBackground();
        c.before();
        int arrived = 0;
        // Unlike the plain switches, EnterColiseum must call back even when the lock refuses the
        // shot or the shot is live already. The call is due after 1 s, hence none at 0.9 s and
        // exactly one at 1.1 s.
        d->EnterColiseum([&] { ++arrived; });
        EXPECT_EQ(Live(), c.live);
        RunSeconds(0.9);
        EXPECT_EQ(arrived, 0);
        RunSeconds(0.2);
        EXPECT_EQ(arrived, 1) << "the entrance waits on this call";
    }
}

TEST_F(MatchCamerasTest, TheBenchHoldsTheCameraUntilTheStrategyScreenGoesBack) {
    d->ToHomeJammer();
    draws = {0.0f};
    Update(Spot(30, 10, 10), false);
    ASSERT_EQ(d->SplitShown(), Split::Strategy);
    d->LockIt(); // the blockers' panel's lock
    d->ToBenchCamera();
    EXPECT_EQ(Live(), "BenchCamera");
    EXPECT_TRUE(d->currentIsLocked);
    EXPECT_TRUE(EnvironmentShown());
    RunSeconds(1.2);
    EXPECT_EQ(d->SplitShown(), Split::None) << "the bench closes the split";
    JV leaving = Quiet();
    // With this cleared, an unlocked director would cut to a far shot on the forced call, so
    // staying on the bench proves the lock. ToPrevious then has to restore the shot and release
    // the lock together.
    leaving.leavingFightZone = false;
    Update(leaving);
    EXPECT_EQ(Live(), "BenchCamera");

    d->ToPrevious();
    EXPECT_EQ(Live(), "HomeJammer");
    EXPECT_FALSE(d->currentIsLocked);
}

TEST_F(MatchCamerasTest, TheExhaustedJammerIsFollowedAndThePreviousShotComesBack) {
    struct Case {
        const char* name;
        std::function<void()> go;
        double back;
    } cases[] = {
        {"exhausted", [&] { d->HomeJammerExhausted(4); }, 4},
        {"recovered", [&] { d->ShowExhaustion(); }, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d->ToDefaultFar(false);
        c.go();
        EXPECT_EQ(Live(), "HomeJammer");
        // The two waits bracket the return: 0.1 s before it the jammer is still followed, 0.1 s
        // after it the far shot is back. HomeJammerExhausted takes its time as an argument,
        // ShowExhaustion has a fixed 3.5 s.
        RunSeconds(c.back - 0.1);
        EXPECT_EQ(Live(), "HomeJammer");
        RunSeconds(0.2);
        EXPECT_EQ(Live(), "DefaultCameraFAR1");
    }
}

// The callback belongs to opening the map only: the count stays at 1 through the return and
// through the refused call under the lock.
TEST_F(MatchCamerasTest, TheMapViewTogglesOverTheShotItReplaced) {
    d->ToHomeTeamClose();
    int shown = 0;
    d->SwitchMapView([&] { ++shown; });
    EXPECT_EQ(Live(), "FarCamera");
    EXPECT_EQ(shown, 1);
    d->SwitchMapView([&] { ++shown; });
    EXPECT_EQ(Live(), "HomeTeamClose");
    EXPECT_EQ(shown, 1);
    d->LockIt();
    d->SwitchMapView([&] { ++shown; });
    EXPECT_EQ(Live(), "HomeTeamClose") << "nothing while locked";
}

TEST_F(MatchCamerasTest, TheJamsEndUnlocksShowsTheStadiumAndClosesTheSplit) {
    draws = {0.0f};
    Update(Spot(30, 10, 10), false);
    ASSERT_EQ(d->SplitShown(), Split::Strategy);
    d->ToHomeJammerTop();
    // Locked on purpose: JamOver has to release the lock before it switches, or the stadium shot
    // would be refused.
    d->LockIt();
    d->JamOver();
    EXPECT_EQ(Live(), "StadiumBackground");
    EXPECT_FALSE(d->currentIsLocked);
    EXPECT_TRUE(EnvironmentShown());
    RunSeconds(1.2);
    EXPECT_EQ(d->SplitShown(), Split::None);
    EXPECT_FALSE(d->enabledSplit);
    RunSeconds(3);
    EXPECT_TRUE(d->enabledSplit);
}

// ---- shakes

TEST_F(MatchCamerasTest, TheBombShakesTheCurrentShotOnceAtATime) {
    d->ToDefaultFar(false);
    auto* noise = d->DefaultCameraFAR1->gameObject().GetComponent<Engine::CameraNoise>();
    ASSERT_NE(noise, nullptr);
    // Delay first, then duration: the shake runs from 0.3 s to 0.45 s. The checks fall at 0.2 s
    // (not yet), 0.35 s (shaking) and 0.55 s (over). Had the second call been accepted, its 2 s
    // would still be running at the last check.
    d->ShakeCurrent(0.3f, 0.15f);
    EXPECT_TRUE(d->shaking);
    RunSeconds(0.2);
    EXPECT_EQ(noise->amplitudeGain, 0);
    RunSeconds(0.15);
    EXPECT_GT(noise->amplitudeGain, 0);
    EXPECT_LE(noise->amplitudeGain, SF::MatchDirector::kShakeIntensity);
    d->ShakeCurrent(0, 2); // while one runs: ignored
    RunSeconds(0.2);
    EXPECT_EQ(noise->amplitudeGain, 0);
    EXPECT_FALSE(d->shaking);

    // A shot without a shake component: nothing at all.
    d->ToStadiumBackground();
    d->ShakeCurrent(0, 1);
    EXPECT_FALSE(d->shaking);
}

// ---- the viewport and the layers

TEST(CameraHDRatioTest, TheViewportKeepsSixteenToNine) {
    // The smaller of the two ratios decides the bars. For 1024x768 the height is (4/3) / (16/9) =
    // 0.75, and the remaining 0.25 is halved into an offset of 0.125. For 1080x1920 it is 0.5625 /
    // 1.7778 = 0.3164, with 0.3418 left above and below.
    struct Case {
        float w, h;
        Engine::Rect rect;
    } cases[] = {
        {1920, 1080, {0, 0, 1, 1}},
        {1280, 720, {0, 0, 1, 1}},
        {1024, 768, {0, 0.125f, 1, 0.75f}},  // 4:3: bars above and below
        {2560, 1080, {0.125f, 0, 0.75f, 1}}, // 21:9 (64:27): bars beside
        {1080, 1920, {0, 0.341796875f, 1, 0.31640625f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const Engine::Rect r = SF::CameraHDRatio::ViewportFor(c.w, c.h);
        EXPECT_NEAR(r.x, c.rect.x, 1e-5f);
        EXPECT_NEAR(r.y, c.rect.y, 1e-5f);
        EXPECT_NEAR(r.width, c.rect.width, 1e-5f);
        EXPECT_NEAR(r.height, c.rect.height, 1e-5f);
    }
}

TEST_F(MatchCamerasTest, TheHudsCameraNeverFilmsTheArenaAndTheArenasNeverFilmsTheHud) {
    // The figure hangs under the track and the score card beside it under the match group. That
    // parent alone decides which camera draws them, since neither is given a layer here.
    auto& figure = SF::Layout::Card(*track, "Skater", {0, 0}, {0.4f, 0.4f}, Engine::Color::White(), 6);
    auto& hudCard = SF::Layout::Card(*match, "ScoreCard", {0, 4}, {2, 1}, Engine::Color::White(), 30);
    Frames(1); // the arena's layer is stamped on whatever the track holds
    EXPECT_TRUE(d->DefaultWorldCamera->Renders(figure));
    EXPECT_FALSE(hud->Renders(figure));
    EXPECT_TRUE(hud->Renders(hudCard));
    EXPECT_FALSE(d->DefaultWorldCamera->Renders(hudCard));
    EXPECT_EQ(hud->backgroundColor.a, 0) << "the HUD draws over the arena's picture";
    EXPECT_LT(d->DefaultWorldCamera->depth, hud->depth);

    // The arena moves; the HUD's camera stays where the screens were laid out.
    d->ToHomeTeamClose();
    // Long enough for the world camera to finish moving to the close shot, whose size of 3 is
    // checked below.
    RunSeconds(2);
    EXPECT_EQ(hud->transform().Position().x, 0);
    EXPECT_EQ(hud->orthographicSize, SF::Layout::kCameraSize);
    EXPECT_NEAR(d->DefaultWorldCamera->orthographicSize, 3.0f, 1e-4f);
}

TEST_F(MatchCamerasTest, ASecondDirectorGoesAway) {
    // The second director must remove itself within a frame and leave the shared instance pointing
    // at the first, which the rest of the scene already uses.
    GameObject& other = SF::Layout::Group(nullptr, "OtherDirector");
    other.AddComponent<SF::MatchDirector>();
    Frames(1);
    EXPECT_EQ(SF::MatchDirector::I(), d);
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](const Engine::LogEntry& e) { return e.message == "Director DUPLICATED!"; }));
}

} // namespace
