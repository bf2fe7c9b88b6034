// What a back end does for the audio manager: start and stop sounds, follow volume, pitch and
// pause changes, and apply each group mixer's parameters. The manager keeps all the state
// (fades, group and master volumes, snapshots) and sends only the results, so a device is thin.
// Headless runs without one or with the recorder.
#pragma once

#include <string>

#include "engine/audio/AudioTypes.h"

namespace Engine {

struct SourceStart {
    SourceId id;
    std::string clip;
    std::string file; // relative to the sounds folder
    AudioGroup group = AudioGroup::FX;
    float position = 0; // seconds into the clip
    bool loop = false;
    float pitch = 1;
    float volume = 0; // effective: source x group x mixer x master
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void Start(const SourceStart& start) = 0;
    virtual void Stop(SourceId id) = 0;
    virtual void SetPaused(SourceId id, bool paused) = 0;
    virtual void SetVolume(SourceId id, float effectiveVolume) = 0;
    virtual void SetPitch(SourceId id, float pitch) = 0;
    virtual void SetMixer(AudioGroup group, const MixerParams& params) = 0;
    // True once the device ran out of a one-shot before the manager's clock did (a clip that is
    // shorter than its catalogue length). The manager then lets the source go.
    virtual bool Finished(SourceId) { return false; }
};

} // namespace Engine
