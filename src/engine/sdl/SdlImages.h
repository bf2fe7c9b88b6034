// Images for the window: sprite textures loaded by image id from the data folder's images/
// ("Title/Logo" -> images/Title/Logo.png, or .jpg, .jpeg, .bmp, .tga, .webp), their grey copies
// for the black-and-white filter, and the generated card a missing image is drawn as. Loading
// registers the image's size with Engine::Images, so sprites size themselves from the real file.
// Nothing here fails: an id that names no file (or an unsafe path) is remembered as missing and
// drawn as a card, with one warning per id.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine::Sdl {

class ImageLibrary {
  public:
    // `smooth`: linear filtering when scaled; the software renderer draws far faster without it.
    explicit ImageLibrary(SDL_Renderer* renderer, bool smooth = true);
    ~ImageLibrary();
    ImageLibrary(const ImageLibrary&) = delete;
    ImageLibrary& operator=(const ImageLibrary&) = delete;

    // Registers the size of every image under images/ with Engine::Images (PNG sizes are read
    // from the header; other formats are decoded once). Returns how many were found.
    int RegisterSizes();

    // The texture of an image id, loaded on first use; null when there is no such image.
    SDL_Texture* Get(std::string_view id);
    // The same image in grey (luminance), made on first use; null when there is no such image.
    SDL_Texture* Grey(std::string_view id);
    // A white card with a darker rim and rounded corners: tinted, it stands in for a missing image.
    SDL_Texture* Card() const { return card_; }
    static constexpr int kCardSize = 64; // texels a side
    // Where the card is plain white (a texel centre of its middle, u and v alike).
    static constexpr float kCardWhiteUv = (kCardSize / 2 + 0.5f) / kCardSize;
    // A 1x1 white texture for filled shapes drawn through the textured path.
    SDL_Texture* White() const { return white_; }

    // Every texture goes; the next use loads again (the data folder changed, tests).
    void Clear();
    std::size_t LoadedCount() const;

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Texture* grey = nullptr;
        bool greyTried = false;
    };
    SDL_Surface* LoadSurface(std::string_view id, bool warn);
    Entry& Find(std::string_view id);

    void Prepare(SDL_Texture* texture) const;

    SDL_Renderer* renderer_;
    bool smooth_ = true;
    SDL_Texture* card_ = nullptr;
    SDL_Texture* white_ = nullptr;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_; // looked up without a copy
};

} // namespace Engine::Sdl
