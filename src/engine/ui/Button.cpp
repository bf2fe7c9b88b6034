/*
 * Keeps a button's click listeners and derives the visual state it shows. Update recomputes that
 * state from interactability, the pointer's hovered and pressed objects and the current selection,
 * and the transition hook runs when the result differs from the stored state. The click dispatch
 * elsewhere runs the listeners; nothing here reacts to a click.
 */
#include "engine/ui/Button.h"

#include "engine/ui/EventSystem.h"

namespace Engine {

int ClickEvent::AddListener(std::function<void()> listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void ClickEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
}

void ClickEvent::RemoveAllListeners() {
    listeners_.clear();
}

// Listeners are copied first because one may add or remove others while running. One removed
// during the call still runs this time; one added waits for the next call.
void ClickEvent::Invoke() {
    std::vector<std::function<void()>> snapshot;
    snapshot.reserve(listeners_.size());
    for (auto& e : listeners_)
        if (e.fn) snapshot.push_back(e.fn);
    for (auto& fn : snapshot)
        fn();
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::IsInteractable(gameObject());
}

// The order of the tests is the priority. A selected button held with the pointer dragged off it
// fails the Pressed test and shows Selected.
void Button::RefreshState(bool instant) {
    SelectionState s = SelectionState::Normal;
    GameObject* self = &gameObject();
    EventSystem* system = EventSystem::current();
    if (!IsInteractable())
        s = SelectionState::Disabled;
    else if (UI::PressedObject() == self && UI::HoveredObject() == self && UI::Pointer().held)
        s = SelectionState::Pressed;
    else if (system && system->currentSelectedGameObject() == self)
        s = SelectionState::Selected;
    else if (UI::HoveredObject() == self)
        s = SelectionState::Highlighted;
    if (s == state_) return;
    state_ = s;
    DoStateTransition(s, instant);
}

// Applies the first state unconditionally, since RefreshState returns early on an unchanged state
// and would leave a Normal button untinted.
void Button::Start() {
    state_ = IsInteractable() ? SelectionState::Normal : SelectionState::Disabled;
    DoStateTransition(state_, true);
    RefreshState(true);
}

void Button::Update() {
    RefreshState(false);
}

void Button::DoStateTransition(SelectionState state, bool) {
    Graphic* g = targetGraphic.Get();
    if (!g) g = gameObject().GetComponent<Graphic>();
    if (!g) return;
    switch (state) {
    case SelectionState::Normal:
        g->tint = colors.normal;
        break;
    case SelectionState::Highlighted:
        g->tint = colors.highlighted;
        break;
    case SelectionState::Pressed:
        g->tint = colors.pressed;
        break;
    case SelectionState::Selected:
        g->tint = colors.selected;
        break;
    case SelectionState::Disabled:
        g->tint = colors.disabled;
        break;
    }
}

} // namespace Engine
