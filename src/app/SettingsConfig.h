// The game-wide settings and the operations that apply them. The values are read all over the
// game (audio, saves, text speed, layouts, match difficulty); the settings screen that changes
// them comes later and builds on this class.
#pragma once

namespace SF {

class SettingsConfig {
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
    };

    static Values& Statics();

    // Music group volume 0 while music is off, else 1. Sets the group directly: the audio
    // facade's SetVolume skips the Music group while music is off, which would make this a no-op.
    static void UpdateMusicOff();
    // DEFAULT 3, STORY 1, HARD 9 into the match parameters; another value leaves them.
    // `updateButtons` is for the settings screen's radio buttons.
    static void UpdateCurrentMatchDifficulty(bool updateButtons);
    static void SetDifficultyLevelDo(int level, bool updateButtons);
    // The engine's quality level 0..2, without its expensive changes; another value does nothing.
    static void UpdateRenderQuality(bool updateButtons);
    // Global volume 0 / 0.5 / 1 for steps 0 / 1 / 2; another value does nothing.
    static void UpdateVolume(bool updateButtons);

    static int SmartnessFor(MatchDifficulty difficulty);
};

} // namespace SF
