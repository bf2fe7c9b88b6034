/*
 * Implements a latch that counts pending set-up processes, and a play state built on it. Setupping
 * adds to the count and SetupCompleted takes one off, which makes the latch SETUPPED once the
 * count is zero or less. Run, Pause and End demand a SETUPPED latch, and every state query throws
 * while the ready flag is unset.
 */
#include "framework/core/Setuppable.h"

#include <algorithm>
#include <limits>

#include "framework/core/FrameworkError.h"

namespace BW {

Setuppable Setuppable::NewInstance() {
    Setuppable s;
    s.ready = true;
    return s;
}

void Setuppable::CheckReady() const {
    if (!ready) throw FrameworkError("Setuppable NewInstance lacking");
}

bool Setuppable::IsToBeSetupped() const {
    CheckReady();
    return setuppableStateValue == StateConst::TO_BE_SETUPPED;
}

bool Setuppable::IsSetupping() const {
    CheckReady();
    return setuppableStateValue == StateConst::SETUPPING;
}

bool Setuppable::IsSetupped() const {
    CheckReady();
    return setuppableStateValue == StateConst::SETUPPED;
}

bool Setuppable::NotSetuppedNorSetupping() const {
    CheckReady();
    return setuppableStateValue != StateConst::SETUPPED && setuppableStateValue != StateConst::SETUPPING;
}

void Setuppable::Setupping(int processes) {
    CheckReady();
    // Set even when processes is zero or negative, so a SetupCompleted call must still follow
    // before the latch reads SETUPPED.
    setuppableStateValue = StateConst::SETUPPING;
    // Saturate instead of overflowing: a runaway caller must not wrap the count around.
    const std::int64_t sum = static_cast<std::int64_t>(processesToBeCompleted) + processes;
    processesToBeCompleted = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void Setuppable::SetupCompleted(bool forceCloseAll) {
    CheckReady();
    // Stops at the minimum, because decrementing past it would be signed overflow, which is
    // undefined behaviour.
    if (processesToBeCompleted > std::numeric_limits<std::int32_t>::min()) --processesToBeCompleted;
    // Forcing drops what is still pending: a count of 3 becomes 2 above and 0 here, while a
    // negative count stays negative.
    if (forceCloseAll && processesToBeCompleted > 0) processesToBeCompleted = 0;
    // After Setupping(2) on a fresh latch, the first completion leaves 1 and the state SETUPPING;
    // the second leaves 0 and sets SETUPPED.
    if (processesToBeCompleted <= 0) setuppableStateValue = StateConst::SETUPPED;
}

const char* ToString(Setuppable::StateConst state) {
    switch (state) {
    case Setuppable::StateConst::TO_BE_SETUPPED:
        return "TO_BE_SETUPPED";
    case Setuppable::StateConst::SETUPPING:
        return "SETUPPING";
    case Setuppable::StateConst::SETUPPED:
        return "SETUPPED";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

const char* ToString(State::StateProgressConst progress) {
    switch (progress) {
    case State::StateProgressConst::WAITING_SETUP:
        return "WAITING_SETUP";
    case State::StateProgressConst::RUNNING:
        return "RUNNING";
    case State::StateProgressConst::PAUSED:
        return "PAUSED";
    case State::StateProgressConst::ENDED:
        return "ENDED";
    }
    return "?";
}

State State::NewInstance() {
    State s;
    s.ready = true;
    return s;
}

bool State::IsRunning() const {
    CheckReady();
    return stateValue == StateProgressConst::RUNNING;
}

bool State::IsPaused() const {
    CheckReady();
    return stateValue == StateProgressConst::PAUSED;
}

bool State::IsEnded() const {
    CheckReady();
    return stateValue == StateProgressConst::ENDED;
}

bool State::IsReadyToRun() const {
    // IsSetupped runs CheckReady first, so an unready state throws here instead of giving false.
    return IsSetupped() && stateValue != StateProgressConst::RUNNING &&
           stateValue != StateProgressConst::ENDED;
}

void State::CheckSetupped() const {
    if (!IsSetupped()) throw FrameworkError("Not setupped");
}

void State::Run() {
    CheckSetupped();
    stateValue = StateProgressConst::RUNNING;
}

void State::Pause() {
    CheckSetupped();
    stateValue = StateProgressConst::PAUSED;
}

void State::End() {
    CheckSetupped();
    // Unlike Run and Pause, End does test the progress: ending twice, or while still
    // WAITING_SETUP, throws.
    if (stateValue != StateProgressConst::RUNNING && stateValue != StateProgressConst::PAUSED)
        throw FrameworkError("Not running");
    stateValue = StateProgressConst::ENDED;
}

std::string State::ToString() const {
    CheckReady();
    // The BW:: prefix is needed because the member ToString hides the free functions of that name.
    return std::string("Setup state ") + BW::ToString(setuppableStateValue) + " Progress " +
           BW::ToString(stateValue);
}

} // namespace BW
