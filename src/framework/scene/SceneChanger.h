// The framework's own scene change (the game uses its scene-flow manager instead): a cover
// picture fades in, the audio fades out, the next scene loads with its activation held until it
// is ready, and once the new scene's play state runs the cover and the audio fade back in.
// With it, two scene helpers: TheScene (objects switched on or off at start) and SceneTester (an
// in-scene test runner).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "framework/core/Setuppable.h"

namespace BW {

class SceneChanger : public Engine::Component {
  public:
    static constexpr float kCoverSeconds = 0.5f;
    static constexpr float kTransitionSeconds = 0.7f;
    static constexpr float kAudioFadeOutSeconds = 0.5f;
    static constexpr float kActivationProgress = 0.9f;
    static constexpr float kLoadingTextAlpha = 0.4f;

    Engine::Ref<Engine::UIImage> Cover;
    Engine::Ref<Engine::UIText> LoadingText;
    float AudioFadeInTime = 1;
    Setuppable Setup;

    static SceneChanger* I() { return instance_.Get(); }

    static void ChangeScene(const std::string& sceneName, bool doFadeOut);
    static Engine::Routine LoadSceneAsync(std::string sceneName);
    static void DoTransitionIn();
    static void DoTransitionOut();
    static void DoTransitionInOut();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static void FadeCover(float to, float seconds, std::function<void()> done);
    static inline Engine::Ref<SceneChanger> instance_;
    bool duplicate_ = false;
};

class TheScene : public Engine::Component {
  public:
    std::vector<Engine::Ref<Engine::GameObject>> activateOnStartup;
    std::vector<Engine::Ref<Engine::GameObject>> deactivateOnStartup;

  protected:
    void Awake() override;
};

class SceneTester : public Engine::Component {
  public:
    bool Passed = true;
    // In the order the subclass entered them.
    std::vector<std::pair<std::string, std::function<void()>>> allTests;
    int totalFailed = 0;
    int totalPassed = 0;

    void RunAllSceneTests();
    void LogTest(bool result, const std::string& name);

  protected:
    virtual void AddTests() = 0;
};

} // namespace BW
