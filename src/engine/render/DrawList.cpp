/*
 * Builds the ordered list of what to draw for one camera. Renderers that pass the camera's tests
 * are sorted back to front in the output itself; UI graphics are gathered and sorted apart, then
 * appended, so they come after the whole world. UI needs no camera and is not culled by one.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

// Sibling indices from the root down. Compared as vectors they give depth-first order: a parent
// {0} comes before its child {0, 2}, and both before the next root {1}.
std::vector<int> HierarchyPath(const GameObject& o) {
    std::vector<int> path;
    for (const GameObject* g = &o; g; g = g->Parent())
        path.push_back(g->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

Color Times(Color c, Color k) {
    return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

} // namespace

void CollectDrawList(const Camera* camera, std::vector<DrawItem>& out) {
    // Without a camera the scene search is skipped and the list holds UI alone.
    CollectDrawList(camera, camera ? GameObject::FindObjectsOfType<Renderer>() : std::vector<Renderer*>{},
                    true, out);
}

void CollectDrawList(const Camera* camera, const std::vector<Renderer*>& renderers, bool withUi,
                     std::vector<DrawItem>& out) {
    out.clear();
    if (camera) {
        std::vector<DrawItem>& world = out; // first in the list: sorted where they stand
        for (Renderer* r : renderers) {
            // Camera::Renders, with the bounds worked out once for the test and the item.
            if (!camera->RendersLayer(r->layer) || !r->isActiveAndEnabled()) continue;
            const Bounds bounds = r->bounds();
            if (!camera->IsVisible(bounds)) continue;
            DrawItem item;
            item.component = r;
            item.sortKey = r->sortKey();
            item.z = r->transform().Position().z;
            item.worldBounds = bounds;
            if (auto* s = dynamic_cast<SpriteRenderer*>(r)) {
                item.kind = DrawKind::Sprite;
                item.color = s->color;
            } else if (auto* t = dynamic_cast<WorldText*>(r)) {
                item.kind = DrawKind::WorldText;
                item.color = t->color;
            } else {
                // Renderers of other types end here; one without a material is drawn white.
                item.kind = DrawKind::Mesh;
                const Material* m = r->CurrentMaterial();
                item.color = m ? m->color : Color::White();
            }
            world.push_back(item);
        }
        // Back to front: sort key, then far before near.
        std::stable_sort(world.begin(), world.end(), [](const DrawItem& a, const DrawItem& b) {
            // This is world z, not distance from the camera. With equal keys z 5 goes before z 2,
            // while a higher key goes after both; full ties keep the input order.
            if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
            return a.z > b.z;
        });
    }
    if (!withUi) return;

    struct UiEntry {
        DrawItem item;
        std::vector<int> path;
    };
    std::vector<UiEntry> ui;
    for (Graphic* g : Graphic::activeGraphics()) {
        Canvas* canvas = g->canvas();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        DrawItem item;
        item.component = g;
        // Taken from the root, so graphics under nested canvases share one order and are separated
        // by path.
        item.canvasOrder = canvas->rootCanvas()->sortingOrder;
        item.screenRect = UI::ScreenRect(g->gameObject());
        // White is neutral in the product below, so a graphic that is neither image nor text shows
        // its plain tint.
        Color base = Color::White();
        if (auto* image = dynamic_cast<UIImage*>(g)) {
            item.kind = DrawKind::UIImage;
            base = image->color;
        } else if (auto* text = dynamic_cast<UIText*>(g)) {
            item.kind = DrawKind::UIText;
            base = text->color;
        }
        item.color = Times(base, g->tint);
        // Group alpha fades opacity and leaves the colour channels alone: 0.8 x tint 0.5 x group
        // 0.5 gives 0.2.
        item.color.a *= g->groupAlpha();
        // The path is worked out once per graphic here, not at each comparison of the sort.
        ui.push_back({item, HierarchyPath(g->gameObject())});
    }
    std::stable_sort(ui.begin(), ui.end(), [](const UiEntry& a, const UiEntry& b) {
        if (a.item.canvasOrder != b.item.canvasOrder) return a.item.canvasOrder < b.item.canvasOrder;
        return a.path < b.path;
    });
    for (auto& e : ui)
        out.push_back(e.item);
}

} // namespace Engine
