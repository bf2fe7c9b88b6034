// The headless audio back end: records every call into the audio manager (with its real time,
// frame and arguments) and every command the manager sends its device, for tests and content
// checks ("was MUSIC_TITLE played looped on Music at 1.5 s?", "did every id resolve?").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioManager.h"

namespace Engine::Headless {

// A command the manager sent the device.
struct DeviceCommand {
    Micros time = 0;
    std::string op; // "Start", "Stop", "SetPaused", "SetVolume", "SetPitch", "SetMixer"
    SourceId source;
    std::string clip; // Start
    std::optional<AudioGroup> group;
    float value = 0; // Start: position; SetVolume: volume; SetPitch: pitch; SetPaused: 1 or 0; SetMixer: gain
    float value2 = 0; // Start: effective volume; SetMixer: low-pass Hz
    bool loop = false;
};

class AudioRecorder : public AudioDevice {
  public:
    // Attaches as the manager's observer and device until destroyed or detached.
    explicit AudioRecorder(AudioManager& audio = TheAudio());
    ~AudioRecorder() override;
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;
    void Detach();

    const std::vector<AudioCall>& Calls() const { return calls_; }
    std::vector<AudioCall> Calls(std::string_view op) const;
    int Count(std::string_view op) const;
    const std::vector<DeviceCommand>& Commands() const { return commands_; }
    void Clear();

    // Whether a call that starts sound (Play, PlayFrom, FadeIn, Crossfade) played `clip` on
    // `group` with that loop flag and succeeded; with `atSeconds`, only one made within
    // `tolerance` seconds of that real time.
    bool WasPlayed(std::string_view clip, AudioGroup group, bool loop, std::optional<double> atSeconds = {},
                   double tolerance = 1e-3) const;
    // Clip ids of calls that were refused because the catalogue lacks them.
    std::vector<std::string> UnknownClips() const;
    // One line per call: "1.500 f90 Crossfade MUSIC_A Music loop vol=1 pitch=1 value=1.5 ok".
    std::string Transcript() const;

    // ---- AudioDevice ----
    void Start(const SourceStart& start) override;
    void Stop(SourceId id) override;
    void SetPaused(SourceId id, bool paused) override;
    void SetVolume(SourceId id, float effectiveVolume) override;
    void SetPitch(SourceId id, float pitch) override;
    void SetMixer(AudioGroup group, const MixerParams& params) override;

  private:
    DeviceCommand& Command(std::string op, SourceId id);
    AudioManager* audio_;
    std::vector<AudioCall> calls_;
    std::vector<DeviceCommand> commands_;
};

} // namespace Engine::Headless
