/*
 * Owns the scene objects and drives their components from Awake to OnDestroy. Destruction has two
 * steps: MarkDestroyed sets flags, unlinks the object and queues it, and SweepDestroyed later runs
 * the last callbacks and frees the memory, so raw pointers in the lists stay valid until that
 * sweep. objects_ holds ownership, while roots_, children_ and components_ are plain pointers. The
 * flags on a component (awoken_, onEnableCalled_, started_, destroyed_) decide which callback may
 * come next, so the walks may visit a component more than once.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Guard.h"

namespace Engine {

World& TheWorld() {
    // Never destroyed: components' destructors may still run at exit and must find it.
    static World* world = new World;
    return *world;
}

// Defined here because deleting through unique_ptr needs the complete GameObject, which the header
// only declares.
World::~World() = default;

GameObject* World::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject* raw = object.get();
    raw->scene_ = currentScene_;
    objects_.push_back(std::move(object));
    // A parent already marked destroyed is ignored and the object becomes a root; otherwise it
    // would hang below a tree about to be swept without being marked itself.
    if (parent && !parent->destroyed_) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

void World::RegisterComponent(Component* component) {
    component->sequence_ = nextSequence_++;
    components_.push_back(component);
}

void World::DetachFromParent(GameObject& object) {
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find(siblings.begin(), siblings.end(), &object);
    if (it != siblings.end()) siblings.erase(it);
    object.parent_ = nullptr;
}

void World::Reparent(GameObject& object, GameObject* parent) {
    DetachFromParent(object);
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
    } else {
        // Only a move to the root level takes on the current scene number; below a parent the
        // object keeps the one it had.
        object.scene_ = currentScene_;
        roots_.push_back(&object);
    }
}

// ---- life cycle ----

void World::Awaken(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the callback, so a nested Wake from inside Awake cannot run it twice.
    c.awoken_ = true;
    Guarded("Awake", [&] { c.Awake(); });
}

void World::Enable(Component& c) {
    // onEnableCalled_ is kept apart from enabled_: it records that OnEnable was called, so
    // DisableComponent calls OnDisable only as its counterpart.
    if (!c.awoken_ || c.destroyed_ || c.onEnableCalled_ || !c.enabled_) return;
    if (!c.owner_->activeInHierarchy()) return;
    c.onEnableCalled_ = true;
    Guarded("OnEnable", [&] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
    if (!c.onEnableCalled_) return;
    c.onEnableCalled_ = false;
    Guarded("OnDisable", [&] { c.OnDisable(); });
}

void World::Wake(GameObject& object) {
    // Indexes, not iterators: a callback may add components or children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        Awaken(c);
        Enable(c);
        if (!object.activeInHierarchy()) return; // a callback switched the object off again
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject* child = object.children_[i];
        if (child->activeSelf_ && !child->destroyed_) Wake(*child);
        if (!object.activeInHierarchy()) return;
    }
}

void World::Disable(GameObject& object) {
    for (std::size_t i = object.children_.size(); i-- > 0;) {
        if (i >= object.children_.size()) continue;
        GameObject* child = object.children_[i];
        if (child->activeSelf_) Disable(*child);
    }
    for (std::size_t i = object.components_.size(); i-- > 0;)
        if (i < object.components_.size()) DisableComponent(*object.components_[i]);
}

void World::Finish(Component& c) {
    DisableComponent(c);
    if (c.awoken_) {
        // Cleared first so that a component destroyed on its own and again with its object gets
        // OnDestroy once. One that never woke gets none.
        c.awoken_ = false;
        Guarded("OnDestroy", [&] { c.OnDestroy(); });
    }
}

// ---- destruction ----

void World::MarkDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    // Handles read absent from now on; callbacks and memory wait for the sweep.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        RetireObject(*o);
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            RetireObject(*c);
        }
        for (GameObject* child : o->children_)
            stack.push_back(child);
    }
    GameObject* parent = object.parent_;
    DetachFromParent(object);
    object.parent_ = parent; // kept so OnDisable/OnDestroy still see where it was
    doomedObjects_.push_back(&object);
    componentsDirty_ = true;
}

void World::MarkDestroyed(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    RetireObject(component);
    doomedComponents_.push_back(&component);
    componentsDirty_ = true;
}

void World::SweepDestroyed() {
    // sweeping_ makes a nested call from a callback return at once; the outer loop picks up what
    // that callback destroyed.
    if (!componentsDirty_ || sweeping_) return;
    sweeping_ = true;
    // Callbacks may destroy more; run until nothing is left to finish.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        auto objects = std::move(doomedObjects_);
        doomedObjects_.clear();
        for (GameObject* top : objects) {
            // Children first, components in reverse: the mirror of creation.
            std::vector<GameObject*> order;
            std::vector<GameObject*> stack{top};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                order.push_back(o);
                for (GameObject* child : o->children_)
                    stack.push_back(child);
            }
            // The list has parents ahead of their children, so reading it backwards finishes
            // children first: A with child B is listed A, B and finished B, A.
            for (auto it = order.rbegin(); it != order.rend(); ++it)
                for (std::size_t i = (*it)->components_.size(); i-- > 0;)
                    Finish(*(*it)->components_[i]);
        }
        auto comps = std::move(doomedComponents_);
        doomedComponents_.clear();
        for (Component* c : comps)
            Finish(*c);
    }
    // Plain pointers go before owners: this test reads each component, so it must run while the
    // objects that own them still exist.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    for (auto& o : objects_)
        if (!o->destroyed_) std::erase_if(o->components_, [](auto& c) { return c->destroyed_; });
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
    componentsDirty_ = false;
    sweeping_ = false;
}

void World::BeginNewScene() {
    SweepDestroyed();
    for (std::size_t i = roots_.size(); i-- > 0;)
        if (i < roots_.size() && !roots_[i]->persistent_) MarkDestroyed(*roots_[i]);
    SweepDestroyed();
    // Raised only after the sweep, so objects created by the old scene's OnDestroy callbacks still
    // carry the old number.
    ++currentScene_;
}

void World::Clear() {
    SweepDestroyed();
    for (std::size_t i = roots_.size(); i-- > 0;)
        if (i < roots_.size()) MarkDestroyed(*roots_[i]);
    SweepDestroyed();
}

// ---- frame phases ----

void World::StartAndUpdatePhase() {
    // Components added during the pass wait for the next frame.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        c->started_ = true;
        Guarded("Start", [&] { c->Start(); });
    }
    // A separate pass, so the Start calls of this frame come before its first Update. A component
    // enabled after the first loop went past it still has started_ false and waits for the next
    // frame.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        Guarded("Update", [&] { c->Update(); });
    }
}

void World::LateUpdatePhase() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        Guarded("LateUpdate", [&] { c->LateUpdate(); });
    }
}

} // namespace Engine
