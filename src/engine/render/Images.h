// What the engine knows of an image without drawing it: its size. Back ends register what they
// load; headless runs and tests register sizes by hand. Sprites size themselves from here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace Engine::Images {

struct ImageInfo {
    int pixelWidth = 0;
    int pixelHeight = 0;
    float pixelsPerUnit = 100; // world units per pixel = 1 / pixelsPerUnit
    Vec2 WorldSize() const {
        const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
        return {static_cast<float>(pixelWidth) / ppu, static_cast<float>(pixelHeight) / ppu};
    }
};

void Register(std::string id, ImageInfo info);
std::optional<ImageInfo> Find(std::string_view id);
// The size of an image in world units; an unknown (or empty) id counts as one unit square, so
// code that divides by a sprite's size never divides by zero.
Vec2 WorldSize(std::string_view id);
void Clear();

} // namespace Engine::Images
