/*
 * Turns one pointer state per call into hover, press, release and click events for the topmost
 * object under it. Components register themselves in a shared record when enabled and leave it
 * when disabled; the same record holds the pointer state and the hovered and pressed objects.
 * SetPointer hit-tests the UI first and the world colliders second, climbs to the nearest ancestor
 * with a handler, then compares that object with the remembered ones to decide what to send. The
 * press must be remembered from an earlier step for a release to reach anything.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Guard.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

struct PointerWorld {
    std::vector<Ref<EventSystem>> systems;
    std::vector<Ref<BoxCollider2D>> colliders;
    std::uint64_t nextActivation = 1;
    PointerState state{};
    Ref<GameObject> hovered;
    Ref<GameObject> pressed;
};

// Allocated once and not destroyed at exit, so components disabled during static destruction still
// find it.
PointerWorld& P() {
    static auto* p = new PointerWorld;
    return *p;
}

// Sibling indices from the root down, so comparing two paths lexicographically compares their draw
// order. A child's path {0, 2, 1} follows its parent's {0, 2}, which puts the child in front.
std::vector<int> HierarchyPath(const GameObject& o) {
    std::vector<int> path;
    for (const GameObject* g = &o; g; g = g->Parent())
        path.push_back(g->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

struct GraphicHit {
    Graphic* graphic;
    int canvasOrder;
    std::vector<int> path;
};

// Front first: higher canvas order, then drawn later.
std::vector<GraphicHit> GraphicsUnder(Vec2 p) {
    std::vector<GraphicHit> hits;
    for (Graphic* g : Graphic::activeGraphics()) {
        if (!g->raycastTarget) continue;
        Canvas* canvas = g->canvas();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        if (!CanvasGroup::BlocksRaycasts(g->gameObject())) continue;
        if (!UI::ScreenRect(g->gameObject()).Contains(p)) continue;
        hits.push_back({g, canvas->rootCanvas()->sortingOrder, HierarchyPath(g->gameObject())});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const GraphicHit& a, const GraphicHit& b) {
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder > b.canvasOrder;
        // The arguments are swapped to put the greater path, drawn later, first.
        return std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(), a.path.end());
    });
    return hits;
}

// The object's own renderer decides. Without one, the nearest active sorting group at or above it
// supplies the group part of the key, and the rest stays at the default layer and order 0.
SortKey SortKeyFor(const GameObject& o) {
    if (auto* r = o.GetComponent<Renderer>()) return r->sortKey();
    const int def = SortingLayers::IndexOf("Default");
    SortKey key{def, 0, def, 0};
    for (const GameObject* g = &o; g; g = g->Parent())
        if (auto* group = g->GetComponent<SortingGroup>(); group && group->isActiveAndEnabled()) {
            key.groupLayer = SortingLayers::IndexOf(group->sortingLayerName);
            key.groupOrder = group->sortingOrder;
            break;
        }
    return key;
}

// The distance is measured from the camera to z = 0, so a camera at z -10 uses 10. Without a main
// camera the screen position is passed through unchanged.
Vec3 WorldPointOf(Vec2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return {screen.x, screen.y, 0};
    // The plane z = 0, where the game's sprites stand.
    const float distance = -cam->transform().Position().z;
    Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, distance});
    w.z = 0;
    return w;
}

// A Button counts while it is active and enabled, even if not interactable, so it still stops the
// climb and keeps the event from its ancestors.
bool HasHandler(const GameObject& o) {
    for (auto& c : o.Components())
        if (c->isActiveAndEnabled() &&
            (dynamic_cast<PointerHandler*>(c.get()) || dynamic_cast<Button*>(c.get())))
            return true;
    return false;
}

GameObject* HandlerObject(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->Parent())
        if (HasHandler(*o)) return o;
    return nullptr;
}

enum class PointerCall { Enter, Exit, Down, Up, Click };

void Send(GameObject& target, PointerCall call, const PointerEventData& data) {
    // Snapshot first: a handler may add or destroy components.
    std::vector<std::pair<Ref<Component>, PointerHandler*>> handlers;
    for (auto& c : target.Components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
                handlers.emplace_back(Ref<Component>(c.get()), h);
    for (auto& [ref, h] : handlers) {
        // The raw handler pointer is usable only while its component exists, and an earlier
        // handler may have destroyed it.
        if (!ref) continue;
        Guarded("pointer handler", [&] {
            switch (call) {
            case PointerCall::Enter:
                h->OnPointerEnter(data);
                break;
            case PointerCall::Exit:
                h->OnPointerExit(data);
                break;
            case PointerCall::Down:
                h->OnPointerDown(data);
                break;
            case PointerCall::Up:
                h->OnPointerUp(data);
                break;
            case PointerCall::Click:
                h->OnPointerClick(data);
                break;
            }
        });
    }
}

} // namespace

// ---- BoxCollider2D ----

void BoxCollider2D::OnEnable() {
    // Stamps only grow, so re-enabling a collider makes it the newest for breaking ties. The erase
    // before the append keeps it listed once.
    activation_ = P().nextActivation++;
    std::erase(P().colliders, Ref<BoxCollider2D>(this));
    P().colliders.emplace_back(this);
}

void BoxCollider2D::OnDisable() {
    std::erase(P().colliders, Ref<BoxCollider2D>(this));
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    // The point takes the collider's own z, so depth does not affect the test. Edges count as
    // inside and a negative size acts as its absolute value: offset 0.5 with size 2 covers local
    // -0.5 to 1.5.
    const Vec3 local = transform().InverseTransformPoint({world.x, world.y, transform().Position().z});
    return std::fabs(local.x - offset.x) <= std::fabs(size.x) * 0.5f &&
           std::fabs(local.y - offset.y) <= std::fabs(size.y) * 0.5f;
}

Bounds BoxCollider2D::bounds() const {
    return TransformBounds(transform(),
                           Bounds{{offset.x, offset.y, 0}, {std::fabs(size.x), std::fabs(size.y), 0}});
}

// ---- EventSystem ----

void EventSystem::OnEnable() {
    // Moves the system to the back of the list, where current() starts looking.
    std::erase(P().systems, Ref<EventSystem>(this));
    P().systems.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase(P().systems, Ref<EventSystem>(this));
}

EventSystem* EventSystem::current() {
    auto& s = P().systems;
    // Searching from the back finds the latest enabled system; when that one is disabled, the one
    // before it takes over.
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (EventSystem* e = it->Get(); e && e->isActiveAndEnabled()) return e;
    return nullptr;
}

// ---- UI ----

namespace UI {

const PointerState& Pointer() {
    return P().state;
}
GameObject* HoveredObject() {
    return P().hovered.Get();
}
GameObject* PressedObject() {
    return P().pressed.Get();
}
Ref<EventSystem> CurrentEventSystem() {
    return EventSystem::current();
}

std::vector<UIHit> RaycastAll(Vec2 screenPosition) {
    std::vector<UIHit> out;
    for (auto& h : GraphicsUnder(screenPosition))
        out.push_back({&h.graphic->gameObject(), h.graphic->gameObject().tag(), h.canvasOrder});
    return out;
}

bool IsPointerOverUI(std::vector<UIHit>* hits) {
    auto found = RaycastAll(P().state.position);
    const bool any = !found.empty();
    if (hits) *hits = std::move(found);
    return any;
}

BoxCollider2D* TopmostColliderAt(Vec2 screenPosition) {
    // WorldPointOf would return raw pixels here, which must not be tested as world coordinates.
    if (!Camera::main()) return nullptr;
    const Vec3 world = WorldPointOf(screenPosition);
    BoxCollider2D* best = nullptr;
    SortKey bestKey{};
    float bestZ = 0;
    for (auto& ref : P().colliders) {
        BoxCollider2D* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || !c->OverlapPoint({world.x, world.y})) continue;
        const SortKey key = SortKeyFor(c->gameObject());
        const float z = c->transform().Position().z;
        // A full tie on key and z goes to the higher stamp, so the result does not depend on list
        // order.
        const bool better = !best || key > bestKey || (key == bestKey && z < bestZ) ||
                            (key == bestKey && z == bestZ && c->activationStamp() > best->activationStamp());
        if (better) {
            best = c;
            bestKey = key;
            bestZ = z;
        }
    }
    return best;
}

void DispatchPointerFromInput() {
    const InputService& input = TheInput();
    // A frame without pointer events leaves the pointer where the last dispatch put it.
    if (input.PointerEvents().empty()) return;
    const Vec3 mouse = input.MousePosition();
    SetPointer({{mouse.x, mouse.y}, input.MouseButtonDown(0), input.MouseButton(0), input.MouseButtonUp(0)});
}

void SetPointer(const PointerState& state) {
    PointerWorld& p = P();
    // Stored before the event system check, so Pointer() stays current even when nothing is
    // dispatched. In that case the hovered and pressed objects keep their previous values.
    p.state = state;
    Ref<EventSystem> system = EventSystem::current();
    if (!system) return;

    GameObject* hit = nullptr;
    auto ui = GraphicsUnder(state.position);
    // A graphic that takes the pointer hides the colliders behind it even if neither it nor its
    // ancestors have a handler; the handler is then null.
    if (!ui.empty())
        hit = &ui.front().graphic->gameObject();
    else if (BoxCollider2D* c = TopmostColliderAt(state.position))
        hit = &c->gameObject();
    GameObject* handler = HandlerObject(hit);
    const PointerEventData data{state.position, WorldPointOf(state.position), handler};

    if (GameObject* old = p.hovered.Get(); old != handler) {
        // Updated before the events go out, so handlers that ask for the hovered object see the
        // new one.
        p.hovered = handler;
        if (old) Send(*old, PointerCall::Exit, data);
        if (handler) Send(*handler, PointerCall::Enter, data);
    }
    // Down is handled before up, so a tap that starts and ends within one call still gets Down, Up
    // and Click in order.
    if (state.down) {
        // A press on nothing stores null, so its release sends no Up or Click wherever it happens.
        p.pressed = handler;
        if (handler) {
            Send(*handler, PointerCall::Down, data);
            // Pressing a button selects it, as a click on a selectable does.
            if (auto* b = handler->GetComponent<Button>(); b && b->IsInteractable() && system)
                system->SetSelectedGameObject(handler);
        }
    }
    if (state.up) {
        GameObject* pressed = p.pressed.Get();
        // Cleared before Up and Click are sent, so their handlers read no pressed object.
        p.pressed.Reset();
        if (pressed) {
            Send(*pressed, PointerCall::Up, data);
            // The Up handler may have destroyed the object, so it is checked again before the
            // click.
            if (pressed == handler && pressed->IsAlive()) {
                Send(*pressed, PointerCall::Click, data);
                // Pointer handlers get the click regardless, but the listeners run only if the
                // button is still interactable after those handlers.
                if (auto* b = pressed->GetComponent<Button>(); b && b->IsInteractable())
                    Guarded("Button.onClick", [&] { b->onClick.Invoke(); });
            }
        }
    }
}

} // namespace UI

namespace Presentation {
// Drops the registrations too and restarts the stamps at 1. A component that stays enabled across
// the reset is not found again until its next OnEnable.
void ResetPointer() {
    P() = PointerWorld{};
}
} // namespace Presentation

} // namespace Engine
