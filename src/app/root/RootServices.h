// The small persistent services made with the game root, and the builder that makes them.
//
//   SFTimeManager        the game clock: game time = the engine's scaled frame time, summed
//   PlatformDetector     platform queries, with an emulated platform in development builds
//   PerformanceManager   target frame rate and vsync
//   TestsManager         development only: plays invented matches through the league
//   CreateGameRoot       what the title scene's builder calls to make them all
//
// Each service keeps its first instance for the run; one made by a later title scene destroys
// its own object at once, without a log line.
#pragma once

#include <memory>

#include "app/root/GameAssets.h"
#include "engine/GameObject.h"
#include "framework/core/SimpleGameTimeManager.h"

namespace SF {

class SFManager;

class SFTimeManager : public BW::SimpleGameTimeManager {
  public:
    static SFTimeManager* I();

  protected:
    void Awake() override;
    void OnUpdate() override {}
    float FractionOfRealTime() override { return 1.0f; }
};

class PlatformDetector : public Engine::Component {
  public:
    enum class EmulatedPlatform { NONE = 0, MOBILE = 1, STEAMDECK = 2, SWITCH = 3 };

    // Development builds only; the root resets it to NONE every frame in Production.
    EmulatedPlatform EmulateWhat = EmulatedPlatform::NONE;

    static PlatformDetector* I();
    // The real device passes the test, or (alsoIfSimulating, a root exists, not Production)
    // the emulated platform is that one.
    static bool IsMobile(bool alsoIfSimulating);
    static bool IsSwitch(bool alsoIfSimulating);
    static bool IsSteamDeck(bool alsoIfSimulating);
    static bool IsSwitchOrMobile(bool alsoIfSimulating);

  protected:
    void Awake() override;
};

class PerformanceManager : public Engine::Component {
  public:
    static PerformanceManager* I();
    // Vsync off; 40 frames per second on a real mobile device, else 60.
    void Setup();

  protected:
    void Awake() override;
    // 120 frames per second inside an editor or outside Production.
    void Start() override;
};

// Development component, not used by the game.
class TestsManager : public Engine::Component {
  public:
    // Three matches in a row.
    void StartChampionship();
    // Against the home team's next adversary in the standings; scores drawn from 20 to 99.
    void OneMatch();
};

// Makes the persistent services and the root, in this order: PlatformDetector,
// PerformanceManager, SFTimeManager, PersistenceManager, SFManager, each on its own object.
// Returns the root of the run (the earlier one when this call made a duplicate).
SFManager* CreateGameRoot(std::shared_ptr<GameAssets> assets = nullptr);

} // namespace SF
