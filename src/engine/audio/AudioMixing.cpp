// The audio-group manager: fades of sources, groups and the master volume, group and master
// volumes, and the mixer snapshots and exposed parameters.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioParts.h"

namespace Engine {

using namespace AudioParts;

// ---- fading -----------------------------------------------------------------------------

void AudioManager::FadeOut(SourceId id, float seconds, Callback done) {
    // The lambda can capture by reference because Op runs it before returning. Op settles a
    // zero-length fade only after the body ends, so a sweep can't invalidate the source pointer
    // held here.
    Op("audio FadeOut", [&] {
        AudioCall call = Call("FadeOut");
        call.source = id;
        call.value = seconds;
        if (Src* s = Find(id)) {
            call.clip = s->clip;
            call.group = s->group;
            // The fade starts from the source's own level, not its loudness. A source at 0.8 in a
            // group at 0.5 fades from 0.8 to 0, and the group volume still multiplies the result
            // on the way down.
            BeginFade(s->fade, s->volume, 0, seconds, FadeEnd::StopSource, std::move(done));
        } else {
            // Queued rather than called here, so the caller sees the same timing whether or not
            // the source existed.
            Queue(std::move(done)); // already gone: faded out as far as the caller cares
        }
        Report(std::move(call));
    });
}

void AudioManager::FadeOut(const AudioClipRecord& record, float seconds, Callback done) {
    Op("audio FadeOut", [&] {
        AudioCall call = Call("FadeOut");
        call.value = seconds;
        std::vector<Src*> hit;
        // A refused record leaves the list empty, which still gets the callback queued. Stopped
        // sources can stay in the list until the next sweep, so they are skipped here.
        if (ResolveClip(record, "FadeOut", call))
            for (auto& s : sources_)
                if (!s.stopped && s.group == record.group && s.clip == record.clip) hit.push_back(&s);
        FadeOutAndStop(hit, seconds, std::move(done));
        Report(std::move(call));
    });
}

// The pointers refer into the source list, so they must be collected and used within one call,
// with nothing added to or removed from that list in between.
void AudioManager::FadeOutAndStop(const std::vector<Src*>& sources, float seconds, Callback done) {
    // With no sources there is no fade to trigger the joined callback, so it is queued directly.
    if (sources.empty()) {
        Queue(std::move(done));
        return;
    }
    // The sources share one counting callback: with three sources, the first two completions only
    // count and the third runs `done`. A fade cut short counts too, because its callback still
    // runs.
    Callback each = Joined(static_cast<int>(sources.size()), std::move(done));
    for (Src* s : sources)
        BeginFade(s->fade, s->volume, 0, seconds, FadeEnd::StopSource, each);
}

// Rises from the current volume, so calling this while a fade-out has reached 0.3 continues from
// 0.3 without a jump. The fade-out it replaces is cut short and no longer stops the sources.
void AudioManager::FadeInGroup(AudioGroup group, float seconds, Callback done) {
    Op("audio FadeInGroup", [&] {
        AudioCall call = Call("FadeInGroup");
        call.group = group;
        call.value = seconds;
        if (CheckGroup(group, "FadeInGroup", call))
            BeginFade(G(group).fade, G(group).volume, 1, seconds, FadeEnd::None, std::move(done));
        else
            Queue(std::move(done));
        Report(std::move(call));
    });
}

// One fade moves the group volume and the sources keep their own levels, unlike FadeOutAllSources,
// which fades each source and leaves the group volumes alone.
void AudioManager::FadeOutGroup(AudioGroup group, float seconds, Callback done) {
    Op("audio FadeOutGroup", [&] {
        AudioCall call = Call("FadeOutGroup");
        call.group = group;
        call.value = seconds;
        if (CheckGroup(group, "FadeOutGroup", call))
            BeginFade(G(group).fade, G(group).volume, 0, seconds, FadeEnd::StopGroup, std::move(done));
        else
            Queue(std::move(done));
        Report(std::move(call));
    });
}

void AudioManager::FadeOutAllSources(float seconds, Callback done) {
    Op("audio FadeOutAllSources", [&] {
        AudioCall call = Call("FadeOutAllSources");
        call.value = seconds;
        std::vector<Src*> live;
        for (auto& s : sources_)
            if (!s.stopped) live.push_back(&s);
        FadeOutAndStop(live, seconds, std::move(done));
        Report(std::move(call));
    });
}

void AudioManager::FadeMasterVolume(float target, float seconds, Callback done) {
    Op("audio FadeMasterVolume", [&] {
        AudioCall call = Call("FadeMasterVolume");
        call.volume = target;
        call.value = seconds;
        // The target is clamped for the fade, but the reported call keeps the number as passed:
        // 1.5 is recorded as 1.5 while the fade ends at 1.
        if (Finite(target, "the target volume", "FadeMasterVolume", call))
            BeginFade(master_.fade, master_.volume, Clamp01(target), seconds, FadeEnd::None, std::move(done));
        else
            Queue(std::move(done));
        Report(std::move(call));
    });
}

// ---- volumes ----------------------------------------------------------------------------

float AudioManager::GroupVolume(AudioGroup group) const {
    // The fallback of 1 is neutral in a product of volumes.
    if (!ValidGroup(group)) {
        Log::Error(
            fmt::format("audio: GroupVolume: group {} is not a group; 1 used", static_cast<int>(group)));
        return 1;
    }
    return G(group).volume;
}

void AudioManager::SetGroupVolume(AudioGroup group, float volume) {
    Op("audio SetGroupVolume", [&] {
        AudioCall call = Call("SetGroupVolume");
        call.group = group;
        call.volume = volume;
        // The group is checked first, so a bad group doesn't also get its volume checked. A
        // refused call leaves a running fade untouched.
        if (CheckGroup(group, "SetGroupVolume", call) &&
            Finite(volume, "the volume", "SetGroupVolume", call)) {
            // The fade must end before the volume is written, or the next pass would overwrite the
            // new value. Cutting short a group fade-out also drops its end action, so the sources
            // keep playing.
            CutShort(G(group).fade);
            G(group).volume = Clamp01(volume);
        }
        Report(std::move(call));
    });
}

void AudioManager::SetMasterVolume(float volume) {
    Op("audio SetMasterVolume", [&] {
        AudioCall call = Call("SetMasterVolume");
        call.volume = volume;
        if (Finite(volume, "the volume", "SetMasterVolume", call)) {
            CutShort(master_.fade);
            master_.volume = Clamp01(volume);
        }
        Report(std::move(call));
    });
}

// ---- mixers -----------------------------------------------------------------------------

void AudioManager::TransitionToSnapshot(AudioGroup group, std::string_view snapshot, float seconds) {
    Op("audio TransitionToSnapshot", [&] {
        AudioCall call = Call("TransitionToSnapshot");
        call.group = group;
        call.name = std::string(snapshot);
        call.value = seconds;
        if (!CheckGroup(group, "TransitionToSnapshot", call)) {
            Report(std::move(call));
            return;
        }
        Group& g = G(group);
        auto it = g.snapshots.find(snapshot);
        if (it == g.snapshots.end()) {
            std::string known;
            for (auto& [name, p] : g.snapshots)
                known += (known.empty() ? "" : ", ") + name;
            Log::Error(fmt::format(
                "audio: TransitionToSnapshot: the {} mixer has no snapshot \"{}\" (it has: {}); ignored",
                AudioGroupName(group), snapshot, known));
            call.ok = false;
            Report(std::move(call));
            return;
        }
        // Set when the blend begins, so Snapshot names the target while the parameters are still
        // on their way.
        g.snapshot = it->first;
        // Starts from the current parameters, not the previous snapshot's. If a blend from gain 1
        // to 0.4 is interrupted at 0.7, the next one starts at 0.7.
        g.blendFrom = g.params;
        // Copied, so redefining the snapshot later doesn't change a blend already under way.
        g.blendTo = it->second;
        g.blendStart = Now();
        g.blendDuration = Duration(seconds);
        // Zero, negative or non-finite seconds give a duration of 0, and the parameters then jump
        // to the target at once.
        g.blending = g.blendDuration > 0;
        if (!g.blending) g.params = g.blendTo;
        Report(std::move(call));
    });
}

void AudioManager::AddSnapshot(AudioGroup group, std::string name, MixerParams params) {
    // Finiteness is tested before clamping because std::clamp passes a NaN through unchanged.
    if (!ValidGroup(group) || name.empty() || !std::isfinite(params.gain) ||
        !std::isfinite(params.lowpassHz)) {
        Log::Error(fmt::format(
            "audio: AddSnapshot: snapshot \"{}\" refused (needs a group, a name and finite values)", name));
        return;
    }
    params.gain = Clamp01(params.gain);
    params.lowpassHz = std::clamp(params.lowpassHz, 10.0f, 22'000.0f);
    // An existing name is overwritten. If that snapshot is the current one, the mixer keeps its
    // parameters until the next transition to it.
    G(group).snapshots[std::move(name)] = params;
}

// The view points into the group's stored name, so copy it if it must outlive the next transition.
std::string_view AudioManager::Snapshot(AudioGroup group) const {
    return ValidGroup(group) ? std::string_view(G(group).snapshot) : std::string_view{};
}

MixerParams AudioManager::Mixer(AudioGroup group) const {
    return ValidGroup(group) ? G(group).params : MixerParams{};
}

namespace {
// The full list of accepted names; a new parameter must be added here and to the error text in
// SetExposedParameter.
bool KnownParameter(std::string_view name) {
    return name == AudioManager::kSoundFxLevel || name == AudioManager::kMusicLevel;
}
} // namespace

void AudioManager::SetExposedParameter(std::string_view name, float level) {
    Op("audio SetExposedParameter", [&] {
        AudioCall call = Call("SetExposedParameter");
        call.name = std::string(name);
        call.value = level;
        if (!KnownParameter(name)) {
            Log::Error(fmt::format(
                "audio: SetExposedParameter: the mixer exposes no \"{}\" (it has \"{}\" and \"{}\"); ignored",
                name, kSoundFxLevel, kMusicLevel));
            call.ok = false;
        } else if (Finite(level, "the level", "SetExposedParameter", call)) {
            // A level of 1 is stored too, so it reads back as 1, while a cleared parameter reads
            // as nothing.
            exposed_[std::string(name)] = Clamp01(level);
        }
        Report(std::move(call));
    });
}

void AudioManager::ClearExposedParameter(std::string_view name) {
    Op("audio ClearExposedParameter", [&] {
        AudioCall call = Call("ClearExposedParameter");
        call.name = std::string(name);
        if (!KnownParameter(name)) {
            Log::Error(
                fmt::format("audio: ClearExposedParameter: the mixer exposes no \"{}\"; ignored", name));
            // Only an unknown name is refused; clearing a known parameter that isn't set succeeds
            // and changes nothing.
            call.ok = false;
        } else if (auto it = exposed_.find(name); it != exposed_.end()) {
            exposed_.erase(it);
        }
        Report(std::move(call));
    });
}

// Reads an unknown name the same way as a cleared one, without logging.
std::optional<float> AudioManager::ExposedParameter(std::string_view name) const {
    auto it = exposed_.find(name);
    if (it == exposed_.end()) return std::nullopt;
    return it->second;
}

} // namespace Engine
