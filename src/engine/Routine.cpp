/*
 * Runs coroutines one step at a time: StartRoutine takes the frame out of the Routine, registers a
 * shared state and runs the body to its first suspension. Awaiting records in that state what is
 * waited for, and UpdateRoutines asks Ready on each pass and resumes what is due. Completion,
 * stopping and a dead owner all end in Finish, which marks the state done and frees the frame, or
 * leaves that to Resume while the body is still executing.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"

namespace Engine {
namespace {

struct Runner {
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<std::shared_ptr<RoutineState>> pass; // reused between frames
};

Runner& TheRunner() {
    // Never freed, so code running during static destruction can still stop or count routines.
    static Runner* runner = new Runner;
    return *runner;
}

void Finish(RoutineState& s, bool cancelled) {
    if (s.done) return;
    s.done = true;
    s.cancelled = cancelled;
    s.wait = WaitKind::None;
    s.condition = nullptr;
    s.awaited.reset();
    s.operation.reset();
    // A body that stops itself is still executing in its frame, so the frame is left for Resume to
    // destroy once control is back.
    if (s.coroutine && !s.running) {
        auto h = std::exchange(s.coroutine, {});
        h.destroy();
    }
}

void Resume(RoutineState& s) {
    // The old wait is cleared before resuming, because the body records its next one during
    // resume().
    s.wait = WaitKind::None;
    s.awaited.reset();
    s.operation.reset();
    s.condition = nullptr;
    s.running = true;
    s.coroutine.resume();
    s.running = false;
    if (s.done) {
        // Stopped from inside its own body: the frame can go now.
        if (s.coroutine) std::exchange(s.coroutine, {}).destroy();
    } else if (s.coroutine.done()) {
        Finish(s, s.failed);
    }
}

bool Ready(RoutineState& s, const Clock& clock) {
    switch (s.wait) {
    case WaitKind::None:
        return true;
    case WaitKind::Frame:
        // A routine suspended in frame 7 is due from frame 8 on, however often the pass runs in
        // frame 7.
        return clock.FrameCount() > s.frame;
    case WaitKind::ScaledTime:
        return clock.Scaled() >= s.until;
    case WaitKind::RealTime:
        return clock.Unscaled() >= s.until;
    case WaitKind::Condition: {
        bool ok = false;
        try {
            ok = s.condition();
        } catch (const std::exception& e) {
            Log::Error(std::string("routine condition: ") + e.what());
            Finish(s, true);
        }
        return ok;
    }
    case WaitKind::Routine:
        return !s.awaited || s.awaited->done;
    case WaitKind::Operation:
        return !s.operation || s.operation->IsDone();
    }
    return true;
}

} // namespace

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to learn its type. It goes no further, so the coroutine
        // reaches its final suspension and Resume finishes it as cancelled.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine: ") + e.what());
    } catch (...) {
        Log::Error("routine: unknown exception");
    }
    // The routine ends as stopped: its work did not complete.
    if (state) state->failed = true;
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(NextFrame) {
    state->wait = WaitKind::Frame;
    state->frame = MainClock().FrameCount();
    return {};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    state->wait = WaitKind::ScaledTime;
    state->until = MainClock().Scaled() + SecondsToMicros(w.seconds);
    return {};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    state->wait = WaitKind::RealTime;
    state->until = MainClock().Unscaled() + SecondsToMicros(w.seconds);
    return {};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    state->wait = WaitKind::Condition;
    state->condition = std::move(w.condition);
    return {};
}

Routine::promise_type::SimpleAwaiter
Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    state->wait = WaitKind::Operation;
    state->operation = std::move(op);
    return {};
}

Routine::promise_type::RoutineAwaiter Routine::promise_type::await_transform(Routine&& sub) {
    Object* owner = ResolveObject(state->owner);
    if (!owner) return {state, nullptr};
    // The sub-routine's body starts here, before the caller suspends; if it ends at once,
    // await_ready sees it done and the caller goes on without waiting a frame.
    RoutineHandle h = StartRoutine(*owner, std::move(sub));
    return {state, h.State()};
}

bool RoutineHandle::IsDone() const {
    return !state_ || state_->done;
}
bool RoutineHandle::IsCancelled() const {
    return state_ && state_->cancelled;
}
void RoutineHandle::Stop() {
    if (state_) Finish(*state_, true);
}

RoutineHandle StartRoutine(const Object& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.IsAlive()) {
        h.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->coroutine = h;
    state->owner = owner.InstanceId();
    h.promise().state = state.get();
    TheRunner().routines.push_back(state);
    Resume(*state); // the body runs at once up to its first suspension
    return RoutineHandle(state);
}

void StopRoutine(const RoutineHandle& handle) {
    if (handle.State()) Finish(*handle.State(), true);
}

void StopAllRoutines(ObjectId owner) {
    for (auto& s : TheRunner().routines)
        if (s->owner == owner) Finish(*s, true);
}

void StopAllRoutines(const Object& owner) {
    StopAllRoutines(owner.InstanceId());
}

void UpdateRoutines() {
    Runner& r = TheRunner();
    const Clock& clock = MainClock();
    // Routines started during the pass wait for the next one.
    r.pass.assign(r.routines.begin(), r.routines.end());
    // A parent is listed before a sub-routine it starts, so when that one ends in this pass the
    // parent notices only in the next.
    for (auto& s : r.pass) {
        if (s->done) continue;
        if (!ResolveObject(s->owner)) {
            Finish(*s, true);
            continue;
        }
        if (Ready(*s, clock) && !s->done) Resume(*s);
    }
    r.pass.clear();
    std::erase_if(r.routines, [](auto& s) { return s->done; });
}

std::size_t RunningRoutineCount() {
    std::size_t n = 0;
    for (auto& s : TheRunner().routines)
        n += s->done ? 0 : 1;
    return n;
}

void ResetRoutines() {
    Runner& r = TheRunner();
    // Moved out first, so that a routine started by a destructor in a destroyed frame joins the
    // new list instead of disturbing this loop.
    auto all = std::move(r.routines);
    r.routines.clear();
    for (auto& s : all)
        Finish(*s, true);
}

} // namespace Engine
