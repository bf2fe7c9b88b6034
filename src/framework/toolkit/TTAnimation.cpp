/*
 * Plays tween clips, toggles the selected button for a while and repeats a sound. Both play
 * functions go through GenerateTweenIfNeeded first, so a clip's tween is built once and then
 * reused. The button and sound helpers keep no state of their own: what must happen later travels
 * in the captures of a delayed call.
 */
#include "framework/toolkit/TTAnimation.h"

#include "engine/Log.h"
#include "engine/audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace BW::TT {

void GenerateTweenIfNeeded(TweenClip& clip) {
    if (clip.tween.IsActive() || !clip.Build) return;
    clip.tween = clip.Build(clip);
    // Without SetAutoKill(false) a finished tween would be gone, and PlayBackwards would have
    // nothing to run.
    clip.tween.SetAutoKill(false).SetDelay(clip.Delay).SetTarget(clip.InstanceId());
    if (!clip.Id.empty()) clip.tween.SetId(clip.Id);
    if (!clip.AutoPlay) clip.tween.Pause();
}

void PlayTween(TweenClip& clip, bool reverse) {
    GenerateTweenIfNeeded(clip);
    if (reverse)
        clip.tween.PlayBackwards();
    else
        clip.tween.Restart();
}

void PlaySequence(TweenClip& clip, std::string_view id, std::function<void()> callback) {
    if (!clip.isActiveAndEnabled()) return;
    GenerateTweenIfNeeded(clip);
    if (!id.empty()) clip.tween.SetId(id);
    clip.tween.Restart();
    // Without a callback OnComplete is not called, so this line never clears a completion set
    // earlier.
    if (callback) clip.tween.OnComplete(std::move(callback));
    clip.tween.Play();
}

void MakeButtonSafe(float deadTime) {
    Engine::EventSystem* events = Engine::EventSystem::current();
    Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected) {
        Engine::Log::Info("MakeButtonSafe no object");
        return;
    }
    Engine::Button* button = selected->GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Info("MakeButtonSafe no button");
        return;
    }
    const bool was = button->enabled();
    button->SetEnabled(!was);
    // The button may be destroyed during the delay, so the call holds a handle and not the
    // pointer.
    Engine::Ref<Engine::Button> ref = button;
    Engine::Tweens().DelayedCall(deadTime, [ref, was] {
        if (Engine::Button* b = ref.Get()) b->SetEnabled(was);
    });
}

void MakeButtonSafeForOneSec() {
    MakeButtonSafe(1);
}

void PlayNTimes(const Engine::AudioClipRecord& clip, int times, float volume) {
    Engine::AudioClipRecord once = clip;
    once.volume = volume;
    // A looping clip would run on under its own repeats.
    once.loop = false;
    Engine::TheAudio().Play(once);
    if (times - 1 > 0)
        Engine::Tweens().DelayedCall(Engine::TheAudio().ClipLength(clip),
                                     [clip, times, volume] { PlayNTimes(clip, times - 1, volume); });
}

} // namespace BW::TT
