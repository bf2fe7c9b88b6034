// A data folder of its own for a window test, with images drawn pixel by pixel: set as the data
// folder while it lives, removed with everything in it afterwards.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Files.h"

namespace Testing {

class ImageFolder {
  public:
    explicit ImageFolder(const std::string& name)
        : root_(std::filesystem::temp_directory_path() /
                ("skatefable-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "images");
        Engine::Files::SetDataFolder(root_);
    }
    ~ImageFolder() {
        Engine::Files::SetDataFolder({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ImageFolder(const ImageFolder&) = delete;
    ImageFolder& operator=(const ImageFolder&) = delete;

    // images/ID.png, `width` x `height`, each pixel `argb(x, y)` (0xAARRGGBB, y down).
    template <class Argb> void Write(const std::string& id, int width, int height, Argb argb) {
        const std::filesystem::path file = root_ / "images" / (id + ".png");
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                px[y * (s->pitch / 4) + x] = argb(x, y);
        EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

  private:
    std::filesystem::path root_;
};

} // namespace Testing
