/*
 * Copies the main camera's x, y and roll onto the object, keeping the object's own z.
 */
#include "story/ScreenAnchor.h"

#include "engine/render/Camera.h"

namespace SF {

void ScreenAnchor::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Vec3 eye = camera->transform().Position();
    Engine::Transform& t = transform();
    t.SetPosition({eye.x, eye.y, t.Position().z});
    // Zoomed in to 2.7 against a reference of 5.4, k is 0.5.
    const float k = referenceSize > 0 ? camera->orthographicSize / referenceSize : 1;
    t.localScale = {k, k, 1};
    t.localEulerAngles.z = camera->transform().localEulerAngles.z;
}

} // namespace SF
