/*
 * Makes the persistent root services and answers platform questions for the rest of the program.
 * CreateGameRoot registers the framework hooks and then creates the objects one by one; as each
 * wakes, KeepFirst decides whether it becomes the run's instance or is destroyed as a duplicate.
 * The platform queries combine the real device with the emulated one chosen on the detector, and
 * the frame rate depends on them and on the root's Production flag.
 */
#include "app/root/RootServices.h"

#include "app/root/FrameworkWiring.h"

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/render/Screen.h"
#include "framework/Hooks.h"

namespace SF {
namespace {

// Keeps the first live instance in `slot`; a later one destroys its own object.
template <class T> bool KeepFirst(Engine::Ref<T>& slot, T* self) {
    // A destroyed first instance reads as null, so the newcomer takes its place. An object that
    // already holds the slot passes again.
    if (T* first = slot.Get(); first && first != self) {
        // The whole game object goes, not just this component. The caller must skip its own set-up
        // when it gets false.
        Engine::GameObject::Destroy(&self->gameObject());
        return false;
    }
    slot = self;
    Engine::GameObject::DontDestroyOnLoad(&self->gameObject());
    return true;
}

Engine::Platform::PlatformKind RealPlatform() {
    // A registered hook replaces the engine's answer.
    auto& hook = TheApp().Services.RealPlatform;
    return hook ? hook() : Engine::Platform::RealPlatform();
}

bool Emulated(PlatformDetector::EmulatedPlatform which, bool alsoIfSimulating) {
    if (!alsoIfSimulating) return false;
    // Both are looked up at each call: before the root exists nothing is emulated, even if the
    // detector already names a platform.
    const SFManager* root = SFManager::I();
    const PlatformDetector* detector = PlatformDetector::I();
    return root && !root->Production && detector && detector->EmulateWhat == which;
}

} // namespace

// ---- SFTimeManager

SFTimeManager* SFTimeManager::I() {
    // The slot belongs to the framework's base class, so a clock of another type in it reads as
    // null here.
    return dynamic_cast<SFTimeManager*>(InjectedReferrableInstance.Get());
}

void SFTimeManager::Awake() {
    // KeepFirst needs a handle of the exact type, which the shared slot is not. It works on a
    // local copy, and the winner must be written back or I() would not find it.
    Engine::Ref<SFTimeManager> first = I();
    if (KeepFirst(first, this)) InjectedReferrableInstance = this;
}

// ---- PlatformDetector

PlatformDetector* PlatformDetector::I() {
    return TheApp().platformDetector.Get();
}

void PlatformDetector::Awake() {
    KeepFirst(TheApp().platformDetector, this);
}

bool PlatformDetector::IsMobile(bool alsoIfSimulating) {
    return RealPlatform() == Engine::Platform::PlatformKind::Mobile ||
           Emulated(EmulatedPlatform::MOBILE, alsoIfSimulating);
}

bool PlatformDetector::IsSwitch(bool alsoIfSimulating) {
    return RealPlatform() == Engine::Platform::PlatformKind::HandheldConsole ||
           Emulated(EmulatedPlatform::SWITCH, alsoIfSimulating);
}

bool PlatformDetector::IsSteamDeck(bool alsoIfSimulating) {
    // The operating system's name counts as well, so a machine that reports another platform kind
    // still passes when it runs SteamOS.
    const bool real = RealPlatform() == Engine::Platform::PlatformKind::HandheldPC ||
                      Engine::Platform::OperatingSystem().find("SteamOS") != std::string::npos;
    return real || Emulated(EmulatedPlatform::STEAMDECK, alsoIfSimulating);
}

bool PlatformDetector::IsSwitchOrMobile(bool alsoIfSimulating) {
    return IsSwitch(alsoIfSimulating) || IsMobile(alsoIfSimulating);
}

// ---- PerformanceManager

PerformanceManager* PerformanceManager::I() {
    return TheApp().performanceManager.Get();
}

void PerformanceManager::Awake() {
    // A duplicate must not run Setup: it would put the frame rate back to 60 or 40 after Start had
    // raised it to 120.
    if (KeepFirst(TheApp().performanceManager, this)) Setup();
}

void PerformanceManager::Setup() {
    Engine::RenderSettings::SetVSyncCount(0);
    // Asks for the real device, so emulating a phone on a desktop keeps 60.
    Engine::RenderSettings::SetTargetFrameRate(PlatformDetector::IsMobile(false) ? 40 : 60);
}

void PerformanceManager::Start() {
    // Decided here and not in Setup because CreateGameRoot adds the root after this component. A
    // later call of Setup would undo the 120.
    const SFManager* root = SFManager::I();
    if (BW::Hooks().InEditor() || (root && !root->Production))
        Engine::RenderSettings::SetTargetFrameRate(120);
}

// ---- TestsManager

void TestsManager::StartChampionship() {
    // Each round asks the standings again, so the adversary may differ from match to match. If the
    // league is missing, the warning appears three times.
    for (int i = 0; i < 3; ++i)
        OneMatch();
}

void TestsManager::OneMatch() {
    TeamStandingsServices* standings = TeamStandingsServices::I();
    TeamServices* home = TeamServices::Home();
    if (!standings || !home) {
        Engine::Log::Warning(
            "TestsManager.OneMatch: needs the league standings and the home team; no match played");
        return;
    }
    // The standings must choose the adversary before it can be read back, and may still have none.
    standings->SetNextAdversary(*home);
    TeamServices* away = standings->GetNextAdversary();
    if (!away) {
        Engine::Log::Warning("TestsManager.OneMatch: the standings gave no adversary; no match played");
        return;
    }
    // The upper bound is exclusive, so 99 is the highest score. The two draws are independent and
    // can be equal.
    const int homeScore = Engine::Random::Engine().Range(20, 100);
    const int awayScore = Engine::Random::Engine().Range(20, 100);
    DramaturgTypes::MatchResult result;
    if (auto& ended = Hooks().MatchEnded)
        ended(result, homeScore, awayScore, *home, *away);
    else
        Engine::Log::Info(fmt::format("TestsManager: {} {} - {} {} (no story registered to record it)",
                                      home->AssetName(), homeScore, awayScore, away->AssetName()));
}

// ---- builder

SFManager* CreateGameRoot(std::shared_ptr<GameAssets> assets) {
    // Comes first because the components made below use the framework's hooks, as
    // PerformanceManager does in Start.
    RegisterFrameworkHooks();
    Engine::GameObject::Create("PlatformDetector")->AddComponent<PlatformDetector>();
    Engine::GameObject::Create("PerformanceManager")->AddComponent<PerformanceManager>();
    Engine::GameObject::Create("SFTimeManager")->AddComponent<SFTimeManager>();
    Engine::GameObject::Create("PersistenceManager")->AddComponent<PersistenceManager>();
    // Null assets are allowed: the root then takes the run's shared ones from GameAssets::Get.
    Engine::GameObject::Create("SFManager")->AddComponent<SFManager>(std::move(assets));
    // Looked up instead of using the component just added, which may be a duplicate about to be
    // destroyed.
    return SFManager::I();
}

} // namespace SF
