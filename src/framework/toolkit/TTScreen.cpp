/*
 * Answers questions about the pointer, the screen and animator parameters, and scales sprites to a
 * camera view or to a text's height. The queries read engine state at the time of the call and
 * keep nothing between calls. The two fitting functions change the objects passed in, and skip the
 * scaling when the size they would divide by is not positive.
 */
#include "framework/toolkit/TTScreen.h"

#include <vector>

#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace BW::TT {

bool IsPointerOverUIObject(std::string_view filteringTag) {
    std::vector<Engine::UI::UIHit> hits;
    if (!Engine::UI::IsPointerOverUI(&hits)) return false;
    // Without a tag the raycast's own answer is enough; the hit list matters only for filtering.
    if (filteringTag.empty()) return true;
    for (const auto& hit : hits)
        if (hit.tag == filteringTag) return true;
    return false;
}

bool IsOutOfScreen(const Engine::GameObject& uiElement) {
    const Engine::Rect screen{0, 0, static_cast<float>(Engine::Screen::width()),
                              static_cast<float>(Engine::Screen::height())};
    for (const Engine::Vec3& corner : Engine::UI::GetWorldCorners(uiElement))
        if (!screen.Contains({corner.x, corner.y})) return true;
    return false;
}

Engine::Rect ScreenRect() {
    const float w = static_cast<float>(Engine::Screen::width()),
                h = static_cast<float>(Engine::Screen::height());
    // Centred on (0, 0): a 1920 by 1080 screen gives (-960, -540, 1920, 1080).
    return {-w / 2, -h / 2, w, h};
}

void FitSpriteToCamera(Engine::Transform& spriteTransform, const Engine::SpriteRenderer& spriteBgnd) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        Engine::Log::Warning("TT.FitSpriteToCamera: no main camera; the sprite is left as it is");
        return;
    }
    // The orthographic size is half the view's height. With size 5 and aspect 1.6 the view is 16
    // by 10, so width decides, and a sprite 8 wide gets factor 2 on both x and y, which keeps its
    // proportions.
    const float h = 2 * camera->orthographicSize;
    const float w = h * camera->aspect();
    const Engine::Vec3 size = spriteBgnd.bounds().size;
    const float side = w >= h ? size.x : size.y;
    // Written as a negation so that NaN is turned away along with zero, before the division.
    if (!(side > 0)) return; // an empty sprite cannot be fitted
    const float factor = (w >= h ? w : h) / side;
    spriteTransform.SetPosition({0, 0, 0});
    const Engine::Vec3 s = spriteTransform.localScale;
    spriteTransform.localScale = {s.x * factor, s.y * factor, 0};
}

void FitImageToText(Engine::Text& textComponent, const std::string& text,
                    Engine::SpriteRenderer& backgroundImage) {
    // The mesh must be rebuilt after each SetText, before the bounds are read, or the height could
    // belong to the previous text. The real text goes in before the sample is checked, so it is
    // showing even on the early return.
    textComponent.SetText("A sample text");
    textComponent.ForceMeshUpdate();
    const float sample = textComponent.textBounds().size.y;
    textComponent.SetText(text);
    textComponent.ForceMeshUpdate();
    const float measured = textComponent.textBounds().size.y;
    if (!(sample > 0)) return; // no font metrics: nothing to compare with
    // A sample height of 20 and a measured height of 60 triple the y scale, starting from whatever
    // scale is already set.
    backgroundImage.transform().localScale.y *= measured / sample;
}

bool ContainsParam(const Engine::Animator& animator, std::string_view paramName) {
    const Engine::AnimatorController* controller = animator.controller();
    // An animator without a controller has no parameters and gives false; a negative index means
    // the name is not there.
    return controller && controller->ParameterIndex(paramName) >= 0;
}

} // namespace BW::TT
