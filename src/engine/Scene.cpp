/*
 * Keeps a queue of scene loads and moves only the front one forward, one step per UpdatePhase
 * call. A request is announced, checked against the registered builders and queued; later phases
 * raise its progress, wait for permission, replace the world's scene, run the builder and announce
 * the result. Builders, queue, active name and both events share one state object, so Reset can
 * return everything to empty.
 */
#include "engine/Scene.h"

#include <deque>
#include <map>

#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Log.h"

namespace Engine {

struct SceneManagerAccess {
    static SceneLoadOperation& Op(SceneLoadOperation& op) { return op; }
    static void SetScene(SceneLoadOperation& op, std::string name) { op.scene_ = std::move(name); }
    static float& Progress(SceneLoadOperation& op) { return op.progress_; }
    static bool& Done(SceneLoadOperation& op) { return op.done_; }
    static bool& Failed(SceneLoadOperation& op) { return op.failed_; }
    static int AllowedAt(const SceneLoadOperation& op) { return op.allowedAtFrame; }
};

namespace {

// A scene counts as loaded after this many frames; loads are deterministic so runs replay.
constexpr float kProgressPerFrame = 0.3f;
// Progress goes 0.3, 0.6, 0.9 over three phases, so the fourth is the first that can activate.
constexpr float kHeldProgress = 0.9f;

struct SceneState {
    std::map<std::string, Scenes::Builder, std::less<>> builders;
    std::deque<std::shared_ptr<SceneLoadOperation>> pending;
    std::string active;
    float loadedAt = 0;
    Event<const std::string&> loaded;
    Event<const std::string&> requested;
};

// Allocated once and never deleted, so code running during static destruction can still use it.
SceneState& TheScenes() {
    static SceneState* s = new SceneState;
    return *s;
}

} // namespace

void SceneLoadOperation::SetAllowSceneActivation(bool allow) {
    // Only a change from held to allowed records the frame; repeating the call while allowed does
    // not push activation back.
    if (allow && !allow_) allowedAtFrame = MainClock().FrameCount();
    allow_ = allow;
}

namespace Scenes {

bool Register(std::string name, Builder builder) {
    auto& builders = TheScenes().builders;
    if (builders.contains(name)) {
        Log::Error("Scenes::Register: a scene named '" + name +
                   "' is registered already; the first builder stays");
        return false;
    }
    builders.emplace(std::move(name), std::move(builder));
    return true;
}

bool IsRegistered(std::string_view name) {
    return TheScenes().builders.contains(name);
}

std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    SceneManagerAccess::SetScene(*op, std::string(name));
    // Raised before the operation is queued, so a load requested by a listener gets ahead of this
    // one.
    TheScenes().requested.Raise(op->SceneName());
    if (!IsRegistered(name)) {
        Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "' is registered");
        // A failed operation never enters the queue, and its progress stays 0.
        SceneManagerAccess::Done(*op) = true;
        SceneManagerAccess::Failed(*op) = true;
        return op;
    }
    TheScenes().pending.push_back(op);
    return op;
}

void LoadScene(std::string_view name) {
    LoadSceneAsync(name);
}

const std::string& ActiveSceneName() {
    return TheScenes().active;
}
float SceneLoadedTime() {
    return TheScenes().loadedAt;
}
Event<const std::string&>& SceneLoaded() {
    return TheScenes().loaded;
}
Event<const std::string&>& LoadRequested() {
    return TheScenes().requested;
}

void UpdatePhase() {
    SceneState& s = TheScenes();
    if (s.pending.empty()) return;
    // Copying the pointer keeps the operation alive after the pop, even when the caller dropped
    // it, as LoadScene does.
    auto op = s.pending.front();
    float& progress = SceneManagerAccess::Progress(*op);
    if (progress < kHeldProgress) {
        progress = std::min(kHeldProgress, progress + kProgressPerFrame);
        return;
    }
    // Activation waits one frame after it is allowed.
    if (!op->allowSceneActivation() || SceneManagerAccess::AllowedAt(*op) >= MainClock().FrameCount()) return;
    s.pending.pop_front();
    TheWorld().BeginNewScene();
    // Set before the builder runs, so ActiveSceneName and SceneLoadedTime already describe the new
    // scene inside it.
    s.active = op->SceneName();
    s.loadedAt = Time::time();
    auto builder = s.builders.find(s.active);
    Guarded("scene builder " + s.active, [&] { builder->second(); });
    progress = 1.0f;
    // Set before the event, so listeners find the operation finished.
    SceneManagerAccess::Done(*op) = true;
    s.loaded.Raise(s.active);
}

void Reset() {
    SceneState& s = TheScenes();
    s.builders.clear();
    s.pending.clear();
    s.active.clear();
    s.loadedAt = 0;
    s.loaded.Clear();
    s.requested.Clear();
}

} // namespace Scenes
} // namespace Engine
