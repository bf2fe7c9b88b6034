/*
 * Carries the stored settings over to the systems that act on them: audio, render quality and the
 * match hook. The update methods read the shared values through Statics, so a caller changes a
 * value first and calls its update afterwards. Setting a difficulty does both steps itself.
 */
#include "app/SettingsConfig.h"

#include "app/AppLifetime.h"
#include "engine/audio/AudioManager.h"
#include "engine/render/Screen.h"

namespace SF {

SettingsConfig::Values& SettingsConfig::Statics() {
    return TheApp().Settings;
}

void SettingsConfig::UpdateMusicOff() {
    Engine::TheAudio().SetGroupVolume(Engine::AudioGroup::Music, Statics().MusicOff ? 0.0f : 1.0f);
}

// The result does not follow the enum's numbers: 0, 1 and 2 give 3, 1 and 9. The -1 after the
// switch marks a value outside the enum, and the caller tests for it.
int SettingsConfig::SmartnessFor(MatchDifficulty difficulty) {
    switch (difficulty) {
    case MatchDifficulty::HARD:
        return 9;
    case MatchDifficulty::STORY:
        return 1;
    case MatchDifficulty::DEFAULT:
        return 3;
    }
    return -1;
}

void SettingsConfig::SetDifficultyLevelDo(int level, bool /*updateButtons*/) {
    Statics().CurrentMatchDifficulty = static_cast<MatchDifficulty>(level);
    const int smartness = SmartnessFor(static_cast<MatchDifficulty>(level));
    if (smartness < 0) return; // another value leaves the smartness as it is
    // With no hook set, the difficulty is still stored.
    if (auto& apply = TheApp().Hooks.ApplyMatchSmartness) apply(smartness);
}

void SettingsConfig::UpdateCurrentMatchDifficulty(bool updateButtons) {
    SetDifficultyLevelDo(static_cast<int>(Statics().CurrentMatchDifficulty), updateButtons);
}

void SettingsConfig::UpdateRenderQuality(bool /*updateButtons*/) {
    const int quality = Statics().RenderQuality;
    if (quality < 0 || quality > 2) return;
    Engine::RenderSettings::SetQualityLevel(quality, false);
}

void SettingsConfig::UpdateVolume(bool /*updateButtons*/) {
    switch (Statics().AudioVolume) {
    case 0:
        Engine::TheAudio().SetMasterVolume(0.0f);
        break;
    case 1:
        Engine::TheAudio().SetMasterVolume(0.5f);
        break;
    case 2:
        Engine::TheAudio().SetMasterVolume(1.0f);
        break;
    default:
        break;
    }
}

} // namespace SF
