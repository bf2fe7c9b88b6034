#include "engine/input/ScreenLocator.h"

#include "engine/GameObject.h"

namespace Engine {
namespace {

std::optional<Vec3> ByTransform(std::string_view name) {
    GameObject* o = GameObject::Find(name);
    if (!o) return std::nullopt;
    return o->transform().Position();
}

ScreenLocator& Current() {
    static ScreenLocator locator = ByTransform;
    return locator;
}

} // namespace

void SetScreenLocator(ScreenLocator locator) {
    Current() = locator ? std::move(locator) : ScreenLocator(ByTransform);
}

std::optional<Vec3> LocateOnScreen(std::string_view objectName) {
    return Current()(objectName);
}

} // namespace Engine
