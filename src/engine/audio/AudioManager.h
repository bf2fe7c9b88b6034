// The audio-group manager: sources on seven groups, fades, cross-fades, group and master
// volumes, group mixers with snapshots, and exposed mixer parameters. Game code calls it (through
// the audio facade); a back end's AudioDevice plays the results.
//
//   playing       Play, PlayFrom, FadeIn, Crossfade, Stop*, Pause*/Resume*, SetPitch, SetSourceVolume
//   fading        FadeOut (source or clip), FadeInGroup/FadeOutGroup, FadeOutAllSources, FadeMasterVolume
//   volumes       GroupVolume/SetGroupVolume, MasterVolume/SetMasterVolume
//   mixers        TransitionToSnapshot, AddSnapshot, Snapshot, Mixer; exposed parameters
//   per frame     Update (a scheduler pass runs it)
//
// Rules every call keeps:
// - No call throws. A bad clip id, group, number or name is logged and the call does nothing
//   (it returns an empty SourceId where it would return one).
// - Loudness of a source = its own volume x its group volume x its group mixer's gain (and the
//   exposed level on that group) x the master volume.
// - Fades run on real time (the unscaled clock), so the time scales and the tween scheduler's
//   KillAll never touch them; they sample the clock when called and when the pass runs.
// - The group volume is one value: SetGroupVolume sets it, group fades tween it. A group
//   fade-out ends with the volume at 0 and the group's sources stopped, and the volume stays 0
//   until it is set or faded in again (deliberate: callers restore it themselves).
// - A completion callback runs exactly once, in the audio pass after the fade ends, never inside
//   the call that caused it. A fade cut short (another fade on the same target, a stop, a direct
//   volume set) still runs its callback then, without its end action, so nothing waits for ever.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Guard.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/ClipCatalogue.h"

namespace Engine {

// A source as tests and tools see it.
struct SourceState {
    SourceId id;
    std::string clip;
    AudioGroup group = AudioGroup::FX;
    float volume = 0;          // the source's own level, what its fades move
    float effectiveVolume = 0; // with group, mixer and master applied
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    bool fading = false;
    bool stopping = false; // fading out to stop
    float position = 0;    // seconds into the clip
};

class AudioManager {
  public:
    using Callback = std::function<void()>;
    // Exposed mixer parameters and the group each one levels.
    static constexpr std::string_view kSoundFxLevel = "Sound FX Level"; // FX
    static constexpr std::string_view kMusicLevel = "Music Level";      // Music

    AudioManager();

    ClipCatalogue& Catalogue() { return catalogue_; }
    const ClipCatalogue& Catalogue() const { return catalogue_; }
    // Seconds; 0 (and logged) for a clip not in the catalogue.
    float ClipLength(std::string_view clip) const;
    float ClipLength(const AudioClipRecord& record) const { return ClipLength(record.clip); }

    // ---- playing -----------------------------------------------------------------------
    // Plays the clip on its group at the record's volume and pitch, once or looping.
    SourceId Play(const AudioClipRecord& record, bool loop);
    SourceId Play(const AudioClipRecord& record) { return Play(record, record.loop); }
    // Starts `startTime` seconds in (wrapped into the clip), e.g. a random point of an ambience.
    SourceId PlayFrom(const AudioClipRecord& record, float startTime, bool loop = true);
    // Starts silent and rises to the record's volume; the record's own loop flag applies.
    SourceId FadeIn(const AudioClipRecord& record, float seconds, Callback done = {});
    // The record's clip becomes the one its group plays: every other source of the group fades
    // out and stops while it fades in. A source already playing that clip on the group (and not
    // fading out to stop) is kept and brought to the record's volume instead of restarted.
    SourceId Crossfade(const AudioClipRecord& record, bool loop, float seconds);

    void Stop(SourceId id);
    void StopClip(const AudioClipRecord& record); // every source of the clip on the record's group
    void StopGroup(AudioGroup group);
    void StopAll();
    void Pause(SourceId id);
    void Resume(SourceId id);
    void PauseClip(const AudioClipRecord& record);
    void ResumeClip(const AudioClipRecord& record);
    void SetPitch(SourceId id, float pitch);         // clamped to 0.05..3
    void SetSourceVolume(SourceId id, float volume); // 0..1; ends a running fade of the source

    // ---- fading ------------------------------------------------------------------------
    // Fades to silence, stops, then calls back (once, after every faded source is done).
    void FadeOut(SourceId id, float seconds, Callback done = {});
    void FadeOut(const AudioClipRecord& record, float seconds, Callback done = {});
    // Tweens the group volume to 1.
    void FadeInGroup(AudioGroup group, float seconds, Callback done = {});
    // Tweens the group volume to 0, then stops the group's sources and calls back.
    void FadeOutGroup(AudioGroup group, float seconds, Callback done = {});
    // Every source that exists now fades out and stops; sources started later are untouched.
    void FadeOutAllSources(float seconds, Callback done = {});
    void FadeMasterVolume(float target, float seconds, Callback done = {});

    // ---- volumes -----------------------------------------------------------------------
    float GroupVolume(AudioGroup group) const;
    void SetGroupVolume(AudioGroup group, float volume); // 0..1; ends a running group fade
    float MasterVolume() const { return master_.volume; }
    void SetMasterVolume(float volume); // 0..1; ends a running master fade; a tween may drive it

