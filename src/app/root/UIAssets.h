// The two catalogue assets the game root holds for the whole game: the UI settings (text
// speeds, tag replacements, the palette, named images) and the named-image catalogues.
//
// config/ui_settings.json: the fields below by name; colours as "#RRGGBB" or "#RRGGBBAA".
// config/images.json, config/task_images.json:
//   {"FallbackSprite": "ui/missing", "Images": [{"Name": "HAPPY", "Image": "mood/happy"}, ...]}
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ConfigAssets.h"
#include "engine/Math.h"

namespace SF {

class GlobalUISettings {
  public:
    struct NameImage {
        std::string Id;
        std::string Image; // image id
    };

    // Seconds per character; the settings screen's text-speed toggle rewrites all three.
    float TextCharWriteSpeedFast = 0.01f;
    float TextCharWriteSpeedSlow = 0.02f;
    float TextCharInducedPause = 0.025f;
    std::string ReplaceForBoldTagOpen, ReplaceForBoldTagClose;
    std::string ReplaceForMarkTagOpen, ReplaceForMarkTagClose;
    std::string ReplaceForItalicTagOpen, ReplaceForItalicTagClose;
    float SlowdownOnSpecialTag = 1;

    Engine::Color Dark, Yellowish, Yellow, Blueish, PaleBlueish, Reddish, PaleReddish, Greenish, PaleGreenish,
        DarkOverlay, Gray, MidnightBlue, Indigo, Purple, Red, VioletRed, HotPink, PeachPuff, Turquoise, Green,
        Pistacho, Lime, YellowGorse, LightGoldenYellow;

    std::vector<NameImage> NamedImages;
};

// "No image with name " + name, outside Production.
class ImageLookupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ImageConfiguration {
  public:
    struct ImageByName {
        std::string Name;
        std::string Image; // image id
    };

    std::vector<ImageByName> Images;
    std::string FallbackSprite;

    // The first entry whose name equals `name` ignoring case. None: in Production a log line and
    // a new entry holding the fallback sprite (not added to the list); otherwise ImageLookupError.
    ImageByName GetImageByName(std::string_view name) const;
    ImageByName GetImageByName(std::string_view name, bool production) const;
};

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHexColor(std::string_view text, Engine::Color& out);

void ReadConfig(const Engine::ConfigReader& r, GlobalUISettings::NameImage& out);
void ReadConfig(const Engine::ConfigReader& r, GlobalUISettings& out);
void ReadConfig(const Engine::ConfigReader& r, ImageConfiguration::ImageByName& out);
void ReadConfig(const Engine::ConfigReader& r, ImageConfiguration& out);

} // namespace SF
