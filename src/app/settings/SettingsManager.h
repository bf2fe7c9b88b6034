// The settings screen of every scene (pause and options panel) and its language picker.
//
//   SettingsConfig           the settings statics, their apply operations and the panel's parts
//   LanguageSettingsManager  the picker: OpenLanguages, SetLanguage(code), CloseLanguages
//   SettingsManager          opening and closing, the sub-panels and every bound operation
//   BuildSettingsLayout      the screen's objects (SettingsLayout.cpp)
//
// Open: one more open modal panel (the story's tick stops), the music muffled, a running jam
// paused, the panel shown behind a short black overlay. Close: the settings written, and each of
// those undone. The panel holds at most one music muffle and gives back only the one it holds,
// so the muffle count stays balanced however the picker and the panel are opened and closed.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/settings/SettingsConfig.h"
#include "dialogue/WaitHandle.h"
#include "engine/Routine.h"

namespace SF {

class LanguageSettingsManager : public SettingsConfig {
  public:
    // The codes of the picker's buttons, in their order.
    static constexpr std::array<std::string_view, 8> kLanguageCodes{"EN", "IT", "FR", "DE",
                                                                    "ES", "PT", "CH", "JP"};

    void OpenLanguages();
    // Bound to each language button with its code.
    void SetLanguage(const std::string& code);
    void CloseLanguages();
    // Run once a language was chosen (or the picker closed); the title relabels itself here.
    // After a switch of the dialogue engine's language it runs when the new texts are in.
    std::function<void()> CallbackOnlanguageSet;

    Engine::Ref<Engine::GameObject> LanguagePickPanel;
    Engine::Ref<Engine::WorldText> LanguageTitle;
    Engine::Ref<BW::InputReactionConfig> LangController;
    Engine::Ref<SpriteButton> EN, IT, FR, DE, ES, PT, CH, JP;

    // The button of a code (exact compare); null for any other code.
    SpriteButton* LanguageButton(std::string_view code) const;
    // A language switch of the dialogue engine has not completed yet.
    bool SwitchingLanguage() const { return pendingSwitch_.IsValid() && !pendingSwitch_.IsDone(); }

  protected:
    // Closes the button list, every sub-panel and the picker.
    virtual void CloseAll() = 0;
    // Takes the panel's one music muffle unless it holds it already.
    void HoldMusicMuffle();
    // Gives back the muffle the panel holds, if any.
    void ReleaseMusicMuffle();
    bool HoldsMusicMuffle() const { return holdsMuffle_; }

  private:
    void FocusCurrentLanguage();
    void MarkCurrentLanguage();
    Engine::Routine RunCallbackWhenSwitched();

    KX::Loquent::WaitHandle pendingSwitch_;
    bool callbackWaiting_ = false;
    bool holdsMuffle_ = false;
};

class SettingsManager : public LanguageSettingsManager {
  public:
    // The scene's instance, or null.
    static SettingsManager* I();

    void OpenSettings() override;
    void CloseSettings(std::function<void()> callback = nullptr) override;
    void OpenCloseSettings();

    // ---- sub-panels
    void OpenGameSettings();
    void OpenGameplay();
    void OpenControls();
    void OpenSaveLoad();
    void OpenAbout();
    void ClosePanel();
    void OpenControlMap();
    void CloseControlMap();

    // ---- audio, text, scaling, quality
    void AudioMute();
    void Audio50();
    void AudioFull();
    void ChangeMusicOnOff();
    void ChangeTextSpeed();
    void ChangeScaleForMobile();
    void SetQualityRender0();
    void SetQualityRender1();
    void SetQualityRender2();

    // ---- match
    void SetDifficultyLevel(int level);
    void DoRelearnControls();
    void EnableTutorial();

    // ---- video
    void NextResolution(bool less);
    void ApplySettings();
    // -1: full screen; otherwise an entry of the screen's list of modes. Nothing on the console
    // or mobile platforms.
    static void GoToResolution(int index);
    static void GoFullScreen();

    // ---- leaving
    void BackToIntroScene();
    void Restart();
    void OpenFeedback();
    // Writes the settings, kills every tween and delayed call, then asks the loop to quit.
    void Quit();
    // The address OpenFeedback opens.
    std::string FeedbackURL() const;

    bool showing = false;
    bool backToIntro = false;
    bool restarting = false;

  protected:
    void Awake() override;
    void CloseAll() override;

  private:
    void WriteOpeningLabels();
    void TranslateKeyedLabels();
    void LabelTextSpeed();
    void LabelScaling();
    void LabelMusic();
    void ShowSwitch(const Engine::Ref<Engine::WorldText>& label, bool on, const char* onKey,
                    const char* offKey);
    void ShowRelearnMark();
    void ShowResolution();
    // The key of the back-to-the-title question for where the player is.
    static std::string BackToIntroQuestion();
    static bool Transitioning();
    static void PersistSettings();

    bool duplicate_ = false;
};

// Lays out the settings panel "SettingsPanel" (hidden) at Layout::kPanel and the language picker
// "LanguagePickPanel" (hidden) and control map "ControlsMapCanvas" (hidden) at Layout::kPicker,
// all in world space, and adds the SettingsManager on an object named "SettingsManager". Each
// panel has its input context, a focus ring over its buttons with CANCEL on its close button.
SettingsManager& BuildSettingsLayout();

} // namespace SF
