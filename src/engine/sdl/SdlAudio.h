// The audio manager's device on SDL_mixer: one mixer channel per playing source, clips decoded
// from the data folder's sounds/ (WAV, OGG, MP3, FLAC), a short generated tone for a clip whose
// file is missing or unreadable (so a missing sound is heard as such, never as silence or a
// failure), and each group mixer's low-pass cut-off as a per-channel filter ("musicLowpass").
//
// Pitch is applied when a source starts (the clip is resampled once per pitch and cached);
// SDL_mixer has no live rate control, so a later SetPitch takes effect at the next start.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine::Sdl {

class SdlAudio final : public AudioDevice {
  public:
    static constexpr int kChannels = 48;

    // Opens the audio device and the mixer; null (and `error` says why) when there is no sound
    // device: the game then runs silent.
    static std::unique_ptr<SdlAudio> Open(std::string* error = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Start(const SourceStart& start) override;
    void Stop(SourceId id) override;
    void SetPaused(SourceId id, bool paused) override;
    void SetVolume(SourceId id, float effectiveVolume) override;
    void SetPitch(SourceId id, float pitch) override;
    void SetMixer(AudioGroup group, const MixerParams& params) override;
    bool Finished(SourceId id) override;

    // Once a frame: a looping source that started part-way through goes on from the top.
    void Pump();

    // For tests and tools.
    int PlayingCount() const;
    bool UsedTone(std::string_view clip) const; // a generated tone stood in for the clip
    float LowpassHz(AudioGroup group) const;
    int Frequency() const { return frequency_; }

    // Samples of a generated stand-in tone at `frequency` Hz (16-bit stereo, interleaved): a soft
    // note, then silence up to `periodSeconds` (a looping stand-in repeats that period).
    static std::vector<Sint16> MakeTone(int sampleRate, float noteHz, float periodSeconds);

  private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        std::vector<Sint16> samples; // generated or resampled clips own their samples
        bool tone = false;
    };
    struct Voice {
        SourceId id;
        int channel = -1;
        AudioGroup group = AudioGroup::FX;
        Mix_Chunk* part = nullptr; // a view into the clip from the start position (owned)
        Mix_Chunk* whole = nullptr;
        bool loopFromTop = false; // after `part` ends, loop `whole`
        float volume = 1;
    };
    // Per-channel filter state, touched by the mixer's thread; the main thread only bumps `reset`.
    struct ChannelFilter {
        std::atomic<int> group{0};
        std::atomic<int> reset{0};
        int seen = -1;
        float y[2] = {0, 0};
        SdlAudio* owner = nullptr;
    };

    SdlAudio() = default;
    Clip& Load(const SourceStart& start, bool loop);
    Clip& Pitched(const std::string& key, Clip& base, float pitch);
    void Play(Voice& voice, Mix_Chunk* chunk, int loops);
    void Release(Voice& voice);
    static void Filter(int channel, void* stream, int length, void* data);

    int frequency_ = 48000;
    std::map<std::string, Clip> clips_; // by file ("" for a clip without one), then "file|pitch"
    std::unordered_map<std::uint32_t, Voice> voices_;
    std::array<std::uint32_t, kChannels> owner_{}; // channel -> source id value
    std::array<ChannelFilter, kChannels> filters_;
    std::array<std::atomic<float>, 7> lowpass_{};
    bool warnedChannels_ = false;
};

} // namespace Engine::Sdl
