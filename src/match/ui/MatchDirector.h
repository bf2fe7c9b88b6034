// The match scene's camera director: the arena's virtual cameras, which one films the bout, and
// the split view (a picture-in-picture of the home jammer or of the whole track) with the jammer's
// speed read-out. Every switch goes through the base's ToCamera, so a locked camera stays and a
// camera live already calls no callback; the one exception is the arrival (EnterColiseum), whose
// callback starts the entrance and so runs in every case.
//
// How the arena's 3D cameras are drawn here: the arena (track, figures, lights, stands) is drawn
// by its own orthographic camera under the HUD's camera, which never moves, so the scoreboard and
// the controls stay put while the view moves. A virtual camera is a 2D shot of that camera: where
// it stands (or whom it follows) and how much of the arena it shows (its orthographic size); the
// alternative far shot is a nearer one that follows the pack. The brain blends between shots. The
// split view is a third camera drawing into an inset of the screen, framed by the HUD. The
// "Environment" layer is the stands and the benches round the track; the close shots hide it, as
// the rule says. No shot rolls the view (the software renderer fails on a rolled view of the
// stands); only a shake's wobble does, on the shots of the play.
//
//   constants           the timings of the choices and of the split view
//   scene references    the cameras, the split view's objects, the texts of the read-out
//   the tick's update   UpdateCameras: speed read-out, main camera every 2 s, the split test
//   switches            ToDefaultFar .. ToBenchCamera, EnterColiseum, SwitchMapView, the lock
//   split view          EnableSpot, TurnOffSpot
//   shakes              ShakeCurrent (the bomb), Shake (the shake service on the live shot)
#pragma once

#include <functional>
#include <string>

#include "engine/Tween.h"
#include "engine/render/Text.h"
#include "match/sim/MatchPresentation.h"
#include "world/Director.h"

namespace SF {

class Jammer;

class MatchDirector final : public Director {
  public:
    static constexpr float kChoiceEvery = 2;        // seconds between two main-camera choices
    static constexpr float kTopFirstAfter = 30;     // no top camera before this (plus the interval)
    static constexpr float kTopLockSeconds = 4;     // the top camera holds this long
    static constexpr float kAlternativeFarFor = 5;  // the alternative far camera's turn
    static constexpr float kJammerSplitFor = 4;     // the jammer split's time on screen
    static constexpr float kJammerSplitBelow = 150; // jam clock under which it may show
    static constexpr float kExhaustionViewFor = 3.5f;
    static constexpr float kArrivalCallbackAfter = 1;
    static constexpr float kSplitShowAfter = 0.1f; // the frame appears after its cameras
    static constexpr float kSplitHideAfter = 1;    // the frame's closing clip
    static constexpr float kSplitClipSeconds = 0.35f;
    static constexpr float kShakeIntensity = 2;
    static constexpr float kStartJamAfterTutorial = 5;
    static constexpr const char* kEnvironment = "Environment";
    static constexpr const char* kArena = "Arena"; // the track, its figures and its lights
    static constexpr const char* kEnablingSplit = "ENABLING_SPLIT";

    MatchDirector() : Director(Kind::Match) {}
    static MatchDirector* I();

    // ---- scene references (the scene's builder sets them)
    Engine::Ref<Engine::VirtualCamera> FarCamera;
    Engine::Ref<Engine::VirtualCamera> DefaultCameraFAR1, DefaultCameraFAR2;
    Engine::Ref<Engine::VirtualCamera> HomeJammer, HomeJammerTop, HomeTeamClose;
    Engine::Ref<Engine::VirtualCamera> StadiumBackground, BenchCamera, EnterColiseumCamera,
        HomeJammerTutorial;
    Engine::Ref<Engine::GameObject> SplitCameraQuad; // the frame; its clip opens and closes it
    Engine::Ref<Engine::WorldText> FocusedTitle, FocusedStatsTitle, FocusedStats;
    Engine::Ref<Engine::GameObject> VirtualCameraJammerSplit, CameraJammerSplit, CameraJammerTextSplit;
    Engine::Ref<Engine::GameObject> VirtualCameraStrategySplit, CameraStrategySplit;
    float TopUsageInterval = 20;
    bool DebugNeverTurnOffSpot = false;
    // The HUD's camera: the arena's cameras draw into its viewport.
    Engine::Ref<Engine::Camera> HudCamera;
    // Where the split picture sits when open, in 0..1 of the HUD's view: the right half of the
    // infield, the emptiest part of the default view.
    Engine::Rect SplitRect{0.5677f, 0.4259f, 0.15625f, 0.2083f};
    Engine::Ref<Engine::WorldText> JammerSplitLabel;

    // ---- state
    bool shaking = false;
    bool enabledSplit = false;         // set by Setup and by TurnOffSpot's delay; cleared by a split
    bool nextFarIsAlternative = false; // set when the jammer leaves the fight zone
    float lastCheckChecked = 0;
    float latestAccruedSpedTo = 0;
    bool rolling = false; // the read-out is counting
    float lastUsedTop = 0;

