// Scenes are built by code: a builder registered under the scene's name creates its objects.
// Loads are requests applied at the frame's scene phase; a held load stops at 0.9 until allowed,
// and the new scene replaces the old one the frame after activation is allowed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Routine.h"

namespace Engine {

class SceneLoadOperation final : public AsyncOperation {
  public:
    bool IsDone() const override { return done_; }
    float Progress() const override { return progress_; }
    bool Failed() const { return failed_; }
    const std::string& SceneName() const { return scene_; }

    bool allowSceneActivation() const { return allow_; }
    void SetAllowSceneActivation(bool allow);

  private:
    friend struct SceneManagerAccess;
    std::string scene_;
    float progress_ = 0;
    bool allow_ = true;
    int allowedAtFrame = -1;
    bool done_ = false;
    bool failed_ = false;
};

namespace Scenes {

using Builder = std::function<void()>;

// A second registration of a name is an error: it is logged, the first builder stays, and the
// answer is false.
bool Register(std::string name, Builder builder);
bool IsRegistered(std::string_view name);

// Starts loading a scene; an unknown name is logged and gives an operation that is done and failed.
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
// The same load with activation allowed at once.
void LoadScene(std::string_view name);

const std::string& ActiveSceneName();
// Engine time (scaled seconds) at which the active scene was activated.
float SceneLoadedTime();
// Raised after a scene's builder ran, with the scene's name.
Event<const std::string&>& SceneLoaded();
// Raised when a load is asked for, with the name asked for (known or not).
Event<const std::string&>& LoadRequested();

// Frame loop: advance pending loads and activate the one that is allowed.
void UpdatePhase();
// Forgets builders, pending loads and the active scene (tests).
void Reset();

} // namespace Scenes
} // namespace Engine
