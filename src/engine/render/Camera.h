// The camera model: what part of the world a back end draws into which part of the screen.
// A camera looks along +z from its transform's position (the game's cameras sit at negative z);
// its world z rotation rolls the view. Viewport coordinates run 0..1 over the camera's viewport
// rectangle; screen coordinates are pixels, origin bottom-left (see Screen.h); the z of a viewport
// or screen point is the distance in front of the camera.
#pragma once

#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Layers.h"

namespace Engine {

class Renderer;

class Camera : public Component {
  public:
    bool orthographic = true;
    float orthographicSize = 5; // half the view's height in world units
    float fieldOfView = 60;     // vertical, degrees, for perspective cameras
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1}; // viewport on the screen, normalised
    float depth = 0;       // cameras draw in increasing depth
    LayerMask cullingMask = kEverything;
    Color backgroundColor = Color::Black();
    // A point the view is aimed at, for back ends that draw in 3D; the conversions below ignore it.
    bool hasLookAt = false;
    Vec3 lookAtPoint{};

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rectangle (1 for an empty one).
    float aspect() const;
    // Half extents of the view at a distance in front of the camera (the ortho size for orthographic).
    Vec2 HalfViewSize(float distance) const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

    // True when the box meets the view volume (between the clip planes). Touching counts.
    bool IsVisible(const Bounds& worldBounds) const;
    // The renderer is drawn by this camera: enabled on an active object, on a layer of the culling
    // mask, and its bounds in view.
    bool Renders(const Renderer& renderer) const;

    bool RendersLayer(int layer) const;
    void ShowLayer(std::string_view layerName);
    void HideLayer(std::string_view layerName);

    // The enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in increasing depth (then in the order they were enabled).
    static std::vector<Camera*> allCameras();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // World offset to view space (camera-relative, unrolled).
    Vec3 ToView(Vec3 world) const;
    Vec3 FromView(Vec3 view) const;
};

namespace Presentation {
void ResetCameras();
}

} // namespace Engine
