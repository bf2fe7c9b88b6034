// See AnimatorAndEffectsManagerCommon.h.
#include "match/ui/AnimatorAndEffectsManagerCommon.h"

#include <fmt/format.h>

#include "app/audio/SFAudioManager.h"
#include "app/root/SFManager.h"
#include "app/root/UIAssets.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/render/Animator.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "match/sim/MatchManager.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/ScenePresentation.h"

namespace SF {

namespace {

// Builds one rig for each figure of the track and offers the layers above it the tools to drive
// that rig: flashes, tints, particles, sounds and animator parameters. Bind has to come first,
// since it makes a figure's index the `who` of every later call and supplies the match that maps
// this index to an entity. The simulation's state is copied from the entity into the animator's
// State parameter, either with a playing speed and a trail line or bare. Pausing stores the state
// in each rig and the stopped particles in one shared list, from which the restore calls bring
// them back.
constexpr const char* kController = "MatchSkater";
constexpr const char* kControllerFile = "config/match_skater_animator.json";
// The effects the full reset and the pause walk (the rest play once and are left alone).
constexpr std::size_t kAllParticleSystems = static_cast<std::size_t>(Vfx::PreparingSpeed) + 1;
constexpr float kLayerReset = 0.2f;
constexpr float kTintSeconds = 0.3f;
// Under the figure, over the pack band and the lead ring.
constexpr int kBaseOrder = 5;
// Higher than kBaseOrder, so the burst is drawn over the figure's base.
constexpr int kBombOrder = 8;

// Bind copies one of these into each particle effect. A looping one runs until Stop is called, the
// others run out by themselves.
struct VfxLook {
    const char* name;
    Engine::Color color;
    bool looping;
    float duration, lifetime;
};

constexpr Engine::Color kGold = MatchStyle::Accent;
constexpr Engine::Color kCyan{0.45f, 0.92f, 1, 0.9f};
constexpr Engine::Color kSpray{0.92f, 0.95f, 1, 0.7f};
// Indexed by the value of Vfx, so the rows must stand in the order of the enum. A missing row
// would still compile and leave a zeroed entry with a null name at the end. Position matters in
// another way too: the rows up to PreparingSpeed, the first fourteen, are those that the reset and
// the pause walk.
constexpr std::array<VfxLook, FigureRig::kVfx> kVfx = {{
    {"Vfx_Stun", kGold, true, 1, 0.6f},
    {"Vfx_Wind", kSpray, false, 0.35f, 0.4f},
    {"Vfx_SpeedL", kCyan, true, 1, 0.35f},
    {"Vfx_SpeedR", kCyan, true, 1, 0.35f},
    {"Vfx_Skating", {0.85f, 0.82f, 0.78f, 0.6f}, false, 0.3f, 0.4f},
    {"Vfx_HitsReceived", MatchStyle::Hex(0xFFE27A), false, 0.2f, 0.5f},
    {"Vfx_WallUp", MatchStyle::Good, false, 0.6f, 0.6f},
    {"Vfx_Highlight", kGold, false, 0.4f, 0.6f},
    {"Vfx_Scored", kGold, false, 0.8f, 0.8f},
    {"Vfx_Bomb", MatchStyle::AccentDeep, false, 0.5f, 0.7f},
    {"Vfx_ReceiveJab", MatchStyle::Bad, false, 0.2f, 0.4f},
    {"Vfx_Flash", MatchStyle::White, false, 0.12f, 0.3f},
    {"Vfx_OutOfTrack", MatchStyle::Neutral, false, 0.3f, 0.5f},
    {"Vfx_PreparingSpeed", kCyan, true, 1, 0.5f},
    {"Vfx_Splash", kSpray, false, 0.2f, 0.45f},
    {"Vfx_Spin", MatchStyle::White, false, 0.4f, 0.5f},
    {"Vfx_Falling", MatchStyle::Neutral, false, 0.4f, 0.6f},
    {"Vfx_Flying", MatchStyle::Bad, false, 0.6f, 0.8f},
    {"Vfx_LightColumn", MatchStyle::White, false, 0.8f, 0.8f},
    {"MessageParticles", kGold, true, 1, 0.8f},
    {"Vfx_HitsGiven", MatchStyle::Hex(0xFF7A4D), false, 0.2f, 0.5f},
}};

// Indexed by SfTrigger in the same way. These strings are what the animator is given, so they must
// match the trigger names in the controller's file. A list that is too short would end in null
// pointers.
constexpr std::array<const char*, static_cast<std::size_t>(SfTrigger::Count)> kTriggers = {
    "HitReceived",      "HitGiven",        "PrepareHit",       "Guard_LEFT",     "Guard_RIGHT",
    "LookAround_RIGHT", "LookAround_LEFT", "Bombing",          "Spin_INTERNAL",  "Spin_EXTERNAL",
    "Bouncing",         "Crouch",          "Greeting",         "Slant_RIGHT",    "Slant_LEFT",
    "Slide_RIGHT",      "Slide_LEFT",      "OffsetBack_RIGHT", "OffsetBack_LEFT"};

// Serves the trail text only, while the animator gets the bare number. The last line covers
// StateUpperBodyOverride, the one parameter not named above it.
const char* LayerValueName(std::string_view param, int v) {
    if (v == 0) return "IDLE";
    if (param == "StateFullBody") return v == 3 ? "JUMP_INTERNAL" : v == 4 ? "JUMP_EXTERNAL" : "?";
    if (param == "StateFullBodyAdditive") return v == 1 ? "DODGE_LEFT" : "DODGE_RIGHT";
    if (param == "StateUpperBodyAdditive") return v == 1 ? "TWIST_LEFT" : "TWIST_RIGHT";
    return v == 1 ? "FIND_MATE" : "POINTING_LEAD";
}

// The figures' controller, read once from the data folder. Without it the track shows each
// figure's pose from the simulation's state alone.
bool EnsureController() {
    // A controller already known under this name ends the work here, so later calls do not read
    // the file again.
    if (Engine::AnimatorControllers::Load(kController)) return true;
    std::string error;
    const Engine::Files::CheckedPath path = Engine::Files::DataPath(kControllerFile);
    std::optional<Engine::Files::Bytes> bytes;
    // Each step runs only if the one before it gave something, so a bad path, an unreadable file
    // and bad JSON all arrive at the one error message below.
    if (path) bytes = Engine::Files::ReadBytes(path.path, &error);
    std::shared_ptr<Engine::AnimatorController> c;
    if (bytes)
        c = Engine::AnimatorController::FromJson(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    // Registering can fail as well, and then the figures count as not animated.
    if (c && Engine::AnimatorControllers::Register(c)) return true;
    // A bad path carries its own error text. Reading and parsing leave theirs in `error`.
    Engine::Log::Error(fmt::format("match figures: {} could not be used ({}); the skaters keep their simple "
                                   "poses",
                                   kControllerFile, path ? error : path.error));
    return false;
}

} // namespace

const char* VfxName(Vfx v) {
    const auto i = static_cast<std::size_t>(v);
    // The range check keeps a value such as a count from reading past the table.
    return i < kVfx.size() ? kVfx[i].name : "Vfx";
}

const char* TriggerName(SfTrigger t) {
    const auto i = static_cast<std::size_t>(t);
    return i < kTriggers.size() ? kTriggers[i] : "";
}

const char* AnimStateName(AnimState s) {
    switch (s) {
    case AnimState::IDLE:
        return "IDLE";
    case AnimState::SKATING:
        return "SKATING";
    case AnimState::SPEED_UP:
        return "SPEED_UP";
    case AnimState::STUNNED:
        return "STUNNED";
    case AnimState::SIDE_SKATING:
        return "SIDE_SKATING";
    case AnimState::EXHAUSTED:
        return "EXHAUSTED";
    case AnimState::READY:
        return "READY";
    case AnimState::FROZEN:
        return "FROZEN";
    case AnimState::FALLING:
        return "FALLING";
    case AnimState::FLYING:
        return "FLYING";
    }
    // Reached by a value outside the enum, which can arise where an integer is cast to AnimState.
    return "?";
}

// ---- the rigs

void AnimatorAndEffectsManagerCommon::Bind(MatchManager& mm,
                                           const std::vector<Engine::GameObject*>& figures) {
    // Only the address is kept, so the match must stay alive until Unbind or the next Bind.
    MM = &mm;
    // Must come before the rigs are rebuilt. Callbacks left from the last match know figures by
    // index alone and would otherwise act on the new figures at the same places.
    Engine::Tweens().KillTarget(InstanceId());
    allActive_.clear();
    // Cleared before resizing, because resizing alone would keep the old rigs with their flags,
    // saved states and stored widths.
    rigs_.clear();
    rigs_.resize(figures.size());
    const bool animated = EnsureController();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        FigureRig& r = rigs_[i];
        r.Id = static_cast<int>(i);
        Engine::GameObject* o = figures[i];
        // A missing figure keeps its place in the list, so the indices after it still match. Its
        // references stay empty and the helpers pass over them.
        if (!o) continue;
        r.Name = o->name();
        // The ids are built from the figure's name, so names must differ within a match. A figure
        // named A gets A_Hop, and a second A would cancel the first one's hop.
        r.HittingPrepareId = r.Name + "_HittingPrepare";
        r.HighlightId = r.Name + "_Highlight";
        r.HopId = r.Name + "_Hop";
        r.Object = o;
        // Without a controller the figure gets no Animator, and the state, layer and trigger
        // methods do nothing for it. Flashes, tints and particles still work.
        if (animated) {
            auto* animator = o->AddComponent<Engine::Animator>();
            animator->SetController(std::string_view(kController));
            // A random offset per figure keeps their cycles from running in step.
            animator->SetFloat("Offset", Between(0, 1));
            r.CharacterAnimator = animator;
        }
        r.HighlightController = o->AddComponent<Engine::HighlightEffect>();
        Engine::GameObject* base = Engine::GameObject::Create(r.Name + "Base", o);
        auto* baseSprite = base->AddComponent<Engine::SpriteRenderer>();
        baseSprite->sprite = "match/base";
        baseSprite->sortingOrder = kBaseOrder;
        // The same colour that the full reset tints back to.
        baseSprite->color = DarkOverlay();
        r.BaseSprite = baseSprite;
        for (std::size_t v = 0; v < kVfx.size(); ++v) {
            const VfxLook& look = kVfx[v];
            Engine::GameObject* parent = o;
            if (static_cast<Vfx>(v) == Vfx::Bomb) {
                // The bomb is an object shown for a second: its burst picture and its sparks.
                parent = Engine::GameObject::Create(r.Name + "Bomb", o);
                auto* burst = parent->AddComponent<Engine::SpriteRenderer>();
                burst->sprite = "match/fx_bomb";
                burst->sortingOrder = kBombOrder;
                r.BombObject = parent;
            }
            // The bomb's particles sit on the bomb object itself, so hiding that object hides the
            // burst and the sparks together. Every other effect gets a child object of its own.
            Engine::GameObject* e =
                static_cast<Vfx>(v) == Vfx::Bomb ? parent : Engine::GameObject::Create(look.name, parent);
            auto* p = e->AddComponent<Engine::ParticleEffect>();
            p->looping = look.looping;
            p->duration = look.duration;
            p->startLifetime = look.lifetime;
            p->startColor = look.color;
            p->playOnAwake = static_cast<Vfx>(v) == Vfx::Bomb;
            r.Effects[v] = p;
        }
        // Hidden last, once its components are in place. BombEffect shows it for one second.
        if (Engine::GameObject* bomb = r.BombObject.Get()) bomb->SetActive(false);
    }
}

void AnimatorAndEffectsManagerCommon::Unbind() {
    // With no match, EntityOf returns null and the methods that follow the simulation do nothing.
    // The rigs themselves stay until the next Bind.
    MM = nullptr;
    Engine::Tweens().KillTarget(InstanceId());
}

const FigureRig* AnimatorAndEffectsManagerCommon::Rig(int who) const {
    // Lookups by index go through this check, so a negative or too large `who` gives null, not a
    // bad read. The pointer holds only until Bind rebuilds the list, so delayed code must ask
    // again.
    if (who < 0 || who >= static_cast<int>(rigs_.size())) return nullptr;
    return &rigs_[static_cast<std::size_t>(who)];
}

FigureRig* AnimatorAndEffectsManagerCommon::RigOf(int who) {
    // Dropping the const is sound because this method is itself non-const, and it spares a second
    // copy of the range check.
    return const_cast<FigureRig*>(Rig(who));
}

SlidingEntity* AnimatorAndEffectsManagerCommon::EntityOf(int who) const {
    // The same number serves as the figure's index and the entity's id, so the figures given to
    // Bind must be in the order of the ids.
    return MM ? MM->ById(who) : nullptr;
}

std::string AnimatorAndEffectsManagerCommon::ControllersDebug() const {
    std::string out;
    for (const FigureRig& r : rigs_) {
        const Engine::Animator* a = r.CharacterAnimator.Get();
        // Figures without an animator are left out of the report.
        if (!a) continue;
        out += "\nChar: " + r.Name + " layers:\n";
        for (int l = 0; l < a->layerCount(); ++l) {
            const Engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(l);
            out += fmt::format("layer:{} clip:{} speed:{} {}\n\n", l, info.clip, a->speed, info.speed);
        }
        if (a->HasParameter("animSpeed")) out += fmt::format("speed mult:{}", a->GetFloat("animSpeed"));
    }
    return out;
}

// ---- small parts

bool AnimatorAndEffectsManagerCommon::Coin() {
    return Engine::Random::Presentation().Value() > 0.5f;
}

float AnimatorAndEffectsManagerCommon::Between(float lo, float hi) {
    return Engine::Random::Presentation().Range(lo, hi);
}

void AnimatorAndEffectsManagerCommon::After(float seconds, std::function<void()> fn, std::string_view id) {
    // The callbacks capture the manager, so the target is essential: it lets Bind and Unbind
    // cancel them all without knowing their ids.
    Engine::Tweens().DelayedCall(seconds, std::move(fn), id).SetTarget(InstanceId());
}

void AnimatorAndEffectsManagerCommon::AddTrail(FigureRig& r, std::string_view a, std::string_view b) {
    // Only the newest line is kept, along with a count of all lines so far. Two parts are joined
    // by a space, as in "-> Trigger Crouch".
    ++r.TrailLines;
    r.LastTrail.assign(a);
    if (!b.empty()) r.LastTrail.append(" ").append(b);
}

void AnimatorAndEffectsManagerCommon::Flash(int who, Engine::Color colour, float fadeOut, float intensity,
                                            float delay) {
    if (delay > 0) {
        // The second call leaves the delay out, so it flashes at once and does not wait again.
        After(delay, [this, who, colour, fadeOut, intensity] { Flash(who, colour, fadeOut, intensity); });
        return;
    }
    if (FigureRig* r = RigOf(who))
        if (Engine::HighlightEffect* h = r->HighlightController.Get()) h->HitFX(colour, fadeOut, intensity);
}

void AnimatorAndEffectsManagerCommon::Tint(int who, Engine::Color colour) {
    FigureRig* r = RigOf(who);
    Engine::SpriteRenderer* base = r ? r->BaseSprite.Get() : nullptr;
    if (!base) return;
    Engine::Ref<Engine::SpriteRenderer> ref(base);
    // Fades from the colour of the moment, so a tint begun halfway through another does not jump.
    // The target is the sprite and not the manager, so Bind and Unbind leave this tween running.
    // That is why it holds a reference to the sprite and no rig index.
    Engine::Tweens()
        .To([ref] { return ref ? ref->color : Engine::Color{}; },
            [ref](Engine::Color c) {
                if (Engine::SpriteRenderer* s = ref.Get()) s->color = c;
            },
            colour, kTintSeconds)
        .SetTarget(base->InstanceId());
}

void AnimatorAndEffectsManagerCommon::Play(int who, Vfx v) {
    FigureRig* r = RigOf(who);
    if (!r) return;
    // The effect is used as an array index without a check, so it must be a real Vfx. The
    // reference is empty for a missing figure.
    if (Engine::ParticleEffect* p = r->Effects[static_cast<std::size_t>(v)].Get()) p->Play();
}

void AnimatorAndEffectsManagerCommon::Stop(int who, Vfx v) {
    FigureRig* r = RigOf(who);
    if (!r) return;
    if (Engine::ParticleEffect* p = r->Effects[static_cast<std::size_t>(v)].Get()) p->Stop();
}

void AnimatorAndEffectsManagerCommon::Sound(std::string_view id, float pitch) {
    // The exact comparison is meant for a plain 1. Any other pitch takes the separate pitched
    // path.
    if (pitch == 1)
        SFAudioManager::Play(id, false);
    else
        PlayPitchedClip(id, pitch);
}

void AnimatorAndEffectsManagerCommon::PitchedSound(std::string_view id) {
    // Up to a fifth lower or higher, so repeated hits do not sound identical.
    Sound(id, Between(0.8f, 1.2f));
}

Engine::Color AnimatorAndEffectsManagerCommon::DarkOverlay() const {
    const SFManager* root = SFManager::I();
    // The three colour getters work alike: the colour of the UI settings when both the root and
    // its settings exist, otherwise the fixed one from MatchStyle.
    return root && root->UISettings ? root->UISettings->DarkOverlay : MatchStyle::Shadow;
}

Engine::Color AnimatorAndEffectsManagerCommon::Greenish() const {
    const SFManager* root = SFManager::I();
    return root && root->UISettings ? root->UISettings->Greenish : MatchStyle::Good;
}

Engine::Color AnimatorAndEffectsManagerCommon::Dark() const {
    const SFManager* root = SFManager::I();
    return root && root->UISettings ? root->UISettings->Dark : MatchStyle::Ink;
}

// ---- state, layers and triggers

void AnimatorAndEffectsManagerCommon::Follow(int who, bool doDelay) {
    // Copies the state as it is now, so the simulation has to change the entity before it asks for
    // the effect. An id without an entity is ignored.
    if (const SlidingEntity* e = EntityOf(who)) ChangeState(who, e->AnimState, doDelay);
}

void AnimatorAndEffectsManagerCommon::FollowDirectly(int who) {
    if (const SlidingEntity* e = EntityOf(who)) SetStateDirectly(who, e->AnimState);
}

// Sets the pose with its playing speed and leaves a trail line. Despite its name, `doDelay`
// postpones nothing: it chooses a random speed.
void AnimatorAndEffectsManagerCommon::ChangeState(int who, AnimState state, bool doDelay) {
    FigureRig* r = RigOf(who);
    const SlidingEntity* e = EntityOf(who);
    Engine::Animator* a = r ? r->CharacterAnimator.Get() : nullptr;
    if (!a || !e) return;
    // Asking for the current state again changes nothing, so repeated calls neither draw a new
    // speed nor replay the side-skating gestures below.
    if (a->GetInteger("State") == static_cast<int>(state)) return;
    r->LatestState = state;
    AddTrail(*r, AnimStateName(state));
    a->SetInteger("State", static_cast<int>(state));
    if (a->HasParameter("animSpeed")) {
        // Between half and one and a half times the normal speed, so figures that change together
        // drift apart. Without the flag the speed returns to exactly 1.
        const float speed = doDelay ? Between(0.5f, 1.5f) : 1.0f;
        a->SetFloat("animSpeed", speed);
        a->speed = speed;
    }
    // Now and then, on a draw of 0, a blocker who starts to side-skate adds a gesture. This comes
    // after State is set, so the trigger meets the new state.
    if (e->IsBlocker() && state == AnimState::SIDE_SKATING &&
        Engine::Random::Presentation().Range(0, 4) == 0) {
        // Either team's flag is enough. With a jammer close and the coin on left the trigger is
        // OffsetBack_LEFT, with none close it is Slide_LEFT. TheTeam may be null and is tested
        // first.
        const bool close = (e->TheTeam && e->TheTeam->EnemyJammerClose) || e->GetOtherTeam().EnemyJammerClose;
        const bool left = Coin();
        Trigger(who, close ? (left ? SfTrigger::OffsetBack_LEFT : SfTrigger::OffsetBack_RIGHT)
                           : (left ? SfTrigger::Slide_LEFT : SfTrigger::Slide_RIGHT));
    }
}

// The bare write: no trail, no speed and no change of LatestState, so Bounce goes on judging the
// figure by its last ChangeState.
void AnimatorAndEffectsManagerCommon::SetStateDirectly(int who, AnimState state) {
    FigureRig* r = RigOf(who);
    if (Engine::Animator* a = r ? r->CharacterAnimator.Get() : nullptr)
        a->SetInteger("State", static_cast<int>(state));
}

void AnimatorAndEffectsManagerCommon::ChangeLayer(int who, const char* param, int v, bool reset) {
    FigureRig* r = RigOf(who);
    Engine::Animator* a = r ? r->CharacterAnimator.Get() : nullptr;
    if (!a) return;
    // The comparison keeps unchanged values out of the trail.
    if (a->GetInteger(param) != v) {
        AddTrail(*r, std::string("  -> ") + param, LayerValueName(param, v));
        a->SetInteger(param, v);
    }
    // A pulse: the value is put back after 0.2 seconds, even if it was already set before this
    // call. Value 0 is the rest position and needs no timer. The callback keeps the `param`
    // pointer, so callers must pass text that outlives the delay, such as a literal.
    if (reset && v != 0)
        After(kLayerReset, [this, who, param] {
            if (FigureRig* rig = RigOf(who))
                if (Engine::Animator* an = rig->CharacterAnimator.Get()) an->SetInteger(param, 0);
        });
}

void AnimatorAndEffectsManagerCommon::ChangeFullBody(int who, int v) {
    ChangeLayer(who, "StateFullBody", v, true);
}
void AnimatorAndEffectsManagerCommon::ChangeFullBodyAdditive(int who, int v) {
    ChangeLayer(who, "StateFullBodyAdditive", v, true);
}
void AnimatorAndEffectsManagerCommon::ChangeUpperBodyAdditive(int who, int v) {
    ChangeLayer(who, "StateUpperBodyAdditive", v, true);
}
void AnimatorAndEffectsManagerCommon::ChangeUpperBodyOverride(int who, int v, bool reset) {
    // Unlike the other three layers this one leaves the choice to the caller, because some of its
    // poses are held until another call ends them.
    ChangeLayer(who, "StateUpperBodyOverride", v, reset);
}

void AnimatorAndEffectsManagerCommon::Trigger(int who, SfTrigger what) {
    FigureRig* r = RigOf(who);
    Engine::Animator* a = r ? r->CharacterAnimator.Get() : nullptr;
    if (!a) return;
    // The trail line is written only for a figure that has an animator, so it records triggers
    // really sent.
    AddTrail(*r, "  -> Trigger", TriggerName(what));
    a->SetTrigger(TriggerName(what));
}

// ---- reset, pause and restore

void AnimatorAndEffectsManagerCommon::StopFxsAnimResetSpeedAndStun(int who, bool alsoNoSpeed) {
    FigureRig* r = RigOf(who);
    if (!r) return;
    AddTrail(*r, "  -> stopfx");
    Tint(who, DarkOverlay());
    // All four layers go to rest. A pulse timer still waiting from earlier merely writes 0 once
    // more.
    ChangeFullBody(who, 0);
    ChangeFullBodyAdditive(who, 0);
    ChangeUpperBodyAdditive(who, 0);
    ChangeUpperBodyOverride(who, 0, true);
    for (std::size_t v = 0; v < kAllParticleSystems; ++v) {
        Engine::ParticleEffect* p = r->Effects[v].Get();
        if (!p) continue;
        const Vfx kind = static_cast<Vfx>(v);
        // When the speed trails are spared, they run on until the timer of JammerSpeeding stops
        // them.
        if (!alsoNoSpeed && (kind == Vfx::SpeedL || kind == Vfx::SpeedR)) continue;
        // The stun effect lingers for two seconds. Other looping effects stop now, and effects
        // that play once are left to run out.
        if (kind == Vfx::Stun)
            After(2, [this, who] { Stop(who, Vfx::Stun); });
        else if (p->looping)
            p->Stop();
    }
    // A trigger stays set until a transition uses it, so one left waiting could fire after the
    // reset.
    if (Engine::Animator* a = r->CharacterAnimator.Get())
        for (const char* t : kTriggers)
            a->ResetTrigger(t);
    // The wind-up blinking has no end of its own and would outlast the reset.
    Engine::Tweens().Kill(r->HittingPrepareId);
}

void AnimatorAndEffectsManagerCommon::PauseState(int who) {
    FigureRig* r = RigOf(who);
    if (!r) return;
    // Must be read before the change to IDLE below. Pause and restore have to alternate, since a
    // second pause in a row would save IDLE.
    if (const Engine::Animator* a = r->CharacterAnimator.Get())
        r->SavedAnimState = static_cast<AnimState>(a->GetInteger("State"));
    ChangeState(who, AnimState::IDLE, true);
    for (std::size_t v = 0; v < kAllParticleSystems; ++v)
        if (Engine::ParticleEffect* p = r->Effects[v].Get(); p && p->isEmitting()) {
            p->Stop();
            allActive_.emplace_back(p);
        }
}

void AnimatorAndEffectsManagerCommon::RestoreState(int who) {
    FigureRig* r = RigOf(who);
    // Brings back the state alone. The particles return through RestoreParticles, which is needed
    // once for all figures.
    if (r) SetStateDirectly(who, r->SavedAnimState);
}

void AnimatorAndEffectsManagerCommon::RestoreParticles() {
    for (const Engine::Ref<Engine::ParticleEffect>& p : allActive_)
        if (Engine::ParticleEffect* e = p.Get()) e->Play();
    // Emptied so that a later restore does not replay effects from this pause.
    allActive_.clear();
}

// ---- the common effects

void AnimatorAndEffectsManagerCommon::Dodge(int who) {
    ChangeUpperBodyOverride(who, 0, true);
    // Value 1 dodges left and 2 right, and the layer returns to rest after 0.2 seconds.
    ChangeFullBodyAdditive(who, Coin() ? 2 : 1);
}

void AnimatorAndEffectsManagerCommon::HittingPrepare(int who) {
    FigureRig* r = RigOf(who);
    // A hit already under way wins over a new wind-up.
    if (!r || r->DoingHit) return;
    ChangeUpperBodyOverride(who, 0, true);
    // Without this, a second wind-up would add another blinker under the same id.
    Engine::Tweens().Kill(r->HittingPrepareId);
    Engine::Tweens()
        .RepeatCall(
            0.1f, -1, [this, who] { Flash(who, Engine::Color::White(), 0.01f, 1); }, r->HittingPrepareId)
        .SetTarget(InstanceId());
    Trigger(who, SfTrigger::PrepareHit);
}

void AnimatorAndEffectsManagerCommon::OvercomeStun(int who) {
    ChangeUpperBodyOverride(who, 0, true);
    Tint(who, DarkOverlay());
    // The stun effect loops, so recovering must stop it by hand.
    Stop(who, Vfx::Stun);
    Play(who, Vfx::Skating);
    Follow(who, true);
}

void AnimatorAndEffectsManagerCommon::StillStunned(int who) {
    Play(who, Vfx::Stun);
    Follow(who, true);
}

void AnimatorAndEffectsManagerCommon::Falling(int who) {
    Tint(who, DarkOverlay());
    Play(who, Vfx::LightColumn);
    Play(who, Vfx::Falling);
    // No random speed here, so the fall plays at normal pace.
    Follow(who, false);
}

void AnimatorAndEffectsManagerCommon::Flying(int who) {
    Tint(who, DarkOverlay());
    Play(who, Vfx::LightColumn);
    Play(who, Vfx::Flying);
    // The figure is darkened for two seconds, where most flashes here last far less.
    Flash(who, Dark(), 2, 1);
    Follow(who, false);
}

void AnimatorAndEffectsManagerCommon::FailedAction(int who, float delay) {
    Flash(who, {0.3f, 0.5f, 1, 1}, 0.3f, 1, delay);
}

void AnimatorAndEffectsManagerCommon::Bounce() {
    if (!MM) return;
    for (const SlidingEntity* s : MM->Home.GetAllTeam()) {
        FigureRig* r = s ? RigOf(s->Id) : nullptr;
        if (!r) continue;
        const AnimState latest = r->LatestState;
        const bool again =
            latest == AnimState::STUNNED || latest == AnimState::SIDE_SKATING || latest == AnimState::READY;
        // Stunned, side-skating and ready figures may bounce again at once, an idle one only when
        // her last bounce is over. Figures in other states are passed over.
        if (!again && !(latest == AnimState::IDLE && !r->Bouncing)) continue;
        // Set before the random wait, so a second call during that wait does not pick an idle
        // figure twice.
        r->Bouncing = true;
        const int who = s->Id;
        After(Between(0, 0.5f), [this, who] {
            Trigger(who, SfTrigger::Bouncing);
            // The flag clears 1 to 1.5 seconds after the trigger, so an idle figure is barred for
            // 1 to 2 seconds in all.
            After(1 + Between(0, 0.5f), [this, who] {
                if (FigureRig* rig = RigOf(who)) rig->Bouncing = false;
            });
        });
    }
}

void AnimatorAndEffectsManagerCommon::FocusOnBlocker() {
    if (!MM) return;
    // The jammer's glow goes out first, so that the blockers stand out.
    if (FigureRig* j = RigOf(MM->Home.TheJammer->Id))
        if (Engine::HighlightEffect* h = j->HighlightController.Get()) h->glowAmount = 0;
    // Each home blocker lights up in turn and holds her glow long enough to be seen.
    constexpr float kHold = 0.6f;
    float delay = 0;
    for (const Blocker* b : MM->Home.Blockers) {
        const int who = b->Id;
        After(delay, [this, who] {
            Play(who, Vfx::Highlight);
            Sound("SKATER_HIT_GIVEN");
            if (FigureRig* r = RigOf(who))
                if (Engine::HighlightEffect* h = r->HighlightController.Get()) h->glowAmount = 1;
            After(kHold, [this, who] {
                FigureRig* r = RigOf(who);
                Engine::HighlightEffect* h = r ? r->HighlightController.Get() : nullptr;
                if (!h) return;
                h->glowAmount = 0;
                // If a Highlight pulse had stored a width, it is put back here too, and -1 marks
                // that nothing is stored any more.
                if (r->HighlightOrig >= 0) h->glowWidth = r->HighlightOrig;
                r->HighlightOrig = -1;
            });
        });
        // The turns overlap: the blockers light up at 0, 0.2 and 0.4 seconds and so on, and the
        // first goes dark at 0.6.
        delay += 0.2f;
    }
}

} // namespace SF
