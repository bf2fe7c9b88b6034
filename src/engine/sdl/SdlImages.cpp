/*
 * Turns image ids into SDL textures and keeps them until they are cleared. The first request for
 * an id tries the known extensions in order, decodes the file, uploads it and stores an entry; a
 * failed load is stored too, so later requests cost one map lookup and no disk access. Grey copies
 * hang on the same entry and come from a second decode. A separate scan of the images folder
 * registers sizes without making textures.
 */
#include "engine/sdl/SdlImages.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/Images.h"

namespace Engine::Sdl {
namespace {

namespace fs = std::filesystem;

// SVG first: our pictures are drawn as SVG; a PNG or JPEG beside one is an artist's replacement.
constexpr const char* kExtensions[] = {".svg", ".png", ".jpg", ".jpeg", ".bmp", ".tga", ".webp"};

// Measures each pixel centre against the nearest point of a square set kRadius inside the edges,
// which rounds the corners and keeps the sides straight. Halfway down at x = 0, cx is 10, dx is
// -9.5 and inside is 0.5: opaque, in the rim shade. At x = 3 inside is 3.5, so the pixel is white.
// The caller frees the surface.
SDL_Surface* MakeCard() {
    constexpr int kSize = ImageLibrary::kCardSize, kRadius = 10, kRim = 3;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Distance inside the rounded rectangle's edge, in pixels (negative outside).
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(kRadius),
                                        static_cast<float>(kSize - kRadius));
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(kRadius),
                                        static_cast<float>(kSize - kRadius));
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float inside = static_cast<float>(kRadius) - std::sqrt(dx * dx + dy * dy);
            // The half-pixel shift fades pixels whose centres lie within half a pixel of the arc,
            // which smooths the corners. At x = 0, y = 0 inside is about -3.4, so alpha is 0.
            const float alpha = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            const Uint32 shade =
                inside < kRim ? 150 : 255; // a darker rim keeps the card's edge visible on white
            const auto a = static_cast<Uint32>(std::lround(alpha * 255));
            px[y * stride + x] = (a << 24) | (shade << 16) | (shade << 8) | shade;
        }
    }
    return s;
}

} // namespace

// Null is accepted, so a failed texture creation can be passed in unchecked.
void ImageLibrary::Prepare(SDL_Texture* texture) const {
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// When a surface or texture cannot be made, card_ or white_ stays null and its accessor returns
// null.
ImageLibrary::ImageLibrary(SDL_Renderer* renderer, bool smooth) : renderer_(renderer), smooth_(smooth) {
    if (SDL_Surface* card = MakeCard()) {
        card_ = SDL_CreateTextureFromSurface(renderer_, card);
        SDL_FreeSurface(card);
        Prepare(card_);
        // The card is drawn in nine slices at about its own pixel size: no filtering needed.
        if (card_) SDL_SetTextureScaleMode(card_, SDL_ScaleModeNearest);
    }
    if (SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
        *static_cast<Uint32*>(white->pixels) = 0xFFFFFFFFu;
        white_ = SDL_CreateTextureFromSurface(renderer_, white);
        SDL_FreeSurface(white);
        Prepare(white_);
        if (white_) SDL_SetTextureScaleMode(white_, SDL_ScaleModeNearest);
    }
}

// SDL frees a renderer's textures together with the renderer, so this object has to be destroyed
// first.
ImageLibrary::~ImageLibrary() {
    Clear();
    if (card_) SDL_DestroyTexture(card_);
    if (white_) SDL_DestroyTexture(white_);
}

int ImageLibrary::RegisterSizes() {
    const fs::path root = Files::DataFolder() / "images";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return 0;
    int count = 0;
    // The error_code overloads keep the scan from throwing. A failed increment ends the loop,
    // while an error on a single file only skips it, because the next successful increment clears
    // ec.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path& file = it->path();
        std::string ext = file.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(std::begin(kExtensions), std::end(kExtensions), ext) == std::end(kExtensions)) continue;
        // The id is the path below images/ without its extension and with forward slashes on every
        // platform: images/Title/Logo.png gives Title/Logo.
        fs::path rel = fs::relative(file, root, ec);
        if (ec) continue;
        rel.replace_extension();
        int w = 0, h = 0;
        // Decoding is the slow fallback for files whose size cannot be read directly; the surface
        // is freed at once because only its size is wanted.
        if (const auto declared = Images::ReadDeclaredSize(file)) {
            w = declared->pixelWidth;
            h = declared->pixelHeight;
        } else if (SDL_Surface* s = IMG_Load(file.string().c_str())) {
            w = s->w;
            h = s->h;
            SDL_FreeSurface(s);
        }
        if (w <= 0 || h <= 0) continue;
        Images::Register(rel.generic_string(), {w, h});
        ++count;
    }
    return count;
}

