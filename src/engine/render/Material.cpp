/*
 * Stores float properties as a list searched in order by exact name, and keeps the table behind
 * Shared, which holds its materials alive until ResetMaterials.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace Engine {
namespace {
std::vector<std::shared_ptr<Material>>& SharedTable() {
    static auto* t = new std::vector<std::shared_ptr<Material>>;
    return *t;
}
} // namespace

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [k, v] : floats_)
        if (k == property) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    for (auto& [k, v] : floats_)
        if (k == property) return v;
    // A property stored as 0 reads the same as one never set; HasProperty tells them apart.
    return 0;
}

bool Material::HasProperty(std::string_view property) const {
    return std::any_of(floats_.begin(), floats_.end(), [&](auto& p) { return p.first == property; });
}

std::shared_ptr<Material> Material::Shared(std::string_view name) {
    auto& table = SharedTable();
    // The current name is compared, so SetName on a shared material changes which requests find
    // it.
    for (auto& m : table)
        if (m->name() == name) return m;
    table.push_back(std::make_shared<Material>(std::string(name)));
    return table.back();
}

namespace Presentation {
void ResetMaterials() {
    SharedTable().clear();
}
} // namespace Presentation

} // namespace Engine
