// Puts every presentation model back to its first state: screen, layers, materials, image sizes,
// controllers, text metrics, cameras, pointer. ResetEngine calls it after the world is cleared.
#pragma once

namespace Engine {
void ResetPresentation();
}
