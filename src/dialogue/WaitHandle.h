// What a load hands back: the routine to wait for and how it ended. An invalid handle is "none"
// (nothing was started). A load that failed still completes, so nothing waits for ever, and says
// so: Succeeded() is false and Errors() tells why.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace KX::Loquent {

struct LoadOutcome {
    bool failed = false;
    std::vector<std::string> errors;
    void Fail(std::string why) {
        failed = true;
        errors.push_back(std::move(why));
    }
};

class WaitHandle {
  public:
    WaitHandle() = default;
    WaitHandle(Engine::RoutineHandle routine, std::shared_ptr<LoadOutcome> outcome)
        : routine_(std::move(routine)), outcome_(std::move(outcome)) {}

    bool IsValid() const { return routine_.IsValid(); }
    explicit operator bool() const { return IsValid(); }
    bool IsDone() const { return routine_.IsDone(); }
    // Done, not stopped, and nothing failed.
    bool Succeeded() const { return IsDone() && !routine_.IsCancelled() && outcome_ && !outcome_->failed; }
    bool WasStopped() const { return routine_.IsCancelled(); }
    const std::vector<std::string>& Errors() const {
        static const std::vector<std::string> none;
        return outcome_ ? outcome_->errors : none;
    }
    // For `co_await handle.Routine()` inside another routine.
    const Engine::RoutineHandle& Routine() const { return routine_; }

  private:
    Engine::RoutineHandle routine_;
    std::shared_ptr<LoadOutcome> outcome_;
};

} // namespace KX::Loquent
