// Scene objects, their transforms and components, and the life cycle the frame loop drives.
//
//   Transform      local/world position, rotation, scale; UI rectangle fields
//   Component      Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy
//   GameObject     name, tag, active flags, parent and ordered children, components, queries
//
// Creation and enabling go parent first; destruction goes in reverse. A component created on an
// inactive object is woken when the object first becomes active.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class GameObject;
class World;

// UI rectangle layout, used by objects on a canvas.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};
};

class Transform {
  public:
    Vec3 localPosition{};
    Vec3 localEulerAngles{}; // degrees; the world transform uses z only (the game is 2D)
    Vec3 localScale{1, 1, 1};
    RectLayout rect{};

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float WorldRotationZ() const;
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    GameObject& gameObject() const { return *owner_; }

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in its hierarchy.
    bool isActiveAndEnabled() const;

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    std::uint64_t sequence_ = 0; // creation order, drives update order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
};

class GameObject final : public Object {
  public:
    // Creates an active object in the current scene (or under `parent`).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Clones a subtree with its components; the copy goes under `parent` (or to the scene root).
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Destroys an object with its subtree, or a single component. Handles read absent at once;
    // callbacks and memory go at the end of the frame.
    static void Destroy(Object* object);
    // Marks a root object (or the root of the given object) to survive scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag, bool includeInactive = false);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag,
                                                           bool includeInactive = false);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsPersistent() const;
    bool IsDestroyed() const { return destroyed_; }
    int SceneHandle() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* Parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    const std::vector<GameObject*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const;
    GameObject* FindChild(std::string_view name) const; // direct children, inactive included
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    // Searches this object and its subtree, depth first, children in order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class World;
    friend class Component;
    GameObject(std::string name);

    void AttachComponent(std::unique_ptr<Component> component, Component::Cloner cloner);
    static GameObject* CloneTree(const GameObject& src, GameObject* parent, std::string name);
    template <class T> void CollectInChildren(bool includeInactive, std::vector<T*>& out) const;
    template <class T> void CollectBelow(bool includeInactive, std::vector<T*>& out) const;

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false; // meaningful on roots
    int scene_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

// ---- templates ----

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    AttachComponent(std::move(component), cloner);
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T> void GameObject::CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeInHierarchy()) return;
    CollectBelow(includeInactive, out);
}

template <class T> void GameObject::CollectBelow(bool includeInactive, std::vector<T*>& out) const {
    // The walk down has checked every ancestor already: a child needs only its own flags.
    GetComponents(out);
    for (GameObject* child : children_)
        if (!child->destroyed_ && (includeInactive || child->activeSelf_))
            child->CollectBelow(includeInactive, out);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
        if (!child->destroyed_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, out);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

} // namespace Engine

#include "engine/World.h"

namespace Engine {

template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : TheWorld().Roots())
        root->CollectInChildren(includeInactive, out);
    return out;
}

template <class T> T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* root : TheWorld().Roots())
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

} // namespace Engine
