// A 2D light whose intensity drifts with smooth noise between its base and base + addIntensity.
#pragma once

#include "engine/GameObject.h"

namespace BW {

class LightFlicker : public Engine::Component {
  public:
    bool loop = false; // kept for the scene files; nothing reads it
    float smoothFactor = 1;
    float addIntensity = 1;

    float BaseIntensity() const { return baseIntensity_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Capture();

    bool captured_ = false;
    float baseIntensity_ = 0;
    float maxIntensity_ = 0;
    float minIntensity_ = 0;
};

} // namespace BW
