// What the engine knows of an image without drawing it: its size. Back ends register what they
// load; headless runs and tests register sizes by hand. Sprites size themselves from here.
#pragma once

#include <filesystem>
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

// The size a picture file declares, read from its header without decoding it: a PNG's IHDR chunk
// or the width and height of an SVG's root element (numbers, optionally in "px"). None for other
// formats or a file that does not say.
std::optional<ImageInfo> ReadDeclaredSize(const std::filesystem::path& file);
// Registers every PNG and SVG under `root` by its id (its path below root without the extension),
// so headless runs size sprites from the same files the window draws. Returns how many it found.
int RegisterFolder(const std::filesystem::path& root);

} // namespace Engine::Images
