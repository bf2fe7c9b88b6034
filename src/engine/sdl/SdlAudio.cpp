/*
 * Plays sources on SDL_mixer channels and filters each channel by its group's cut-off. Start loads
 * or synthesises a clip, resamples it for the pitch and hands a chunk to Play, which claims a
 * channel and records its owner; Stop, Finished and Pump then work through the stored voice. Clips
 * stay cached until the destructor, since voices and partial views point into their samples.
 * SDL_mixer calls Filter on its own thread, so it shares only atomics with the main thread, beside
 * values fixed before playback. Pump has to run regularly, or a loop started part-way falls silent
 * after its first pass.
 */
#include "engine/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/Files.h"
#include "engine/Log.h"

namespace Engine::Sdl {
namespace {

constexpr float kOpenFilterHz = 20'000; // at or above this the low-pass is bypassed
constexpr float kToneSeconds = 0.2f;
constexpr float kOneShotPeriod = 0.25f;
constexpr float kLoopPeriod = 2.0f; // a missing loop sounds its note every two seconds
constexpr int kBytesPerFrame = 4;   // 16-bit stereo

std::uint32_t Fnv(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// A note per clip from a pentatonic scale, an octave per group, so stand-ins are told apart.
float NoteFor(const SourceStart& s) {
    static constexpr float kScale[5] = {1.0f, 1.125f, 1.25f, 1.5f, 1.6667f};
    static constexpr float kGroupBase[7] = {196, 220, 262, 330, 147, 294, 523}; // Ambient .. UI
    const std::uint32_t h = Fnv(s.clip);
    return kGroupBase[static_cast<std::size_t>(s.group) % 7] * kScale[h % 5];
}

} // namespace

std::vector<Sint16> SdlAudio::MakeTone(int sampleRate, float noteHz, float periodSeconds) {
    // At 48000 Hz and a period of 0.25 s this is 12000 frames, of which the first 9600 carry the
    // note and the rest stay zero. A period shorter than the note is stretched to fit it.
    const int frames =
        std::max(1, static_cast<int>(static_cast<float>(sampleRate) * std::max(periodSeconds, kToneSeconds)));
    const int toneFrames = static_cast<int>(static_cast<float>(sampleRate) * kToneSeconds);
    std::vector<Sint16> out(static_cast<std::size_t>(frames) * 2, 0);
    const float attack = 0.01f * static_cast<float>(sampleRate);
    for (int i = 0; i < toneFrames && i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        // Three factors shape the note: a 10 ms rise, an exponential decay and a 10 ms fall at the
        // end. The ramps start and finish near zero, which avoids clicks.
        const float env = std::min(1.0f, static_cast<float>(i) / attack) * std::exp(-t * 14.0f) *
                          std::min(1.0f, static_cast<float>(toneFrames - i) / attack);
        const float v =
            0.22f * env * (std::sin(6.2831853f * noteHz * t) + 0.3f * std::sin(6.2831853f * 2 * noteHz * t));
        const auto s = static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
        out[static_cast<std::size_t>(i) * 2] = s;
        out[static_cast<std::size_t>(i) * 2 + 1] = s;
    }
    return out;
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SdlAudio> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("no audio subsystem: ") + SDL_GetError());
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC); // formats that fail to load are reported per file
    // With no changes allowed, SDL converts for the hardware itself and the mixer stays at 16-bit
    // stereo, the layout that kBytesPerFrame, Pitched and Filter assume.
    if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        std::string why = std::string("no sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0) audio->frequency_ = frequency;
    Mix_AllocateChannels(kChannels);
    for (auto& l : audio->lowpass_)
        l.store(22'000);
    // The filters keep a raw pointer to this object, so it must stay at one address for as long as
    // it lives.
    for (auto& f : audio->filters_)
        f.owner = audio.get();
    return audio;
}

SdlAudio::~SdlAudio() {
    // Silence the channels first: the mixer thread may still be reading the chunks freed below.
    // Partial views go before the clips whose samples they borrow.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_)
        if (v.part) Mix_FreeChunk(v.part);
    voices_.clear();
    for (auto& [file, clip] : clips_)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    clips_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Clip& SdlAudio::Load(const SourceStart& start, bool loop) {
    // A stand-in tone depends on the clip and whether it loops; a real file on its path only.
    const std::string toneKey = "tone:" + start.clip + (loop ? ":loop" : "");
    if (auto it = clips_.find(start.file); !start.file.empty() && it != clips_.end() && !it->second.tone)
        return it->second;
    // A tone already cached for this clip also answers later requests, so a failing file is not
    // tried again and the warning is not repeated at every start.
    if (auto it = clips_.find(toneKey); it != clips_.end()) return it->second;

    if (!start.file.empty()) {
        const Files::CheckedPath path = Files::DataPath("sounds/" + start.file);
        std::string why;
        if (!path)
            why = path.error;
        else if (!Files::Exists(path.path))
            why = "no file " + path.path.string();
        else if (Mix_Chunk* chunk = Mix_LoadWAV(path.path.string().c_str())) {
            // Mix_LoadWAV has already converted the data to the device format. References into the
            // map stay valid when other entries are inserted, which Start relies on while Pitched
            // adds one.
            Clip& clip = clips_[start.file];
            clip.chunk = chunk;
            return clip;
        } else {
            why = path.path.string() + " could not be decoded (" + Mix_GetError() + ")";
        }
        Log::Warning("audio: clip " + start.clip + ": " + why + "; a tone stands in");
    } else {
        Log::Warning("audio: clip " + start.clip + " has no sound file; a tone stands in");
    }
    Clip& clip = clips_[toneKey];
    clip.tone = true;
    clip.samples = MakeTone(frequency_, NoteFor(start), loop ? kLoopPeriod : kOneShotPeriod);
    // The chunk borrows the vector's memory without copying, so samples must not be resized from
    // here on.
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()),
                                   static_cast<Uint32>(clip.samples.size() * sizeof(Sint16)));
    return clip;
}

SdlAudio::Clip& SdlAudio::Pitched(const std::string& key, Clip& base, float pitch) {
    const int step = static_cast<int>(std::lround(pitch * 50)); // cached in steps of 0.02
    // Pitch 1.5 gives step 75 and rate 1.5, so 48000 frames shrink to 32000; 1.005 rounds to step
    // 50 and plays the clip unchanged. Start's lower clamp of 0.05 keeps the step above zero.
    if (step == 50 || !base.chunk) return base;
    const std::string pitchedKey = key + "|" + std::to_string(step);
    if (auto it = clips_.find(pitchedKey); it != clips_.end()) return it->second;
    const float rate = static_cast<float>(step) / 50.0f;
    const auto* in = reinterpret_cast<const Sint16*>(base.chunk->abuf);
    const std::size_t frames = base.chunk->alen / kBytesPerFrame;
    const auto outFrames = static_cast<std::size_t>(static_cast<float>(frames) / rate);
    Clip& clip = clips_[pitchedKey];
    clip.tone = base.tone;
    clip.samples.resize(std::max<std::size_t>(outFrames, 1) * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const float at = static_cast<float>(i) * rate;
        // Linear interpolation between neighbouring frames; both indices stop at the last frame,
        // so the read cannot pass the end of the source.
        const auto i0 = std::min(static_cast<std::size_t>(at), frames - 1);
        const std::size_t i1 = std::min(i0 + 1, frames - 1);
        const float f = at - static_cast<float>(i0);
        for (int ch = 0; ch < 2; ++ch) {
            const float v = static_cast<float>(in[i0 * 2 + static_cast<std::size_t>(ch)]) * (1 - f) +
                            static_cast<float>(in[i1 * 2 + static_cast<std::size_t>(ch)]) * f;
            clip.samples[i * 2 + static_cast<std::size_t>(ch)] = static_cast<Sint16>(std::lround(v));
        }
    }
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()),
                                   static_cast<Uint32>(clip.samples.size() * sizeof(Sint16)));
    return clip;
}

