// Small components of the arena's cameras:
//
//   CameraHDRatio        keeps its camera's viewport at 16:9, with bars above and below or beside
//   FollowCameraSimple   a shot that glides after its target, in fixed steps
//   FollowObject         an object that stands where another one stands, every frame
//   SkaterFocus          stands where a skater, or the centre of a group of them, is drawn (what
//                        the close shots and the follow-lights follow)
//   TweenField           a float field of a component tweened while the component lives
//   LayerOfSubtree       puts every renderer and effect under its object on one object layer, so
//                        the camera that films that layer draws them (the arena's figures are
//                        made by the track after the scene is built)
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "engine/render/Camera.h"

namespace SF {

// A linear tween of a float field of a component (a light's intensity, a clip's progress); it
// stops once the component is gone.
template <class T> Engine::Tween TweenField(T& owner, float T::*field, float to, float seconds) {
    Engine::Ref<T> target(&owner);
    return Engine::Tweens()
        .To([target, field] { return target ? target.Get()->*field : 0.0f; },
            [target, field](float v) {
                if (T* t = target.Get()) t->*field = v;
            },
            to, seconds)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(owner.InstanceId());
}

class CameraHDRatio : public Engine::Component {
  public:
    int ScreenSizeX = 0, ScreenSizeY = 0; // the screen size last fitted

    // The 16:9 viewport on a screen of that size: bars above and below on a narrower screen,
    // beside it on a wider one, the whole screen at exactly 16:9.
    static Engine::Rect ViewportFor(float width, float height);
    // Fits the camera again unless the screen is the size last fitted.
    void RescaleCamera();

  protected:
    void Start() override;
    void Update() override;
};

class FollowCameraSimple : public Engine::Component {
  public:
    static constexpr float kFixedStep = 0.02f; // the physics step the smoothing is tuned for
    Engine::Ref<Engine::GameObject> target;
    float smoothSpeed = 0.125f;
    Engine::Vec3 offset{};

    // One fixed step: a share of the way to the target (plus the offset).
    void Step();
    // Straight onto the target, as when a shot is first set.
    void Snap();

  protected:
    void Update() override;

  private:
    float pending_ = 0;
};

class FollowObject : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> ToBeFollowed;

  protected:
    void LateUpdate() override;
};

class SkaterFocus : public Engine::Component {
  public:
    // Pack: every blocker of both sides; Figures: the ids given.
    enum class Whom { HomeJammer, AwayJammer, HomeBlockers, Pack, Figures };
    Whom Of = Whom::HomeJammer;
    std::vector<int> Ids; // Figures

    // The figure ids it stands for now (none before the match is set up).
    std::vector<int> Skaters() const;
    // True when it stands for that figure (a jammer's focus for her id).
    bool Follows(int who) const;
    // Moves to where its skaters are drawn now (each frame does the same).
    void Place();

  protected:
    void Update() override;
};

class LayerOfSubtree : public Engine::Component {
  public:
    std::string LayerName;
    // A subtree that never changes after it is built is stamped once, when it starts.
    bool Once = false;

    // Stamps the subtree now (the frame's LateUpdate does the same).
    void Apply();

  protected:
    void Start() override;
    void LateUpdate() override;
};

} // namespace SF
