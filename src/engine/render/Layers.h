// Names for the two orderings a scene has: sorting layers (which renderer draws over which) and
// object layers (which cameras draw a renderer, through their culling masks).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace SortingLayers {
// Sorting layers from back to front; "Default" is always there (first unless placed otherwise).
void SetNames(std::vector<std::string> backToFront);
const std::vector<std::string>& Names();
// Position from the back. An unknown name sorts as "Default" (the content may name a layer the
// project no longer has; drawing it somewhere beats dropping it).
int IndexOf(std::string_view name);
} // namespace SortingLayers

using LayerMask = std::uint32_t;
constexpr LayerMask kEverything = ~LayerMask{0};

namespace Layers {
constexpr int kMaxLayers = 32;
// The layer index of a name; a new name takes the next free index ("Default" is 0). Returns -1
// (and logs an error) when all 32 are taken.
int NameToLayer(std::string_view name);
// The name of a layer index, empty when unused.
std::string_view LayerToName(int layer);
// A mask with the named layers set; unknown names are registered as by NameToLayer.
LayerMask GetMask(std::initializer_list<std::string_view> names);
} // namespace Layers

namespace Presentation {
void ResetLayers();
}

} // namespace Engine
