// Virtual cameras: shots the scene sets up (where to stand, what to follow, the lens) and a brain
// on the real camera that films the live shot. The live shot of a channel is the active, enabled
// virtual camera of highest priority; among equal priorities the one enabled most recently wins
// (changing a priority is not an activation). The brain applies the live shot to its camera in
// LateUpdate, after everything that moves targets has moved; it cuts, or blends over a time.
//
//   LensSettings, CameraState   what a shot sets on a camera
//   VirtualCamera               priority, channel, follow and look-at targets, offsets, lens
//   CameraNoise                 a shake on a virtual camera: amplitude and frequency gains
//   CameraBrain                 on the camera's object: picks the live shot and applies it
#pragma once

#include <cstdint>

#include "engine/GameObject.h"

namespace Engine {

class Camera;

struct LensSettings {
    float orthographicSize = 5;
    float fieldOfView = 60; // vertical, degrees
    float dutch = 0;        // roll about the view axis, degrees
};

struct CameraState {
    Vec3 position{};
    LensSettings lens{};
    bool hasLookAt = false;
    Vec3 lookAt{};
};

CameraState Lerp(const CameraState& a, const CameraState& b, float t);

class VirtualCamera : public Component {
  public:
    int priority = 10;
    // Brains film only the virtual cameras of their channel (split views use their own).
    int channel = 0;
    // With a follow target the shot stands at the target's position plus followOffset; without
    // one it stands at its own object's position.
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    Vec3 followOffset{0, 0, -10};
    // Added last, in world axes (the timeline's "CameraOffset" track).
    Vec3 cameraOffset{};
    LensSettings lens{};

    // The shot as it stands now, without noise.
    CameraState State() const;
    bool IsLive() const { return Live(channel) == this; }
    std::uint64_t activationStamp() const { return activation_; }

    // The live virtual camera of a channel, or null.
    static VirtualCamera* Live(int channel = 0);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::uint64_t activation_ = 0;
};

class CameraNoise : public Component {
  public:
    // Amplitude 1 moves the shot by up to kPositionPerAmplitude world units on x and y and rolls it
    // by up to kRollPerAmplitude degrees; 0 is still.
    static constexpr float kPositionPerAmplitude = 0.1f;
    static constexpr float kRollPerAmplitude = 1.0f;
    float amplitudeGain = 1;
    float frequencyGain = 1; // 1 is about one sway per second

    // The noise at a time (seconds): a smooth, repeatable wobble (no random stream is used, so a
    // shake never shifts the game's draws). Position offset in x and y, roll in z.
    Vec3 Sample(float time) const;
};

class CameraBrain : public Component {
  public:
    // Seconds a cut between shots blends over; 0 or below cuts at once.
    float defaultBlend = 2;
    int channel = 0;

    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }

    // Applies the live shot now (the frame's LateUpdate does the same); `deltaTime` advances a blend.
    void ManualUpdate(float deltaTime);

  protected:
    void LateUpdate() override;

  private:
    CameraState ReadCamera(const Camera& camera) const;
    void Apply(Camera& camera, const CameraState& state);

    Ref<VirtualCamera> live_;
    bool hadLive_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    CameraState from_{};
};

namespace Presentation {
void ResetVirtualCameras();
}

} // namespace Engine
