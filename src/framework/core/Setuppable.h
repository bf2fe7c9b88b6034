// The set-up latch and the play state.
//
//   Setuppable  a count-down of pending set-up processes with a three-valued state; every manager
//               owns one and tests it each frame
//   State       a Setuppable plus the play progress; the game root owns the one of the run
//
// Misuse throws BW::FrameworkError with a fixed message; nothing is caught inside.
#pragma once

#include <cstdint>
#include <string>

namespace BW {

class Setuppable {
  public:
    enum class StateConst : std::int32_t { TO_BE_SETUPPED = 0, SETUPPING = 1, SETUPPED = 2 };

    // A plain latch is not usable: every operation but IsNotReady throws. Use NewInstance.
    Setuppable() = default;
    static Setuppable NewInstance();

    bool IsNotReady() const { return !ready; }
    bool IsToBeSetupped() const;
    bool IsSetupping() const;
    bool IsSetupped() const;
    bool NotSetuppedNorSetupping() const;

    // Deliberately no state check: a SETUPPED latch goes back to SETUPPING and needs another
    // SetupCompleted to return.
    void Setupping(int processes);
    // One pending process ends. A fresh latch completed once is SETUPPED with a count of -1;
    // completing a SETUPPED latch again is allowed and only lowers the count further.
    void SetupCompleted(bool forceCloseAll = false);
    void CheckReady() const;

    StateConst setuppableStateValue = StateConst::TO_BE_SETUPPED;
    std::int32_t processesToBeCompleted = 0; // may go below zero, see SetupCompleted
    bool ready = false;                      // set by the factory only
};

const char* ToString(Setuppable::StateConst state);

class State : public Setuppable {
  public:
    enum class StateProgressConst : std::int32_t { WAITING_SETUP = 0, RUNNING = 1, PAUSED = 2, ENDED = 3 };

    State() = default;
    static State NewInstance();

    bool IsRunning() const;
    bool IsPaused() const;
    bool IsEnded() const;
    // Latch SETUPPED and progress WAITING_SETUP or PAUSED.
    bool IsReadyToRun() const;

    // Run and Pause ignore the current progress on purpose: Run revives an ended state.
    void Run();
    void Pause();
    void End();

    // "Setup state SETUPPED Progress RUNNING"
    std::string ToString() const;

    StateProgressConst stateValue = StateProgressConst::WAITING_SETUP;

  private:
    void CheckSetupped() const;
};

const char* ToString(State::StateProgressConst progress);

} // namespace BW
