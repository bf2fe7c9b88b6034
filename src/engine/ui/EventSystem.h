// The pointer and what it reaches: the event system (the selected object, and the gate for every
// pointer event), pointer-over-UI tests, world-space box colliders, and the dispatch of pointer
// enter, exit, down, up and click to the topmost thing under the pointer.
//
// Wiring: the input service calls UI::SetPointer once per frame in the frame's input phase (before
// the updates), with the pointer's position in screen pixels (origin bottom-left, y up) and its
// primary button's edges; the dispatch runs inside that call. A frame without a call dispatches
// nothing. Tests call it directly.
//
// Topmost: UI graphics that take the pointer are in front of everything in the world; among them
// the canvas of highest sorting order, then the one drawn last (later in the hierarchy) wins. In
// the world, among the colliders under the pointer, the largest sort key of the renderer on the
// collider's object (sorting layer and order, see SortKey) wins, then the nearest (lowest world
// z), then the one enabled most recently. Only the topmost gets events; what lies under it gets
// none. Events go to the PointerHandler components of the first object, from the hit upwards,
// that has one (or a Button).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Bounds.h"

namespace Engine {

struct PointerState {
    Vec2 position{};   // screen pixels, origin bottom-left
    bool down = false; // the primary button went down this frame
    bool held = false; // it is down now
    bool up = false;   // it went up this frame
};

struct PointerEventData {
    Vec2 position{};      // screen pixels
    Vec3 worldPosition{}; // through the main camera, at z 0 of the world
    Ref<GameObject> target;
};

// Implemented by components that answer the pointer. Handlers run inside the engine's guard: an
// exception is logged and the dispatch goes on.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    // To the object the press went to, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the same object it was pressed on.
    virtual void OnPointerClick(const PointerEventData&) {}
};

// A box in the plane of its object, centred at `offset`, in the object's local units (so it
// follows the object's position, scale and rotation).
class BoxCollider2D : public Component {
  public:
    Vec2 offset{};
    Vec2 size{1, 1};

    bool OverlapPoint(Vec2 world) const;
    Bounds bounds() const;
    std::uint64_t activationStamp() const { return activation_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::uint64_t activation_ = 0;
};

class EventSystem : public Component {
  public:
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }

    // The event system enabled most recently on an active object, or null. Without one the pointer
    // reaches nothing.
    static EventSystem* current();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Ref<GameObject> selected_;
};

namespace UI {

struct UIHit {
    Ref<GameObject> gameObject;
    std::string tag;
    int sortingOrder = 0; // of the graphic's root canvas
};

// Feeds the frame's pointer state and dispatches (see the top of this file).
void SetPointer(const PointerState& state);
// SetPointer from the input service's mouse: what every back end calls after it fed the input.
void DispatchPointerFromInput();
const PointerState& Pointer();

// UI graphics under a screen point that take the pointer, front first.
std::vector<UIHit> RaycastAll(Vec2 screenPosition);
// Whether the pointer is over at least one UI graphic; fills `hits` when given.
bool IsPointerOverUI(std::vector<UIHit>* hits = nullptr);
// The topmost world collider under a screen point (through the main camera), or null.
BoxCollider2D* TopmostColliderAt(Vec2 screenPosition);

// What the dispatch tracks: the object the pointer is over, and the one it pressed.
GameObject* HoveredObject();
GameObject* PressedObject();

// The current event system as a handle (reads absent once its scene is gone).
Ref<EventSystem> CurrentEventSystem();

} // namespace UI

namespace Presentation {
void ResetPointer();
}

} // namespace Engine
