// The clocks. Time is kept in integer microseconds; the float views are derived from it.
// Two scales: the engine's (scaled time, routines' waits) and the tween library's own, which
// multiplies tweens and delayed calls. Delayed calls and audio fades ignore the engine scale.
#pragma once

#include <cstdint>

namespace Engine {

using Micros = std::int64_t;
constexpr Micros kMicrosPerSecond = 1'000'000;
inline Micros SecondsToMicros(double s) {
    return static_cast<Micros>(s * 1e6 + (s >= 0 ? 0.5 : -0.5));
}
inline double MicrosToSeconds(Micros m) {
    return static_cast<double>(m) / 1e6;
}

class Clock {
  public:
    // Moves every clock on by one frame of `unscaledDelta` real microseconds.
    void Advance(Micros unscaledDelta);
    void Reset() { *this = Clock{}; }

    Micros Scaled() const { return scaled_; }               // engine time
    Micros Unscaled() const { return unscaled_; }           // real time since start
    Micros TweenScaled() const { return tweenScaled_; }     // ordinary tweens
    Micros TweenUnscaled() const { return tweenUnscaled_; } // delayed calls
    Micros ScaledDelta() const { return scaledDelta_; }
    Micros UnscaledDelta() const { return unscaledDelta_; }
    Micros TweenScaledDelta() const { return tweenScaledDelta_; }
    Micros TweenUnscaledDelta() const { return tweenUnscaledDelta_; }
    int FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float TweenTimeScale() const { return tweenTimeScale_; }
    void SetTweenTimeScale(float s) { tweenTimeScale_ = s < 0 ? 0 : s; }

  private:
    Micros scaled_ = 0, unscaled_ = 0, tweenScaled_ = 0, tweenUnscaled_ = 0;
    Micros scaledDelta_ = 0, unscaledDelta_ = 0, tweenScaledDelta_ = 0, tweenUnscaledDelta_ = 0;
    int frameCount_ = 0;
    float timeScale_ = 1.0f;
    float tweenTimeScale_ = 1.0f;
};

// The process-wide clock the frame loop advances.
Clock& MainClock();

// Float views in seconds, for game code.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
double timeAsDouble();
int frameCount();
float timeScale();
void SetTimeScale(float scale);
float tweenTimeScale();
void SetTweenTimeScale(float scale);
} // namespace Time

} // namespace Engine
