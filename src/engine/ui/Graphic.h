// Things drawn on a canvas: the graphic base (pointer target flag, material, the tint a button's
// state transition sets), images and texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Text.h"
#include "engine/ui/Canvas.h"

namespace Engine {

class Graphic : public Component {
  public:
    // Takes the pointer (and so hides what is under it) when true.
    bool raycastTarget = true;
    std::shared_ptr<Material> material;
    // Multiplied into the colour by the back end; set by button state transitions, white otherwise.
    Color tint = Color::White();

    Canvas* canvas() const { return UI::CanvasOf(gameObject()); }
    // The canvas groups' alpha above this graphic (its own colour's alpha not included).
    float groupAlpha() const { return CanvasGroup::EffectiveAlpha(gameObject()); }

    // Enabled graphics on active objects, in the order they were enabled.
    static std::vector<Graphic*> activeGraphics();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

class UIImage : public Graphic {
  public:
    std::string sprite; // image id, empty for a plain colour box
    Color color = Color::White();
};

// A text on a canvas. It wraps at its rectangle's width (when word wrapping is on) and its block
// is centred on the rectangle's centre.
class UIText final : public Graphic, public Text {
  public:
    Component& component() override { return *this; }

  protected:
    float LayoutWidth() const override { return UI::RectSize(gameObject()).x; }
};

namespace Presentation {
void ResetGraphics();
}

} // namespace Engine
