// Animation controllers: a parameter store (float, int, bool, trigger) driving state machines on
// layers. The controller is data (AnimatorController, shared, loaded by resource name); the
// Animator component holds one figure's parameter values, current states and layer weights.
//
// Each frame (and on Evaluate) every layer takes at most one transition: the any-state ones first,
// then the current state's, in their listed order; the first whose conditions all hold wins and
// the triggers it tested are consumed. Triggers no transition uses stay set until ResetTrigger.
// Headless, a state change is immediate (no cross-fade); time moves by deltaTime x speed x the
// state's speed.
//
//   AnimatorController      parameters, layers, states, transitions; FromJson
//   AnimatorControllers     the registry of controllers by resource name
//   Animator                the component
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"

namespace Engine {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    int parameterIndex = -1; // filled by Resolve
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // normalised time of the source state
    bool canTransitionToSelf = false; // any-state transitions only: may restart the current state
    int toIndex = -1;                 // filled by Resolve
};

struct AnimatorStateDef {
    std::string name;
    std::string clip;
    float speed = 1;
    float length = 1; // seconds of the clip
    bool loop = true;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayerDef {
    std::string name;
    float defaultWeight = 1;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultIndex = 0; // filled by Resolve
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    // Turns names into indices. Returns an empty string when the controller is sound, else what
    // to fix ("layer Base: state Run has a transition to Jump, which the layer has not").
    std::string Resolve();
    int ParameterIndex(std::string_view name) const;

    // Reads a controller from JSON:
    //   {"name": "...", "parameters": [{"name": "State", "type": "int", "default": 0}, ...],
    //    "layers": [{"name": "Base", "weight": 1, "default": "Idle",
    //                "states": [{"name": "Idle", "clip": "idle", "speed": 1, "length": 1, "loop": true,
    //                            "transitions": [{"to": "Run", "exitTime": 0.9,
    //                                             "conditions": [{"param": "State", "mode": "equals",
    //                                             "value": 1}]}]}],
    //                "any": [ transitions ]}]}
    // Types: float, int, bool, trigger. Modes: if, ifnot, greater, less, equals, notequal.
    // On failure returns null and sets `error`; never throws.
    static std::shared_ptr<AnimatorController> FromJson(std::string_view json, std::string& error);

    // True after a Resolve that found nothing to fix; animators refuse controllers that are not.
    bool resolved() const { return resolved_; }

  private:
    bool resolved_ = false;
};

namespace AnimatorControllers {
// Resolves and registers under the controller's name; an unsound controller is refused with an error.
bool Register(std::shared_ptr<AnimatorController> controller);
std::shared_ptr<const AnimatorController> Load(std::string_view name);
void Clear();
} // namespace AnimatorControllers

struct AnimatorStateInfo {
    std::string_view name;
    std::string_view clip;
    int shortNameHash = 0;
    float normalizedTime = 0;
    float speed = 1;
    float length = 1;
    bool IsName(std::string_view n) const { return n == name; }
};

class Animator : public Component {
  public:
    Animator() = default;

    // Rebinds: parameters to their defaults, every layer to its default state at time 0. A controller
    // that was not resolved is refused with an error (the animator keeps none).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Looks the controller up by resource name; false (controller unchanged) when there is none.
    bool SetController(std::string_view resourceName);
    const AnimatorController* controller() const { return controller_.get(); }

    float speed = 1;

    // Setting a parameter the controller does not declare (or of another type) is ignored, with a
    // warning the first time for that name; reading one gives 0 / false.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const; // also tells whether a trigger is set
    bool HasParameter(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const;

    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    // Layer 0 always weighs 1; others are clamped to 0..1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Jumps to a state at a normalised time. Layer -1 picks the first layer that has the state.
    // An unknown state is logged and ignored.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    // Back to the first frame: parameters to their defaults, default states at time 0.
    void Rebind();
    // Runs the state machines for `deltaTime` seconds (0 applies pending transitions only).
    void Evaluate(float deltaTime);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Raised with (layer, short name hash of the state) when a state is entered or left.
    Event<int, int> onStateEnter;
    Event<int, int> onStateExit;

    // The hash the state infos carry for a name (CRC-32 of its bytes).
    static int StringToHash(std::string_view name);

  protected:
    void Update() override;

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = 0;
        float time = 0; // normalised
        float weight = 1;
    };

    int FindParameter(std::string_view name, AnimatorParameterType type, bool warn) const;
    bool ConditionsHold(const AnimatorTransition& t, const LayerState& layer) const;
    void Consume(const AnimatorTransition& t);
    void Enter(int layerIndex, int state, float normalizedTime);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    mutable std::vector<std::string> warned_;
};

} // namespace Engine