void SdlAudio::Filter(int channel, void* stream, int length, void* data) {
    auto* f = static_cast<ChannelFilter*>(data);
    // Play bumps this counter for each new sound, and the change tells the filter to drop the
    // previous sound's level. seen starts at -1, so the first call clears too.
    const int reset = f->reset.load(std::memory_order_acquire);
    if (reset != f->seen) {
        f->seen = reset;
        f->y[0] = f->y[1] = 0;
    }
    (void)channel;
    const float cutoff =
        f->owner->lowpass_[static_cast<std::size_t>(f->group.load(std::memory_order_relaxed)) % 7].load(
            std::memory_order_relaxed);
    auto* s = static_cast<Sint16*>(stream);
    const int samples = length / 2;
    if (cutoff >= kOpenFilterHz) {
        // Keep the state following the signal, so closing the filter later does not click.
        if (samples >= 2) {
            f->y[0] = s[samples - 2];
            f->y[1] = s[samples - 1];
        }
        return;
    }
    // One-pole low-pass: each sample moves y by the fraction a of its distance to the input. At
    // 1000 Hz and 48000 samples per second a is about 0.123, so a step from 0 to 1000 first yields
    // 123.
    const float a =
        1 - std::exp(-6.2831853f * std::max(cutoff, 10.0f) / static_cast<float>(f->owner->frequency_));
    for (int i = 0; i + 1 < samples; i += 2) {
        for (int ch = 0; ch < 2; ++ch) {
            float& y = f->y[ch];
            y += a * (static_cast<float>(s[i + ch]) - y);
            s[i + ch] = static_cast<Sint16>(std::lround(std::clamp(y, -32768.0f, 32767.0f)));
        }
    }
}

