/*
 * Finds out at run time whether the graphic is an image or a text, then writes only its alpha.
 */
#include "framework/toolkit/RendererExtensions.h"

namespace KX::QoExtensions {

void UIExtensions::SetAlpha(Engine::Graphic& graphic, float alpha) {
    if (auto* image = dynamic_cast<Engine::UIImage*>(&graphic))
        image->color.a = alpha;
    else if (auto* text = dynamic_cast<Engine::UIText*>(&graphic))
        text->color.a = alpha;
}

} // namespace KX::QoExtensions
