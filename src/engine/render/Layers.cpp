/*
 * Turns layer names into numbers through two process-wide lists, where a name's position is its
 * number. SetNames replaces the sorting list whole, while the object list only grows as
 * NameToLayer meets new names, so an object layer keeps its index until ResetLayers.
 */
#include "engine/render/Layers.h"

#include <algorithm>

#include "engine/Log.h"

namespace Engine {
namespace {

struct LayerTables {
    std::vector<std::string> sorting{"Default"};
    std::vector<std::string> layers{"Default"};
};

LayerTables& Tables() {
    static auto* t = new LayerTables;
    return *t;
}

} // namespace

namespace SortingLayers {

void SetNames(std::vector<std::string> backToFront) {
    // IndexOf falls back on "Default", so the list must contain it. Given only "Back" and "Front",
    // "Default" takes index 0 and "Back" moves to 1.
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
        backToFront.insert(backToFront.begin(), "Default");
    Tables().sorting = std::move(backToFront);
}

const std::vector<std::string>& Names() {
    return Tables().sorting;
}

int IndexOf(std::string_view name) {
    const auto& names = Tables().sorting;
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) it = std::find(names.begin(), names.end(), "Default");
    return static_cast<int>(it - names.begin());
}

} // namespace SortingLayers

namespace Layers {

int NameToLayer(std::string_view name) {
    auto& layers = Tables().layers;
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it != layers.end()) return static_cast<int>(it - layers.begin());
    // A LayerMask has 32 bits, one per layer, so index 31 is the last that can be shifted into a
    // mask.
    if (layers.size() >= kMaxLayers) {
        Log::Error("Layers: no room for layer \"" + std::string(name) +
                   "\"; a scene can name at most 32 layers");
        return -1;
    }
    layers.emplace_back(name);
    return static_cast<int>(layers.size() - 1);
}

// The view points into the table: adding a layer or calling ResetLayers can invalidate it, so copy
// the name to keep it.
std::string_view LayerToName(int layer) {
    const auto& layers = Tables().layers;
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return {};
    return layers[static_cast<std::size_t>(layer)];
}

LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (auto n : names) {
        const int layer = NameToLayer(n);
        // Layer 3 sets the bit of value 8. A name refused with -1 adds no bit, as a negative shift
        // is undefined.
        if (layer >= 0) mask |= LayerMask{1} << layer;
    }
    return mask;
}

} // namespace Layers

namespace Presentation {
void ResetLayers() {
    Tables() = LayerTables{};
}
} // namespace Presentation

} // namespace Engine
