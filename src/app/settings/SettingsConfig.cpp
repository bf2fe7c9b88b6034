/*
 * Applies the player's settings to the sound, the renderer, the match difficulty and the text
 * speed. The values live with the app, not with the screen, so the static operations work with no
 * settings panel in the scene. The Set operations push a value to its engine part and, when asked,
 * mark the matching button on the panel if there is one. The Update operations read the stored
 * values and apply them again.
 */
#include "app/settings/SettingsConfig.h"

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/root/GameAssets.h"
#include "app/root/SFManager.h"
#include "app/settings/SettingsManager.h"
#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "engine/audio/AudioManager.h"
#include "engine/render/Screen.h"
#include "framework/toolkit/TTScene.h"

namespace SF {

namespace {
// Every Translate overload asks this first and falls back to the bare key, so a label can be
// written before the strings are set up.
bool UIStringsReady() {
    const BW::I18n* i18n = BW::I18n::I();
    return i18n && !i18n->Setup.IsNotReady() && i18n->Setup.IsSetupped();
}
} // namespace

std::string Translate(std::string_view key) {
    if (!UIStringsReady()) return std::string(key);
    return BW::I18n::T(key);
}

std::string Translate(std::string_view key, int value) {
    if (!UIStringsReady()) return std::string(key) + " " + std::to_string(value);
    return BW::I18n::T(key, value);
}

std::string Translate(std::string_view key, const std::string& value) {
    // Without its text the value (a file's path, say) must still be read.
    const std::string text = UIStringsReady() ? BW::I18n::T(key, value) : std::string(key);
    // Text equal to the key means that no translation was found or the strings were not ready; it
    // has no place for the value, so the value is appended.
    return text == key ? text + " " + value : text;
}

SettingsConfig::Values& SettingsConfig::Statics() {
    return TheApp().Settings;
}

// Null when the scene has no settings screen; callers must check before touching buttons or
// labels.
SettingsConfig* SettingsConfig::ScenePanel() {
    return SettingsManager::I();
}

// ---- helpers of the screen

void SettingsConfig::SetText(const Engine::Ref<Engine::WorldText>& label, std::string text) {
    if (auto* l = label.Get()) l->SetText(std::move(text));
}

void SettingsConfig::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

void SettingsConfig::ShowMark(const Engine::GameObject* parent, const std::string& tag, bool shown) {
    if (!parent) return;
    if (auto* mark = BW::TT::FindObjectChildWithTag(parent, tag)) mark->SetActive(shown);
}

// Exactly the button equal to `on` is pressed and shows its mark; a null `on` clears the whole
// group. Null entries are skipped, so a panel may lack some of the buttons.
void SettingsConfig::MarkRadio(std::initializer_list<SpriteButton*> buttons, SpriteButton* on) {
    for (SpriteButton* b : buttons) {
        if (!b) continue;
        if (b == on)
            b->RadioPressed();
        else
            b->RadioUnPressed();
        if (auto* mark = BW::TT::FindObjectChildWithTag(&b->gameObject(), BW::TT::FirstImage))
            mark->SetActive(b == on);
    }
}

SpriteButton* SettingsConfig::DifficultyButton(int level) const {
    switch (static_cast<MatchDifficulty>(level)) {
    case MatchDifficulty::DEFAULT:
        return DifficultyDefault.Get();
    case MatchDifficulty::STORY:
        return DifficultyStory.Get();
    case MatchDifficulty::HARD:
        return DifficultyHard.Get();
    }
    return nullptr;
}

// Reads the stored smartness, so it must run after SetDifficultyLevelDo has updated it.
void SettingsConfig::ShowAILevel() {
    SetText(AILevel, Translate("SKILL_LEVEL", Statics().AppliedSmartness));
}

// ---- the apply operations

void SettingsConfig::UpdateMusicOff() {
    // Silences only the music group; the master volume set by SetVolumeStep stays as it is, so the
    // two settings combine.
    Engine::TheAudio().SetGroupVolume(Engine::AudioGroup::Music, Statics().MusicOff ? 0.0f : 1.0f);
}

int SettingsConfig::SmartnessFor(MatchDifficulty difficulty) {
    switch (difficulty) {
    case MatchDifficulty::HARD:
        return 9;
    case MatchDifficulty::STORY:
        return 1;
    case MatchDifficulty::DEFAULT:
        return 3;
    }
    // Reached when the difficulty was cast from a number outside the three cases; the caller takes
    // a negative answer as "no change".
    return -1;
}

// Stores the difficulty, derives the smartness, then refreshes the panel. HARD, for example,
// stores 9, passes 9 to the hook and shows 9 in the level label. The label is refreshed even when
// updateButtons is false.
void SettingsConfig::SetDifficultyLevelDo(int level, bool updateButtons) {
    Statics().CurrentMatchDifficulty = static_cast<MatchDifficulty>(level);
    const int smartness = SmartnessFor(static_cast<MatchDifficulty>(level));
    if (smartness >= 0) { // another value leaves the smartness as it is
        Statics().AppliedSmartness = smartness;
        // The hook is optional: with none set, the smartness is only stored.
        if (auto& apply = Hooks().ApplyMatchSmartness) apply(smartness);
    }
    SettingsConfig* panel = ScenePanel();
    if (!panel) return;
    if (updateButtons)
        MarkRadio({panel->DifficultyStory.Get(), panel->DifficultyDefault.Get(), panel->DifficultyHard.Get()},
                  panel->DifficultyButton(level));
    panel->ShowAILevel();
}

void SettingsConfig::UpdateCurrentMatchDifficulty(bool updateButtons) {
    SetDifficultyLevelDo(static_cast<int>(Statics().CurrentMatchDifficulty), updateButtons);
}

// With updateButtons false only the engine changes: the stored quality keeps its value, so
// UpdateRenderQuality can bring it back later. SetVolumeStep differs, as it stores its step in
// both cases.
void SettingsConfig::SetQualityRender(int level, bool updateButtons) {
    // The level also indexes the three buttons below, so it must stay within 0 to 2.
    if (level < 0 || level > 2) return;
    Engine::RenderSettings::SetQualityLevel(level, false);
    if (!updateButtons) return;
    Statics().RenderQuality = level;
    if (SettingsConfig* panel = ScenePanel()) {
        SpriteButton* buttons[] = {panel->QualityLowBtn.Get(), panel->QualityDefaultBtn.Get(),
                                   panel->QualityHighBtn.Get()};
        MarkRadio({buttons[0], buttons[1], buttons[2]}, buttons[level]);
    }
}

// This and the next two switch the engine's level without touching the stored choice or the
// buttons.
void SettingsConfig::SetQualityRender0InEngine() {
    Engine::RenderSettings::SetQualityLevel(0, false);
}
void SettingsConfig::SetQualityRender1InEngine() {
    Engine::RenderSettings::SetQualityLevel(1, false);
}
void SettingsConfig::SetQualityRender2InEngine() {
    Engine::RenderSettings::SetQualityLevel(2, false);
}

void SettingsConfig::UpdateRenderQuality(bool updateButtons) {
    const int quality = Statics().RenderQuality;
    if (quality < 0 || quality > 2) return;
    SetQualityRender(quality, updateButtons);
}

// The step indexes both the volumes and the buttons: 0 is silent, 1 is half and 2 is full volume.
// Any other step is ignored before anything is stored.
void SettingsConfig::SetVolumeStep(int step, bool updateButtons) {
    static constexpr float kVolumes[] = {0.0f, 0.5f, 1.0f};
    if (step < 0 || step > 2) return;
    Statics().AudioVolume = step;
    Engine::TheAudio().SetMasterVolume(kVolumes[step]);
    if (!updateButtons) return;
    if (SettingsConfig* panel = ScenePanel()) {
        SpriteButton* buttons[] = {panel->AudioOffBtn.Get(), panel->Audio50Btn.Get(),
                                   panel->AudioFullBtn.Get()};
        MarkRadio({buttons[0], buttons[1], buttons[2]}, buttons[step]);
    }
}

void SettingsConfig::UpdateVolume(bool updateButtons) {
    SetVolumeStep(Statics().AudioVolume, updateButtons);
}

// The root's own UI settings win over those in the loaded assets. The pointer is borrowed from its
// owner; null means that neither exists yet.
GlobalUISettings* SettingsConfig::TextSpeedTarget() {
    if (SFManager* root = SFManager::I(); root && root->UISettings) return root->UISettings.get();
    if (const auto& assets = TheApp().Assets; assets && assets->UISettings) return assets->UISettings.get();
    return nullptr;
}

// Without a target nothing is written, but UseSlowTexts keeps the choice for a later call. The
// three speeds are taken from one set, so slow and normal values never mix.
void SettingsConfig::UpdateTextSpeeds() {
    GlobalUISettings* ui = TextSpeedTarget();
    if (!ui) return;
    const TextSpeeds& speeds = Statics().UseSlowTexts ? kSlowTexts : kNormalTexts;
    ui->TextCharInducedPause = speeds.InducedPause;
    ui->TextCharWriteSpeedFast = speeds.WriteSpeedFast;
    ui->TextCharWriteSpeedSlow = speeds.WriteSpeedSlow;
}

} // namespace SF
