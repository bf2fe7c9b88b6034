// The base of the game root. Its creation step settles, in a fixed order, what the rest of the
// run relies on: one root only, screen awake, random seed, tween safety, build label, play state.
// The subclass registers itself in SetConcreteInstance and completes the play state's one pending
// set-up process when the story is ready.
#pragma once

#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "framework/core/Setuppable.h"

namespace BW {

#ifdef SKATEFABLE_PRODUCTION
inline constexpr bool kProductionBuild = true;
#else
inline constexpr bool kProductionBuild = false;
#endif

class SimpleGameManager : public Engine::Component {
  public:
    static inline std::string Build;
    // The one root of the run; a destroyed root reads as absent, so the next title scene's root
    // takes over.
    static inline Engine::Ref<SimpleGameManager> InjectedReferrableInstance;
    // The tweening library's safe mode (drop tweens whose target is gone, log callback errors).
    // Our scheduler always behaves so; the flag is kept for the creation step, the scene flow
    // and tools that show it.
    static inline bool TweenSafeMode = false;

    // Build switches (configuration, set before the component wakes).
    // The build-number text (the root subclass sets it from Engine::Platform::BuildNumberText());
    // absent gives ".no-build-info".
    std::optional<std::string> BuildFile;
    float ReferenceMasterAudioVolume = 1.0f;
    bool DoDebugAudio = false;
    bool Production = kProductionBuild;
    bool KeepSafeMode = false;
    bool HideLanguageButton = false;
    bool DebugSpecific = false;
    bool NoDownloadData = false;
    bool DownloadDataAlsoOutsideEditor = false;

    State FrameworkAndPlayState;

    // No root yet, or its play state is not RUNNING.
    static bool NotReadyYet();
    static bool IsDebuggingSpecific();
    bool DownloadData() const;

    // The root of the run, or null.
    static SimpleGameManager* Root() { return InjectedReferrableInstance.Get(); }

  protected:
    virtual void SetConcreteInstance() = 0;
    virtual void OnStart() = 0;
    virtual void SetPlayStateToRunAndFirstStartTime() = 0;

    void Awake() override;
    void Start() override;

  private:
    bool duplicate_ = false;
};

} // namespace BW
