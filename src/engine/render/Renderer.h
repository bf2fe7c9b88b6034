// Things drawn in the world: the renderer base (sorting, culling layer, material, bounds), sorting
// groups, sprites and meshes. Back ends read these fields; game code sets them.
//
//   SortKey         how two renderers compare, back to front
//   Renderer        sorting layer and order, object layer, material, world bounds
//   SortingGroup    sorts a whole subtree as one block (a figure with body, shadow and label)
//   SpriteRenderer  image id, colour, flips, drawn size (simple, sliced, tiled)
//   MeshRenderer    a mesh (the match figures), its local bounds, the off-screen update flag
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace Engine {

// Sorting layer index and order of the nearest sorting group (or of the renderer itself when it
// is in none), then the renderer's own inside that group. Compared in that order; the larger key
// draws in front. Depth (z) breaks ties, nearer in front.
struct SortKey {
    int groupLayer = 0;
    int groupOrder = 0;
    int layer = 0;
    int order = 0;
    friend auto operator<=>(const SortKey&, const SortKey&) = default;
};

class SortingGroup : public Component {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

class Renderer : public Component {
  public:
    Renderer() = default;
    Renderer(const Renderer& other);

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    int layer = 0; // object layer (Layers::NameToLayer), tested against cameras' culling masks

    // The material shared with other renderers, or null for the back end's default.
    std::shared_ptr<Material> sharedMaterial;
    // This renderer's own material: a copy of the shared one made on first use (a fresh default
    // material when there is none). Later calls return the same instance.
    Material& material();
    bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // The material the back end draws with.
    const Material* CurrentMaterial() const {
        return ownMaterial_ ? ownMaterial_.get() : sharedMaterial.get();
    }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // Box around what the renderer covers, in world space.
    virtual Bounds bounds() const = 0;
    SortKey sortKey() const;

  private:
    std::shared_ptr<Material> ownMaterial_;
};

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
  public:
    std::string sprite; // image id, empty for none
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Drawn size in local units for sliced and tiled sprites; a simple sprite draws at its image size.
    Vec2 size{1, 1};

    Vec2 DrawnSize() const;
    // The sprite is centred on its object; the bounds follow the object's position, rotation and scale.
    Bounds bounds() const override;
};

class MeshRenderer : public Renderer {
  public:
    std::string mesh; // mesh id
    bool skinned = false;
    bool updateWhenOffscreen = false;
    Bounds localBounds{{0, 0, 0}, {1, 1, 1}};

    Bounds bounds() const override;
};

// World box of a local box under a transform (all eight corners, so rotation widens it).
Bounds TransformBounds(const Transform& transform, const Bounds& local);

} // namespace Engine