void SdlAudio::Play(Voice& v, Mix_Chunk* chunk, int loops) {
    // A new voice carries channel -1, which asks for any free channel; Pump passes the channel the
    // voice already has.
    const int channel = Mix_PlayChannel(v.channel, chunk, loops);
    if (channel < 0 || channel >= kChannels) {
        if (!warnedChannels_)
            Log::Warning(std::string("audio: no free mixer channel (") + Mix_GetError() +
                         "); a sound was dropped");
        warnedChannels_ = true;
        v.channel = -1;
        return;
    }
    v.channel = channel;
    owner_[static_cast<std::size_t>(channel)] = v.id.value;
    ChannelFilter& f = filters_[static_cast<std::size_t>(channel)];
    f.group.store(static_cast<int>(v.group));
    // Group first, then the counter with release order: once Filter sees the new count it also
    // sees the new group.
    f.reset.fetch_add(1, std::memory_order_release);
    Mix_UnregisterAllEffects(channel);
    Mix_RegisterEffect(channel, &SdlAudio::Filter, nullptr, &f);
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::Start(const SourceStart& start) {
    // Restarting an id stops its old voice first, or the map entry would be overwritten and its
    // partial view lost.
    if (auto old = voices_.find(start.id.value); old != voices_.end()) Stop(start.id);
    Clip& base = Load(start, start.loop);
    const std::string key = start.file.empty() || base.tone ? "tone:" + start.clip : start.file;
    Clip& clip = Pitched(key, base, std::clamp(start.pitch, 0.05f, 3.0f));
    if (!clip.chunk) return;

    Voice v;
    v.id = start.id;
    v.group = start.group;
    v.whole = clip.chunk;
    v.volume = start.volume;
    // Start part-way in through a view into the same samples.
    const auto frames = clip.chunk->alen / kBytesPerFrame;
    // The position counts in the clip's own seconds, so it shrinks with pitch: 3 s at pitch 1.5 is
    // 2 s into the resampled data, or frame 96000 at 48000 Hz.
    const double seconds = std::max(0.0, static_cast<double>(start.position)) / std::max(0.05f, start.pitch);
    auto offset = static_cast<Uint32>(seconds * frequency_);
    // A loop wraps: 2.5 s into a 2 s clip starts at 0.5 s. A one-shot is capped at its length and
    // then dropped below.
    if (frames > 0) offset = start.loop ? offset % frames : std::min(offset, frames);
    Mix_Chunk* first = clip.chunk;
    if (offset > 0 && offset < frames) {
        v.part = Mix_QuickLoad_RAW(clip.chunk->abuf + static_cast<std::size_t>(offset) * kBytesPerFrame,
                                   (frames - offset) * kBytesPerFrame);
        if (v.part) first = v.part;
    } else if (offset >= frames && !start.loop) {
        return; // started at or past its end: nothing to hear
    }
    // Looping the view would repeat only the clip's tail, so it plays once and Pump starts the
    // whole clip afterwards.
    v.loopFromTop = start.loop && first != clip.chunk;
    Play(v, first, start.loop && !v.loopFromTop ? -1 : 0);
    if (v.channel < 0) {
        if (v.part) Mix_FreeChunk(v.part);
        return;
    }
    voices_[v.id.value] = v;
}

void SdlAudio::Release(Voice& v) {
    // The channel may have passed to a later source since this one ended; the owner check keeps
    // that one playing.
    if (v.channel >= 0 && owner_[static_cast<std::size_t>(v.channel)] == v.id.value) {
        Mix_HaltChannel(v.channel);
        owner_[static_cast<std::size_t>(v.channel)] = 0;
    }
    if (v.part) Mix_FreeChunk(v.part); // after the halt: the mixer no longer reads it
    v.part = nullptr;
}

void SdlAudio::Stop(SourceId id) {
    auto it = voices_.find(id.value);
    if (it == voices_.end()) return;
    Release(it->second);
    voices_.erase(it);
}

void SdlAudio::SetPaused(SourceId id, bool paused) {
    auto it = voices_.find(id.value);
    if (it == voices_.end() || it->second.channel < 0) return;
    if (paused)
        Mix_Pause(it->second.channel);
    else
        Mix_Resume(it->second.channel);
}

void SdlAudio::SetVolume(SourceId id, float volume) {
    auto it = voices_.find(id.value);
    if (it == voices_.end()) return;
    // Kept on the voice as well, because Play sets the channel volume from it when Pump restarts a
    // loop.
    it->second.volume = volume;
    if (it->second.channel >= 0)
        Mix_Volume(it->second.channel,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudio::SetPitch(SourceId, float) {
    // See the top of the header: pitch is fixed when a source starts.
}

void SdlAudio::SetMixer(AudioGroup group, const MixerParams& params) {
    const auto g = static_cast<std::size_t>(group);
    if (g >= lowpass_.size()) return;
    lowpass_[g].store(std::isfinite(params.lowpassHz) ? std::max(10.0f, params.lowpassHz) : 22'000.0f);
}

bool SdlAudio::Finished(SourceId id) {
    auto it = voices_.find(id.value);
    if (it == voices_.end()) return true; // never started (no channel): nothing will be heard
    const Voice& v = it->second;
    if (v.channel < 0 || owner_[static_cast<std::size_t>(v.channel)] != id.value) return true;
    // SDL_mixer counts a paused channel as playing, so a paused source is not finished. Nor is a
    // silent one that still waits for Pump to start its loop.
    if (Mix_Playing(v.channel)) return false;
    return !v.loopFromTop;
}

void SdlAudio::Pump() {
    for (auto& [id, v] : voices_) {
        if (!v.loopFromTop || v.channel < 0 || Mix_Playing(v.channel)) continue;
        // Cleared before replaying, so the hand-over happens once. The view can be freed because
        // its channel has stopped.
        v.loopFromTop = false;
        if (v.part) Mix_FreeChunk(v.part);
        v.part = nullptr;
        Play(v, v.whole, -1);
    }
}

int SdlAudio::PlayingCount() const {
    return Mix_Playing(-1);
}

bool SdlAudio::UsedTone(std::string_view clip) const {
    const std::string key = "tone:" + std::string(clip);
    auto it = clips_.lower_bound(key);
    return it != clips_.end() && it->first.compare(0, key.size(), key) == 0 &&
           (it->first.size() == key.size() || it->first[key.size()] == ':' || it->first[key.size()] == '|');
}

float SdlAudio::LowpassHz(AudioGroup group) const {
    const auto g = static_cast<std::size_t>(group);
    return g < lowpass_.size() ? lowpass_[g].load() : 22'000.0f;
}

} // namespace Engine::Sdl
