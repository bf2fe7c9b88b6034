// Canvases and UI rectangles. A canvas covers the screen (overlay mode, the only one the game
// uses); its scaler sets how many screen pixels a canvas unit takes. Objects below a canvas are
// placed by their Transform::rect fields: anchors (in the parent's rectangle), pivot, size delta
// and anchored position; localPosition x/y adds to the anchored position (so a slide tween on
// either moves the element) and localScale scales about the pivot. Rotation is not applied.
//
//   Canvas, CanvasScaler, CanvasGroup
//   UI::GetWorldCorners, UI::ScreenRect, UI::RectSize, UI::CanvasOf
#pragma once

#include <array>

#include "engine/GameObject.h"

namespace Engine {

class Canvas : public Component {
  public:
    int sortingOrder = 0; // canvases draw (and take the pointer) in increasing order

    // Screen pixels per canvas unit: the scaler's factor on this object, else 1.
    float scaleFactor() const;
    // Canvas units covering the screen.
    Vec2 size() const;
    // The outermost canvas above (or at) this one; nested canvases sort with their root.
    Canvas* rootCanvas();
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
  public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height, between them a blend (in log space, so that halving one
    // side and doubling the other cancel out).
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1; // ConstantPixelSize

    float ComputeScaleFactor(Vec2 screenSize) const;
    float scaleFactor() const;
};

// Alpha, interactivity and pointer blocking for a subtree; nested groups multiply.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false; // groups above this one stop counting

    // Product of the alphas of the enabled groups on the object and above it.
    static float EffectiveAlpha(const GameObject& object);
    static bool IsInteractable(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
};

namespace UI {

// The nearest canvas at or above the object, or null (then the rectangles are taken relative to
// the whole screen at one pixel per unit).
Canvas* CanvasOf(const GameObject& object);
// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
std::array<Vec3, 4> GetWorldCorners(const GameObject& object);
// Box around the corners, in screen pixels.
Rect ScreenRect(const GameObject& object);
// The rectangle's size in its own units (before any scale).
Vec2 RectSize(const GameObject& object);
// The rectangle in its own units, relative to its pivot.
Rect LocalRect(const GameObject& object);

} // namespace UI
} // namespace Engine
