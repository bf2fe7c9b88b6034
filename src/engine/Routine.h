// Routines: C++20 coroutines owned by an object, resumed by the frame loop's scheduler phase.
//
//   Routine LoadAll(...) { co_await NextFrame(); co_await WaitSeconds(0.5f); co_await Sub(); }
//   RoutineHandle h = StartRoutine(owner, LoadAll(...));
//
// The body runs at once up to its first suspension. A routine dies with its owner; a stopped
// routine counts as done-and-cancelled, so whatever waits on it goes on instead of hanging.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Time.h"

namespace Engine {

// Something a routine can wait for, such as a scene load.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

struct RoutineState;

class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const;
    bool IsCancelled() const;
    void Stop();
    const std::shared_ptr<RoutineState>& State() const { return state_; }

  private:
    std::shared_ptr<RoutineState> state_;
};

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine();

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind { None, Frame, ScaledTime, RealTime, Condition, Routine, Operation };

struct RoutineState {
    Routine::Handle coroutine;
    ObjectId owner;
    bool done = false;
    bool cancelled = false;
    // What the routine waits for now.
    WaitKind wait = WaitKind::None;
    int frame = 0;
    Micros until = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;
    std::shared_ptr<AsyncOperation> operation;
    bool running = false; // inside resume(): its frame must not be destroyed under it
    bool failed = false;  // the body threw
};

struct Routine::promise_type {
    RoutineState* state = nullptr; // set when the routine is started

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct SimpleAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    struct RoutineAwaiter {
        RoutineState* self;
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept { return !target || target->done; }
        void await_suspend(std::coroutine_handle<>) const noexcept {
            self->wait = WaitKind::Routine;
            self->awaited = target;
        }
        // True when the awaited routine completed, false when it was stopped.
        bool await_resume() const noexcept { return !target || !target->cancelled; }
    };

    SimpleAwaiter await_transform(NextFrame);
    SimpleAwaiter await_transform(WaitSeconds w);
    SimpleAwaiter await_transform(WaitSecondsRealtime w);
    SimpleAwaiter await_transform(WaitUntil w);
    SimpleAwaiter await_transform(std::shared_ptr<AsyncOperation> op);
    template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op> SimpleAwaiter await_transform(std::shared_ptr<Op> op) {
        return await_transform(std::static_pointer_cast<AsyncOperation>(std::move(op)));
    }
    RoutineAwaiter await_transform(const RoutineHandle& h) { return {state, h.State()}; }
    // A nested routine runs on the same owner and is waited for.
    RoutineAwaiter await_transform(Routine&& sub);
};

// Starts a routine on an owner (a component or an object). Returns an invalid handle for a dead owner.
RoutineHandle StartRoutine(const Object& owner, Routine routine);
void StopRoutine(const RoutineHandle& handle);
void StopAllRoutines(const Object& owner);
void StopAllRoutines(ObjectId owner);

// The frame loop's routine pass: resumes every routine whose wait is over.
void UpdateRoutines();
// Number of routines alive (tests).
std::size_t RunningRoutineCount();
// Stops every routine (tests).
void ResetRoutines();

} // namespace Engine
