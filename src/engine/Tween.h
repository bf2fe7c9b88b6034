// Handles to scheduled work: tweens, delayed calls and sequences. A handle is a value (slot and
// generation in the scheduler's pool); once its item finished or was killed every call on it does
// nothing and every query answers "not active", so a kept handle can never reach reused memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Ease.h"
#include "engine/Object.h"

namespace Engine {

enum class LoopType : std::uint8_t {
    Restart,     // every loop starts again from the start value
    Yoyo,        // every other loop runs backwards
    Incremental, // every loop starts where the previous one ended (tweens only; sequences restart)
};

enum class TimeBase : std::uint8_t {
    Scaled,   // engine time scale x tween time scale: the default for tweens and sequences
    Unscaled, // tween time scale only: the default for delayed calls
};

struct TweenKey {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0 is never live: a default key is inert
    friend bool operator==(TweenKey, TweenKey) = default;
};

class Tween;
class Sequence;

// What tweens, sequences and delayed calls share. Settings return the handle for chaining.
template <class Self> class TweenHandle {
  public:
    // One string id per item; Scheduler::Kill(id) and IsTweening(id) find it. Empty clears it.
    Self& SetId(std::string_view id);
    // The object the work belongs to: when it no longer resolves the item is dropped without callbacks.
    Self& SetTarget(ObjectId target);
    // Wait before starting; Restart waits again.
    Self& SetDelay(float seconds);
    // loops < 0 repeats for ever; 0 counts as 1. For delayed calls: how many times the call runs.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    Self& SetTimeBase(TimeBase base);
    // Off: a finished item stays (paused at its end) until killed, so it can be restarted or played
    // backwards. On by default.
    Self& SetAutoKill(bool autoKill);

    Self& OnStart(std::function<void()> callback);    // once, when the delay is over
    Self& OnUpdate(std::function<void()> callback);   // after every change of value
    Self& OnComplete(std::function<void()> callback); // at the end of the last loop, or when completed
    Self& OnKill(std::function<void()> callback);     // when removed, whatever the reason

    void Pause() const;
    void Play() const;
    // Back to the start value and through the delay again.
    void Restart() const;
    // Runs towards the start and pauses there.
    void PlayBackwards() const;
    void PlayForward() const;
    // Jumps to the end value and runs on-complete; the item is then killed unless auto-kill is off.
    void Complete() const;
    void Kill(bool complete = false) const;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Seconds without the delay; with loops, -1 when they repeat for ever.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the start (after the delay).
    float Elapsed() const;

    TweenKey Key() const { return key_; }
    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.key_ == b.key_; }

  protected:
    TweenHandle() = default;
    explicit TweenHandle(TweenKey key) : key_(key) {}
    Self& self() { return static_cast<Self&>(*this); }

    TweenKey key_;
};

// A tween or a delayed call (the value settings do nothing on a delayed call).
class Tween : public TweenHandle<Tween> {
  public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetEase(std::shared_ptr<const EaseCurve> curve);
    // The end value is an offset from the start value captured when the tween starts.
    Tween& SetRelative(bool relative = true);
    // Runs from the given value to the current one. The current value is read and the given one
    // set at once, so a delayed fade-in is already invisible during its delay.
    Tween& From(bool relative = false);

  private:
    friend class Scheduler;
    friend class Sequence;
    explicit Tween(TweenKey key) : TweenHandle(key) {}
};

// A timeline of tweens and callbacks. Build it before its first scheduler pass; after that its
// layout is fixed. The tweens placed in it belong to it: control the sequence, not them.
class Sequence : public TweenHandle<Sequence> {
  public:
    Sequence() = default;

    // At the current end of the sequence.
    Sequence& Append(const Tween& tween);
    // At the given time (seconds from the start of the sequence).
    Sequence& Insert(float atSeconds, const Tween& tween);
    // At the start time of the tween placed last.
    Sequence& Join(const Tween& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
    Sequence& AppendInterval(float seconds);
    // Moves everything placed so far later by the interval.
    Sequence& PrependInterval(float seconds);

    // A sequence can be placed inside another one.
    operator Tween() const { return Tween(key_); }

  private:
    friend class Scheduler;
    explicit Sequence(TweenKey key) : TweenHandle(key) {}
};

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

} // namespace Engine
