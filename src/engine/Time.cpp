/*
 * Turns each frame's real microseconds into four deltas and adds them to four running totals held
 * by one process-wide clock. The free functions read that clock and convert to seconds on the way
 * out, so rounding to float never feeds back into the integer totals. A changed scale affects only
 * later Advance calls.
 */
#include "engine/Time.h"

#include <cmath>

namespace Engine {

namespace {
Micros ScaleMicros(Micros m, double k) {
    return static_cast<Micros>(std::llround(static_cast<double>(m) * k));
}
} // namespace

void Clock::Advance(Micros unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    unscaledDelta_ = unscaledDelta;
    scaledDelta_ = ScaleMicros(unscaledDelta, timeScale_);
    // The tween scale multiplies the already scaled delta here, but the real delta below. With
    // 16000 real microseconds, engine scale 0.5 and tween scale 2, the deltas are 8000, 16000 and
    // 32000.
    tweenScaledDelta_ = ScaleMicros(scaledDelta_, tweenTimeScale_);
    tweenUnscaledDelta_ = ScaleMicros(unscaledDelta, tweenTimeScale_);
    unscaled_ += unscaledDelta_;
    scaled_ += scaledDelta_;
    tweenScaled_ += tweenScaledDelta_;
    tweenUnscaled_ += tweenUnscaledDelta_;
    ++frameCount_;
}

Clock& MainClock() {
    static Clock clock;
    return clock;
}

namespace Time {
float deltaTime() {
    return static_cast<float>(MicrosToSeconds(MainClock().ScaledDelta()));
}
float unscaledDeltaTime() {
    return static_cast<float>(MicrosToSeconds(MainClock().UnscaledDelta()));
}
float time() {
    return static_cast<float>(MicrosToSeconds(MainClock().Scaled()));
}
float unscaledTime() {
    return static_cast<float>(MicrosToSeconds(MainClock().Unscaled()));
}
double timeAsDouble() {
    return MicrosToSeconds(MainClock().Scaled());
}
int frameCount() {
    return MainClock().FrameCount();
}
float timeScale() {
    return MainClock().TimeScale();
}
void SetTimeScale(float scale) {
    MainClock().SetTimeScale(scale);
}
float tweenTimeScale() {
    return MainClock().TweenTimeScale();
}
void SetTweenTimeScale(float scale) {
    MainClock().SetTweenTimeScale(scale);
}
} // namespace Time

} // namespace Engine
