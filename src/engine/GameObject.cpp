/*
 * Works out 2D transforms along the parent chain, and turns changes to activity, parentage and
 * components into life cycle calls on the World. The World holds the objects, while parents and
 * children refer to one another by plain pointers. SetActive and SetParent compare
 * activeInHierarchy before and after a change and call Wake or Disable only when it flipped.
 * Cloning keeps the copy inactive while it is built, so that same path wakes the subtree in one
 * go.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Guard.h"
#include "engine/Log.h"

namespace Engine {

// ---- Transform ----

namespace {
Vec3 RotateZ(Vec3 p, float degrees) {
    if (degrees == 0.0f) return p;
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
} // namespace

// Scales, rotates, then moves, and hands the result to the parent, which does the same, up to the
// root. With scale 2, angle 90 and position (5, 0), local (1, 0) becomes (2, 0), (0, 2), then (5,
// 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    p = RotateZ(p, localEulerAngles.z) + localPosition;
    GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    return parent ? parent->transform().TransformPoint(p) : p;
}

// Undoes TransformPoint in the opposite order, outermost parent first: (5, 2) in the example there
// goes back through (0, 2) and (2, 0) to (1, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    Vec3 p = parent ? parent->transform().InverseTransformPoint(world) : world;
    p = RotateZ(p - localPosition, -localEulerAngles.z);
    // A zero scale has flattened this axis and cannot be undone; 0 stands in, which avoids a
    // division by zero.
    auto div = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

Vec3 Transform::Position() const {
    GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    return parent ? parent->transform().TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    GameObject* parent = owner_ ? owner_->Parent() : nullptr;
    localPosition = parent ? parent->transform().InverseTransformPoint(world) : world;
}

// The sum is not wrapped: 270 under a parent at 180 gives 450.
float Transform::WorldRotationZ() const {
    float z = 0;
    for (GameObject* o = owner_; o; o = o->Parent())
        z += o->transform().localEulerAngles.z;
    return z;
}

// Multiplies axis by axis and ignores rotation, so uneven scales on rotated parents are only
// approximated.
Vec3 Transform::LossyScale() const {
    Vec3 s{1, 1, 1};
    for (GameObject* o = owner_; o; o = o->Parent()) {
        const Vec3& l = o->transform().localScale;
        s = {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    return s;
}

// ---- Component ----

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::name() const {
    return owner_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled)
        TheWorld().Enable(*this);
    else
        TheWorld().DisableComponent(*this);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    transform_.owner_ = this;
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return TheWorld().Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))), parent);
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    return CloneTree(original, parent, original.name() + "(Clone)");
}

// Only the top copy takes the new name; children keep theirs. The persistent flag is not carried
// over.
GameObject* GameObject::CloneTree(const GameObject& src, GameObject* parent, std::string name) {
    GameObject* copy = Create(std::move(name), parent);
    // While this is false, AttachComponent registers components without waking them, here and in
    // the child copies below.
    copy->activeSelf_ = false; // components wake once the whole subtree exists
    copy->tag_ = src.tag_;
    copy->transform_.localPosition = src.transform_.localPosition;
    copy->transform_.localEulerAngles = src.transform_.localEulerAngles;
    copy->transform_.localScale = src.transform_.localScale;
    copy->transform_.rect = src.transform_.rect;
    for (auto& c : src.components_) {
        if (c->destroyed_) continue;
        if (!c->cloner_) {
            Log::Warning("Instantiate: a component of " + src.name_ + " cannot be copied and was left out");
            continue;
        }
        copy->AttachComponent(c->cloner_(*c), c->cloner_);
    }
    for (GameObject* child : src.children_)
        if (!child->destroyed_) CloneTree(*child, copy, child->name_);
    // Child copies get here while their parent copy is still inactive, so nothing wakes before the
    // topmost call. If the source was inactive, this returns at once and the copy stays asleep.
    copy->SetActive(src.activeSelf_);
    return copy;
}

void GameObject::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        TheWorld().MarkDestroyed(*go);
    else if (auto* c = dynamic_cast<Component*>(object))
        TheWorld().MarkDestroyed(*c);
}

// The flag lives on the root, where IsPersistent and SceneHandle look for it, so passing a child
// keeps its whole tree.
void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent_)
        root = root->parent_;
    root->persistent_ = true;
}

GameObject* GameObject::Find(std::string_view name) {
    for (auto& o : TheWorld().objects_)
        if (!o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag, bool includeInactive) {
    for (auto& o : TheWorld().objects_)
        if (!o->destroyed_ && o->tag_ == tag && (includeInactive || o->activeInHierarchy())) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) {
    std::vector<GameObject*> out;
    for (auto& o : TheWorld().objects_)
        if (!o->destroyed_ && o->tag_ == tag && (includeInactive || o->activeInHierarchy()))
            out.push_back(o.get());
    return out;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // An ancestor can hide the change: switching on a child of an inactive parent gives false
    // before and after, so neither call is made.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (!was && now) TheWorld().Wake(*this);
    if (was && !now) TheWorld().Disable(*this);
}

bool GameObject::IsPersistent() const {
    const GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->persistent_;
}

int GameObject::SceneHandle() const {
    const GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->persistent_ ? -1 : root->scene_;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || destroyed_) return;
    // A loop in the parent chain would make walks to the root endless. Starting at the new parent
    // itself also catches an object given itself.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: " + name_ + " cannot become a child of its own subtree");
            return;
        }
    // Taken before Reparent, because Position() goes through the new parent afterwards. Local
    // rotation and scale stay as they are, so their world values may change.
    const Vec3 world = transform_.Position();
    const bool was = activeInHierarchy();
    TheWorld().Reparent(*this, parent);
    if (worldPositionStays) transform_.SetPosition(world);
    const bool now = activeInHierarchy();
    if (!was && now) TheWorld().Wake(*this);
    if (was && !now) TheWorld().Disable(*this);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* c : children_)
        if (!c->destroyed_ && c->name_ == name) return c;
    return nullptr;
}

namespace {
// The cast only removes the const added by Children(); the vector itself is a mutable member of
// the parent.
std::vector<GameObject*>& SiblingsOf(GameObject& o, std::vector<GameObject*>& roots) {
    return o.Parent() ? const_cast<std::vector<GameObject*>&>(o.Parent()->Children()) : roots;
}
} // namespace

int GameObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : TheWorld().roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = SiblingsOf(*this, TheWorld().roots_);
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    // The index counts positions without this object: moving A to 1 in [A, B, C] leaves [B, C],
    // then gives [B, A, C].
    siblings.erase(it);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    auto& siblings = SiblingsOf(*this, TheWorld().roots_);
    // This object is still counted, so the value is one too high; SetSiblingIndex clamps 3 to 2 in
    // a list of three.
    SetSiblingIndex(static_cast<int>(siblings.size()));
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Component* c = component.get();
    // The owner must be set before the World wakes the component, because gameObject() and
    // transform() dereference it unchecked.
    c->owner_ = this;
    c->cloner_ = cloner;
    components_.push_back(std::move(component));
    TheWorld().RegisterComponent(c);
    if (activeInHierarchy()) {
        TheWorld().Awaken(*c);
        TheWorld().Enable(*c);
    }
}

} // namespace Engine
