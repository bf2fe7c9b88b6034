// The headless back end: a virtual clock with a fixed step, no window, no sound.
// Tests, CI and auto-play run on it as fast as the processor allows.
#pragma once

#include "engine/Loop.h"

namespace Engine::Headless {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Micros step = kDefaultStep) : step_(step) {}
    static constexpr Micros kDefaultStep = 16'667; // 1/60 s

    Micros FrameDelta() override { return step_; }
    void SetStep(Micros step) { step_ = step; }
    Micros Step() const { return step_; }

private:
    Micros step_;
};

} // namespace Engine::Headless
