// See MatchImages.h.
#include "match/ui/MatchImages.h"

#include <exception>
#include <optional>

#include "app/root/UIAssets.h"
#include "engine/ConfigAssets.h"
#include "engine/Log.h"

namespace SF::MatchImages {

namespace {
// Kept apart from Catalogue so that Reset can empty the slot without causing a load.
std::optional<ImageConfiguration>& Stored() {
    static std::optional<ImageConfiguration> catalogue;
    return catalogue;
}
// Loads on first use. A failed load stores an empty catalogue, so the file is neither read nor
// reported again until Reset.
std::optional<ImageConfiguration>& Catalogue() {
    std::optional<ImageConfiguration>& catalogue = Stored();
    if (!catalogue) {
        try {
            catalogue = Engine::LoadConfig<ImageConfiguration>("match_images");
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("match: config/match_images.json could not be read: ") + e.what());
            catalogue = ImageConfiguration{};
            catalogue->FallbackSprite = "ui/missing";
        }
    }
    return catalogue;
}
} // namespace

// An exception from the lookup is logged and answered with the catalogue's fallback, or
// "ui/missing" if that is blank, so callers always get an id.
std::string Get(std::string_view name) {
    try {
        return Catalogue()->GetImageByName(name, false).Image;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("match: ") + e.what() +
                           " in config/match_images.json; the fallback is shown");
        return Catalogue()->FallbackSprite.empty() ? "ui/missing" : Catalogue()->FallbackSprite;
    }
}

void Reset() {
    Stored().reset();
}

} // namespace SF::MatchImages
