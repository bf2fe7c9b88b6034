/*
 * Turns the type, property and action names written in animation clips into functions that read or
 * change a virtual camera. Providers sit in one process-wide manager, which asks them when a name
 * is first looked up and answers from its cache afterwards. A track asks the manager for a plugin,
 * finds its named entry there, then calls that entry's setter or fire function. Register must run
 * before the names here resolve, and again after Reset, which drops the providers along with the
 * cache.
 */
#include "app/ui/TweenExtras.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"

namespace SF {

using Engine::Vec3;
using Engine::VirtualCamera;

// The result points into the properties vector, so it holds only while that vector is unchanged.
// With duplicate names the first one wins.
const TweenProperty* TweenPlugin::Find(std::string_view name) const {
    for (const auto& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

const TweenAction* ActionPlugin::Find(std::string_view name) const {
    for (const auto& a : actions)
        if (a.name == name) return &a;
    return nullptr;
}

// ---- the providers

namespace {

// The member pointer is captured by value, so one builder serves any float field of the lens. The
// vector functions stay empty, which is why callers must look at the type before calling one.
TweenProperty FloatProperty(std::string name, float Engine::LensSettings::*field) {
    TweenProperty p;
    p.name = std::move(name);
    p.type = TweenValueType::Float;
    p.getFloat = [field](const VirtualCamera& c) { return c.lens.*field; };
    p.setFloat = [field](VirtualCamera& c, float v) { c.lens.*field = v; };
    return p;
}

const TweenPlugin& CameraPlugin() {
    // A local static is built on the first call and keeps its address until exit. The manager
    // caches that address without owning it, so a provider must not hand out a temporary.
    static const TweenPlugin plugin{{FloatProperty("FieldOfView", &Engine::LensSettings::fieldOfView),
                                     FloatProperty("Dutch", &Engine::LensSettings::dutch)}};
    return plugin;
}

const TweenPlugin& OffsetPlugin() {
    static const TweenPlugin plugin = [] {
        TweenProperty p;
        p.name = "CameraOffset";
        p.type = TweenValueType::Vector3;
        p.getVector = [](const VirtualCamera& c) { return c.cameraOffset; };
        p.setVector = [](VirtualCamera& c, Vec3 v) { c.cameraOffset = v; };
        return TweenPlugin{{p}};
    }();
    return plugin;
}

const ActionPlugin& PriorityPlugin() {
    // The brain makes the highest priority live on its next pass.
    static const ActionPlugin plugin{
        {TweenAction{std::string(TweenTimelinePlugins::kSetPriorityAction), "VCam", "Priority",
                     [](VirtualCamera& c, int priority) { c.priority = priority; }}}};
    return plugin;
}

} // namespace

// Whole names are compared, so "Engine::VirtualCamera::CameraOffset" does not match the camera
// type it begins with.
const TweenPlugin* TweenTimelinePlugins::GetTweenPlugin(const char* typeFullName) {
    if (!typeFullName) return nullptr;
    const std::string_view name = typeFullName;
    if (name == kVirtualCameraType) return &CameraPlugin();
    if (name == kOffsetExtensionType) return &OffsetPlugin();
    return nullptr;
}

const ActionPlugin* TweenTimelinePlugins::GetActionPlugin(const char* actionSetId) {
    // The null test has to come first, because building a string_view from a null pointer is
    // undefined.
    if (!actionSetId || std::string_view(actionSetId) != kActionSetId) return nullptr;
    return &PriorityPlugin();
}

void TweenTimelinePlugins::Register() {
    // The tween key only names the owner, while the action key below is the id itself, since
    // ActionPluginFor looks its provider up by id.
    TimelinePluginManager::AddTweenProvider("SF", &GetTweenPlugin);
    TimelinePluginManager::AddActionProvider(kActionSetId, &GetActionPlugin);
}

// ---- the manager

namespace {

// The std::less<> comparators let the caches be searched with a string_view without first building
// a std::string.
struct Manager {
    std::map<std::string, TimelinePluginManager::TweenProvider, std::less<>> tweenProviders;
    std::map<std::string, TimelinePluginManager::ActionProvider, std::less<>> actionProviders;
    // Null answers are cached too: a type nobody knows is asked about once.
    std::map<std::string, const TweenPlugin*, std::less<>> tweenCache;
    std::map<std::string, const ActionPlugin*, std::less<>> actionCache;
    int calls = 0;
};

Manager& TheManager() {
    static Manager m;
    return m;
}

} // namespace

void TimelinePluginManager::AddTweenProvider(std::string_view owner, TweenProvider provider) {
    auto& m = TheManager();
    m.tweenProviders[std::string(owner)] = std::move(provider);
    // A new provider may answer any type, even one cached as null, so the whole cache goes.
    m.tweenCache.clear();
}

void TimelinePluginManager::AddActionProvider(std::string_view actionSetId, ActionProvider provider) {
    auto& m = TheManager();
    m.actionProviders[std::string(actionSetId)] = std::move(provider);
    // An id has a single provider, so only its own cached answer can be out of date.
    m.actionCache.erase(std::string(actionSetId));
}

const TweenPlugin* TimelinePluginManager::TweenPluginFor(std::string_view typeFullName) {
    auto& m = TheManager();
    if (auto it = m.tweenCache.find(typeFullName); it != m.tweenCache.end()) return it->second;
    // Providers take a C string and a string_view need not end in a null, hence the copy.
    const std::string key(typeFullName);
    const TweenPlugin* found = nullptr;
    // Providers are asked in the order of their owner names, not of registration, and the first
    // non-null answer ends the search.
    for (auto& [owner, provider] : m.tweenProviders) {
        ++m.calls;
        if ((found = provider(key.c_str()))) break;
    }
    m.tweenCache.emplace(key, found);
    return found;
}

const ActionPlugin* TimelinePluginManager::ActionPluginFor(std::string_view actionSetId) {
    auto& m = TheManager();
    if (auto it = m.actionCache.find(actionSetId); it != m.actionCache.end()) return it->second;
    const std::string key(actionSetId);
    const ActionPlugin* found = nullptr;
    if (auto it = m.actionProviders.find(key); it != m.actionProviders.end()) {
        ++m.calls;
        found = it->second(key.c_str());
    }
    m.actionCache.emplace(key, found);
    return found;
}

int TimelinePluginManager::ProviderCalls() {
    return TheManager().calls;
}

void TimelinePluginManager::Reset() {
    TheManager() = Manager{};
}

// ---- tracks

Vec3 PropertyTrack::Evaluate(float time) const {
    if (keys.empty()) return {};
    // These two returns deal with times at or beyond the ends, so the search below lands between
    // two keys and next - 1 is valid. This relies on the keys being in time order.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time. With keys at 0, 1 and 3, time 1.5 gives next at 3
    // and prev at 1, so the fraction is 0.5 / 2 = 0.25.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    // In ordered keys next is strictly later than prev; this keeps the division from a zero or
    // negative span when they are not.
    if (span <= 0) return next->value;
    return Engine::Lerp(prev->value, next->value, (time - prev->time) / span);
}

bool PropertyTrack::Apply(VirtualCamera& camera, float time) const {
    const TweenPlugin* plugin = TimelinePluginManager::TweenPluginFor(targetType);
    const TweenProperty* p = plugin ? plugin->Find(property) : nullptr;
    // The lookup comes before the check for keys, so a misspelt name is reported even on an empty
    // track. The warning repeats on each call, as only the lookup is cached.
    if (!p) {
        Engine::Log::Warning("clip track \"" + targetType + "." + property +
                                 "\" animates nothing we know; check the target type and property name",
                             "Timeline");
        return false;
    }
    if (keys.empty()) return false;
    const Vec3 v = Evaluate(time);
    // The type decides which setter exists; calling the empty one would throw.
    if (p->type == TweenValueType::Float)
        p->setFloat(camera, v.x);
    else
        p->setVector(camera, v);
    return true;
}

int ActionTrack::Play(VirtualCamera& camera, float from, float to) const {
    const ActionPlugin* plugin = TimelinePluginManager::ActionPluginFor(actionSetId);
    const TweenAction* a = plugin ? plugin->Find(action) : nullptr;
    if (!a) {
        Engine::Log::Warning("clip action \"" + actionSetId + "/" + action +
                                 "\" is unknown; check the action-set id and the action's label",
                             "Timeline");
        return 0;
    }
    int fired = 0;
    for (const auto& f : fires) {
        // The open start lets adjoining ranges share an end: a firing at 1 belongs to (0, 1] and
        // not to (1, 2]. One at time 0 needs a start below 0. Firings run in stored order, so of
        // several in one range the last stored sets the final priority.
        if (f.time > from && f.time <= to) {
            a->fire(camera, f.value);
            ++fired;
        }
    }
    return fired;
}

} // namespace SF
