/*
 * Chooses the picture a house figure shows: a new state, or a walk that passes a frame boundary,
 * calls Show, which writes the sprite's name.
 */
#include "world/HouseFigure.h"

#include <cmath>

#include "engine/Time.h"

namespace SF {

void HouseFigure::SetInteger(const std::string& parameter, int value) {
    // Setting the same state again must not reset walked_, or a walk set anew every frame would
    // stay on its first picture.
    if (parameter != "State" || value == state_) return;
    state_ = value;
    walked_ = 0;
    Show();
}

int HouseFigure::GetInteger(const std::string& parameter) const {
    return parameter == "State" ? state_ : 0;
}

void HouseFigure::SetFacingRight(bool right) {
    // The pictures face right.
    if (Engine::SpriteRenderer* sprite = Sprite.Get()) sprite->flipX = !right;
}

bool HouseFigure::FacingRight() const {
    const Engine::SpriteRenderer* sprite = Sprite.Get();
    return !sprite || !sprite->flipX;
}

void HouseFigure::Start() {
    Show();
}

void HouseFigure::Update() {
    if (state_ != kWalkState) return;
    const float before = walked_;
    walked_ += Engine::Time::deltaTime();
    // The sprite is rewritten only when a boundary is crossed: going from 0.17 to 0.19 seconds
    // moves from frame 0 to 1, so _walk2 appears.
    if (std::floor(before / kWalkFrame) != std::floor(walked_ / kWalkFrame)) Show();
}

void HouseFigure::Show() {
    Engine::SpriteRenderer* sprite = Sprite.Get();
    if (!sprite || Pictures.empty()) return;
    if (state_ != kWalkState) {
        sprite->sprite = Pictures + "_stand";
        return;
    }
    const int frame = static_cast<int>(std::floor(walked_ / kWalkFrame));
    sprite->sprite = Pictures + (frame % 2 == 0 ? "_walk1" : "_walk2");
}

} // namespace SF
