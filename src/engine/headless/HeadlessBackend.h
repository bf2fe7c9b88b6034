// The headless back end: a virtual clock with a fixed step, no window, no sound.
// Tests, CI and auto-play run on it as fast as the processor allows. Input comes from a script;
// the GUI phase runs when a recording GUI is attached (SetGuiBackend).
#pragma once

#include "engine/Loop.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/EventSystem.h"

namespace Engine::Headless {

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(Micros step = kDefaultStep) : step_(step) {}
    static constexpr Micros kDefaultStep = 16'667; // 1/60 s

    Micros FrameDelta() override { return step_; }
    void SetStep(Micros step) { step_ = step; }
    Micros Step() const { return step_; }

    // A new input frame, then whatever the script has due.
    void PollInput() override {
        TheInput().BeginFrame();
        script_.Feed();
        UI::DispatchPointerFromInput();
    }
    void Render() override { DrawGuiOverlays(); }

    // Plays `script` from now, replacing the one playing.
    void LoadInputScript(InputScript script) { script_.Load(std::move(script)); }
    InputScriptPlayer& Script() { return script_; }

  private:
    Micros step_;
    InputScriptPlayer script_;
};

} // namespace Engine::Headless
