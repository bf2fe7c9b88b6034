/*
 * Works out what is needed to sort, bound and draw a renderer. The sort key comes from the sorting
 * groups above it, the material is copied when first asked for, and the world box is a local box
 * sent through the transform.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Images.h"
#include "engine/render/Layers.h"

namespace Engine {

// The own material is copied in depth, so tinting the new renderer leaves the original alone; the
// shared one stays shared.
Renderer::Renderer(const Renderer& other)
    : Component(other), sortingLayerName(other.sortingLayerName), sortingOrder(other.sortingOrder),
      layer(other.layer), sharedMaterial(other.sharedMaterial),
      ownMaterial_(other.ownMaterial_ ? std::make_shared<Material>(*other.ownMaterial_) : nullptr) {}

Material& Renderer::material() {
    if (!ownMaterial_)
        ownMaterial_ =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    return *ownMaterial_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial = std::move(material);
    // CurrentMaterial prefers the own copy, so it must go for the new one to show. References
    // obtained from material() are no longer valid after this.
    ownMaterial_.reset();
}

SortKey Renderer::sortKey() const {
    SortKey key;
    key.layer = SortingLayers::IndexOf(sortingLayerName);
    key.order = sortingOrder;
    // The walk starts at the renderer's own object and stops at the first active group, so groups
    // further up have no effect on the key.
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        auto* group = o->GetComponent<SortingGroup>();
        if (group && group->isActiveAndEnabled()) {
            key.groupLayer = SortingLayers::IndexOf(group->sortingLayerName);
            key.groupOrder = group->sortingOrder;
            return key;
        }
    }
    // An ungrouped renderer acts as its own group: with order 5 it competes directly with groups
    // of order 5 in its layer.
    key.groupLayer = key.layer;
    key.groupOrder = key.order;
    return key;
}

Bounds TransformBounds(const Transform& transform, const Bounds& local) {
    const Vec3 lo = local.min(), hi = local.max();
    Bounds out{transform.TransformPoint(lo), {}};
    // The bits of i choose the corner: 5 is binary 101, so high x, low y, high z. Corner 0 already
    // seeds the box.
    for (int i = 1; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(transform.TransformPoint(corner));
    }
    return out;
}

Vec2 SpriteRenderer::DrawnSize() const {
    return drawMode == SpriteDrawMode::Simple ? Images::WorldSize(sprite) : size;
}

Bounds SpriteRenderer::bounds() const {
    const Vec2 s = DrawnSize();
    return TransformBounds(transform(), Bounds{{0, 0, 0}, {s.x, s.y, 0}});
}

Bounds MeshRenderer::bounds() const {
    return TransformBounds(transform(), localBounds);
}

} // namespace Engine
