/*
 * Holds the overlay list and the back end pointer in one registry, and runs the overlays over the
 * frame's events. DrawGuiOverlays turns the input service's pointer events into GUI events, opens
 * a pass for each, and calls the overlays that are still registered in that pass. Callbacks may
 * change the list while it is being walked, so the code works with ids and copies there, not with
 * references into the vector.
 */
#include "engine/gui/GuiOverlay.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/Guard.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

// The owner is kept as an id and looked up before use, so no dangling pointer is held. The owned
// flag tells an overlay without an owner from one whose owner is gone.
struct Overlay {
    int id = 0;
    GuiOverlay draw;
    bool owned = false;
    ObjectId owner;
};

struct Registry {
    ImmediateGui* gui = nullptr;
    std::vector<Overlay> overlays;
    int nextId = 1;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
Registry& Reg() {
    static Registry registry;
    return registry;
}

// With a screen 720 high, an input y of 700 becomes 20, and an upward motion of +5 becomes -5.
std::vector<GuiEvent> FrameEvents(const ImmediateGui& gui) {
    const InputService& input = TheInput();
    // The GUI counts y down from the top; input counts it up from the bottom.
    const float top = gui.ScreenSize().y;
    const Vec3 now = input.MousePosition();
    std::vector<GuiEvent> events;
    events.push_back({GuiEventType::Layout, {now.x, top - now.y}, {}, 0});
    for (const PointerEvent& p : input.PointerEvents()) {
        GuiEvent e{
            GuiEventType::MouseMove, {p.position.x, top - p.position.y}, {p.delta.x, -p.delta.y}, p.button};
        switch (p.type) {
        case PointerEventType::Move:
            // Without a held button the event stays a MouseMove. With held = 6 (binary 110)
            // countr_zero gives button 1; for 0 it would give 32, hence the test.
            if (p.held != 0) {
                e.type = GuiEventType::MouseDrag;
                e.button = std::countr_zero(static_cast<unsigned>(p.held)); // the lowest held button drags
            }
            break;
        case PointerEventType::Down:
            e.type = GuiEventType::MouseDown;
            break;
        case PointerEventType::Up:
            e.type = GuiEventType::MouseUp;
            break;
        }
        events.push_back(e);
    }
    events.push_back({GuiEventType::Repaint, {now.x, top - now.y}, {}, 0});
    return events;
}

} // namespace

void SetGuiBackend(ImmediateGui* gui) {
    Reg().gui = gui;
}
ImmediateGui* GuiBackend() {
    return Reg().gui;
}

// Ids start at 1 and are not reused until ResetGui, so a stale id cannot remove a newer overlay.
int AddGuiOverlay(GuiOverlay draw, Object* owner) {
    Registry& r = Reg();
    r.overlays.push_back(
        {r.nextId, std::move(draw), owner != nullptr, owner ? owner->InstanceId() : ObjectId{}});
    return r.nextId++;
}

void RemoveGuiOverlay(int id) {
    std::erase_if(Reg().overlays, [id](const Overlay& o) { return o.id == id; });
}

void DrawGuiOverlays() {
    Registry& r = Reg();
    // Runs even without a back end, so overlays of dead owners do not pile up.
    std::erase_if(r.overlays, [](const Overlay& o) { return o.owned && !ResolveObject(o.owner); });
    if (!r.gui || r.overlays.empty()) return;
    ImmediateGui& gui = *r.gui;
    for (const GuiEvent& event : FrameEvents(gui)) {
        gui.BeginPass(event);
        // A snapshot by id: an overlay may add or remove overlays while it draws.
        std::vector<int> ids;
        // Taken anew for each event: an overlay added during Layout first runs in the following
        // pass.
        for (auto& o : r.overlays)
            ids.push_back(o.id);
        for (int id : ids) {
            auto it = std::ranges::find(r.overlays, id, &Overlay::id);
            if (it == r.overlays.end()) continue;
            // Checked again here because an overlay drawn earlier in the frame may have destroyed
            // this owner.
            if (it->owned && !ResolveObject(it->owner)) continue;
            GuiOverlay draw = it->draw; // the overlay may remove itself while it runs
            Guarded("gui overlay", [&] { draw(gui); });
        }
        gui.EndPass();
    }
}

void ResetGui() {
    Reg() = Registry{};
}

} // namespace Engine
