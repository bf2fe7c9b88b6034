/*
 * Runs layered state machines for animation from a shared, read-only controller description. A
 * controller is built in code or read from JSON, and Resolve turns the names in it into indices;
 * an Animator accepts only a resolved one and then keeps its own parameter values and per-layer
 * state beside it. Each Evaluate goes through the layers in order, takes at most one transition
 * per layer and then advances that layer's time. Parameter values are shared by the layers, so a
 * trigger used up by one layer is already off for the next. State changes are announced through
 * the exit and enter events.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"

namespace Engine {

// ---- AnimatorController ----

int AnimatorController::ParameterIndex(std::string_view n) const {
    // The first match wins, and the index also addresses the Animator's values_, which Rebind
    // fills in the same order.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

std::string ResolveTransition(const AnimatorController& c, const AnimatorLayerDef& layer,
                              AnimatorTransition& t, const std::string& from) {
    // The index is reset first so that resolving again after an edit cannot keep a stale target.
    // The loop does not stop at a match, so of several states with the same name the last is used.
    t.toIndex = -1;
    for (std::size_t s = 0; s < layer.states.size(); ++s)
        if (layer.states[s].name == t.to) t.toIndex = static_cast<int>(s);
    if (t.toIndex < 0)
        return "layer " + layer.name + ": " + from + " has a transition to " + t.to +
               ", which the layer has not";
    for (auto& cond : t.conditions) {
        // Storing the index here spares ConditionsHold a name search each frame and lets it index
        // without a check.
        cond.parameterIndex = c.ParameterIndex(cond.parameter);
        if (cond.parameterIndex < 0)
            return "layer " + layer.name + ": a transition from " + from + " tests " + cond.parameter +
                   ", which is not a parameter of " + c.name;
    }
    return {};
}

} // namespace

std::string AnimatorController::Resolve() {
    // The flag is dropped first and set again only at the very end, so a failure at any point
    // leaves the controller unresolved and SetController will refuse it.
    resolved_ = false;
    if (layers.empty()) return "controller " + name + " has no layer";
    for (auto& layer : layers) {
        if (layer.states.empty()) return "layer " + layer.name + " of " + name + " has no state";
        // With no default state named, the layer starts in its first state.
        layer.defaultIndex = 0;
        if (!layer.defaultState.empty()) {
            layer.defaultIndex = -1;
            for (std::size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == layer.defaultState) layer.defaultIndex = static_cast<int>(s);
            if (layer.defaultIndex < 0)
                return "layer " + layer.name + ": default state " + layer.defaultState +
                       " is not one of its states";
        }
        for (auto& state : layer.states)
            for (auto& t : state.transitions)
                if (auto e = ResolveTransition(*this, layer, t, "state " + state.name); !e.empty()) return e;
        for (auto& t : layer.anyStateTransitions)
            if (auto e = ResolveTransition(*this, layer, t, "any state"); !e.empty()) return e;
    }
    resolved_ = true;
    return {};
}

namespace {

std::optional<AnimatorParameterType> ParseType(const std::string& s) {
    if (s == "float") return AnimatorParameterType::Float;
    if (s == "int") return AnimatorParameterType::Int;
    if (s == "bool") return AnimatorParameterType::Bool;
    if (s == "trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<AnimatorConditionMode> ParseMode(const std::string& s) {
    if (s == "if") return AnimatorConditionMode::If;
    if (s == "ifnot") return AnimatorConditionMode::IfNot;
    if (s == "greater") return AnimatorConditionMode::Greater;
    if (s == "less") return AnimatorConditionMode::Less;
    if (s == "equals") return AnimatorConditionMode::Equals;
    if (s == "notequal") return AnimatorConditionMode::NotEqual;
    return std::nullopt;
}

bool ReadTransitions(const nlohmann::json& list, std::vector<AnimatorTransition>& out, std::string& error) {
    if (!list.is_array()) {
        error = "transitions must be a list";
        return false;
    }
    for (const auto& j : list) {
        AnimatorTransition t;
        t.to = j.value("to", std::string{});
        // Presence of the key matters, not its value: an exitTime of 0 still sets hasExitTime,
        // which lets a transition without conditions fire at once.
        if (j.contains("exitTime")) {
            t.hasExitTime = true;
            t.exitTime = j.at("exitTime").get<float>();
        }
        t.canTransitionToSelf = j.value("toSelf", false);
        for (const auto& c : j.value("conditions", nlohmann::json::array())) {
            AnimatorCondition cond;
            cond.parameter = c.value("param", std::string{});
            // A condition without a mode means "if", which suits bools and triggers; the threshold
            // then plays no part.
            const std::string mode = c.value("mode", std::string("if"));
            auto m = ParseMode(mode);
            if (!m) {
                error = "unknown condition mode \"" + mode +
                        "\" (use if, ifnot, greater, less, equals, notequal)";
                return false;
            }
            cond.mode = *m;
            cond.threshold = c.value("value", 0.0f);
            t.conditions.push_back(std::move(cond));
        }
        out.push_back(std::move(t));
    }
    return true;
}

} // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string& error) {
    error.clear();
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value and is reported below. Wrong field types do throw, and the catch at the end handles
    // those.
    auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "animator controller: not a JSON object";
        return nullptr;
    }
    try {
        auto c = std::make_shared<AnimatorController>();
        c->name = doc.value("name", std::string{});
        for (const auto& p : doc.value("parameters", nlohmann::json::array())) {
            AnimatorParameter param;
            param.name = p.value("name", std::string{});
            const std::string type = p.value("type", std::string("float"));
            auto t = ParseType(type);
            if (!t) {
                error = "animator controller " + c->name + ": parameter " + param.name +
                        " has unknown type \"" + type + "\" (use float, int, bool, trigger)";
                return nullptr;
            }
            param.type = *t;
            if (p.contains("default")) {
                const auto& d = p.at("default");
                // The JSON type decides what is filled, not the declared parameter type. A boolean
                // sets only defaultBool; a number sets both the float and the int, so 2.7 gives
                // 2.7 and 2.
                if (d.is_boolean())
                    param.defaultBool = d.get<bool>();
                else {
                    param.defaultFloat = d.get<float>();
                    param.defaultInt = static_cast<int>(d.get<double>());
                }
            }
            c->parameters.push_back(std::move(param));
        }
        for (const auto& l : doc.value("layers", nlohmann::json::array())) {
            AnimatorLayerDef layer;
            layer.name = l.value("name", std::string{});
            layer.defaultWeight = l.value("weight", 1.0f);
            layer.defaultState = l.value("default", std::string{});
            for (const auto& s : l.value("states", nlohmann::json::array())) {
                AnimatorStateDef state;
                state.name = s.value("name", std::string{});
                // A state without a clip uses its own name as the clip name, so the state's name
                // has to be read first.
                state.clip = s.value("clip", state.name);
                state.speed = s.value("speed", 1.0f);
                state.length = s.value("length", 1.0f);
                state.loop = s.value("loop", true);
                if (s.contains("transitions") &&
                    !ReadTransitions(s.at("transitions"), state.transitions, error))
                    return nullptr;
                layer.states.push_back(std::move(state));
            }
            if (l.contains("any") && !ReadTransitions(l.at("any"), layer.anyStateTransitions, error))
                return nullptr;
            c->layers.push_back(std::move(layer));
        }
        // Resolving before returning means the caller gets either a controller ready for
        // SetController or null with the reason in error.
        if (auto problem = c->Resolve(); !problem.empty()) {
            error = "animator controller " + c->name + ": " + problem;
            return nullptr;
        }
        return c;
    } catch (const std::exception& e) {
        error = std::string("animator controller: a field has the wrong type (") + e.what() + ")";
        return nullptr;
    }
}

// ---- registry ----

namespace AnimatorControllers {
namespace {
std::vector<std::shared_ptr<const AnimatorController>>& Table() {
    // The table is allocated once and never destroyed, so it can still be used while other statics
    // are being torn down at exit.
    static auto* t = new std::vector<std::shared_ptr<const AnimatorController>>;
    return *t;
}
} // namespace

bool Register(std::shared_ptr<AnimatorController> controller) {
    if (!controller) return false;
    // Resolve runs again even for a controller from FromJson, since it may have been built or
    // edited in code since. On failure the table is left as it was.
    if (auto problem = controller->Resolve(); !problem.empty()) {
        Log::Error("AnimatorControllers::Register: " + problem);
        return false;
    }
    auto& t = Table();
    // A controller with the same name is replaced. Animators that use the old one keep it alive
    // through their own shared pointer.
    std::erase_if(t, [&](auto& c) { return c->name == controller->name; });
    t.push_back(std::move(controller));
    return true;
}

std::shared_ptr<const AnimatorController> Load(std::string_view name) {
    for (auto& c : Table())
        if (c->name == name) return c;
    return nullptr;
}

void Clear() {
    Table().clear();
}
} // namespace AnimatorControllers

// ---- Animator ----

int Animator::StringToHash(std::string_view name) {
    // This is the common reflected CRC-32, worked out bit by bit: "123456789" gives 0xCBF43926.
    // The cast to int makes hashes with the top bit set negative, so compare them only for
    // equality.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : name) {
        crc ^= static_cast<unsigned char>(ch);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<int>(~crc);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller && !controller->resolved()) {
        Log::Error("Animator: controller " + controller->name +
                       " was not resolved; call Resolve() or load it through "
                       "AnimatorControllers",
                   gameObject().name());
        // An unresolved controller is swapped for none, because its indices may not be valid and
        // Evaluate uses them unchecked. The Animator is then left without layers.
        controller.reset();
    }
    controller_ = std::move(controller);
    Rebind();
}

bool Animator::SetController(std::string_view resourceName) {
    auto c = AnimatorControllers::Load(resourceName);
    // An unknown name changes nothing: the current controller, its values and its states stay in
    // place.
    if (!c) return false;
    SetController(std::move(c));
    return true;
}

void Animator::Rebind() {
    // Both lists are emptied before the null check, so removing the controller leaves no stale
    // values. They are refilled in controller order, which is what makes one index valid for both.
    // No enter event is raised for the default states.
    values_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& l : controller_->layers)
        layers_.push_back({l.defaultIndex, 0, l.defaultWeight});
    // The base layer has full weight whatever the controller says, and SetLayerWeight refuses to
    // change it.
    if (!layers_.empty()) layers_[0].weight = 1;
}

const std::vector<AnimatorParameter>& Animator::parameters() const {
    static const std::vector<AnimatorParameter> none;
    return controller_ ? controller_->parameters : none;
}

int Animator::FindParameter(std::string_view n, AnimatorParameterType type, bool warn) const {
    if (controller_) {
        const int i = controller_->ParameterIndex(n);
        // The type must match as well as the name, so SetFloat on an int parameter is treated as
        // if the parameter did not exist.
        if (i >= 0 && controller_->parameters[static_cast<std::size_t>(i)].type == type) return i;
    }
    // Each name is warned about once per Animator, which keeps a setter called every frame from
    // flooding the log. The getters pass false and stay silent.
    if (warn && std::find(warned_.begin(), warned_.end(), n) == warned_.end()) {
        warned_.emplace_back(n);
        Log::Warning("Animator: parameter '" + std::string(n) + "' does not exist with that type" +
                         (controller_ ? " in " + controller_->name : std::string(" (no controller)")),
                     gameObject().name());
    }
    return -1;
}

void Animator::SetFloat(std::string_view n, float v) {
    if (int i = FindParameter(n, AnimatorParameterType::Float, true); i >= 0)
        values_[static_cast<std::size_t>(i)].f = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = FindParameter(n, AnimatorParameterType::Int, true); i >= 0)
        values_[static_cast<std::size_t>(i)].i = v;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (int i = FindParameter(n, AnimatorParameterType::Bool, true); i >= 0)
        values_[static_cast<std::size_t>(i)].b = v;
}
void Animator::SetTrigger(std::string_view n) {
    // The trigger stays set until a transition that tests it is taken or ResetTrigger is called,
    // so it may wait over many frames.
    if (int i = FindParameter(n, AnimatorParameterType::Trigger, true); i >= 0)
        values_[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = FindParameter(n, AnimatorParameterType::Trigger, true); i >= 0)
        values_[static_cast<std::size_t>(i)].b = false;
}
float Animator::GetFloat(std::string_view n) const {
    const int i = FindParameter(n, AnimatorParameterType::Float, false);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view n) const {
    const int i = FindParameter(n, AnimatorParameterType::Int, false);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
bool Animator::GetBool(std::string_view n) const {
    int i = FindParameter(n, AnimatorParameterType::Bool, false);
    // Triggers live in the same bool field, so a pending trigger can be read here too.
    if (i < 0) i = FindParameter(n, AnimatorParameterType::Trigger, false);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
bool Animator::HasParameter(std::string_view n) const {
    return controller_ && controller_->ParameterIndex(n) >= 0;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!controller_) return -1;
    for (std::size_t i = 0; i < controller_->layers.size(); ++i)
        if (controller_->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is turned away along with indices out of range, which keeps its weight at 1.
    if (layer <= 0 || layer >= layerCount()) return;
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::Enter(int layerIndex, int state, float normalizedTime) {
    LayerState& l = layers_[static_cast<std::size_t>(layerIndex)];
    const auto& def = controller_->layers[static_cast<std::size_t>(layerIndex)];
    // The old state's hash has to be taken before l.state is overwritten. The new state is in
    // place before either event is raised, so an exit handler that asks for the current state
    // already sees the new one.
    const int oldHash = StringToHash(def.states[static_cast<std::size_t>(l.state)].name);
    l.state = state;
    l.time = normalizedTime;
    onStateExit.Raise(layerIndex, oldHash);
    onStateEnter.Raise(layerIndex, StringToHash(def.states[static_cast<std::size_t>(state)].name));
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Log::Warning("Animator.Play: no controller to play " + std::string(stateName) + " on",
                     gameObject().name());
        return;
    }
    for (int li = 0; li < layerCount(); ++li) {
        // A negative layer searches them all, and the first layer that has the state is the only
        // one changed.
        if (layer >= 0 && li != layer) continue;
        const auto& states = controller_->layers[static_cast<std::size_t>(li)].states;
        for (std::size_t s = 0; s < states.size(); ++s)
            if (states[s].name == stateName) {
                // Play ignores transitions and conditions. Playing the state that is already
                // current restarts it and raises both events again.
                Enter(li, static_cast<int>(s), normalizedTime);
                return;
            }
    }
    Log::Warning("Animator.Play: state " + std::string(stateName) + " not found in " + controller_->name,
                 gameObject().name());
}

bool Animator::ConditionsHold(const AnimatorTransition& t, const LayerState& layer) const {
    // The exit time is in state lengths, not seconds: 0.9 in a state of length 2 at normal speed
    // is reached after 1.8 s. A looping state's time is not wrapped, so once reached the test
    // keeps holding.
    if (t.hasExitTime && layer.time < t.exitTime) return false;
    if (!t.hasExitTime && t.conditions.empty()) return false; // would fire every frame
    for (const auto& c : t.conditions) {
        const auto& p = controller_->parameters[static_cast<std::size_t>(c.parameterIndex)];
        const Value& v = values_[static_cast<std::size_t>(c.parameterIndex)];
        // Each type is brought to a float for the comparisons. Bools and triggers count as 1 or 0,
        // so "greater" with threshold 0.5 holds when they are set.
        const float x = p.type == AnimatorParameterType::Float ? v.f
                        : p.type == AnimatorParameterType::Int ? static_cast<float>(v.i)
                                                               : (v.b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !v.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = x > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = x < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = x == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = x != c.threshold;
            break;
        }
        // All conditions must hold; the first that fails ends the test.
        if (!ok) return false;
    }
    return true;
}

void Animator::Consume(const AnimatorTransition& t) {
    // Only triggers tested by the transition taken are cleared. Bools, numbers and other pending
    // triggers keep their values.
    for (const auto& c : t.conditions)
        if (controller_->parameters[static_cast<std::size_t>(c.parameterIndex)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameterIndex)].b = false;
}

void Animator::Evaluate(float deltaTime) {
    if (!controller_) return;
    for (int li = 0; li < layerCount(); ++li) {
        LayerState& l = layers_[static_cast<std::size_t>(li)];
        const auto& def = controller_->layers[static_cast<std::size_t>(li)];
        const AnimatorStateDef& current = def.states[static_cast<std::size_t>(l.state)];
        const AnimatorTransition* taken = nullptr;
        // Any-state transitions are tried before the state's own, in list order. Without
        // canTransitionToSelf one that targets the current state is skipped, as it could otherwise
        // restart that state every frame while its condition holds.
        for (const auto& t : def.anyStateTransitions)
            if ((t.toIndex != l.state || t.canTransitionToSelf) && ConditionsHold(t, l)) {
                taken = &t;
                break;
            }
        if (!taken)
            for (const auto& t : current.transitions)
                if (ConditionsHold(t, l)) {
                    taken = &t;
                    break;
                }
        if (taken) {
            // Consume runs before Enter, so a trigger set again by an event handler is kept for a
            // later transition.
            Consume(*taken);
            Enter(li, taken->toIndex, 0);
        }
        // The state is looked up again because a transition may have changed it; the new state
        // advances by this frame's time at once.
        const AnimatorStateDef& s = def.states[static_cast<std::size_t>(l.state)];
        // A length of zero or less counts as 1, which avoids dividing by zero.
        const float length = s.length > 0 ? s.length : 1.0f;
        // Time is kept as a fraction of the state's length: 0.5 s at animator speed 1, state speed
        // 2 and length 4 adds 0.25.
        l.time += deltaTime * speed * s.speed / length;
        // A state that does not loop stops at 1, so an exit time of 1 can still be met, while a
        // looping one counts on: 2.5 is halfway through the third pass.
        if (!s.loop) l.time = std::min(l.time, 1.0f);
    }
}

void Animator::Update() {
    Evaluate(Time::deltaTime());
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // Without a controller or with a bad layer index the caller gets a default-constructed info,
    // not an error.
    if (!controller_ || layer < 0 || layer >= layerCount()) return info;
    const LayerState& l = layers_[static_cast<std::size_t>(layer)];
    const auto& s =
        controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(l.state)];
    info.name = s.name;
    info.clip = s.clip;
    info.shortNameHash = StringToHash(s.name);
    // The time is passed on unwrapped, so a looping state can report more than 1.
    info.normalizedTime = l.time;
    // Both speeds are multiplied, the same product Evaluate advances by.
    info.speed = s.speed * speed;
    info.length = s.length;
    return info;
}

} // namespace Engine
