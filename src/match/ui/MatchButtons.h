// The buttons of the match screens: a card with a picture, a label under it, the key and pad
// button that press it in a corner, and (for the jammer's orders) a cost label over the picture;
// and the grid navigation of a screen laid out in rows of buttons.
#pragma once

#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "framework/input/InputCollectRaise.h"

namespace SF::MatchButtons {

struct Parts {
    SpriteButton* button = nullptr;
    Engine::WorldText* label = nullptr;
    Engine::SpriteRenderer* picture = nullptr;
    Engine::WorldText* hint = nullptr;
    Engine::WorldText* cost = nullptr;
};

// A button at `at` of `size` under `parent`, with `picture` (an image id; "" for none) scaled to
// `pictureScale`, the label text `label` and a corner hint ("Q  LB"). `order` is its sorting order.
Parts Make(Engine::GameObject& parent, const std::string& name, Engine::Vec2 at, Engine::Vec2 size,
           const std::string& picture, float pictureScale, const std::string& label, const std::string& hint,
           std::function<void()> onClick, int order);

// Adds a reaction to `context` that presses `button` when `event` comes, focus or not.
void Bind(BW::InputReactionConfig& context, BW::InputTypeEvent event, SpriteButton* button);

// Arrow keys and the pad's directions move the focus across rows of buttons: left and right
// within a row, up and down to the nearest button of the next row (by position on the screen).
void UseGrid(BW::InputReactionConfig& context, std::vector<std::vector<Engine::Ref<SpriteButton>>> rows);

} // namespace SF::MatchButtons
