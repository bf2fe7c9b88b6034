// Colour and visibility helpers on the render and UI models.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace KX::QoExtensions {

struct SpriteExtensions {
    // Only the alpha changes.
    static void SetAlpha(Engine::SpriteRenderer& sprite, float alpha) { sprite.color.a = alpha; }
    // The colour's own alpha is ignored: `alpha` is used.
    static void SetColor(Engine::SpriteRenderer& sprite, Engine::Color color, float alpha) {
        sprite.color = {color.r, color.g, color.b, alpha};
    }
};

struct UIExtensions {
    static void SetAlpha(Engine::UIImage& image, float alpha) { image.color.a = alpha; }
    static void SetAlpha(Engine::UIText& text, float alpha) { text.color.a = alpha; }
    // Any UI graphic with a colour of its own (images and texts); others are left alone.
    static void SetAlpha(Engine::Graphic& graphic, float alpha);
};

} // namespace KX::QoExtensions

namespace BW {

struct RendererExtensions {
    // The renderer's world box meets the camera's view volume.
    static bool IsVisibleFrom(const Engine::Renderer& renderer, const Engine::Camera& camera) {
        return camera.IsVisible(renderer.bounds());
    }
};

} // namespace BW
