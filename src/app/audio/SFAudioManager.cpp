/*
 * Plays, fades and stops sounds by id or by group on top of the engine's audio manager. An id is
 * resolved through the game root's catalogue to an entry, then to its clip record, which goes to
 * the engine; group calls skip that step and need no root. SFAudioManager's methods run inside
 * Safely, so a failure ends as a log entry and the caller carries on. Nothing is stored here: the
 * play history belongs to the root, the music switch to the settings, and volumes and playing
 * clips to the engine.
 */
#include "app/audio/SFAudioManager.h"

#include <stdexcept>
#include <string>

#include "app/audio/AudioConfiguration.h"
#include "app/root/SFManager.h"
#include "app/settings/SettingsConfig.h"
#include "engine/Random.h"
#include "engine/audio/AudioManager.h"
#include "framework/debug/Qologger.h"
#include "framework/toolkit/TTMixer.h"

namespace SF {
namespace {

using Engine::TheAudio;
using KX::Debugging::Qologger;

// The exception's text as sender, the operation in place of a stack trace.
void LogCaught(std::string_view operation, std::string_view what) {
    Qologger::Log(-1, false, KX::Debugging::LogType::Error, std::string(what),
                  "SFAudioManager." + std::string(operation), nullptr, false, {}, false);
}

// Logging can throw too, and an exception leaving a noexcept function ends the program, hence the
// inner try blocks that swallow it.
template <class F> void Safely(std::string_view operation, F&& body) noexcept {
    try {
        body();
    } catch (const std::exception& e) {
        try {
            LogCaught(operation, e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            LogCaught(operation, "unknown error");
        } catch (...) {
        }
    }
}

// Throws instead of returning null, so an id used before the root is ready becomes a logged error
// in Safely.
SFManager& Root() {
    SFManager* root = SFManager::I();
    if (!root || !root->Audios) throw std::runtime_error("no game root with an audio catalogue yet");
    return *root;
}

// All id calls share the root's one play history. A group id moves its rotation on at each lookup,
// whatever is then done with the clip, so a method should resolve its id once and reuse the
// record.
const AudioConfiguration::AudioEntry& Entry(std::string_view id) {
    SFManager& root = Root();
    return root.Audios->ResolveEntry(id, root.AudioPlayed);
}

// The entry's clip record, or null (logged) when it has none yet.
const Engine::AudioClipRecord* Clip(const AudioConfiguration::AudioEntry& entry, std::string_view id) {
    if (entry.Audio) return &*entry.Audio;
    Qologger::Log("No audio for", std::string(id));
    // Outside production a missing clip ends the whole call, and Safely logs it as an error. In
    // production null comes back instead, which is why callers check for it.
    if (!InProduction()) throw std::runtime_error("No audio for " + std::string(id));
    return nullptr;
}

void DebugLine(std::string_view what, std::string_view id, const Engine::AudioClipRecord& clip) {
    const SFManager* root = SFManager::I();
    if (!root || root->Production || !root->DoDebugAudio) return;
    Qologger::Log(std::string(what) + std::string(id), "Piece: " + clip.clip);
}

bool MusicOff() {
    return SettingsConfig::Statics().MusicOff;
}

} // namespace

void SFAudioManager::Play(std::string_view id, bool loop) {
    Safely("Play", [&] {
        const Engine::AudioClipRecord* clip = Clip(Entry(id), id);
        if (!clip) return;
        DebugLine("Play 1 To: ", id, *clip);
        TheAudio().Play(*clip, loop);
    });
}

void SFAudioManager::PlayFromRandom(std::string_view id) {
    Safely("PlayFromRandom", [&] {
        const Engine::AudioClipRecord* clip = Clip(Entry(id), id);
        if (!clip) return;
        DebugLine("PlayFromRandom To: ", id, *clip);
        // The presentation stream: where an ambience starts must not shift the story's draws.
        const float start = Engine::Random::Presentation().Range(0.0f, TheAudio().ClipLength(*clip));
        // The start lies between 0 and the clip's length, so a clip of length 60 may begin at
        // 42.5.
        TheAudio().PlayFrom(*clip, start, true);
    });
}

// The loop flag is not passed on; the engine gets just the record and the fixed fade time.
void SFAudioManager::FadeIn(std::string_view id, bool /*loop*/) {
    Safely("FadeIn", [&] {
        const Engine::AudioClipRecord* clip = Clip(Entry(id), id);
        if (!clip) return;
        DebugLine("FadeIn To: ", id, *clip);
        TheAudio().FadeIn(*clip, kClipFadeSeconds);
    });
}

void SFAudioManager::FadeIn(Group group) {
    Safely("FadeIn", [&] {
        // Fading the group in would make music audible again against the player's setting.
        if (group == Group::Music && MusicOff()) return;
        TheAudio().FadeInGroup(group, kGroupFadeInSeconds);
    });
}

// The callback is handed over only after the id has led to a clip. With an unknown id or an entry
// without a clip it is dropped uncalled, so no essential step should depend on it.
void SFAudioManager::FadeOut(std::string_view id, Callback callback) {
    Safely("FadeOut", [&] {
        const Engine::AudioClipRecord* clip = Clip(Entry(id), id);
        if (!clip) return;
        TheAudio().FadeOut(*clip, kClipFadeSeconds, std::move(callback));
    });
}

void SFAudioManager::FadeOut(Group group, float duration, Callback callback) {
    Safely("FadeOut", [&] { TheAudio().FadeOutGroup(group, duration, std::move(callback)); });
}

void SFAudioManager::FadeOutGroup(Group group) {
    FadeOut(group, 1.5f);
}

// The id only serves to find a group: the fade takes everything in that group, not just this clip.
void SFAudioManager::FadeSlowOut(std::string_view id, float duration) {
    Safely("FadeSlowOut", [&] {
        const Engine::AudioClipRecord* clip = Clip(Entry(id), id);
        if (!clip) return;
        FadeOut(clip->group, duration);
    });
}

void SFAudioManager::FadeOutAndRestore(Group group, float duration) {
    Safely("FadeOutAndRestore", [&] {
        // Must be read before the fade starts lowering it. A group at 0.8 fades out and is then
        // set back to 0.8, ready for the next sound.
        const float remembered = TheAudio().GroupVolume(group);
        // Back on the group that was faded (not always Ambient).
        TheAudio().FadeOutGroup(group, duration,
                                [group, remembered] { TheAudio().SetGroupVolume(group, remembered); });
    });
}

void SFAudioManager::Crossfade(std::string_view id, bool loop, float duration) {
    Safely("Crossfade", [&] {
        const Engine::AudioClipRecord* clip = Clip(Entry(id), id);
        if (!clip) return;
        // The group is known only from the resolved clip, so this check cannot come before the
        // lookup.
        if (clip->group == Group::Music && MusicOff()) return;
        DebugLine("Crossfade To: ", id, *clip);
        TheAudio().Crossfade(*clip, loop, duration);
    });
}

void SFAudioManager::FadeInOutRandom(std::string_view id, float duration) {
    Safely("FadeInOutRandom", [&] {
        const Engine::AudioClipRecord* clip = Clip(Entry(id), id);
        if (!clip) return;
        const Group group = clip->group;
        // The callback can run after this method has returned, so it owns a copy of the id, whose
        // view may be dead by then, and needs a Safely of its own. Order matters: the old sounds
        // stop before the group's volume comes back up, then the new one starts. The id is
        // resolved afresh, so a group id may bring another variant.
        TheAudio().FadeOutGroup(group, duration, [group, again = std::string(id)] {
            Safely("FadeInOutRandom", [&] {
                TheAudio().StopGroup(group);
                FadeIn(group);
                PlayFromRandom(again);
            });
        });
    });
}

void SFAudioManager::Stop(std::string_view id) {
    Safely("Stop", [&] {
        const Engine::AudioClipRecord* clip = Clip(Entry(id), id);
        if (!clip) return;
        TheAudio().StopClip(*clip);
    });
}

void SFAudioManager::SetVolume(Group group, float volume) {
    Safely("SetVolume", [&] {
        // The requested volume is dropped, not remembered; once music is switched on again it has
        // to be set anew.
        if (group == Group::Music && MusicOff()) return;
        TheAudio().SetGroupVolume(group, volume);
    });
}

float SFAudioManager::GetVolume(Group group) {
    // This is also the answer when the engine call fails: full volume, with the error logged.
    float volume = 1;
    Safely("GetVolume", [&] { volume = TheAudio().GroupVolume(group); });
    return volume;
}

// Neither this nor DoMusicDefault goes through Safely, so an exception from the mixer would reach
// the caller; the same holds for MixLevels.
void PlayAudioByKey::DoMusicMuffle() {
    BW::TT::MusicMuffled();
}

void PlayAudioByKey::DoMusicDefault() {
    BW::TT::MusicDefault();
}

void MixLevels::SetSoundEffectsLevel(float level) {
    TheAudio().SetExposedParameter(Engine::AudioManager::kSoundFxLevel, level);
}

void MixLevels::SetMusicLevel(float level) {
    TheAudio().SetExposedParameter(Engine::AudioManager::kMusicLevel, level);
}

// Releases the music level alone; a level given to SetSoundEffectsLevel is not touched.
void MixLevels::ClearVolume() {
    TheAudio().ClearExposedParameter(Engine::AudioManager::kMusicLevel);
}

} // namespace SF
