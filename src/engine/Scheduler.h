// The scheduler: tweens, sequences and delayed calls, advanced once per frame by the frame loop.
//
// Time bases: tweens and sequences run on the clock's TweenScaled delta (engine scale x tween
// scale), delayed calls on its TweenUnscaled delta (tween scale only); SetTimeBase swaps either.
// A new item's first pass advances it by that pass's whole frame delta.
//
// Order inside a pass: tweens and sequences advance in the order they were created; delayed calls
// that came due then run in order of the instant they came due, and those due at the same
// instant in the order they were scheduled. An item created during a pass waits for the next one,
// so a delay of 0 never runs inline. Killing during a pass only marks the item; the pass skips it
// and the lists are swept once the pass is over.
//
// Every callback, getter, setter and custom ease runs inside Engine::Guarded. An exception in a
// getter, setter or ease kills that tween (it would throw again every frame); one in any other
// callback is logged and the item goes on.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace Engine {

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Ease of a tween that sets none.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // Tweens a value through its getter and setter to `endValue` over `duration` seconds. The start
    // value is read when the tween starts, after its delay.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
             float duration);
    Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration);
    Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
             float duration);

    // Swings by `punch` and back, `vibrato` times per second, each swing back reaching `elasticity`
    // (0..1) of the one before; ends on the start value.
    Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                int vibrato = 10, float elasticity = 1);
    // Random offsets up to `strength` per axis, `vibrato` per second, each turning away from the
    // last by 180 degrees give or take `randomness` (0..180); ends on the start value. Draws from the
    // presentation random stream.
    Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // Runs `callback` once, `seconds` from now (unscaled time x tween time scale).
    Tween DelayedCall(float seconds, std::function<void()> callback, std::string_view id = {});
    // Runs `callback` every `interval` seconds, `count` times (count < 0: until killed). An interval of
    // 0 runs it once per pass.
    Tween RepeatCall(float interval, int count, std::function<void()> callback, std::string_view id = {});

    Sequence CreateSequence();

    // The frame loop's scheduler phase, once per frame.
    void Update(const Clock& clock);

    // Each returns how many items it removed. Without `complete` no on-complete runs (on-kill does);
    // with it, tweens jump to their end value and delayed calls run now, then on-complete runs.
    int Kill(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    int KillTarget(ObjectId target, bool complete = false);
    // True while an item with the id (or the target) is alive, paused or not.
    bool IsTweening(std::string_view id) const;
    bool IsTweening(ObjectId target) const;

    // Live items outside sequences.
    std::size_t ActiveCount() const;
    // Preallocates room for this many items so that the first frames allocate nothing.
    void Reserve(std::size_t items);
    // Drops everything without callbacks and forgets ids (tests; a scene change uses KillAll).
    void Reset();

  private:
    template <class> friend class TweenHandle;
    friend class Tween;
    friend class Sequence;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The process-wide scheduler.
Scheduler& Tweens();

} // namespace Engine
