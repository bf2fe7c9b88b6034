// Checks a road of sounds in what the headless audio recorder heard: each expected call (which
// operation, which audio id, on which group, looped or not, with which fade) must come after the
// one before, other calls may sit between them. An id stands for every clip its catalogue entry
// may pick (a group id rotates through variants).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/audio/AudioConfiguration.h"
#include "engine/ConfigAssets.h"
#include "engine/headless/AudioRecorder.h"
#include "framework/memory/Memory.h"

namespace Testing {

struct AudioStep {
    const char* op;
    const char* id; // "" for calls on no clip
    std::optional<Engine::AudioGroup> group;
    bool loop;
    float value; // the fade's seconds; below 0 when any
};

inline SF::AudioConfiguration BundledAudioCatalogue() {
    const std::filesystem::path assets = std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets";
    auto audio = Engine::LoadConfig<SF::AudioConfiguration>("audio", assets);
    EXPECT_TRUE(audio.Validate().empty());
    return audio;
}

// The clips an id may play.
inline std::set<std::string> ClipsOf(const SF::AudioConfiguration& audio, const char* id) {
    std::set<std::string> clips;
    BW::Memory fresh(0.1f);
    for (int i = 0; i < 3; ++i)
        if (const Engine::AudioClipRecord* r = audio.GetAudioByName(id, fresh)) clips.insert(r->clip);
    return clips;
}

// Where in the recorder's calls each step was found (its index), in order.
inline std::vector<std::size_t> ExpectAudioRoad(const Engine::Headless::AudioRecorder& recorder,
                                                const std::vector<AudioStep>& road) {
    const SF::AudioConfiguration audio = BundledAudioCatalogue();
    const auto& calls = recorder.Calls();
    std::vector<std::size_t> found;
    std::size_t at = 0;
    for (const AudioStep& step : road) {
        SCOPED_TRACE(std::string(step.op) + " " + step.id);
        const std::set<std::string> clips = *step.id ? ClipsOf(audio, step.id) : std::set<std::string>{""};
        while (at < calls.size() && !(calls[at].op == step.op && clips.contains(calls[at].clip)))
            ++at;
        if (at >= calls.size()) {
            ADD_FAILURE() << "not heard\n" << recorder.Transcript();
            return found;
        }
        found.push_back(at);
        const Engine::AudioCall& c = calls[at++];
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(c.group, step.group);
        EXPECT_EQ(c.loop, step.loop);
        if (step.value >= 0) {
            EXPECT_FLOAT_EQ(c.value, step.value);
        }
    }
    return found;
}

} // namespace Testing
