// The bundled pictures as the window back end's image library (SDL2_image) reads them: every SVG
// under assets/images loads, at the size its file declares, and draws something. With
// $SKATEFABLE_TEST_SHOTS set, each one is also written there as art/<id>.png, for
// tools/art_sheet.py --raster to lay out what the game really shows.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/Images.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pixels that are not fully transparent.
int Drawn(SDL_Surface* s) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return 0;
    int n = 0;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0) ++n;
    }
    SDL_FreeSurface(argb);
    return n;
}

TEST(ArtTest, EverySvgUnderTheImagesFolderLoadsAtItsSizeAndDrawsSomething) {
    const fs::path root = fs::path(SKATEFABLE_SOURCE_DIR) / "assets" / "images";
    const char* shots = std::getenv("SKATEFABLE_TEST_SHOTS");
    std::vector<std::string> failures;
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        ++checked;
        const std::string id = fs::relative(entry.path(), root).replace_extension().generic_string();
        SDL_Surface* s = IMG_Load(entry.path().string().c_str());
        if (!s) {
            failures.push_back(id + ": does not load (" + IMG_GetError() + ")");
            continue;
        }
        // The headless back end sizes sprites from the header alone, so it must agree with the loader.
        const auto size = Engine::Images::ReadDeclaredSize(entry.path());
        if (!size)
            failures.push_back(id + ": declares no size");
        else if (s->w != size->pixelWidth || s->h != size->pixelHeight)
            failures.push_back(id + ": loads at " + std::to_string(s->w) + " x " + std::to_string(s->h) +
                               ", the file says " + std::to_string(size->pixelWidth) + " x " +
                               std::to_string(size->pixelHeight));
        // A file whose shapes the loader cannot draw loads as an empty picture.
        if (Drawn(s) < s->w * s->h / 50) failures.push_back(id + ": loads with almost nothing drawn");
        if (shots && *shots) {
            const fs::path out = fs::path(shots) / "art" / (id + ".png");
            fs::create_directories(out.parent_path());
            IMG_SavePNG(s, out.string().c_str());
        }
        SDL_FreeSurface(s);
    }
    EXPECT_GT(checked, 0) << "no SVG under " << root;
    std::string list;
    for (const auto& f : failures)
        list += "\n  " + f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << checked << " pictures fail:" << list;
}

} // namespace
