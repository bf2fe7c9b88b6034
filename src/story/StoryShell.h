// What the story asks of the application shell, in one place: the play state and the build
// switch of the game root, the saves, the scene requests and the open-panel count, the audio
// facade and the picture table. A seam downwards, not a hook: the game uses the real shell
// (AppStoryShell.h); tests put a fake in with UseShell and read what the story asked for.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace SF {

class StoryShell {
  public:
    virtual ~StoryShell() = default;

    // ---- game root
    // The play state runs (never on the title scene).
    virtual bool PlayStateRunning() const = 0;
    // The Production build switch.
    virtual bool Production() const = 0;
    // SFManager.BlockQueueUntil: engine time before which the feed sends nothing; -1 for none.
    virtual void SetBlockQueueUntil(float engineTime) = 0;
    // Empties the feed's slow and fast queues; returns their sizes before.
    virtual std::pair<std::size_t, std::size_t> ClearBarkQueues() = 0;
    // The active scene's name ("Intro", "World", ...).
    virtual std::string ActiveSceneName() const = 0;
    // Running on a handheld console or a phone (PlatformDetector.IsSwitchOrMobile).
    virtual bool OnHandheldOrPhone() const = 0;

    // ---- saves (PersistenceManager)
    virtual void SaveState(bool ignoreIfRecent) = 0;
    // What the last restore left for the story to resume from.
    struct SavedAt {
        std::string Phase;
        float Priority = 0;
        int TaskId = -1; // -1: no saved task
        bool DoDebug = false;
    };
    virtual SavedAt Saved() const = 0;
    // The director uses the saved task id once and lowers the saved priority when every quest
    // of the saved phase was filtered out.
    virtual void SetSavedTaskId(int taskId) = 0;
    virtual void SetSavedPriority(float priority) = 0;
    // Deletes the main save and the chapter snapshots (the development panel's "clear saves").
    virtual void ClearPersistence() = 0;

    // ---- scene flow (TransitionManager)
    // A scene transition or cover runs.
    virtual bool Transitioning() const = 0;
    virtual void TransitionToRequired() = 0;
    virtual void TransitionByReload() = 0;
    virtual void ResetLastShown() = 0;
    virtual void NumberOfOpenPanelsAdd() = 0;
    virtual void HideCoverIfUnused() = 0;

    // ---- audio and pictures (never throw, except a missing picture outside Production)
    virtual void PlayAudio(std::string_view id, bool loop) = 0;
    virtual void Crossfade(std::string_view id, bool loop, float seconds) = 0;
    virtual void FadeOutAudio(std::string_view id) = 0;
    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // The image id of a picture-table name (Images); throws outside Production when missing.
    virtual std::string ImageId(std::string_view name) = 0;

    // ---- switches the shell keeps for the match
    // The title's training button asked for a training match.
    virtual bool LaunchAsTraining() const = 0;
    // MatchParams.AI_SMARTNESS and AI_SMARTNESS_START.
    virtual void ApplyMatchSmartness(int smartness) = 0;
};

// The shell in use: the one given to UseShell, else the application shell.
StoryShell& Shell();
// Replaces the shell (tests); null goes back to the application shell. Returns the new one.
StoryShell* UseShell(std::unique_ptr<StoryShell> shell);

} // namespace SF
