#include "framework/core/SimpleGameManager.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "framework/Hooks.h"

namespace BW {

void SimpleGameManager::Awake() {
    // 1. The first root of the run is kept; a later one goes away silently.
    if (SimpleGameManager* first = InjectedReferrableInstance.Get(); first && first != this) {
        duplicate_ = true;
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    // 2. Screen never sleeps.
    if (Hooks().SetSleepTimeout) Hooks().SetSleepTimeout(-1);
    // 3. Engine random.
    Engine::Random::InitState(Hooks().RootSeedValue());
    // 4. Tween safe mode only ever goes on here.
    if (!TweenSafeMode && (Production || KeepSafeMode)) TweenSafeMode = true;
    // 5. Build label; the file text is used as it is (a trailing line break stays).
    Build = Engine::Platform::ApplicationVersion() +
            (BuildFile ? "." + *BuildFile : std::string(".no-build-info"));
    // 6. The subclass registers itself, so step 1 works for every later root.
    SetConcreteInstance();
    // 7. The play state waits for one set-up process: the story's.
    FrameworkAndPlayState = State::NewInstance();
    FrameworkAndPlayState.Setupping(1);
    // 8. Survives scene loads.
    Engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void SimpleGameManager::Start() {
    if (duplicate_) return;
    if (!Production) Engine::Log::Info("Development release");
    OnStart();
}

bool SimpleGameManager::NotReadyYet() {
    SimpleGameManager* root = Root();
    return !root || root->FrameworkAndPlayState.IsNotReady() || !root->FrameworkAndPlayState.IsRunning();
}

bool SimpleGameManager::IsDebuggingSpecific() {
    SimpleGameManager* root = Root();
    return root && !root->Production && root->DebugSpecific;
}

bool SimpleGameManager::DownloadData() const {
    if (Production) return false;
    return (Hooks().InEditor() || DownloadDataAlsoOutsideEditor) && !NoDownloadData;
}

} // namespace BW
