/*
 * Fills the UI settings and the image catalogues from a config reader, and looks up catalogue
 * entries by name. Colours pass from JSON text through ColorField and ParseHexColor into Color
 * channels, and bad values are reported to the reader under their field name. Lookups work on the
 * loaded list without changing it. The outcome of a miss depends on the Production switch, taken
 * from the game root or passed in by the caller.
 */
#include "app/root/UIAssets.h"

#include <cctype>

#include "app/root/SFManager.h"
#include "engine/Strings.h"
#include "framework/debug/Qologger.h"

namespace SF {
namespace {

using Engine::Strings::Upper;

// Gives 0 to 15, or -1 for any other character, so callers must test for a negative result before
// combining digits: 'b' gives 1 + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The failure names the full path when the reader is inside a nested value ("outer.Dark") and the
// bare field name at the top level, where the path is empty.
void ColorField(const Engine::ConfigReader& r, std::string_view name, Engine::Color& out) {
    const auto text = r.Field<std::string>(name);
    if (!ParseHexColor(text, out))
        r.Fail(r.Path().empty() ? std::string(name) : r.Path() + "." + std::string(name),
               "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

} // namespace

// Writes out only after every pair has parsed, so a bad string leaves the caller's colour as it
// was. "#FF8000" gives 255, 128 and 0, that is 1, about 0.502 and 0, with alpha 1.
bool ParseHexColor(std::string_view text, Engine::Color& out) {
    // These two lengths leave three or four whole pairs after the '#', which keeps text[i + 1]
    // inside the string and c below 4 in the loop.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // The fourth channel keeps this 1 when the text has no alpha pair, which makes "#RRGGBB"
    // opaque.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Depends on the live root through InProduction(); pass the flag to the other overload to get a
// result independent of it.
ImageConfiguration::ImageByName ImageConfiguration::GetImageByName(std::string_view name) const {
    return GetImageByName(name, InProduction());
}

// Scans the list in order and folds both sides to upper case, so of two entries "Happy" and
// "HAPPY" the later one is unreachable.
ImageConfiguration::ImageByName ImageConfiguration::GetImageByName(std::string_view name,
                                                                   bool production) const {
    const std::string wanted = Upper(name);
    for (const ImageByName& entry : Images)
        if (Upper(entry.Name) == wanted) return entry;
    if (!production) throw ImageLookupError("No image with name " + std::string(name));
    KX::Debugging::Qologger::Log("GetImageByName", "No image with name " + std::string(name));
    // Keeps the caller's spelling of the name. As the list is not extended, the same missing name
    // is logged again at each lookup.
    return {std::string(name), FallbackSprite};
}

void ReadConfig(const Engine::ConfigReader& r, GlobalUISettings::NameImage& out) {
    r.Field("Id", out.Id);
    r.Field("Image", out.Image);
}

// The range checks look at the values already stored in out, so they have to follow the reads of
// those fields.
void ReadConfig(const Engine::ConfigReader& r, GlobalUISettings& out) {
    r.Field("TextCharWriteSpeedFast", out.TextCharWriteSpeedFast);
    r.Field("TextCharWriteSpeedSlow", out.TextCharWriteSpeedSlow);
    r.Field("TextCharInducedPause", out.TextCharInducedPause);
    r.Field("ReplaceForBoldTagOpen", out.ReplaceForBoldTagOpen);
    r.Field("ReplaceForBoldTagClose", out.ReplaceForBoldTagClose);
    r.Field("ReplaceForMarkTagOpen", out.ReplaceForMarkTagOpen);
    r.Field("ReplaceForMarkTagClose", out.ReplaceForMarkTagClose);
    r.Field("ReplaceForItalicTagOpen", out.ReplaceForItalicTagOpen);
    r.Field("ReplaceForItalicTagClose", out.ReplaceForItalicTagClose);
    r.Field("SlowdownOnSpecialTag", out.SlowdownOnSpecialTag);
    // The typewriter divides by these; a zero or negative speed would stall or race it.
    for (auto [name, value] : {std::pair{"TextCharWriteSpeedFast", out.TextCharWriteSpeedFast},
                               std::pair{"TextCharWriteSpeedSlow", out.TextCharWriteSpeedSlow},
                               std::pair{"SlowdownOnSpecialTag", out.SlowdownOnSpecialTag}})
        if (!(value > 0)) r.Fail(name, "must be above 0");
    // Zero is allowed here, unlike for the speeds above: it means no extra pause.
    if (out.TextCharInducedPause < 0) r.Fail("TextCharInducedPause", "must not be negative");
    ColorField(r, "Dark", out.Dark);
    ColorField(r, "Yellowish", out.Yellowish);
    ColorField(r, "Yellow", out.Yellow);
    ColorField(r, "Blueish", out.Blueish);
    ColorField(r, "PaleBlueish", out.PaleBlueish);
    ColorField(r, "Reddish", out.Reddish);
    ColorField(r, "PaleReddish", out.PaleReddish);
    ColorField(r, "Greenish", out.Greenish);
    ColorField(r, "PaleGreenish", out.PaleGreenish);
    ColorField(r, "DarkOverlay", out.DarkOverlay);
    ColorField(r, "Gray", out.Gray);
    ColorField(r, "MidnightBlue", out.MidnightBlue);
    ColorField(r, "Indigo", out.Indigo);
    ColorField(r, "Purple", out.Purple);
    ColorField(r, "Red", out.Red);
    ColorField(r, "VioletRed", out.VioletRed);
    ColorField(r, "HotPink", out.HotPink);
    ColorField(r, "PeachPuff", out.PeachPuff);
    ColorField(r, "Turquoise", out.Turquoise);
    ColorField(r, "Green", out.Green);
    ColorField(r, "Pistacho", out.Pistacho);
    ColorField(r, "Lime", out.Lime);
    ColorField(r, "YellowGorse", out.YellowGorse);
    ColorField(r, "LightGoldenYellow", out.LightGoldenYellow);
    r.Optional("NamedImages", out.NamedImages);
}

// The name is stored as written and duplicates are not checked here; case is folded only at
// lookup.
void ReadConfig(const Engine::ConfigReader& r, ImageConfiguration::ImageByName& out) {
    r.Field("Name", out.Name);
    r.Field("Image", out.Image);
}

void ReadConfig(const Engine::ConfigReader& r, ImageConfiguration& out) {
    r.Field("FallbackSprite", out.FallbackSprite);
    r.Optional("Images", out.Images);
}

} // namespace SF
