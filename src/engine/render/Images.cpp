#include "engine/render/Images.h"

#include <unordered_map>

namespace Engine::Images {
namespace {
struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::unordered_map<std::string, ImageInfo, Hash, std::equal_to<>>& Table() {
    static auto* t = new std::unordered_map<std::string, ImageInfo, Hash, std::equal_to<>>;
    return *t;
}
} // namespace

void Register(std::string id, ImageInfo info) {
    Table()[std::move(id)] = info;
}

std::optional<ImageInfo> Find(std::string_view id) {
    auto it = Table().find(id);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

Vec2 WorldSize(std::string_view id) {
    auto info = Find(id);
    if (!info || info->pixelWidth <= 0 || info->pixelHeight <= 0) return {1, 1};
    return info->WorldSize();
}

void Clear() {
    Table().clear();
}

} // namespace Engine::Images
