/*
 * Walks object trees depth first to find nodes by tag or by name, and rotates points about a
 * pivot. The public tag searches check for a null parent and hand over to recursive helpers, while
 * the name searches recurse on transforms directly. Results follow child order, and a destroyed
 * child is skipped together with its whole subtree. The returned pointers refer to nodes of the
 * live tree, not to copies.
 */
#include "framework/toolkit/TTScene.h"

#include <cmath>
#include <numbers>

namespace BW::TT {

using Engine::GameObject;
using Engine::Transform;

namespace {
// Tests children and never node itself, which is what keeps the parent out of the result. Each
// child is tested before its descendants, and the first match ends the whole walk.
GameObject* FirstWithTag(const GameObject& node, std::string_view tag) {
    for (GameObject* child : node.Children()) {
        if (child->IsDestroyed()) continue;
        if (child->tag() == tag) return child;
        if (GameObject* found = FirstWithTag(*child, tag)) return found;
    }
    return nullptr;
}

void AllWithTag(GameObject& node, std::string_view tag, std::vector<GameObject*>& out) {
    if (node.tag() == tag) out.push_back(&node);
    for (GameObject* child : node.Children())
        if (!child->IsDestroyed()) AllWithTag(*child, tag, out);
}
} // namespace

GameObject* FindObjectChildWithTag(const GameObject* parent, std::string_view tag) {
    return parent ? FirstWithTag(*parent, tag) : nullptr;
}

std::vector<GameObject*> FindObjectsChildrenWithTag(const GameObject* parent, std::string_view tag) {
    std::vector<GameObject*> out;
    // The cast is needed because parent itself may go into the list of non-const pointers; the
    // walk changes nothing.
    if (parent) AllWithTag(const_cast<GameObject&>(*parent), tag, out);
    return out;
}

Transform* Search(Transform& target, std::string_view name, bool alsoInactive) {
    GameObject& node = target.gameObject();
    if (node.name() == name) return &target;
    for (GameObject* child : node.Children()) {
        if (child->IsDestroyed()) continue;
        if (!alsoInactive && !child->activeSelf()) continue;
        // Passing true here limits the activeSelf filter to the first level, since deeper calls no
        // longer apply it.
        if (Transform* found = Search(child->transform(), name, true)) return found;
    }
    return nullptr;
}

// Appends to found without clearing it, so results can be gathered over several calls. The checks
// cover target too: an inactive target with alsoInactive false adds nothing, whereas Search still
// tests its target's name.
void DoSearches(Transform& target, std::string_view name, bool alsoInactive, std::vector<Transform*>& found) {
    GameObject& node = target.gameObject();
    if (node.IsDestroyed() || (!alsoInactive && !node.activeSelf())) return;
    if (node.name() == name) found.push_back(&target);
    for (GameObject* child : node.Children())
        DoSearches(child->transform(), name, alsoInactive, found);
}

std::vector<Transform*> Searches(Transform& target, std::string_view name, bool alsoInactive) {
    std::vector<Transform*> found;
    DoSearches(target, name, alsoInactive, found);
    return found;
}

Engine::Vec3 RotatePointAroundPivot(Engine::Vec3 point, Engine::Vec3 pivot, Engine::Vec3 angles) {
    const double toRad = std::numbers::pi / 180.0;
    double x = point.x - pivot.x, y = point.y - pivot.y, z = point.z - pivot.z;
    // Turns the pair (a, b) from a towards b. Both new values are computed before either is
    // stored, because each needs the old a and b.
    auto rotate = [](double& a, double& b, double radians) {
        const double c = std::cos(radians), s = std::sin(radians);
        const double na = a * c - b * s, nb = a * s + b * c;
        a = na;
        b = nb;
    };
    // Each turn works on the result of the one before, so reordering them changes the outcome.
    // Point (1, 0, 0) about the origin with angles (0, 90, 90) goes to (0, 1, 0) about z, and the
    // y turn then leaves it there.
    rotate(x, y, angles.z * toRad); // about z
    rotate(y, z, angles.x * toRad); // about x
    rotate(z, x, angles.y * toRad); // about y
    return {pivot.x + static_cast<float>(x), pivot.y + static_cast<float>(y),
            pivot.z + static_cast<float>(z)};
}

} // namespace BW::TT
