#include "engine/Loop.h"

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/audio/AudioManager.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/input/Input.h"
#include "engine/render/Presentation.h"

namespace Engine {
namespace {
Loop* current = nullptr;

struct Pass {
    int id;
    std::function<void()> run;
    bool live = true;
};

// The passes, and the frame's snapshot of them: a pass may add and remove passes, itself
// included, while the phase walks the snapshot. A removed pass is marked dead at once (it does
// not run again, even later in the same walk) and is kept alive by the snapshot until the walk
// ends; a pass added during the walk runs from the next frame on.
struct Passes {
    std::vector<std::shared_ptr<Pass>> all;
    std::vector<std::shared_ptr<Pass>> walk;
    int nextId = 1;
};

Passes& SchedulerPasses() {
    static auto* passes = new Passes;
    return *passes;
}

void RunSchedulerPasses() {
    Passes& passes = SchedulerPasses();
    passes.walk = passes.all; // keeps its capacity from frame to frame
    for (const std::shared_ptr<Pass>& pass : passes.walk)
        if (pass->live) Guarded("scheduler", pass->run);
    passes.walk.clear();
}
} // namespace

int AddSchedulerPass(std::function<void()> pass) {
    Passes& passes = SchedulerPasses();
    passes.all.push_back(std::make_shared<Pass>(Pass{passes.nextId, std::move(pass)}));
    return passes.nextId++;
}

void RemoveSchedulerPass(int id) {
    std::erase_if(SchedulerPasses().all, [id](const std::shared_ptr<Pass>& p) {
        if (p->id != id) return false;
        p->live = false;
        return true;
    });
}

Loop* CurrentLoop() {
    return current;
}

void Loop::RunFrame() {
    Loop* previous = std::exchange(current, this);
    World& world = TheWorld();

    // Time first, so every phase of the frame sees the same clock.
    MainClock().Advance(backend_.FrameDelta());
    Log::SetFrame(MainClock().FrameCount());
    // Input before the updates that read it.
    Guarded("input", [&] { backend_.PollInput(); });
    // Game code: Start for newcomers, then Update in creation order.
    world.StartAndUpdatePhase();
    // Timed work sees the state the updates left: tweens, delayed calls, routines.
    Tweens().Update(MainClock());
    RunSchedulerPasses();
    UpdateRoutines();
    // Cameras and followers move after everything else moved.
    world.LateUpdatePhase();
    // Destroyed objects get their last callbacks and their memory goes.
    world.SweepDestroyed();
    // A scene change is a request applied here, between frames of game code.
    Scenes::UpdatePhase();
    // Draw what the frame produced.
    Guarded("render", [&] { backend_.Render(); });

    current = previous;
}

int Loop::Run(int maxFrames) {
    int frames = 0;
    while (!QuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        RunFrame();
        ++frames;
    }
    return frames;
}

void ResetEngine() {
    TheWorld().Clear();
    ResetRoutines();
    Tweens().Reset();
    Scenes::Reset();
    TheInput().Reset();
    TheAudio().Reset();
    ResetGui();
    ResetPresentation();
    MainClock().Reset();
    Log::SetFrame(0);
    Random::SetMasterSeed(0);
}

} // namespace Engine
