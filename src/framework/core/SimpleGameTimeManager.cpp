/*
 * Adds scaled frame time to the static GameElapsedTime while the state is RUNNING. StartCounting
 * has to come first: until then PauseCounting and ResumeCounting throw through CheckStarted, while
 * Update returns without counting.
 */
#include "framework/core/SimpleGameTimeManager.h"

#include "engine/Time.h"
#include "framework/core/FrameworkError.h"
#include "framework/toolkit/TTStrings.h"

namespace BW {

void SimpleGameTimeManager::StartCounting(float startFrom) {
    didSetup = true;
    GameElapsedTime = startFrom;
    GameStateForTime = GamePlayTimeState::RUNNING;
}

void SimpleGameTimeManager::CheckStarted() const {
    if (!didSetup) throw FrameworkError("SimpleGameTimeManager must call StartCounting before usage");
}

void SimpleGameTimeManager::PauseCounting() {
    CheckStarted();
    GameStateForTime = GamePlayTimeState::PAUSED;
}

void SimpleGameTimeManager::ResumeCounting() {
    CheckStarted();
    GameStateForTime = GamePlayTimeState::RUNNING;
}

void SimpleGameTimeManager::Update() {
    if (!didSetup) return;
    if (GameStateForTime == GamePlayTimeState::RUNNING)
        GameElapsedTime += Engine::Time::deltaTime() * FractionOfRealTime();
    GameTimeManagerDebug = TT::FloatToString(GameElapsedTime);
    // Runs while paused too, after the count and the debug text are current for this frame.
    OnUpdate();
}

} // namespace BW
