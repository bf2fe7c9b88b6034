// The sounds of a jam start, headless, as the audio recorder hears them: the skaters on their
// cells get the whistle and the cheer, the crowd's loop cross-fades in on the ambience group, and
// the jam's own music takes the music group over from the match day's intro music, with the
// bench's shout on the dialogue group.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MatchDay.h"
#include "engine/audio/AudioManager.h"
#include "engine/headless/AudioRecorder.h"
#include "support/AudioRoad.h"

namespace {

using Engine::AudioGroup;

class JamSoundTest : public Testing::MatchDay {};

TEST_F(JamSoundTest, AJamStartHandsTheMusicGroupToTheJamsMusic) {
    Engine::Headless::AudioRecorder recorder;
    ASSERT_TRUE(StartTrainingJam());
    RunSeconds(1.5); // the jam music's cross-fade is over

    const std::vector<Testing::AudioStep> road = {
        {"Crossfade", "MATCH_INTRO_2", AudioGroup::Music, true, 0.2f}, // the teams are presented
        {"Play", "SINGLE_WHISTLE", AudioGroup::FX, false, 0},          // the skaters stand on their cells
        {"Play", "CROWD_CHEERING_OPENING", AudioGroup::Ambient, false, 0},
        {"Crossfade", "CROWD_1", AudioGroup::Ambient, true, 5},
        {"Crossfade", "JAM_1", AudioGroup::Music, true, 1}, // the jam starts
        {"StopClip", "END_JAM_1", AudioGroup::Music, false, 0},
        {"Play", "HAA", AudioGroup::Dialogue, false, 0},
    };
    ASSERT_EQ(Testing::ExpectAudioRoad(recorder, road).size(), road.size());
    EXPECT_TRUE(recorder.UnknownClips().empty());

    // The intro music is gone from the music group: the jam's loop plays there alone.
    const auto jamMusic = Testing::ClipsOf(Testing::BundledAudioCatalogue(), "JAM_1");
    std::vector<Engine::SourceState> music;
    for (const auto& s : Engine::TheAudio().Sources())
        if (s.group == AudioGroup::Music) music.push_back(s);
    ASSERT_EQ(music.size(), 1u) << recorder.Transcript();
    EXPECT_TRUE(jamMusic.contains(music[0].clip)) << music[0].clip;
    EXPECT_TRUE(music[0].loop);
    EXPECT_GT(music[0].effectiveVolume, 0);
}

} // namespace