    // ---- mixers ------------------------------------------------------------------------
    // Blends the group mixer's parameters to the named snapshot's over `seconds` of real time.
    // Every mixer has "defaultSnapshot"; Music also has "musicLowpass" and UI "UISfxOff".
    void TransitionToSnapshot(AudioGroup group, std::string_view snapshot, float seconds);
    void AddSnapshot(AudioGroup group, std::string name, MixerParams params);
    std::string_view Snapshot(AudioGroup group) const; // the one transitioned to last
    MixerParams Mixer(AudioGroup group) const;         // current, mid-blend values included
    // Exposed parameters are levels 0..1 on top of the mixer; clearing one gives the mixer its
    // own value (1) back. Unknown names are logged.
    void SetExposedParameter(std::string_view name, float level);
    void ClearExposedParameter(std::string_view name);
    std::optional<float> ExposedParameter(std::string_view name) const; // nothing while cleared

    // ---- queries -----------------------------------------------------------------------
    bool IsPlaying(SourceId id) const; // exists, not paused
    bool IsPlaying(const AudioClipRecord& record) const;
    std::optional<SourceState> Source(SourceId id) const;
    std::vector<SourceState> Sources() const;
    std::vector<SourceState> SourcesIn(AudioGroup group) const;

    // ---- frame and wiring --------------------------------------------------------------
    // Advances positions, fades and mixer blends to the real clock, ends finished one-shots,
    // sends changes to the device and runs due callbacks.
    void Update();
    // The device that plays the results (null: none). Not owned.
    // A device attached while sources play is told to start them where they are.
    void SetDevice(AudioDevice* device);
    AudioDevice* Device() const { return device_; }
    // Called with every public call, refused ones included (the headless recorder). One at a time.
    void SetObserver(std::function<void(const AudioCall&)> observer) { observer_ = std::move(observer); }
    // Stops everything without callbacks and puts every value back to its first state; keeps
    // the catalogue, device and observer.
    void Reset();

  private:
    enum class FadeEnd : std::uint8_t { None, StopSource, StopGroup };
    struct Fade {
        bool active = false;
        float from = 0, to = 0;
        Micros start = 0, duration = 0;
        FadeEnd end = FadeEnd::None;
        Callback done;
    };
    struct Src {
        SourceId id;
        std::string clip, file;
        float length = 0;
        AudioGroup group = AudioGroup::FX;
        float volume = 1, pitch = 1;
        bool loop = false, paused = false, stopped = false;
        double position = 0;
        Micros ticked = 0; // real time the position was last brought up to
        Fade fade;
        float sentVolume = -1, sentPitch = -1;
    };
    struct Group {
        float volume = 1;
        Fade fade;
        std::string snapshot = "defaultSnapshot";
        std::map<std::string, MixerParams, std::less<>> snapshots;
        MixerParams params, blendFrom, blendTo;
        Micros blendStart = 0, blendDuration = 0;
        bool blending = false;
        MixerParams sent{-1, -1};
    };
    struct Master {
        float volume = 1;
        Fade fade;
    };

    // Runs a public call guarded, then settles fades of zero length it began, so their end shows
    // at once (after the call, when no pointer into the source list is held).
    template <class F> void Op(const char* where, F&& body) {
        Guarded(where, body);
        if (settle_) {
            settle_ = false;
            Guarded(where, [this] { Advance(); });
        }
    }
    // Brings positions, fades and blends up to the clock and sweeps stopped sources.
    void Advance();
    Micros Now() const;
    AudioCall Call(std::string_view op) const;
    void Report(AudioCall call);
    const ClipInfo* ResolveClip(const AudioClipRecord& record, std::string_view op, AudioCall& call);
    bool CheckGroup(AudioGroup group, std::string_view op, AudioCall& call) const;
    bool Finite(float value, std::string_view what, std::string_view op, AudioCall& call) const;
    SourceId Start(const AudioClipRecord& record, const ClipInfo& clip, bool loop, float position,
                   float volume);
    Src* Find(SourceId id);
    const Src* Find(SourceId id) const;
    Group& G(AudioGroup group) { return groups_[static_cast<std::size_t>(group)]; }
    const Group& G(AudioGroup group) const { return groups_[static_cast<std::size_t>(group)]; }
    // Begins a fade; a running one on the same target is cut short (its callback queued).
    void BeginFade(Fade& fade, float from, float to, float seconds, FadeEnd end, Callback done);
    void CutShort(Fade& fade);
    void StopSource(Src& s);
    void StopGroupSources(AudioGroup group);
    // Returns a callback that runs `done` after it was itself called `count` times.
    static Callback Joined(int count, Callback done);
    // Fades the sources to silence and stops them; `done` runs once, after the last of them.
    void FadeOutAndStop(const std::vector<Src*>& sources, float seconds, Callback done);
    void Queue(Callback done);
    float Effective(const Src& s) const;
    float GroupGain(AudioGroup group) const;
    SourceState StateOf(const Src& s) const;
    void Push(Src& s);

    ClipCatalogue catalogue_;
    AudioDevice* device_ = nullptr;
    std::function<void(const AudioCall&)> observer_;
    std::vector<Src> sources_;
    std::array<Group, kAudioGroupCount> groups_;
    Master master_;
    std::map<std::string, float, std::less<>> exposed_; // set parameters only
    std::vector<Callback> due_;                         // callbacks for the next pass
    std::uint32_t nextSource_ = 1;
    bool settle_ = false;
};

// The process-wide manager. Its first use adds the audio pass to the frame loop's scheduler phase.
AudioManager& TheAudio();

} // namespace Engine
