// The cream sheet the story's pages share (the news, the diary, the ending): the sheet, its dark
// band across the top with the page's title on it, ink labels, and the few colours they use.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Text.h"

namespace SF::PageSheet {

inline constexpr Engine::Color kSheet{1.0f, 0.96f, 0.88f, 1};
inline constexpr Engine::Color kInk{0.12f, 0.11f, 0.14f, 1};
inline constexpr Engine::Color kGold{0.98f, 0.76f, 0.2f, 1};
inline constexpr Engine::Color kFrame{0.93f, 0.86f, 0.74f, 1};

// A sheet of `size` centred at `at` under `parent`, with a band `band` tall along its top edge and
// the title label `titleName` on it (sorting orders `order`, + 1 and + 2). Returns the title.
Engine::WorldText& Sheet(Engine::GameObject& parent, Engine::Vec2 at, Engine::Vec2 size, float band,
                         const std::string& titleName, float titleSize, Engine::Color titleColour, int order);

// A centred label in ink; `width` > 0 wraps it.
Engine::WorldText& InkLabel(Engine::GameObject& parent, const std::string& name, Engine::Vec2 at, float size,
                            float width, int order);

} // namespace SF::PageSheet
