// The audio-group manager: sources, playing, stopping and pausing, queries and the frame. Fades,
// volumes and mixer snapshots are in AudioMixing.cpp.
#include "engine/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/audio/AudioParts.h"

namespace Engine {
using namespace AudioParts;

std::string_view AudioGroupName(AudioGroup group) {
    switch (group) {
    case AudioGroup::Ambient:
        return "Ambient";
    case AudioGroup::Cutscene:
        return "Cutscene";
    case AudioGroup::Dialogue:
        return "Dialogue";
    case AudioGroup::FX:
        return "FX";
    case AudioGroup::Music:
        return "Music";
    case AudioGroup::Special:
        return "Special";
    case AudioGroup::UI:
        return "UI";
    }
    return "?";
}

// Inverse of AudioGroupName by exact, case-sensitive comparison: "Music" gives the group, "music"
// gives nothing.
std::optional<AudioGroup> ParseAudioGroup(std::string_view name) {
    for (AudioGroup g : kAllAudioGroups)
        if (AudioGroupName(g) == name) return g;
    return std::nullopt;
}

AudioManager::AudioManager() {
    Reset();
}

// Live sources are stopped on the device before the list is cleared, since their ids are lost
// afterwards. nextSource_ runs on, so an id kept from before the reset matches no later source.
void AudioManager::Reset() {
    if (device_)
        for (auto& s : sources_)
            if (!s.stopped) device_->Stop(s.id);
    sources_.clear();
    due_.clear(); // an engine reset drops pending callbacks: their owners are gone too
    for (AudioGroup g : kAllAudioGroups) {
        Group& group = G(g);
        // Wipes the snapshots as well, so the default one is put back here and the two extra ones
        // must be added after the loop.
        group = Group{};
        group.snapshots.emplace(std::string(kDefaultSnapshot), MixerParams{});
    }
    // Muffled music, as heard through a wall or a closed door.
    G(AudioGroup::Music).snapshots.emplace("musicLowpass", MixerParams{1.0f, 1'000.0f});
    // Interface sounds silenced while a cover or a cut-scene runs.
    G(AudioGroup::UI).snapshots.emplace("UISfxOff", MixerParams{0.0f, 22'000.0f});
    master_ = Master{};
    exposed_.clear();
}

// Sounds already playing move to the new device: each is started at its present position and
// volume, and a paused one is paused right after its start. With null the manager goes on by its
// own clock.
void AudioManager::SetDevice(AudioDevice* device) {
    device_ = device;
    for (auto& g : groups_)
        g.sent = {-1, -1}; // the next pass sends every mixer
    if (!device_) return;
    for (auto& s : sources_) {
        if (s.stopped) continue;
        const SourceState now = StateOf(s);
        s.sentVolume = now.effectiveVolume;
        s.sentPitch = s.pitch;
        device_->Start({s.id, s.clip, s.file, s.group, now.position, s.loop, s.pitch, s.sentVolume});
        if (s.paused) device_->SetPaused(s.id, true);
    }
}

// ---- helpers ----------------------------------------------------------------------------

Micros AudioManager::Now() const {
    // Unscaled time, so the engine's time scale changes neither sound positions nor fades.
    return MainClock().Unscaled();
}

// The caller fills in the rest and hands it to Report as its last step, so the observer also sees
// refused calls, with ok set to false.
AudioCall AudioManager::Call(std::string_view op) const {
    AudioCall call;
    call.time = Now();
    call.frame = MainClock().FrameCount();
    call.op = std::string(op);
    return call;
}

void AudioManager::Report(AudioCall call) {
    if (observer_) Op("audio observer", [&] { observer_(call); });
}

bool AudioManager::CheckGroup(AudioGroup group, std::string_view op, AudioCall& call) const {
    if (ValidGroup(group)) return true;
    Log::Error(fmt::format(
        "audio: {}: group {} is not one of Ambient, Cutscene, Dialogue, FX, Music, Special, UI; ignored", op,
        static_cast<int>(group)));
    call.ok = false;
    return false;
}

bool AudioManager::Finite(float value, std::string_view what, std::string_view op, AudioCall& call) const {
    if (std::isfinite(value)) return true;
    Log::Error(fmt::format("audio: {}: {} is not a number; ignored", op, what));
    call.ok = false;
    return false;
}

// Copies the request into the call before any check, so a refused one is still reported with its
// clip and group. On null the error is already logged and ok is false; the caller only has to skip
// its work.
const ClipInfo* AudioManager::ResolveClip(const AudioClipRecord& record, std::string_view op,
                                          AudioCall& call) {
    call.clip = record.clip;
    call.group = record.group;
    call.volume = record.volume;
    call.pitch = record.pitch;
    if (!CheckGroup(record.group, op, call)) return nullptr;
    const ClipInfo* clip = catalogue_.Find(record.clip);
    if (!clip) {
        Log::Error(fmt::format(
            "audio: {}: no clip \"{}\" in the clip catalogue; nothing plays (add it to the catalogue)", op,
            record.clip));
        call.ok = false;
    }
    return clip;
}

// The copies of the returned callback share one counter, and the call that brings it to 0 runs
// done. With count 3 the calls leave 2, 1 and 0, and only the third runs it. The count must
// therefore equal the number of calls to come.
AudioManager::Callback AudioManager::Joined(int count, Callback done) {
    if (!done) return {};
    auto left = std::make_shared<int>(count);
    auto shared = std::make_shared<Callback>(std::move(done));
    return [left, shared] {
        if (--*left == 0) (*shared)();
    };
}

// Callbacks are only collected here; Update runs them once Advance is over, so they do not run in
// the middle of its loops over sources_.
void AudioManager::Queue(Callback done) {
    if (done) due_.push_back(std::move(done));
}

// An interrupted fade still queues its callback, so a caller waiting for it is not left hanging.
// The volume stays where the fade had brought it, and the fade's end action (stopping the source
// or group) is dropped.
void AudioManager::CutShort(Fade& fade) {
    if (!fade.active) return;
    fade.active = false;
    Queue(std::move(fade.done));
    fade.done = {};
}

void AudioManager::BeginFade(Fade& fade, float from, float to, float seconds, FadeEnd end, Callback done) {
    // Must come before the assignment, which would overwrite the old fade's callback.
    CutShort(fade);
    fade = {true, from, to, Now(), Duration(seconds), end, std::move(done)};
    if (fade.duration == 0) settle_ = true; // done at once, when the call returns
}

// Stopped sources stay in the list until the end of Advance but count as gone here, so their ids
// give null. The pointer leads into sources_ and must not be kept across a call that adds or
// removes sources.
AudioManager::Src* AudioManager::Find(SourceId id) {
    for (auto& s : sources_)
        if (s.id == id && !s.stopped) return &s;
    return nullptr;
}

const AudioManager::Src* AudioManager::Find(SourceId id) const {
    for (auto& s : sources_)
        if (s.id == id && !s.stopped) return &s;
    return nullptr;
}

// Only music and effects have a second factor, their exposed level; until that is set the mixer
// gain counts alone. A gain of 0.5 with a music level of 0.4 gives 0.2.
float AudioManager::GroupGain(AudioGroup group) const {
    float gain = G(group).params.gain;
    const std::string_view param = group == AudioGroup::Music ? kMusicLevel
                                   : group == AudioGroup::FX  ? kSoundFxLevel
                                                              : std::string_view{};
    if (!param.empty())
        if (auto it = exposed_.find(param); it != exposed_.end()) gain *= it->second;
    return gain;
}

// Source 0.8, group 0.5, gain 1 and master 0.5 give 0.2. A zero in one factor silences the source
// without stopping it.
float AudioManager::Effective(const Src& s) const {
    return s.volume * G(s.group).volume * GroupGain(s.group) * master_.volume;
}

void AudioManager::StopSource(Src& s) {
    if (s.stopped) return;
    // Marked, not erased, because callers may be inside a loop over sources_; Advance removes it
    // at its end. The flag also makes a second stop do nothing, so the device is told once.
    s.stopped = true;
    CutShort(s.fade);
    if (device_) device_->Stop(s.id);
}

void AudioManager::StopGroupSources(AudioGroup group) {
    for (auto& s : sources_)
        if (s.group == group) StopSource(s);
}

// Adds the source with its clock set to now, so its position counts from this moment, and then
// tells the device. The volume passed in is the source's own; the device gets the product from
// Effective.
SourceId AudioManager::Start(const AudioClipRecord& record, const ClipInfo& clip, bool loop, float position,
                             float volume) {
    Src s;
    s.id = SourceId{nextSource_++};
    s.clip = clip.id;
    s.file = clip.file;
    s.length = clip.length;
    s.group = record.group;
    s.volume = Clamp01(volume);
    // An infinite or NaN pitch becomes 1 before the range check, because comparisons with NaN are
    // false and would let it through.
    float pitch = std::isfinite(record.pitch) ? record.pitch : 1.0f;
    if (pitch < kMinPitch || pitch > kMaxPitch) {
        Log::Warning(fmt::format("audio: clip \"{}\": pitch {} is outside {}..{}; clamped", clip.id, pitch,
                                 kMinPitch, kMaxPitch));
        pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    }
    s.pitch = pitch;
    s.loop = loop;
    s.position = position;
    s.ticked = Now();
    sources_.push_back(std::move(s));
    Src& added = sources_.back();
    if (device_) {
        added.sentVolume = Effective(added);
        added.sentPitch = added.pitch;
        device_->Start(
            {added.id, added.clip, added.file, added.group, position, loop, added.pitch, added.sentVolume});
    }
    return added.id;
}

// ---- playing ----------------------------------------------------------------------------

float AudioManager::ClipLength(std::string_view clip) const {
    if (const ClipInfo* info = catalogue_.Find(clip)) return info->length;
    Log::Error(fmt::format("audio: ClipLength: no clip \"{}\" in the clip catalogue; 0 used", clip));
    return 0;
}

namespace {
float RecordVolume(const AudioClipRecord& r) {
    return std::isfinite(r.volume) ? Clamp01(r.volume) : 1.0f;
}
} // namespace

SourceId AudioManager::Play(const AudioClipRecord& record, bool loop) {
    SourceId out;
    Op("audio Play", [&] {
        AudioCall call = Call("Play");
        call.loop = loop;
        if (const ClipInfo* clip = ResolveClip(record, "Play", call))
            out = Start(record, *clip, loop, 0, RecordVolume(record));
        call.source = out;
        Report(std::move(call));
    });
    return out;
}

SourceId AudioManager::PlayFrom(const AudioClipRecord& record, float startTime, bool loop) {
    SourceId out;
    Op("audio PlayFrom", [&] {
        AudioCall call = Call("PlayFrom");
        call.loop = loop;
        call.value = startTime;
        if (const ClipInfo* clip = ResolveClip(record, "PlayFrom", call)) {
            float at = std::isfinite(startTime) ? startTime : 0.0f;
            if (clip->length > 0) {
                // Wraps the start into the clip: with length 4, a start of 10 gives 2, while -1
                // stays -1 after fmod and becomes 3. Length 0 is kept out because fmod by zero
                // gives NaN.
                at = std::fmod(at, clip->length);
                if (at < 0) at += clip->length;
            } else {
                at = 0;
            }
            out = Start(record, *clip, loop, at, RecordVolume(record));
        }
        call.source = out;
        Report(std::move(call));
    });
    return out;
}

SourceId AudioManager::FadeIn(const AudioClipRecord& record, float seconds, Callback done) {
    SourceId out;
    Op("audio FadeIn", [&] {
        AudioCall call = Call("FadeIn");
        call.loop = record.loop;
        call.value = seconds;
        if (const ClipInfo* clip = ResolveClip(record, "FadeIn", call)) {
            // Started at volume 0, so nothing is heard at full level before the first step of the
            // fade.
            out = Start(record, *clip, record.loop, 0, 0);
            BeginFade(Find(out)->fade, 0, RecordVolume(record), seconds, FadeEnd::None, std::move(done));
        } else {
            Queue(std::move(done)); // the caller's flow goes on even when nothing could play
        }
        call.source = out;
        Report(std::move(call));
    });
    return out;
}

// Leaves one source of the record in its group: one that is already there is kept and raised, the
// others fade out and stop. Without such a source a new one starts at volume 0. An unknown clip
// returns before anything is touched, so the present sound goes on.
SourceId AudioManager::Crossfade(const AudioClipRecord& record, bool loop, float seconds) {
    SourceId out;
    Op("audio Crossfade", [&] {
        AudioCall call = Call("Crossfade");
        call.loop = loop;
        call.value = seconds;
        const ClipInfo* clip = ResolveClip(record, "Crossfade", call);
        if (!clip) {
            Report(std::move(call));
            return;
        }
        Src* kept = nullptr;
        // A source already fading out to its stop does not qualify; a new one then starts beside
        // it.
        for (auto& s : sources_)
            if (!s.stopped && s.group == record.group && s.clip == record.clip &&
                !(s.fade.active && s.fade.end == FadeEnd::StopSource)) {
                kept = &s;
                break;
            }
        if (kept) {
            out = kept->id;
            if (kept->paused) {
                kept->paused = false;
                kept->ticked = Now();
                if (device_) device_->SetPaused(kept->id, false);
            }
        }
        // Runs before Start, so a new source is not among those faded out. Further copies of the
        // same clip are, because only the id in out is spared. A fade-out under way begins again
        // from its present volume.
        for (auto& s : sources_)
            if (!s.stopped && s.group == record.group && s.id != out)
                BeginFade(s.fade, s.volume, 0, seconds, FadeEnd::StopSource, {});
        if (!kept) out = Start(record, *clip, loop, 0, 0);
        Src* s = Find(out);
        // Begins at the present volume, so a kept source does not jump: at 0.6 with a record
        // volume of 1 it rises from 0.6.
        BeginFade(s->fade, s->volume, RecordVolume(record), seconds, FadeEnd::None, {});
        call.source = out;
        Report(std::move(call));
    });
    return out;
}

void AudioManager::Stop(SourceId id) {
    Op("audio Stop", [&] {
        AudioCall call = Call("Stop");
        call.source = id;
        if (Src* s = Find(id)) {
            call.clip = s->clip;
            call.group = s->group;
            StopSource(*s);
        }
        Report(std::move(call));
    });
}

void AudioManager::StopClip(const AudioClipRecord& record) {
    Op("audio StopClip", [&] {
        AudioCall call = Call("StopClip");
        if (ResolveClip(record, "StopClip", call))
            for (auto& s : sources_)
                if (s.group == record.group && s.clip == record.clip) StopSource(s);
        Report(std::move(call));
    });
}

void AudioManager::StopGroup(AudioGroup group) {
    Op("audio StopGroup", [&] {
        AudioCall call = Call("StopGroup");
        call.group = group;
        if (CheckGroup(group, "StopGroup", call)) StopGroupSources(group);
        Report(std::move(call));
    });
}

void AudioManager::StopAll() {
    Op("audio StopAll", [&] {
        for (auto& s : sources_)
            StopSource(s);
        Report(Call("StopAll"));
    });
}

void AudioManager::Pause(SourceId id) {
    Op("audio Pause", [&] {
        AudioCall call = Call("Pause");
        call.source = id;
        if (Src* s = Find(id); s && !s->paused) {
            call.clip = s->clip;
            call.group = s->group;
            // Adds the time played since the last tick at the present pitch before the position is
            // frozen. Position 1 with 2 seconds elapsed at pitch 1.5 becomes 4.
            s->position += MicrosToSeconds(Now() - s->ticked) * s->pitch;
            s->ticked = Now();
            s->paused = true;
            if (device_) device_->SetPaused(id, true);
        }
        Report(std::move(call));
    });
}

void AudioManager::Resume(SourceId id) {
    Op("audio Resume", [&] {
        AudioCall call = Call("Resume");
        call.source = id;
        if (Src* s = Find(id); s && s->paused) {
            call.clip = s->clip;
            call.group = s->group;
            s->paused = false;
            // Time spent paused must not count as played, so counting begins again here.
            s->ticked = Now();
            if (device_) device_->SetPaused(id, false);
        }
        Report(std::move(call));
    });
}

void AudioManager::PauseClip(const AudioClipRecord& record) {
    Op("audio PauseClip", [&] {
        AudioCall call = Call("PauseClip");
        if (ResolveClip(record, "PauseClip", call)) {
            std::vector<SourceId> ids;
            for (auto& s : sources_)
                if (!s.stopped && s.group == record.group && s.clip == record.clip) ids.push_back(s.id);
            auto observer = std::exchange(observer_, {}); // one recorded call, not one per source
            for (SourceId id : ids)
                Pause(id);
            observer_ = std::move(observer);
        }
        Report(std::move(call));
    });
}

void AudioManager::ResumeClip(const AudioClipRecord& record) {
    Op("audio ResumeClip", [&] {
        AudioCall call = Call("ResumeClip");
        if (ResolveClip(record, "ResumeClip", call)) {
            std::vector<SourceId> ids;
            for (auto& s : sources_)
                if (!s.stopped && s.group == record.group && s.clip == record.clip) ids.push_back(s.id);
            // The observer is set aside so that the Resume calls below report nothing; the one
            // report follows after it is put back.
            auto observer = std::exchange(observer_, {});
            for (SourceId id : ids)
                Resume(id);
            observer_ = std::move(observer);
        }
        Report(std::move(call));
    });
}

void AudioManager::SetPitch(SourceId id, float pitch) {
    Op("audio SetPitch", [&] {
        AudioCall call = Call("SetPitch");
        call.source = id;
        call.pitch = pitch;
        if (Finite(pitch, "the pitch", "SetPitch", call))
            if (Src* s = Find(id)) {
                call.clip = s->clip;
                call.group = s->group;
                // The time up to now was played at the old pitch and is added before the change;
                // otherwise it would count at the new one. The factor 0 keeps a paused source
                // where it is. Push later tells the device.
                s->position += MicrosToSeconds(Now() - s->ticked) * s->pitch * (s->paused ? 0 : 1);
                s->ticked = Now();
                s->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
            }
        Report(std::move(call));
    });
}

void AudioManager::SetSourceVolume(SourceId id, float volume) {
    Op("audio SetSourceVolume", [&] {
        AudioCall call = Call("SetSourceVolume");
        call.source = id;
        call.volume = volume;
        if (Finite(volume, "the volume", "SetSourceVolume", call))
            if (Src* s = Find(id)) {
                call.clip = s->clip;
                call.group = s->group;
                // A running fade would overwrite the volume in the next Advance. If it was to stop
                // the source at its end, that stop is cancelled too and the source plays on.
                CutShort(s->fade);
                s->volume = Clamp01(volume);
            }
        Report(std::move(call));
    });
}

// ---- queries ----------------------------------------------------------------------------

SourceState AudioManager::StateOf(const Src& s) const {
    // Works out the position for this moment without storing it, so a query changes nothing. A
    // loop of length 4 at position 3.5 reads 0.5 one second later at pitch 1.
    double position = s.position;
    if (!s.paused) position += MicrosToSeconds(Now() - s.ticked) * s.pitch;
    if (s.loop && s.length > 0) position = std::fmod(position, static_cast<double>(s.length));
    return {s.id,
            s.clip,
            s.group,
            s.volume,
            Effective(s),
            s.pitch,
            s.loop,
            s.paused,
            s.fade.active,
            s.fade.active && s.fade.end == FadeEnd::StopSource,
            static_cast<float>(position)};
}

// A source fading out still counts as playing until it is stopped; a paused one does not.
bool AudioManager::IsPlaying(SourceId id) const {
    const Src* s = Find(id);
    return s && !s->paused;
}

bool AudioManager::IsPlaying(const AudioClipRecord& record) const {
    return std::ranges::any_of(sources_, [&](const Src& s) {
        return !s.stopped && !s.paused && s.group == record.group && s.clip == record.clip;
    });
}

std::optional<SourceState> AudioManager::Source(SourceId id) const {
    if (const Src* s = Find(id)) return StateOf(*s);
    return std::nullopt;
}

std::vector<SourceState> AudioManager::Sources() const {
    std::vector<SourceState> out;
    for (auto& s : sources_)
        if (!s.stopped) out.push_back(StateOf(s));
    return out;
}

std::vector<SourceState> AudioManager::SourcesIn(AudioGroup group) const {
    std::vector<SourceState> out;
    for (auto& s : sources_)
        if (!s.stopped && s.group == group) out.push_back(StateOf(s));
    return out;
}

// ---- frame ------------------------------------------------------------------------------

void AudioManager::Push(Src& s) {
    if (!device_) return;
    // Only differences from the last values sent go out. The small tolerance keeps rounding in the
    // product from causing a device call.
    const float v = Effective(s);
    if (std::abs(v - s.sentVolume) > 1e-6f) {
        s.sentVolume = v;
        device_->SetVolume(s.id, v);
    }
    if (s.pitch != s.sentPitch) {
        s.sentPitch = s.pitch;
        device_->SetPitch(s.id, s.pitch);
    }
}

void AudioManager::Update() {
    Guarded("audio Update", [&] { Advance(); });
    // Last, on settled state; a callback that calls back in queues for the next pass.
    auto run = std::move(due_);
    due_.clear();
    for (auto& done : run)
        Guarded("audio callback", done);
}

void AudioManager::Advance() {
    // One time for the whole pass keeps fades that began together in step. Sources go first, then
    // groups and master, and Push comes last, so the volumes sent are built from this pass's
    // values.
    const Micros now = Now();
    // Sources: play on, end finished one-shots, follow fades.
    for (auto& s : sources_) {
        if (s.stopped) continue;
        if (!s.paused) {
            s.position += MicrosToSeconds(now - s.ticked) * s.pitch;
            // The device may run out before the catalogue length is reached, so either sign ends a
            // one-shot; looped sources are not ended here.
            if (!s.loop &&
                (s.position >= static_cast<double>(s.length) || (device_ && device_->Finished(s.id)))) {
                StopSource(s);
                continue;
            }
            if (s.loop && s.length > 0) s.position = std::fmod(s.position, static_cast<double>(s.length));
        }
        // Moved on for paused sources too. Fades follow the clock even during a pause, so a paused
        // source can still fade out and be stopped.
        s.ticked = now;
        if (s.fade.active) {
            const float t = Progress(now, s.fade.start, s.fade.duration);
            // Halfway through a fade from 1 to 0.2 this gives 1 + (0.2 - 1) x 0.5 = 0.6.
            s.volume = s.fade.from + (s.fade.to - s.fade.from) * t;
            if (t >= 1) {
                // Cleared before StopSource below, whose CutShort then finds no active fade, so
                // the callback is queued once.
                s.fade.active = false;
                Queue(std::move(s.fade.done));
                s.fade.done = {};
                if (s.fade.end == FadeEnd::StopSource) StopSource(s);
            }
        }
    }
    // Groups: volume fades and mixer blends.
    for (AudioGroup id : kAllAudioGroups) {
        Group& g = G(id);
        if (g.fade.active) {
            const float t = Progress(now, g.fade.start, g.fade.duration);
            g.volume = g.fade.from + (g.fade.to - g.fade.from) * t;
            if (t >= 1) {
                g.fade.active = false;
                if (g.fade.end == FadeEnd::StopGroup) StopGroupSources(id);
                Queue(std::move(g.fade.done));
                g.fade.done = {};
            }
        }
        if (g.blending) {
            const float t = Progress(now, g.blendStart, g.blendDuration);
            g.params = Lerp(g.blendFrom, g.blendTo, t);
            if (t >= 1) {
                // The end value is copied rather than interpolated, so the blend lands on it
                // exactly.
                g.params = g.blendTo;
                g.blending = false;
            }
        }
        if (device_ && !(g.params == g.sent)) {
            g.sent = g.params;
            device_->SetMixer(id, g.params);
        }
    }
    if (master_.fade.active) {
        const float t = Progress(now, master_.fade.start, master_.fade.duration);
        master_.volume = master_.fade.from + (master_.fade.to - master_.fade.from) * t;
        if (t >= 1) {
            master_.fade.active = false;
            Queue(std::move(master_.fade.done));
            master_.fade.done = {};
        }
    }
    for (auto& s : sources_)
        if (!s.stopped) Push(s);
    // Removal waits until here because the loops above walk sources_ and call StopSource on the
    // way.
    std::erase_if(sources_, [](const Src& s) { return s.stopped; });
}

AudioManager& TheAudio() {
    static AudioManager manager;
    // The initialiser runs on the first call only, so the pass is added once however often the
    // manager is asked for.
    static const int pass = AddSchedulerPass([] { TheAudio().Update(); });
    (void)pass;
    return manager;
}

} // namespace Engine
