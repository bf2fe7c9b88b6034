/*
 * Keeps one process-wide list of graphics, appended on enable and erased on disable, which
 * activeGraphics filters into raw pointers.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<Ref<Graphic>>& Registry() {
    static auto* r = new std::vector<Ref<Graphic>>;
    return *r;
}
} // namespace

void Graphic::OnEnable() {
    // Erasing first keeps a single entry per graphic and moves a re-enabled one to the end.
    std::erase(Registry(), Ref<Graphic>(this));
    Registry().emplace_back(this);
}

void Graphic::OnDisable() {
    std::erase(Registry(), Ref<Graphic>(this));
}

std::vector<Graphic*> Graphic::activeGraphics() {
    std::vector<Graphic*> out;
    for (auto& ref : Registry())
        if (Graphic* g = ref.Get(); g && g->isActiveAndEnabled()) out.push_back(g);
    return out;
}

namespace Presentation {
void ResetGraphics() {
    Registry().clear();
}
} // namespace Presentation

} // namespace Engine
