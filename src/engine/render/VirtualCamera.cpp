/*
 * Enabled virtual cameras enter one shared registry with a rising activation stamp, and Live scans
 * it for the shot a channel should show. On each update the brain asks for that shot, computes its
 * state afresh, adds any noise and writes the result to the Camera on its own object, either
 * directly or blended from a state captured at the moment of the switch. A camera that is disabled
 * leaves the registry and so drops out of the next scan.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Time.h"
#include "engine/render/Camera.h"

namespace Engine {
namespace {

struct VcamRegistry {
    std::vector<Ref<VirtualCamera>> cameras;
    std::uint64_t nextActivation = 1;
};

// Allocated once and never deleted, so a camera disabled while the program shuts down still finds
// the registry.
VcamRegistry& Registry() {
    static auto* r = new VcamRegistry;
    return *r;
}

// Sum of three sines at unrelated rates: smooth, never periodic in practice, within [-1, 1].
float Wobble(float t, float phase) {
    // The weights 0.5, 0.3 and 0.2 add up to 1, which is what bounds the result; raise one and
    // another must come down.
    constexpr double tau = 2 * std::numbers::pi;
    const double x = static_cast<double>(t);
    return static_cast<float>(0.5 * std::sin(tau * 1.00 * x + phase) +
                              0.3 * std::sin(tau * 2.31 * x + 1.7 + phase) +
                              0.2 * std::sin(tau * 4.73 * x + 4.1 + phase));
}

} // namespace

CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState s;
    s.position = Lerp(a.position, b.position, t);
    s.lens.orthographicSize = Lerp(a.lens.orthographicSize, b.lens.orthographicSize, t);
    s.lens.fieldOfView = Lerp(a.lens.fieldOfView, b.lens.fieldOfView, t);
    s.lens.dutch = Lerp(a.lens.dutch, b.lens.dutch, t);
    // The look-at flag does not blend: it switches to b's at once. The point is interpolated only
    // when both ends have one, since without the flag it holds no real position.
    s.hasLookAt = b.hasLookAt;
    s.lookAt = (a.hasLookAt && b.hasLookAt) ? Lerp(a.lookAt, b.lookAt, t) : b.lookAt;
    return s;
}

// ---- VirtualCamera ----

void VirtualCamera::OnEnable() {
    auto& r = Registry();
    // Re-enabling takes a fresh stamp: of two cameras stamped 3 and 4 at equal priority the 4
    // wins, until the first is enabled again as 5. Erasing before adding keeps one entry per
    // camera.
    activation_ = r.nextActivation++;
    std::erase(r.cameras, Ref<VirtualCamera>(this));
    r.cameras.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(Registry().cameras, Ref<VirtualCamera>(this));
}

VirtualCamera* VirtualCamera::Live(int channel) {
    VirtualCamera* best = nullptr;
    for (auto& ref : Registry().cameras) {
        VirtualCamera* v = ref.Get();
        if (!v || !v->isActiveAndEnabled() || v->channel != channel) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activation_ > best->activation_))
            best = v;
    }
    return best;
}

CameraState VirtualCamera::State() const {
    CameraState s;
    if (GameObject* target = follow.Get())
        s.position = target->transform().Position() + followOffset;
    else
        s.position = transform().Position();
    s.position = s.position + cameraOffset;
    s.lens = lens;
    if (GameObject* target = lookAt.Get()) {
        s.hasLookAt = true;
        s.lookAt = target->transform().Position();
    }
    return s;
}

// ---- CameraNoise ----

Vec3 CameraNoise::Sample(float time) const {
    if (amplitudeGain == 0) return {};
    const float t = time * frequencyGain;
    return {amplitudeGain * kPositionPerAmplitude * Wobble(t, 0.0f),
            amplitudeGain * kPositionPerAmplitude * Wobble(t, 2.0f),
            amplitudeGain * kRollPerAmplitude * Wobble(t, 4.0f)};
}

// ---- CameraBrain ----

CameraState CameraBrain::ReadCamera(const Camera& camera) const {
    CameraState s;
    s.position = camera.transform().Position();
    s.lens.orthographicSize = camera.orthographicSize;
    s.lens.fieldOfView = camera.fieldOfView;
    s.lens.dutch = camera.transform().localEulerAngles.z;
    s.hasLookAt = camera.hasLookAt;
    s.lookAt = camera.lookAtPoint;
    return s;
}

void CameraBrain::Apply(Camera& camera, const CameraState& state) {
    camera.transform().SetPosition(state.position);
    camera.transform().localEulerAngles.z = state.lens.dutch;
    camera.orthographicSize = state.lens.orthographicSize;
    camera.fieldOfView = state.lens.fieldOfView;
    camera.hasLookAt = state.hasLookAt;
    camera.lookAtPoint = state.lookAt;
}

void CameraBrain::LateUpdate() {
    ManualUpdate(Time::deltaTime());
}

void CameraBrain::ManualUpdate(float deltaTime) {
    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera) return;
    VirtualCamera* live = VirtualCamera::Live(channel);
    // When nothing is live, hadLive_ stays set, so a shot that appears after a gap can blend in
    // rather than cut.
    if (!live) {
        // Nothing to film: the camera keeps its last shot.
        live_.Reset();
        blending_ = false;
        return;
    }
    if (live != live_.Get()) {
        // A new shot: blend from wherever the camera is now (mid-blend included) unless it is the
        // first shot the brain films, which cuts.
        blending_ = hadLive_ && defaultBlend > 0;
        blendElapsed_ = 0;
        // Copied so that editing defaultBlend does not disturb a running blend. blending_ requires
        // it above 0, so the division below never sees zero.
        blendDuration_ = defaultBlend;
        from_ = ReadCamera(*camera);
        live_ = live;
        hadLive_ = true;
        deltaTime = 0; // the frame of the switch shows the blend's start
    }

    // Read again on each update, so a blend heads for where the shot is now, not where it stood at
    // the switch.
    CameraState target = live->State();
    if (auto* noise = live->gameObject().GetComponent<CameraNoise>(); noise && noise->isActiveAndEnabled()) {
        const Vec3 n = noise->Sample(Time::time());
        target.position = target.position + Vec3{n.x, n.y, 0};
        target.lens.dutch += n.z;
    }
    if (blending_) {
        blendElapsed_ += std::max(0.0f, deltaTime);
        const float t = std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
        // Half a second into a 2 s blend gives t = 0.25 and eased = 0.0625 * 2.5, about 0.156.
        const float eased = t * t * (3 - 2 * t); // ease in and out
        Apply(*camera, Lerp(from_, target, eased));
        if (t >= 1) blending_ = false;
    } else {
        Apply(*camera, target);
    }
}

namespace Presentation {
void ResetVirtualCameras() {
    // Stamps restart at 1 too, and a camera that is still enabled is not found again until its
    // next OnEnable.
    Registry() = VcamRegistry{};
}
} // namespace Presentation

} // namespace Engine
