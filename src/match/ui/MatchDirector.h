// The match scene's camera director, for now a small one: the arena is one fixed top view, so
// the cameras' choices, splits and moves of the match day are answered at once (a move's callback
// runs as if it had arrived) and only the shakes move the view. It is the shell's director of
// the scene (zooms when a scene is left or entered), so covers and scene changes work as in the
// other scenes.
#pragma once

#include <functional>

#include "app/Hooks.h"
#include "engine/Math.h"

namespace SF {

class MatchDirector final : public DirectorServices {
  public:
    MatchDirector() : DirectorServices(Kind::Match) {}
    static MatchDirector* I();

    // ---- the shell
    void ZoomOutLeavingScene(bool fast) override;
    void ZoomInEnteringScene(float time, std::function<void()> callback) override;

    // ---- the match day's camera calls
    void EnterColiseum(std::function<void()> arrived);
    void Shake(float intensity, float seconds);
    // A shake of the current view after `delay` seconds, lasting `seconds`.
    void ShakeCurrent(float delay, float seconds);
    void LockFor(float seconds);
    void Unlock();
    bool Locked() const { return locked_; }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    Engine::Vec3 home_{};
    bool homeKnown_ = false;
    float shakeLeft_ = 0, shakeTotal_ = 0, shakeIntensity_ = 0;
    bool locked_ = false;
};

} // namespace SF
