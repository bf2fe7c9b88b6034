// See MatchText.h.
#include "match/ui/MatchText.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "engine/render/Text.h"
#include "framework/text/TFX.h"

namespace SF::MatchText {

// Turns numbers, string keys and clock readings into the text the match screens show, and types a
// line into a label. The header's templated T passes its values through the Str overloads first,
// so both forms of T end in the same lookup and the same fallback.
std::string Str(int v) {
    return std::to_string(v);
}

std::string Str(float v) {
    // The default number format: as short as it reads back.
    return fmt::format("{}", v);
}

// The key leads the list and the parameters follow in their order; when the lookup throws, the
// bare key comes back without them.
std::string T(std::string_view key, const std::vector<std::string>& params) {
    std::vector<std::string> keys;
    keys.reserve(params.size() + 1);
    keys.emplace_back(key);
    keys.insert(keys.end(), params.begin(), params.end());
    try {
        return BW::I18n::T(std::span<const std::string>(keys));
    } catch (const std::exception& e) {
        Engine::Log::Warning(fmt::format("match screens: no UI strings yet for {} ({})", key, e.what()));
        return std::string(key);
    }
}

std::string Clock(float seconds) {
    // Zero and negative readings show 00:00; 75.9 is cut to 75 and shows 01:15.
    const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

// Rounds to the nearest whole number, so 0.256 gives 26%.
std::string Percent(float fraction) {
    return fmt::format("{}%", static_cast<int>(std::lround(fraction * 100)));
}

void TypeSlow(Engine::WorldText* label, const std::string& text, std::function<void()> then) {
    if (!label) {
        if (then) then();
        return;
    }
    float perChar = 0.04f, pause = 0.02f;
    if (SFManager* root = SFManager::I(); root && root->UISettings) {
        perChar = root->UISettings->TextCharWriteSpeedSlow;
        pause = root->UISettings->TextCharInducedPause;
    }
    label->SetText("");
    BW::TFX::RevealCharactersConfig reveal(label, text, perChar, pause);
    reveal.CallbackOnCompletionAfterPause = std::move(then);
    BW::TFX::RevealCharacters(std::move(reveal));
}

} // namespace SF::MatchText