// The first extension whose file exists decides the result: if that file cannot be decoded, the
// later extensions are not tried. The caller owns the returned surface.
SDL_Surface* ImageLibrary::LoadSurface(std::string_view id, bool warn) {
    if (id.empty()) return nullptr;
    for (const char* ext : kExtensions) {
        const std::string relative = "images/" + std::string(id) + ext;
        const Files::CheckedPath path = Files::DataPath(relative);
        if (!path) {
            if (warn)
                Log::Warning("images: '" + std::string(id) + "' is not a safe image id (" + path.error +
                             "); drawn as a card");
            return nullptr;
        }
        if (!Files::Exists(path.path)) continue;
        SDL_Surface* s = IMG_Load(path.path.string().c_str());
        if (!s && warn)
            Log::Warning("images: " + path.path.string() + " could not be read (" + IMG_GetError() +
                         "); drawn as a card");
        return s;
    }
    if (warn) Log::Warning("images: no file for '" + std::string(id) + "' under images/; drawn as a card");
    return nullptr;
}

// The entry is stored even without a texture, which is what limits the warnings to one per id
// until Clear. The returned reference survives later insertions, since unordered_map does not move
// its elements when it rehashes.
ImageLibrary::Entry& ImageLibrary::Find(std::string_view id) {
    auto it = entries_.find(id);
    if (it != entries_.end()) return it->second;
    Entry entry;
    if (SDL_Surface* s = LoadSurface(id, true)) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (entry.texture) {
            Prepare(entry.texture);
            // Keep the registered size (and its pixels per unit) when the scan already had it.
            auto known = Images::Find(id);
            // Only the fields other than the pixel size carry over from an earlier registration;
            // width and height are taken from the decoded surface.
            Images::ImageInfo info = known.value_or(Images::ImageInfo{});
            info.pixelWidth = s->w;
            info.pixelHeight = s->h;
            Images::Register(std::string(id), info);
        } else {
            Log::Warning("images: '" + std::string(id) + "' could not be made a texture (" + SDL_GetError() +
                         ")");
        }
        SDL_FreeSurface(s);
    }
    return entries_.emplace(std::string(id), entry).first->second;
}

SDL_Texture* ImageLibrary::Get(std::string_view id) {
    if (id.empty()) return nullptr;
    return Find(id).texture;
}

SDL_Texture* ImageLibrary::Grey(std::string_view id) {
    if (id.empty()) return nullptr;
    Entry& e = Find(id);
    // An image without a texture has no grey copy either. The flag is set before the work starts,
    // so a failure below is not retried on each call.
    if (!e.texture || e.greyTried) return e.grey;
    e.greyTried = true;
    // The pixels are decoded again because the entry keeps only the texture. Warnings are off, as
    // Find has already loaded this id with them on.
    SDL_Surface* s = LoadSurface(id, false);
    if (!s) return nullptr;
    // One known pixel layout makes the shifts below valid whatever format the file decoded to.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return nullptr;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them beyond w pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The weights add up to 256, so the shift by 8 keeps white at 255, and pure red
            // becomes 255 * 54 >> 8 = 53. Alpha is carried over unchanged.
            const Uint32 l = (r * 54 + g * 183 + b * 19) >> 8; // Rec. 709 luminance
            row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(argb);
    e.grey = SDL_CreateTextureFromSurface(renderer_, argb);
    SDL_FreeSurface(argb);
    Prepare(e.grey);
    return e.grey;
}

// Pointers handed out earlier by Get and Grey dangle after this. The card and the white texture
// stay.
void ImageLibrary::Clear() {
    for (auto& [id, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.grey) SDL_DestroyTexture(e.grey);
    }
    entries_.clear();
}

// Ids remembered as missing are not counted, nor are grey copies.
std::size_t ImageLibrary::LoadedCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](auto& kv) { return kv.second.texture != nullptr; }));
}

} // namespace Engine::Sdl
