/*
 * Keeps two logs in memory: calls made to the audio manager, which arrive through its observer,
 * and commands the manager sends to its device, which arrive through the AudioDevice overrides.
 * The overrides go through Command, which stamps the time and appends an entry. The query methods
 * read the call log only, and both logs grow until Clear.
 */
#include "engine/headless/AudioRecorder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Engine::Headless {

AudioRecorder::AudioRecorder(AudioManager& audio) : audio_(&audio) {
    // The observer captures this, so it has to be removed before the recorder dies; the destructor
    // does so through Detach.
    audio_->SetObserver([this](const AudioCall& call) { calls_.push_back(call); });
    audio_->SetDevice(this);
}

AudioRecorder::~AudioRecorder() {
    Detach();
}

void AudioRecorder::Detach() {
    // Makes a second call harmless, such as the destructor's after an explicit Detach. The logs
    // stay readable afterwards.
    if (!audio_) return;
    if (audio_->Device() == this) { // a recorder attached after this one keeps its place
        audio_->SetObserver({});
        audio_->SetDevice(nullptr);
    }
    audio_ = nullptr;
}

// Returns copies, which stay valid when more calls are recorded or the log is cleared.
std::vector<AudioCall> AudioRecorder::Calls(std::string_view op) const {
    std::vector<AudioCall> out;
    for (auto& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

int AudioRecorder::Count(std::string_view op) const {
    return static_cast<int>(std::ranges::count_if(calls_, [op](const AudioCall& c) { return c.op == op; }));
}

// Empties the logs but leaves the recorder attached, so a test can clear between steps.
void AudioRecorder::Clear() {
    calls_.clear();
    commands_.clear();
}

bool AudioRecorder::WasPlayed(std::string_view clip, AudioGroup group, bool loop,
                              std::optional<double> atSeconds, double tolerance) const {
    return std::ranges::any_of(calls_, [&](const AudioCall& c) {
        const bool starts = c.op == "Play" || c.op == "PlayFrom" || c.op == "FadeIn" || c.op == "Crossfade";
        // The call's group is optional, and an empty one never equals the wanted group, so calls
        // without a group do not match.
        if (!starts || !c.ok || c.clip != clip || c.group != group || c.loop != loop) return false;
        // At the default tolerance of 0.001, a call at 1.5005 s matches 1.5 and one at 1.502 s
        // does not.
        return !atSeconds || std::abs(MicrosToSeconds(c.time) - *atSeconds) <= tolerance;
    });
}

// Lists each id once, in order of first refusal. The catalogue is consulted now, not as it was at
// the time of the call, so a clip added since then is left out.
std::vector<std::string> AudioRecorder::UnknownClips() const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (!c.ok && !c.clip.empty() && (!audio_ || !audio_->Catalogue().Find(c.clip)) &&
            std::ranges::find(out, c.clip) == out.end())
            out.push_back(c.clip);
    return out;
}

std::string AudioRecorder::Transcript() const {
    std::string out;
    for (auto& c : calls_) {
        out += fmt::format("{:.3f} f{} {}", MicrosToSeconds(c.time), c.frame, c.op);
        if (!c.clip.empty()) out += " " + c.clip;
        if (c.group) out += fmt::format(" {}", AudioGroupName(*c.group));
        if (!c.name.empty()) out += fmt::format(" \"{}\"", c.name);
        if (c.loop) out += " loop";
        // Volume and pitch are printed together if either is non-zero, so a volume of 0 still
        // shows beside a pitch of 1. Other fields at zero or empty are left out.
        if (c.volume != 0 || c.pitch != 0) out += fmt::format(" vol={} pitch={}", c.volume, c.pitch);
        if (c.value != 0) out += fmt::format(" value={}", c.value);
        out += c.ok ? " ok\n" : " refused\n";
    }
    return out;
}

// The reference points into commands_ and holds only until the next command is appended, so
// callers fill in their fields at once.
DeviceCommand& AudioRecorder::Command(std::string op, SourceId id) {
    DeviceCommand c;
    c.time = MainClock().Unscaled();
    c.op = std::move(op);
    c.source = id;
    commands_.push_back(std::move(c));
    return commands_.back();
}

void AudioRecorder::Start(const SourceStart& s) {
    DeviceCommand& c = Command("Start", s.id);
    c.clip = s.clip;
    c.group = s.group;
    c.value = s.position;
    c.value2 = s.volume;
    c.loop = s.loop;
}

void AudioRecorder::Stop(SourceId id) {
    Command("Stop", id);
}
void AudioRecorder::SetPaused(SourceId id, bool paused) {
    Command("SetPaused", id).value = paused ? 1.0f : 0.0f;
}
void AudioRecorder::SetVolume(SourceId id, float v) {
    Command("SetVolume", id).value = v;
}
void AudioRecorder::SetPitch(SourceId id, float p) {
    Command("SetPitch", id).value = p;
}

void AudioRecorder::SetMixer(AudioGroup group, const MixerParams& params) {
    // A mixer change concerns a group and not a source, so the source stays at its default.
    DeviceCommand& c = Command("SetMixer", {});
    c.group = group;
    c.value = params.gain;
    c.value2 = params.lowpassHz;
}

} // namespace Engine::Headless
