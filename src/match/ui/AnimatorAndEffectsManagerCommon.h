// The base layer of the animation-and-effects manager: each figure's rig on the track (its
// animation controller, outline-and-glow highlight, tinted base sprite, particle effects and
// sounds), the animation state and layer changes, triggers, the full effects reset, pause and
// restore, and the effects every figure shares.
//
// The simulation has already made its own writes when an operation arrives (Effects.cpp: the
// stun, the energy, the jammer's animation state), so the animation state shown here is read from
// the figure's simulation state and everything else is picture: flashes, particles, sounds,
// triggers, layers. Whatever is drawn at random here comes from the presentation stream.
//
//   FigureRig                         one figure's parts and the manager's own per-figure state
//   AnimatorAndEffectsManagerCommon   Bind, state and layers, triggers, reset, pause, common effects
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "match/sim/SlidingEntity.h"

namespace Engine {
class Animator;
class HighlightEffect;
class ParticleEffect;
class SpriteRenderer;
} // namespace Engine

namespace SF {

class MatchManager;

// The particle effects of a figure, in the order their objects are made.
enum class Vfx : std::uint8_t {
    Stun,
    Wind,
    SpeedL,
    SpeedR,
    Skating,
    HitsReceived,
    WallUp,
    Highlight,
    Scored,
    Bomb,
    ReceiveJab,
    Flash,
    OutOfTrack,
    PreparingSpeed,
    Splash,
    Spin,
    Falling,
    Flying,
    LightColumn,
    MessageParticles,
    HitsGiven,
    Count
};
const char* VfxName(Vfx v);

enum class SfTrigger : std::uint8_t {
    HitReceived,
    HitGiven,
    PrepareHit,
    Guard_LEFT,
    Guard_RIGHT,
    LookAround_RIGHT,
    LookAround_LEFT,
    Bombing,
    Spin_INTERNAL,
    Spin_EXTERNAL,
    Bouncing,
    Crouch,
    Greeting,
    Slant_RIGHT,
    Slant_LEFT,
    Slide_RIGHT,
    Slide_LEFT,
    OffsetBack_RIGHT,
    OffsetBack_LEFT,
    Count
};
const char* TriggerName(SfTrigger t);

using AnimState = SlidingEntityState::ANIMATOR_STATE;
const char* AnimStateName(AnimState s);

struct FigureRig {
    static constexpr std::size_t kVfx = static_cast<std::size_t>(Vfx::Count);
    int Id = -1;
    std::string Name;
    Engine::Ref<Engine::GameObject> Object;
    Engine::Ref<Engine::Animator> CharacterAnimator;
    Engine::Ref<Engine::HighlightEffect> HighlightController;
    Engine::Ref<Engine::SpriteRenderer> BaseSprite;
    Engine::Ref<Engine::GameObject> BombObject; // Vfx_Bomb: shown for a second
    std::array<Engine::Ref<Engine::ParticleEffect>, kVfx> Effects;
    // The last "State" set through ChangeState (the bounce reads it).
    AnimState LatestState = AnimState::IDLE;
    AnimState SavedAnimState = AnimState::IDLE; // kept across a pause
    bool Bouncing = false;                      // set by Bounce, cleared 1 to 1.5 s later
    bool DoingHit = false;                      // for one tick after a hit given
    float HighlightOrig = -1;                   // the glow width a pulse restores; -1 when none
    float Hop = 0;                              // a startled hop's height (a scale from above)
    // The animation trail: how many lines and the last one (for the read-outs).
    int TrailLines = 0;
    std::string LastTrail;
    std::string HittingPrepareId, HighlightId, HopId;
};

class AnimatorAndEffectsManagerCommon : public Engine::Component {
  public:
    // The rig of each figure of `mm` on the figure objects the track made (index = figure id).
    void Bind(MatchManager& mm, const std::vector<Engine::GameObject*>& figures);

    // The simulation is going: nothing reads it any more (its timed effects are dropped).
    void Unbind();

    const FigureRig* Rig(int who) const;
    int RigCount() const { return static_cast<int>(rigs_.size()); }
    // Effects stopped by a pause, waiting for RestoreParticles.
    int PausedEffects() const { return static_cast<int>(allActive_.size()); }
    // Per figure, its controller's layers and states now (development read-out).
    std::string ControllersDebug() const;

    // ---- base operations
    // "State" to `state`; nothing when it already shows it. With doDelay the playback speed varies
    // per skater.
    void ChangeState(int who, AnimState state, bool doDelay);
    // ChangeState to the state the simulation has just given the figure.
    void Follow(int who, bool doDelay);
    // "State" straight to the simulation's state: no speed change, LatestState kept.
    void SetStateDirectly(int who, AnimState state);
    void FollowDirectly(int who);
    void ChangeFullBody(int who, int v);
    void ChangeFullBodyAdditive(int who, int v);
    void ChangeUpperBodyAdditive(int who, int v);
    void ChangeUpperBodyOverride(int who, int v, bool reset);
    void Trigger(int who, SfTrigger what);
    void PauseState(int who);
    void RestoreState(int who);
    void RestoreParticles();
    // The full effects reset (its simulation half ran already).
    void StopFxsAnimResetSpeedAndStun(int who, bool alsoNoSpeed);

    void SideSkate(int who) { ChangeState(who, AnimState::SIDE_SKATING, true); }
    void Skate(int who) { ChangeState(who, AnimState::SKATING, true); }
    void SetReady(int who) { ChangeState(who, AnimState::READY, true); }
    void TwistLeft(int who) { ChangeUpperBodyAdditive(who, 1); }
    void TwistRight(int who) { ChangeUpperBodyAdditive(who, 2); }
    void Dodge(int who);
    void HittingPrepare(int who);
    void OvercomeStun(int who);
    void StillStunned(int who);
    void Falling(int who);
    void Flying(int who);
    void FailedAction(int who, float delay);
    void Bounce();
    void FocusOnBlocker();

  protected:
    FigureRig* RigOf(int who);
    SlidingEntity* EntityOf(int who) const;
    bool Coin();
    float Between(float lo, float hi);
    void Flash(int who, Engine::Color colour, float fadeOut, float intensity, float delay = 0);
    void Tint(int who, Engine::Color colour);
    void Play(int who, Vfx v);
    void Stop(int who, Vfx v);
    void Sound(std::string_view id, float pitch = 1);
    void PitchedSound(std::string_view id);
    void After(float seconds, std::function<void()> fn, std::string_view id = {});
    void AddTrail(FigureRig& r, std::string_view a, std::string_view b = {});
    void ChangeLayer(int who, const char* param, int v, bool reset);

    // The UI settings' tints (their defaults when the game has none).
    Engine::Color DarkOverlay() const;
    Engine::Color Greenish() const;
    Engine::Color Dark() const;

    MatchManager* MM = nullptr;
    std::vector<FigureRig> rigs_;
    std::vector<Engine::Ref<Engine::ParticleEffect>> allActive_;
};

} // namespace SF
