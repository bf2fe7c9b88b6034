/*
 * Implements the story's StoryShell interface by forwarding its calls to the application's root,
 * persistence, transition, audio and hook services. The adapter has no data members: it looks the
 * singletons up again on every call, so one that appears or goes away between two calls is
 * noticed. Where the root, persistence or transition singleton is null, a setter or command does
 * nothing and a query returns a fallback value. The story reaches the single instance through
 * AppShell().
 */
#include "story/AppStoryShell.h"

#include "app/Hooks.h"
#include "app/audio/SFAudioManager.h"
#include "app/root/AppLifetime.h"
#include "app/root/RootServices.h"
#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"
#include "app/transitions/TransitionManager.h"
#include "engine/Scene.h"

namespace SF {
namespace {

class AppStoryShell final : public StoryShell {
  public:
    bool PlayStateRunning() const override {
        SFManager* root = SFManager::I();
        return root && root->FrameworkAndPlayState.IsRunning();
    }
    bool Production() const override { return InProduction(); }
    void SetBlockQueueUntil(float engineTime) override {
        // With no root the time is dropped; it is not kept for a root created later.
        if (SFManager* root = SFManager::I()) root->BlockQueueUntil = engineTime;
    }
    std::pair<std::size_t, std::size_t> ClearBarkQueues() override {
        SFManager* root = SFManager::I();
        if (!root) return {0, 0};
        // The sizes are read before the clears, because the caller gets the number of entries
        // dropped, slow queue first: 3 slow and 1 fast entries return {3, 1} and leave both queues
        // empty.
        const std::pair<std::size_t, std::size_t> sizes{root->SlowQueue.size(), root->FastQueue.size()};
        root->SlowQueue.clear();
        root->FastQueue.clear();
        return sizes;
    }
    std::string ActiveSceneName() const override { return Engine::Scenes::ActiveSceneName(); }
    bool OnHandheldOrPhone() const override { return PlatformDetector::IsSwitchOrMobile(false); }

    void SaveState(bool ignoreIfRecent) override {
        if (PersistenceManager* saves = PersistenceManager::I()) saves->SaveState(ignoreIfRecent);
    }
    SavedAt Saved() const override {
        // Starts from SavedAt's own defaults, which are what the caller gets without a persistence
        // service. Changing the returned value does not reach the service; SetSavedTaskId and
        // SetSavedPriority do that.
        SavedAt saved;
        if (PersistenceManager* saves = PersistenceManager::I()) {
            saved.Phase = saves->SavedAtPhase;
            saved.Priority = saves->SavedAtPriority;
            saved.TaskId = saves->SavedAtTASK_ID;
            saved.DoDebug = saves->DoDebug;
        }
        return saved;
    }
    void SetSavedTaskId(int taskId) override {
        if (PersistenceManager* saves = PersistenceManager::I()) saves->SavedAtTASK_ID = taskId;
    }
    void SetSavedPriority(float priority) override {
        if (PersistenceManager* saves = PersistenceManager::I()) saves->SavedAtPriority = priority;
    }
    void ClearPersistence() override {
        if (PersistenceManager* saves = PersistenceManager::I()) saves->ClearPersistence();
    }

    bool Transitioning() const override {
        TransitionManager* transitions = TransitionManager::I();
        return transitions && transitions->Transitioning;
    }
    void TransitionToRequired() override {
        if (TransitionManager* transitions = TransitionManager::I()) transitions->TransitionToRequired({});
    }
    void TransitionByReload() override {
        if (TransitionManager* transitions = TransitionManager::I()) transitions->TransitionByReload();
    }
    void ResetLastShown() override { TransitionConfig::ResetLastShown(); }
    void NumberOfOpenPanelsAdd() override {
        if (TransitionManager* transitions = TransitionManager::I()) transitions->NumberOfOpenPanelsAdd();
    }
    void HideCoverIfUnused() override {
        if (TransitionManager* transitions = TransitionManager::I()) transitions->HideCoverIfUnused();
    }

    void PlayAudio(std::string_view id, bool loop) override { SFAudioManager::Play(id, loop); }
    void Crossfade(std::string_view id, bool loop, float seconds) override {
        SFAudioManager::Crossfade(id, loop, seconds);
    }
    void FadeOutAudio(std::string_view id) override { SFAudioManager::FadeOut(id); }
    float MusicVolume() const override { return SFAudioManager::GetVolume(Engine::AudioGroup::Music); }
    void SetMusicVolume(float volume) override {
        SFAudioManager::SetVolume(Engine::AudioGroup::Music, volume);
    }
    std::string ImageId(std::string_view name) override {
        SFManager* root = SFManager::I();
        // The root and its picture table are checked separately, as the table pointer may be null
        // on an existing root. In both cases the name itself comes back as the id.
        if (!root || !root->Images) return std::string(name);
        return root->Images->GetImageByName(name).Image;
    }

    bool LaunchAsTraining() const override { return TheApp().Statics.LaunchAsTraining; }
    void ApplyMatchSmartness(int smartness) override {
        // While no hook is installed, the value is dropped and not applied later.
        if (auto& apply = Hooks().ApplyMatchSmartness) apply(smartness);
    }
};

} // namespace

StoryShell& AppShell() {
    // Built on the first call and alive until static destruction, so callers may keep the
    // reference.
    static AppStoryShell shell;
    return shell;
}

} // namespace SF
