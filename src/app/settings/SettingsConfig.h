// The game-wide settings, the operations that apply them, and the settings screen's parts.
//
// The values are read all over the game (audio, saves, text speed, layouts, match difficulty)
// through the statics below, which work with or without a settings screen in the scene. The
// screen itself (SettingsManager) derives from this class through the language picker; the
// references here are its layout, filled by BuildSettingsLayout().
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/Layout.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"

namespace BW {
class InputReactionConfig;
}

namespace SF {

class GlobalUISettings;

class SettingsConfig : public Engine::Component {
  public:
    enum class MatchDifficulty : int { DEFAULT = 0, STORY = 1, HARD = 2 };

    // The settings. They live in the app-lifetime object, so they keep their values across
    // scenes and across a return to the title.
    struct Values {
        bool UseSlowTexts = false;
        bool MusicOff = false;
        bool DoNotShowJamFeedback = false;
        MatchDifficulty CurrentMatchDifficulty = MatchDifficulty::DEFAULT;
        int RenderQuality = 0; // 0..2
        int AudioVolume = 0;   // step 0..2: global volume 0, 0.5, 1
        bool ScaledForMobile = false;
        bool RelearnControlsDo = false; // not saved
        // The smartness last written into the match parameters (the difficulty label shows it).
        int AppliedSmartness = 3;
    };

    // The three typewriter speeds of the text-speed setting, in seconds per character.
    struct TextSpeeds {
        float InducedPause, WriteSpeedFast, WriteSpeedSlow;
    };
    static constexpr TextSpeeds kSlowTexts{0.05f, 0.03f, 0.04f};
    static constexpr TextSpeeds kNormalTexts{0.025f, 0.01f, 0.02f};

    static Values& Statics();

    // Music group volume 0 while music is off, else 1. Sets the group directly: the audio
    // facade's SetVolume skips the Music group while music is off, which would make this a no-op.
    static void UpdateMusicOff();
    // DEFAULT 3, STORY 1, HARD 9 into the match parameters; another value leaves them.
    // `updateButtons` marks the scene's difficulty buttons.
    static void UpdateCurrentMatchDifficulty(bool updateButtons);
    static void SetDifficultyLevelDo(int level, bool updateButtons);
    // The engine's quality level 0..2, without its expensive changes; another value does nothing.
    static void UpdateRenderQuality(bool updateButtons);
    // Global volume 0 / 0.5 / 1 for steps 0 / 1 / 2; another value does nothing.
    static void UpdateVolume(bool updateButtons);
    // Writes the speeds of UseSlowTexts into the game root's UI settings (the run's loaded
    // assets when there is no root yet; nothing when neither exists).
    static void UpdateTextSpeeds();
    static void SetQualityRender0InEngine();
    static void SetQualityRender1InEngine();
    static void SetQualityRender2InEngine();

    static int SmartnessFor(MatchDifficulty difficulty);
    // The UI settings the text speeds go to, or null.
    static GlobalUISettings* TextSpeedTarget();
    // The settings screen of the scene, or null.
    static SettingsConfig* ScenePanel();

    // ---- the screen's opening and closing, which the picker and the apply operations use
    virtual void OpenSettings() = 0;
    virtual void CloseSettings(std::function<void()> callback = nullptr) = 0;

    // ---- panel
    Engine::Ref<Engine::GameObject> SettingsPanel;
    std::vector<Engine::Ref<Engine::GameObject>> SubSettingsPanels;
    Engine::Ref<Engine::WorldText> SettingsTitle;
    Engine::Ref<Engine::GameObject> MovedParts;
    Engine::Ref<Engine::GameObject> ButtonList;
    Engine::Ref<Engine::GameObject> QuitButton;
    Engine::Ref<BW::InputReactionConfig> ButtonListController;

    // ---- main buttons' labels
    Engine::Ref<Engine::WorldText> SettingsButtonText, GameplayButtonText, ControlsButtonText;
    Engine::Ref<SpriteButton> SaveLoadButton;
    Engine::Ref<Engine::WorldText> SaveLoadButtonText, FeedbackButtonText, AboutButtonText, QuitButtonText;

    // ---- sub-panels
    Engine::Ref<Engine::GameObject> Settings, Gameplay, Controls, SaveLoad, About;

