// The base of the game clock: a static count of game seconds that grows with the engine's frame
// time while it runs. The game's own timing uses engine time; this clock is started once with the
// play state and otherwise only shown as a debug text.
#pragma once

#include <string>

#include "engine/GameObject.h"

namespace BW {

class SimpleGameTimeManager : public Engine::Component {
  public:
    enum class GamePlayTimeState { RUNNING = 0, PAUSED = 1 };

    static inline float GameElapsedTime = 0;
    static inline Engine::Ref<SimpleGameTimeManager> InjectedReferrableInstance;

    std::string GameTimeManagerDebug;
    bool didSetup = false;
    GamePlayTimeState GameStateForTime = GamePlayTimeState::RUNNING;

    void StartCounting(float startFrom);
    // Both throw before StartCounting.
    void PauseCounting();
    void ResumeCounting();

  protected:
    virtual void OnUpdate() = 0;
    virtual float FractionOfRealTime() = 0;

    void Update() override;

  private:
    void CheckStarted() const;
};

} // namespace BW
