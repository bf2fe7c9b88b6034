// What a frame draws, in order: the world renderers a camera shows (back to front), then the UI
// graphics of the canvases (back to front). Back ends walk this list; the headless recorder keeps
// it for tests.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Camera;

enum class DrawKind { Sprite, Mesh, WorldText, UIImage, UIText };

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    Component* component = nullptr; // valid until objects change; cast by kind
    SortKey sortKey{};              // world items
    float z = 0;                    // world items
    int canvasOrder = 0;            // UI items: the root canvas's sorting order
    Bounds worldBounds{};           // world items
    Rect screenRect{};              // UI items, screen pixels
    Color color = Color::White();   // the colour to draw with, group alpha and button tint applied
};

// World items need a camera (culling mask and view); with none only UI items are listed.
void CollectDrawList(const Camera* camera, std::vector<DrawItem>& out);
// The same from the scene's renderers found once (a frame of several cameras walks the scene once);
// `withUi` false leaves the UI items out.
void CollectDrawList(const Camera* camera, const std::vector<Renderer*>& renderers, bool withUi,
                     std::vector<DrawItem>& out);

} // namespace Engine
