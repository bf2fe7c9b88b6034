// Visual effects the game switches and tweens: lights, particle effects, the outline-and-glow
// highlight of the match figures, and the full-screen black-and-white filter. All run on scaled
// time (they freeze with the game when the time scale is 0).
#pragma once

#include "engine/GameObject.h"

namespace Engine {

class Light : public Component {
  public:
    float intensity = 1;
    Color color = Color::White();
};

// A particle effect. Emission runs for `duration` seconds (for ever when looping); the particles
// already out live `startLifetime` seconds more, so a stopped or finished effect keeps playing
// until its last particle dies. Headless, no particle exists: only this timing is kept.
class ParticleEffect : public Component {
  public:
    bool looping = true;
    float duration = 5;
    float startLifetime = 1;
    // Starts on the first update after the object becomes active (not inside AddComponent, so code
    // that creates an effect can still switch this off). Play, Stop or Clear before then win.
    bool playOnAwake = true;
    Color startColor = Color::White();
    // Object layer, as a renderer's: only cameras that film it draw the particles.
    int layer = 0;

    // Starts emitting; on an effect that is emitting already, nothing changes.
    void Play();
    // Stops emitting and lets the particles out finish (with `clear`, they vanish at once).
    void Stop(bool clear = false);
    void Clear();

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Seconds since the effect last started emitting.
    float time() const { return time_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float lingering_ = 0; // seconds left for the last particles once emission ended
    bool autoPlayPending_ = false;
};

// Outline-and-glow highlight of a figure: a glow (amount on/off and width), a hit flash of a colour
// that fades out, and a short "target" pulse.
class HighlightEffect : public Component {
  public:
    float glowAmount = 0; // 0 off, 1 on
    float glowWidth = 1;
    float targetEffectDuration = 1; // seconds the target pulse lasts

    // Flash in `color` at `initialIntensity`, fading linearly to 0 over `fadeOutSeconds` (at once
    // when 0 or below).
    void HitFX(Color color, float fadeOutSeconds, float initialIntensity = 1);
    Color hitColor() const { return hitColor_; }
    float hitIntensity() const;

    void StartTargetEffect();
    bool isTargetEffectRunning() const { return targetLeft_ > 0; }

  protected:
    void Update() override;

  private:
    Color hitColor_ = Color::White();
    float hitStart_ = 0;
    float hitFade_ = 0;
    float hitElapsed_ = 0;
    float targetLeft_ = 0;
};

// The full-screen black-and-white filter. Back ends apply the strongest weight among the enabled
// ones on active objects (0 none, 1 fully grey).
class BlackAndWhiteEffect : public Component {
  public:
    float weight() const { return weight_; }
    void SetWeight(float w) { weight_ = w < 0 ? 0 : (w > 1 ? 1 : w); }

    static float CurrentWeight();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float weight_ = 0;
};

} // namespace Engine
