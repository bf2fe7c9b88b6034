// Where a named object sits on the screen, for scripted clicks and the auto-player.
// The render/UI layer registers the real answer (camera projection, UI rectangles); until then
// the object's world position is taken as its screen position.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/Math.h"

namespace Engine {

// Returns the screen point (top-left origin, y down) of the active object of that name, or
// nothing when no such object is on screen.
using ScreenLocator = std::function<std::optional<Vec3>(std::string_view objectName)>;

// An empty function puts the default back.
void SetScreenLocator(ScreenLocator locator);
std::optional<Vec3> LocateOnScreen(std::string_view objectName);

} // namespace Engine
