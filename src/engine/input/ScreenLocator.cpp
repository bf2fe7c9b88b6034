/*
 * Turns an object name into a screen point through one replaceable function, which starts as
 * ByTransform and goes back to it when SetScreenLocator is given an empty one.
 */
#include "engine/input/ScreenLocator.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

// The centre of a UI rectangle, or the world position seen through the main camera.
std::optional<Vec3> ByTransform(std::string_view name) {
    GameObject* o = GameObject::Find(name);
    if (!o) return std::nullopt;
    if (UI::CanvasOf(*o)) {
        const Rect r = UI::ScreenRect(*o);
        // The centre is worked out per axis: x 100 with width 40 gives 120.
        return Vec3{r.x + r.width / 2, r.y + r.height / 2, 0};
    }
    if (Camera* camera = Camera::main()) {
        Vec3 p = camera->WorldToScreenPoint(o->transform().Position());
        return Vec3{p.x, p.y, 0};
    }
    // With no main camera the world position is returned unchanged, z included.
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
