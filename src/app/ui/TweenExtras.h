// The game's camera additions to animation clips: which virtual-camera properties a clip may
// animate, the action that switches the live camera by priority, and the small track model the
// clips are made of (a property track or an action track, evaluated at a time).
//
//   TweenProperty / TweenPlugin      an animatable property and the set of them for a target type
//   TweenAction / ActionPlugin       an action a clip fires, and the set of them for an id
//   TweenTimelinePlugins             answers type names and action-set ids; null for anything else
//   PropertyTrack / ActionTrack      keyframes on one property or action, applied at a time
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/VirtualCamera.h"

namespace SF {

enum class TweenValueType { Float, Vector3 };

// A plain getter and setter on the target; only the pair matching `type` is set.
struct TweenProperty {
    std::string name;
    TweenValueType type = TweenValueType::Float;
    std::function<float(const Engine::VirtualCamera&)> getFloat;
    std::function<void(Engine::VirtualCamera&, float)> setFloat;
    std::function<Engine::Vec3(const Engine::VirtualCamera&)> getVector;
    std::function<void(Engine::VirtualCamera&, Engine::Vec3)> setVector;
};

struct TweenPlugin {
    std::vector<TweenProperty> properties;
    const TweenProperty* Find(std::string_view name) const;
};

struct TweenAction {
    std::string name;        // menu label
    std::string targetLabel; // "VCam"
    std::string intLabel;    // "Priority"
    std::function<void(Engine::VirtualCamera&, int)> fire;
};

struct ActionPlugin {
    std::vector<TweenAction> actions;
    const TweenAction* Find(std::string_view name) const;
};

class TweenTimelinePlugins {
  public:
    static constexpr std::string_view kVirtualCameraType = "Engine::VirtualCamera";
    // Our offset extension is the virtual camera's own cameraOffset; clips name it apart so
    // authored offset tracks keep their own type.
    static constexpr std::string_view kOffsetExtensionType = "Engine::VirtualCamera::CameraOffset";
    static constexpr std::string_view kActionSetId = "SF.Camera";
    static constexpr std::string_view kSetPriorityAction = "Camera/Set VCam Priority";

    // Hands both providers to the manager; calling it again is harmless.
    static void Register();
    // Null for a null name or a type we add nothing to.
    static const TweenPlugin* GetTweenPlugin(const char* typeFullName);
    // Null for a null or foreign id.
    static const ActionPlugin* GetActionPlugin(const char* actionSetId);
};

// What clips ask: providers answer once per type or id, the cache answers after that.
class TimelinePluginManager {
  public:
    using TweenProvider = std::function<const TweenPlugin*(const char*)>;
    using ActionProvider = std::function<const ActionPlugin*(const char*)>;

    static void AddTweenProvider(std::string_view owner, TweenProvider provider);
    static void AddActionProvider(std::string_view actionSetId, ActionProvider provider);
    static const TweenPlugin* TweenPluginFor(std::string_view typeFullName);
    static const ActionPlugin* ActionPluginFor(std::string_view actionSetId);
    // How many times providers were asked (the cache keeps it at one per key).
    static int ProviderCalls();
    static void Reset();
};

// Keyframes on one property of a target type; values between keys are linear, outside the first and
// last keys they hold. Float properties use the x of each value.
struct PropertyTrack {
    struct Key {
        float time = 0;
        Engine::Vec3 value{};
    };
    std::string targetType;
    std::string property;
    std::vector<Key> keys; // in time order

    Engine::Vec3 Evaluate(float time) const;
    // Writes the value at `time` on the camera; false (and nothing written) for an unknown type or
    // property, or a track without keys.
    bool Apply(Engine::VirtualCamera& camera, float time) const;
};

// Action firings at times; Play fires those in (from, to].
struct ActionTrack {
    struct Fire {
        float time = 0;
        int value = 0;
    };
    std::string actionSetId;
    std::string action;
    std::vector<Fire> fires;

    // Number fired; 0 for an unknown id or action.
    int Play(Engine::VirtualCamera& camera, float from, float to) const;
};

} // namespace SF
