// The audio facade: all game code plays sound by audio id through it. An id is resolved in the
// root's audio catalogue (a group id picks its least recently played variant through the root's
// AudioPlayed memory) and handed to the engine's audio-group manager.
//
// Audio never stops the game: every operation catches and logs whatever goes wrong (an unknown
// id, an entry without a clip, no root yet) and returns. While music is off, three operations
// leave the Music group alone: Crossfade of a Music entry, FadeIn of the Music group and
// SetVolume of the Music group.
//
//   PlayAudioByKey   operations bound to UI events
//   MixLevels        the mixer's exposed levels
#pragma once

#include <functional>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/audio/AudioTypes.h"

namespace SF {

class SFAudioManager {
  public:
    using Callback = std::function<void()>;
    using Group = Engine::AudioGroup;

    static constexpr float kClipFadeSeconds = 1.5f;
    static constexpr float kGroupFadeInSeconds = 1.5f;

    static void Play(std::string_view id, bool loop);
    // Looping, from a random point of the clip.
    static void PlayFromRandom(std::string_view id);
    // Over 1.5 s; the clip's own loop flag applies and `loop` has no effect.
    static void FadeIn(std::string_view id, bool loop);
    static void FadeIn(Group group);
    // Over 1.5 s, then stops the clip and calls back.
    static void FadeOut(std::string_view id, Callback callback = {});
    // Over `duration`, then stops the group's sources and calls back.
    static void FadeOut(Group group, float duration, Callback callback = {});
    static void FadeOutGroup(Group group);
    // Fades the whole group of the id's entry.
    static void FadeSlowOut(std::string_view id, float duration);
    // Fades the group out and stops it, then puts its volume back to what it was.
    static void FadeOutAndRestore(Group group, float duration);
    static void Crossfade(std::string_view id, bool loop, float duration);
    // Fades the entry's group out, then stops it, fades it in and plays the id from a random
    // point (resolving it again, so a group gives another variant).
    static void FadeInOutRandom(std::string_view id, float duration);
    static void Stop(std::string_view id);
    static void SetVolume(Group group, float volume);
    // 1 when it cannot be read.
    static float GetVolume(Group group);
};

// Operations bound to UI events in the scenes.
class PlayAudioByKey : public Engine::Component {
  public:
    void PlayNoLoop(std::string_view id) { SFAudioManager::Play(id, false); }
    void PlayLoop(std::string_view id) { SFAudioManager::Play(id, true); }
    void FadeOutByKey(std::string_view id) { SFAudioManager::FadeSlowOut(id, 3); }
    void DoMusicMuffle();
    void DoMusicDefault();
};

// The mixer's exposed levels.
class MixLevels : public Engine::Component {
  public:
    void SetSoundEffectsLevel(float level);
    void SetMusicLevel(float level);
    // Back to the mixer's own music level.
    void ClearVolume();
};

} // namespace SF
