// Buttons on a canvas: a click event game code listens to, the interactable flag, and the visual
// state (normal, highlighted, pressed, selected, disabled) with a transition hook subclasses
// override (the base tints its target graphic).
#pragma once

#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// The click listeners of a button. Invoke runs them in order over a snapshot; unlike engine
// events, an exception reaches the caller of Invoke (the input contexts catch and log what their
// reaction raised). A copy (a cloned button) starts with no listeners: they were added by code
// for the original.
class ClickEvent {
  public:
    ClickEvent() = default;
    ClickEvent(const ClickEvent&) {}
    ClickEvent& operator=(const ClickEvent&) { return *this; }

    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke();

  private:
    struct Entry {
        int id;
        std::function<void()> fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ButtonColors {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component {
  public:
    bool interactable = true;
    ClickEvent onClick;
    // The graphic the base transition tints; the graphic on the same object when null.
    Ref<Graphic> targetGraphic;
    ButtonColors colors{};

    // Runs the click listeners, interactable or not (what code that "fires" a button does; the
    // pointer only clicks interactable buttons).
    void Invoke() { onClick.Invoke(); }
    // Interactable itself, enabled on an active object, and under interactable canvas groups.
    bool IsInteractable() const;
    SelectionState currentState() const { return state_; }

    // Recomputes the state from the pointer and the selection; the frame's Update does it too.
    void RefreshState(bool instant = false);

  protected:
    void Start() override;
    void Update() override;
    // Called when the state changes. Subclasses may add to it; the base tints the target graphic.
    virtual void DoStateTransition(SelectionState state, bool instant);

  private:
    SelectionState state_ = SelectionState::Normal;
};

} // namespace Engine