    // What the choices read of the home jammer, taken from the simulation at each call.
    struct JammerView {
        bool home = true;
        bool inFightZone = false, comingInFightZone = false, leavingFightZone = false;
        bool scoring = false;
        float ownPivotFromJammer = 0;        // her pivot's DistanceFromFriendlyJammer
        float fromEnemyJammer = 0;           // her DistanceFromEnemyJammer
        float otherPivotFromEnemyJammer = 0; // the other pivot's DistanceFromEnemyJammer
        float accruedSpeed = 0;
        int speedingTicksLeft = 0;
        std::string nickname;
        float jamClock = 0; // seconds of field play left
        int jam = 0;        // jams completed before this one
    };
    static JammerView ViewOf(const Jammer& j);

    // Draws in [0, 1) for the top camera's chance and the split's coin (the presentation stream
    // unless a test sets its own).
    std::function<float()> Draw;

    // ---- the match day
    void Setup();
    // The jammer's per-tick call (the away jammer's does nothing).
    void UpdateCameras(const Jammer& j, bool forceCheck);
    void UpdateCameras(const JammerView& j, bool forceCheck);
    void StartJam();
    // The scoreboard's countdown: StartJam now, or 5 s later when the controls tutorial comes first.
    void StartJamSequence(bool tutorialFirst);
    // The jam is over: unlocked, the arena between jams, the split closed for 4 s.
    void JamOver();
    // The simulation's camera calls (`who`: the jammer of the call, `seconds` its time).
    void FromSimulation(CameraCall call, int who, float seconds);

    // ---- switches: each calls back when its camera goes live (the base's rule)
    void ToDefaultFar(bool showEnvironment, std::function<void()> callback = {});
    void ToAlternativeFar(bool showEnvironment, std::function<void()> callback = {});
    void ToHomeJammer(std::function<void()> callback = {});
    void ToHomeJammerTop(std::function<void()> callback = {});
    void ToHomeTeamClose(std::function<void()> callback = {});
    void ToHomeJammerTutorial(std::function<void()> callback = {});
    void ToStadiumBackground(std::function<void()> callback = {});
    void ToBenchCamera(std::function<void()> callback = {});
    // The arrival camera; `arrived` runs 1 s later even when the camera could not switch (locked,
    // or live already), so the entrance it starts never waits for ever.
    void EnterColiseum(std::function<void()> arrived);
    void ToEnterColiseum(std::function<void()> callback);
    void SwitchMapView(std::function<void()> callback = {});
    // The home jammer's camera while she is exhausted, back to the previous one `seconds` after.
    void HomeJammerExhausted(float seconds);
    // Her recovery: the home jammer's camera, the previous one 3.5 s later.
    void ShowExhaustion();
    void ShowLayer(const std::string& layerName);
    void HideLayer(const std::string& layerName);
    void LockIt() { currentIsLocked = true; }
    void UnLockIt() { currentIsLocked = false; }
    // Locked now, unlocked `seconds` later.
    void LockFor(float seconds);
    // The names the match's code used before the lock had the director base's.
    void Unlock() { UnLockIt(); }
    bool Locked() const { return currentIsLocked; }

    // ---- split view
    enum class Split { None, Jammer, Strategy };
    Split SplitShown() const;
    // The frame's clip: 0 closed .. 1 open.
    float SplitOpenness() const { return openness_; }
    void EnableSpot();
    void TurnOffSpot(float seconds);

    // ---- shakes
    // The current camera shakes with intensity 2 after `delay`, for `duration` (one at a time).
    void ShakeCurrent(float delay, float duration);
    // The shake service on the live shot: dodges and bombs.
    void Shake(float intensity, float seconds);

    // ---- the shell
    void ZoomOutLeavingScene(bool fast) override;
    void ZoomInEnteringScene(float time, std::function<void()> callback) override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    void Switch(Engine::VirtualCamera* cam, bool showEnvironment, std::function<void()> callback);
    void ChangeMainCameraCheck(const JammerView& j);
    void CheckSpot(const JammerView& j);
    void EnableSpot(float jamClock, int jam);
    void SpeedReadout(const JammerView& j);
    void PlaySplitClip(bool forward);
    void HideSplitObjects();
    void After(float seconds, std::function<void()> fn, std::string_view id = {});
    float NextDraw();

    bool duplicate_ = false;
    int shownSplitJammerInJam_ = -1;
    int spotGeneration_ = 0; // a close's late hide leaves a split opened since alone
    float openness_ = 0;
    Engine::Tween clip_;
};

// The arena's cameras, the director and the split view's frame; the track's renderers go on the
// arena's layer. `hud` is the scene's main camera.
MatchDirector& BuildMatchCameras(Engine::GameObject& match, Engine::GameObject& track, Engine::Camera& hud);

} // namespace SF
