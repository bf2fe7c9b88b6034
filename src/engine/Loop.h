// The frame loop and the back-end interface it drives.
#pragma once

#include <functional>
#include <vector>

#include "engine/Time.h"

namespace Engine {

// What a back end does for the loop: tell real time, gather input, draw.
class Backend {
  public:
    virtual ~Backend() = default;
    // Real time that passed since the previous frame.
    virtual Micros FrameDelta() = 0;
    virtual void PollInput() {}
    virtual void Render() {}
    virtual bool QuitRequested() const { return false; }
};

class Loop {
  public:
    explicit Loop(Backend& backend) : backend_(backend) {}

    // One frame: every phase in order.
    void RunFrame();
    // Runs until quit is requested or `maxFrames` frames ran (0: no limit). Returns frames run.
    int Run(int maxFrames = 0);
    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_ || backend_.QuitRequested(); }

    Backend& GetBackend() { return backend_; }

  private:
    Backend& backend_;
    bool quit_ = false;
};

// A pass the scheduler phase runs after the engine's own timed work, in the order they were
// added; a layer that needs one adds it. A pass may add and remove passes, itself included: one
// removed stops at once, one added runs from the next frame on.
int AddSchedulerPass(std::function<void()> pass);
void RemoveSchedulerPass(int id);

// The loop currently running frames, if any (the program's one loop).
Loop* CurrentLoop();

// Returns the engine to its first state: no objects, no routines, no timed work, no scenes,
// clocks at zero, master seed 0. Tests call it between cases.
void ResetEngine();

} // namespace Engine
