// The world: owns every scene object and runs the component phases of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class GameObject;
class Component;

class World {
  public:
    World() = default;
    World(const World&) = delete;
    ~World();

    // Root objects in creation order (persistent ones included).
    const std::vector<GameObject*>& Roots() const { return roots_; }
    int CurrentScene() const { return currentScene_; }

    // Phases, called by the frame loop.
    void StartAndUpdatePhase();
    void LateUpdatePhase();
    void SweepDestroyed();

    // Destroys at once every object that does not survive scene loads, then opens a new scene.
    void BeginNewScene();
    // Destroys everything, persistent objects included (tests and shutdown).
    void Clear();

    std::size_t ObjectCount() const { return objects_.size(); }

  private:
    friend class GameObject;
    friend class Component;

    GameObject* Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    void RegisterComponent(Component* component);
    void MarkDestroyed(GameObject& object);
    void MarkDestroyed(Component& component);
    void DetachFromParent(GameObject& object);
    void Reparent(GameObject& object, GameObject* parent);

    // Life-cycle walks.
    void Wake(GameObject& object);    // Awake + OnEnable, parent first
    void Disable(GameObject& object); // OnDisable, children first
    void Awaken(Component& c);
    void Enable(Component& c);
    void DisableComponent(Component& c);
    void Finish(Component& c); // OnDisable + OnDestroy

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;     // creation order
    std::vector<GameObject*> doomedObjects_; // destroyed this frame, waiting for the sweep
    std::vector<Component*> doomedComponents_;
    std::uint64_t nextSequence_ = 1;
    int currentScene_ = 1;
    bool sweeping_ = false;
    bool componentsDirty_ = false;
};

// The process-wide world.
World& TheWorld();

} // namespace Engine
