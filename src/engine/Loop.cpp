#include "engine/Loop.h"

#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/audio/AudioManager.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/input/Input.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/render/Presentation.h"

namespace Engine {
namespace {
Loop* current = nullptr;

struct Pass {
    int id;
    std::function<void()> run;
};

std::vector<Pass>& SchedulerPasses() {
    static auto* passes = new std::vector<Pass>;
    return *passes;
}
int nextPassId = 1;
} // namespace

int AddSchedulerPass(std::function<void()> pass) {
    SchedulerPasses().push_back({nextPassId, std::move(pass)});
    return nextPassId++;
}

void RemoveSchedulerPass(int id) {
    std::erase_if(SchedulerPasses(), [id](const Pass& p) { return p.id == id; });
}

Loop* CurrentLoop() { return current; }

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
    for (std::size_t i = 0; i < SchedulerPasses().size(); ++i) Guarded("scheduler", SchedulerPasses()[i].run);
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
