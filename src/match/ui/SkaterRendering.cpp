// See SkaterRendering.h.
#include "match/ui/SkaterRendering.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Animator.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"

namespace SF {

namespace {

// Each animator layer's clip name and time are turned into one FigureLook: ReadLook walks the
// layers, PoseFromName picks the picture and MotionOf computes the offsets. Those functions keep
// no state, so the same animator state gives the same look. The two classes below do hold state:
// PlayerBakeManager remembers the away kit and recolours the sprites registered with it, and
// SkaterVFXsController keeps the one effect it has spawned.
constexpr float kPi = 3.14159265f;

// Indexed by the value of Pose, so the order must match the enum. A new pose without a name here
// would leave a null pointer at the end, which the comparison in PoseFromName would then read.
constexpr std::array<const char*, static_cast<std::size_t>(Pose::Count)> kPoseNames = {
    "skating", "side",    "sprint", "ready", "stunned", "tired",   "down",
    "jump",    "hitting", "brace",  "greet", "box",     "pointing"};

// Up and back down over the state: 0 at both ends, 1 half-way.
float Arc(float t) {
    // The clamp holds the result at rest once a state has run past its end. A quarter of the way
    // through, the value is about 0.71.
    return std::sin(kPi * std::clamp(t, 0.0f, 1.0f));
}

} // namespace

const char* PoseName(Pose pose) {
    const auto i = static_cast<std::size_t>(pose);
    // Values outside the table, Pose::Count among them, fall back to the skating picture.
    return i < kPoseNames.size() ? kPoseNames[i] : "skating";
}

Pose PoseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPoseNames.size(); ++i)
        if (name == kPoseNames[i]) return static_cast<Pose>(i);
    return Pose::Skating;
}

FigureMotion MotionOf(std::string_view m, float t) {
    FigureMotion out;
    const float a = Arc(t);
    // The suffix gives the direction, +1 for left and -1 for right, and is cut off before the name
    // is compared. At t = 0.5 "dodge_l" gives lateral 0.38 and "dodge_r" -0.38. A sided motion
    // named without a suffix has side 0 and so does not move; an unknown name returns the neutral
    // motion.
    const float side = m.ends_with("_l") ? 1.0f : (m.ends_with("_r") ? -1.0f : 0.0f);
    const std::string_view stem = side != 0 ? m.substr(0, m.size() - 2) : m;
    if (stem == "stride") {
        // The push of each skate: a small sway from side to side, one stride a cycle.
        out.turn = 5 * std::sin(2 * kPi * t);
        out.lateral = 0.04f * std::sin(2 * kPi * t);
    } else if (stem == "hop") {
        out.scale = 1 + 0.28f * a; // seen from above, off the ground reads as bigger
    } else if (stem == "dodge") {
        out.lateral = 0.38f * side * a;
    } else if (stem == "twist") {
        out.turn = 28 * side * a;
    } else if (stem == "recoil") {
        out.along = -0.22f * a;
        out.turn = 10 * a;
    } else if (stem == "windup") {
        // A full sine, not an arc: it swings to -16 degrees at a quarter of the state and to +16
        // at three quarters.
        out.turn = -16 * std::sin(2 * kPi * t);
    } else if (stem == "look") {
        out.turn = 38 * side * a;
    } else if (stem == "spin") {
        // Runs linearly to a full turn instead of out and back. 360 degrees looks the same as 0,
        // so the figure does not jump when the state ends.
        out.turn = 360 * side * std::clamp(t, 0.0f, 1.0f);
    } else if (stem == "bounce") {
        out.scale = 1 + 0.09f * a;
    } else if (stem == "crouch") {
        out.scale = 1 - 0.16f * a;
    } else if (stem == "slant") {
        out.turn = 22 * side * a;
        out.lateral = 0.1f * side * a;
    } else if (stem == "slide") {
        out.lateral = 0.28f * side * a;
    } else if (stem == "back") {
        out.along = -0.26f * a;
        out.lateral = 0.1f * side * a;
    } else if (stem == "lean") {
        out.lateral = 0.16f * side * a;
        out.turn = 12 * side * a;
    }
    return out;
}

FigureLook ReadLook(const Engine::Animator& animator) {
    FigureLook look;
    bool posed = false;
    const float phase = animator.GetFloat("Offset");
    // Top-most layer first: the last listed layer is drawn over the ones before it.
    for (int layer = animator.layerCount() - 1; layer >= 0; --layer) {
        const Engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(layer);
        const std::string_view clip = info.clip;
        const std::size_t colon = clip.find(':');
        // Without a colon, `colon` is npos and the whole clip name is the pose; the check below
        // then skips the motion part.
        const std::string_view pose = clip.substr(0, colon);
        if (!posed && !pose.empty() && pose != "-") {
            look.pose = PoseFromName(pose);
            // Set even when the name is unknown: such a layer shows Skating and still blocks the
            // poses of the layers under it.
            posed = true;
        }
        if (colon == std::string_view::npos) continue;
        float t = info.normalizedTime;
        const std::string_view motion = clip.substr(colon + 1);
        // Only the stride is shifted, so skaters with different offsets do not push in step. With
        // t = 0.75 and an offset of 0.5 it continues at 0.25. Shifting a one-off motion such as a
        // hop would start it in mid-air.
        if (motion == "stride") t = std::fmod(t + phase, 1.0f);
        const FigureMotion m = MotionOf(motion, t);
        look.motion.along += m.along;
        look.motion.lateral += m.lateral;
        look.motion.turn += m.turn;
        // Scale is multiplied because its neutral value is 1, while the offsets add from 0. A hop
        // at 1.28 with a bounce at 1.09 gives about 1.4.
        look.motion.scale *= m.scale;
    }
    return look;
}

// ---- the away kit

void PlayerBakeManager::SetAwayTeamColor(int matchPeriod) {
    switch (matchPeriod) {
    case 1:
        AwayTeamColor = AwayColorRed;
        AwayKit = Kit::Red;
        break;
    case 2:
        AwayTeamColor = AwayColorGreen;
        AwayKit = Kit::Green;
        break;
    case 3:
        AwayTeamColor = AwayColorBlue;
        AwayKit = Kit::Blue;
        break;
    default:
        break;
    }
    // Entries whose sprite can no longer be reached are passed over and stay in the list.
    for (const Engine::Ref<Engine::SpriteRenderer>& sprite : AwayColorsToChange)
        if (Engine::SpriteRenderer* s = sprite.Get()) s->color = AwayTeamColor;
}

const char* PlayerBakeManager::AwayPictures() const {
    switch (AwayKit) {
    case Kit::Red:
        return "away_red";
    case Kit::Green:
        return "away_green";
    case Kit::Blue:
        // Blue leaves the switch for the return below, which also gives every path a result.
        break;
    }
    return "away_blue";
}

// ---- the one-slot spawner

void SkaterVFXsController::PlayParticles(const ParticleTemplate& effectTemplate) {
    if (!obj) {
        Engine::GameObject* parent = VFX ? VFX.Get() : &gameObject();
        Engine::GameObject* o = Engine::GameObject::Create(effectTemplate.name, parent);
        auto* p = o->AddComponent<Engine::ParticleEffect>();
        // Automatic start is turned off so that the effect starts from the Play call at the end,
        // after all its settings are in place.
        p->playOnAwake = false;
        p->looping = effectTemplate.looping;
        p->duration = effectTemplate.duration;
        p->startLifetime = effectTemplate.lifetime;
        p->startColor = effectTemplate.color;
        obj = p;
    }
    if (Engine::ParticleEffect* p = obj.Get()) p->Play();
}

} // namespace SF
