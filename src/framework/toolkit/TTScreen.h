// The toolkit's pointer, screen, sprite-fitting and animator helpers.
#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace BW::TT {

// Whether a UI raycast from the pointer hits anything. Every caller passes no tag; with one, only
// hits carrying that tag count.
bool IsPointerOverUIObject(std::string_view filteringTag = {});
// Any of the element's four corners outside (0, 0, screen width, screen height).
bool IsOutOfScreen(const Engine::GameObject& uiElement);
// (-width / 2, -height / 2, width, height) of the screen in pixels.
Engine::Rect ScreenRect();
// Scales the sprite to cover the main camera's view along its longer side, moved to the origin.
void FitSpriteToCamera(Engine::Transform& spriteTransform, const Engine::SpriteRenderer& spriteBgnd);
// Multiplies the background's y scale by the height of `text` over that of "A sample text"; the
// text component is left showing `text`.
void FitImageToText(Engine::Text& textComponent, const std::string& text,
                    Engine::SpriteRenderer& backgroundImage);

bool ContainsParam(const Engine::Animator& animator, std::string_view paramName);

} // namespace BW::TT
