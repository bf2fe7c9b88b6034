// What the simulation tells the presentation: the only calls it makes outward. The match scene
// fills this interface (animations, effects, sounds, scoreboard, commentator, cameras); the
// headless EventLog records every call, and that record is the bout's event log.
//
// Rules for implementers:
// - Calls are notifications. The presentation never writes simulation state from inside one; it
//   changes the bout only through orders (MatchManager::Submit), which the order log replays.
// - While a call runs the engine's random streams are the global ones again, so whatever the
//   presentation draws never shifts the bout.
// - Texts are passed as keys to localise (or as literals where the game shows them as they
//   stand); figures are named by their SlidingEntity::Id (-1: none).
//
//   Effect            one operation of the animation-and-effects manager, by name
//   Motion            where a figure goes or looks, and for how long
//   Messages          over a figure's head, the controls' centre line, the commentator
//   Scoreboard, Camera, Lights, Audio, Controls, Flow, Debug
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Ease.h"
#include "match/sim/TPM.h"

namespace SF {

// The animation-and-effects manager's operations (the visual part; their state writes are the
// simulation's own, in Effects.cpp).
enum class Fx : std::uint8_t {
    SetIdle,
    Exhausted,
    EnterTrackState,
    ExitTrackState,
    FlashCharacter,
    FlashGreenCharacter,
    FailedAction,
    Falling,
    Flying,
    OvercomeStun,
    StillStunned,
    BounceOrStunEffect,
    Dodge,
    HittingPrepare,
    HittingPrepareEnd,
    Hitting,
    Highlight,
    TwistLeft,
    TwistRight,
    SideSkate,
    Skate,
    SetReady,
    StopFxs,
    JammerJamSetup,
    JammerScored,
    JumpLeft,
    JumpRight,
    JammerGuard,
    PrepareJammerSpeeding,
    JammerSpeeding,
    GoSkatingOrSideSkating,
    JammerUpdateState,
    JammerStun,
    JammerExit,
    JammerSpin,
    BlockerJamSetup,
    DefaultToSkating,
    BlockerStunEffect,
    Reenter,
    CompleteReenter,
    NoLongerExhausted,
    BlockerExit,
    BombEffect,
    WallEffect,
    FoundMate,
    LookAround,
    RefereeJamSetup,
    RefereeDefault,
    RefereeSkate,
    RefereePoint,
    RefereeIsFriendly,
    Bounce,
    FocusOnBlocker,
    PauseState,
    RestoreState,
    RestoreParticles,
    ScaredJump,
    OutOfTrackVfx,
    StopMessageParticles,
    Greeting,
    Count
};
const char* ToString(Fx fx);

// The commentator's message types the simulation queues.
enum class Commentary : std::uint8_t {
    BAD_COACHING,
    LOST_BY_EXHAUSTION,
    FIRST_LAPPED,
    SCORED_FIRST_POINT_AND_AHEAD,
    LARGE_ADVANTAGE,
    LARGE_DISADVANTAGE,
    ONE_MINUTE_TO_GO_OVERVIEW,
    ENERGY_BONUS,
    FRIENDLY_REFEREE,
    INVINCIBLE_30,
    SOFT_RIVALS,
    MAGIC_MILK,
    END_MAGIC_MILK,
    Count
};
const char* ToString(Commentary c);

enum class CameraCall : std::uint8_t {
    TurnOffSpot,
    EnableSpot,
    UpdateJammerCameras,
    HomeJammerExhausted,
    ShowExhaustionView,
    StartJam,
    Count
};
enum class ControlButton : std::uint8_t { SideJump, Hit, Count };
enum class AudioCall : std::uint8_t { Play, PlayLooped, PlayPitched, StopClip, PauseClip, ResumeClip, Count };

class MatchPresentation {
  public:
    virtual ~MatchPresentation() = default;

    // ---- Effect: `arg` is a duration in seconds where the operation takes one; `flag` its bool.
    virtual void Effect(Fx fx, int who, float arg, bool flag) = 0;

    // ---- Motion
    // A figure skates to a cell (the tween the scene plays) over `seconds`.
    virtual void Move(int who, RS cell, float seconds, Engine::Ease ease) = 0;
    // Beside the track at `row`: the inner lane when `innerLane`, else the outer one.
    virtual void MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease) = 0;
    // A referee to a row's referee lane.
    virtual void MoveToRefereeLane(int who, int row, float seconds) = 0;
    // A figure turns to look at a cell over `seconds`.
    virtual void Turn(int who, RS cell, float seconds) = 0;

    // ---- Messages
    // Over a figure's head for `seconds`; `isKey`: localise `text`, else show it as it stands.
    virtual void SpecialMessage(int who, std::string_view text, bool isKey, float seconds) = 0;
    // The controls' centre line: a key and an optional parameter.
    virtual void GlobalMessage(std::string_view key, std::string_view param, bool clearBefore) = 0;
    // The commentator's queue; `energyBonus` is what the message would grant when it closes (the
    // simulation does not apply it: a presentation that does sends it back as an order).
    virtual void Enqueue(Commentary type, int about, float delaySeconds, float energyBonus) = 0;
    virtual void CheckMessage() = 0;

    // ---- Scoreboard
    virtual void UpdateStats() = 0;
    virtual void UpdateSymbols(int leadJammer) = 0; // the jammer shown in the lead box, or -1
    virtual void UpdateInBox(int who, bool isAway) = 0;
    virtual void ShowScoreboard(bool shown) = 0;

    // ---- Camera, lights, audio, controls
    virtual void Camera(CameraCall call, int who, float seconds) = 0;
    virtual void Lights(int jammer, bool dim) = 0;
    virtual void Audio(AudioCall call, std::string_view id, float pitch) = 0;
    virtual void FlashButton(ControlButton button) = 0;
    virtual void Vibrate(float seconds) = 0;
    virtual void ShowControls(bool shown) = 0;

    // ---- Flow
    // Once per tick, after the scores: the strategy screen's and the debug panel's refresh.
    virtual void TickDone(int tick) = 0;
    // A jam ended with its between-jam panel (the match-day flow's EndJam).
    virtual void EndJam() = 0;
    // The skaters stand on their start cells; the jam's preparation starts 1 s later.
    virtual void EnteredField() = 0;
    // The jam is paused for the controls tutorial; it answers with Order::TutorialDone.
    virtual void StartTutorial() = 0;

    // ---- Debug (only while the simulation's debug switch is on)
    virtual void Debug(std::string_view theme, std::string_view sender, std::string_view text) = 0;
};

} // namespace SF