    // ---- audio
    Engine::Ref<Engine::WorldText> AudioVideoTitle, AudioTitle, AudioOff, Audio50Text, AudioFullText;
    Engine::Ref<SpriteButton> AudioOffBtn, Audio50Btn, AudioFullBtn;
    Engine::Ref<Engine::WorldText> AudioMusicOnOff, MusicTitle;
    Engine::Ref<SpriteButton> AudioMusicOnOffBtn;

    // ---- quality
    Engine::Ref<SpriteButton> QualityLowBtn, QualityDefaultBtn, QualityHighBtn;
    Engine::Ref<Engine::WorldText> QualityTitleTxt, QualityLowTxt, QualityDefaultTxt, QualityHighTxt;

    // ---- video
    Engine::Ref<Engine::WorldText> VideoTitle, VideoApply, VideoResolution;
    Engine::Ref<Engine::GameObject> RenderQualitySection, VideoResolutionSection, ScaleMobileSection;

    // ---- text speed and scaling
    Engine::Ref<Engine::WorldText> EnableSlowTextTitle, EnableSlowText;
    Engine::Ref<Engine::WorldText> ScaledForMobileText, ScaledForMobileEnableText;
    Engine::Ref<Engine::WorldText> ScaledForMobileTextMobile, ScaledForMobileEnableTextMobile;

    // ---- difficulty
    Engine::Ref<Engine::WorldText> DifficultyTitle;
    Engine::Ref<SpriteButton> DifficultyStory, DifficultyDefault, DifficultyHard;
    Engine::Ref<Engine::WorldText> AILevel;
    Engine::Ref<BW::InputReactionConfig> GamePlayController;

    // ---- controls
    Engine::Ref<Engine::WorldText> ControllerTitle;
    Engine::Ref<SpriteButton> RelearnControls;
    Engine::Ref<Engine::WorldText> RelearnControlsText;
    std::vector<Layout::KeyedLabel> ControllerLables;
    Engine::Ref<Engine::GameObject> ControlsPCGroup, ControlsSwitchGroup, ControlsMapButton;
    Engine::Ref<Engine::WorldText> ControlsMapText;
    Engine::Ref<Engine::GameObject> ControlsMap, ControlsMapCanvas;

    // ---- save and load
    std::vector<Layout::KeyedLabel> SaveLoadLabels;
    // The sub-panels' back buttons.
    std::vector<Layout::KeyedLabel> CloseLabels;
    Engine::Ref<Engine::GameObject> BackToIntro;
    Engine::Ref<Engine::WorldText> SaveLoadTitle, BackToIntroSure;

    // ---- about
    Engine::Ref<Engine::WorldText> AboutFeedbackText, AboutTitleText, AboutText, AboutCreditsText,
        AboutTaxCreditText, RelaunchTutorialText;

    // ---- feedback page: https://<FeedbackHost>/games/skatefable/
    // The maker's web host, set per build; a host that would not make a plain https address
    // (a scheme, a path, a port, a user, white space) is refused and the default used.
    static constexpr std::string_view kDefaultFeedbackHost = "skatefable.example";
    std::string FeedbackHost = std::string(kDefaultFeedbackHost);
    static constexpr std::string_view kFeedbackPath = "/games/skatefable/";

    // ---- state
    bool translated = false; // ControllerLables and SaveLoadLabels were translated in this scene
    bool InhibitSettings = false;
    int atRes = 0; // the resolution chosen in the video section, -1 = full screen
    bool pausedJam = false;

  protected:
    // Marks the radio button `on` (none for null) among `buttons`: its pressed sprite and its
    // first-image mark; the others are released.
    static void MarkRadio(std::initializer_list<SpriteButton*> buttons, SpriteButton* on);
    // Shows the first node tagged `tag` under `parent` exactly when `shown`.
    static void ShowMark(const Engine::GameObject* parent, const std::string& tag, bool shown);
    static void SetText(const Engine::Ref<Engine::WorldText>& label, std::string text);
    static void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);
    // The difficulty buttons by difficulty value; null for another value.
    SpriteButton* DifficultyButton(int level) const;
    void ShowAILevel();
    // Volume step 0..2 and quality level 0..2; another value does nothing. With updateButtons
    // the setting is stored and the scene's radio buttons marked.
    static void SetVolumeStep(int step, bool updateButtons);
    static void SetQualityRender(int level, bool updateButtons);
};

// The UI string of `key` through BW::I18n::T; the key itself while the UI strings are not ready
// (a screen laid out before the dialogue engine started still shows something readable).
std::string Translate(std::string_view key);
std::string Translate(std::string_view key, int value);
std::string Translate(std::string_view key, const std::string& value);

} // namespace SF
