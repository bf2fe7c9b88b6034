// The bundled sound set, headless: every audio id the game plays resolves in the catalogue to a
// clip whose file exists, on the group and with the loop flag its call relies on; variants rotate;
// and the recorder shows the sounds of the road from the title to the house.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/audio/AudioConfiguration.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "engine/ConfigAssets.h"
#include "engine/Scene.h"
#include "engine/audio/AudioManager.h"
#include "engine/headless/AudioRecorder.h"
#include "framework/memory/Memory.h"
#include "support/AudioRoad.h"
#include "support/BundledGame.h"
#include "support/EngineTest.h"

namespace {

using Engine::AudioGroup;
namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SKATEFABLE_SOURCE_DIR) / "assets";

SF::AudioConfiguration Catalogue() {
    return Testing::BundledAudioCatalogue();
}

Engine::ClipCatalogue Clips() {
    Engine::ClipCatalogue clips;
    EXPECT_TRUE(clips.LoadJson(Engine::LoadConfigJson("audio_clips", kAssets).dump()).empty());
    return clips;
}

// How a call plays an id: once, looped, or any (the call takes the loop flag itself).
enum class Loop { Once, Looped, Either };

struct Use {
    const char* id;
    AudioGroup group;
    Loop loop;
};

// The ids the shell plays today and those the story, the house, the theatre and the match play
// by name, with the group and loop flag their calls need: fades of a group must find the id on
// that group, and FadeIn takes the record's own loop flag.
const std::vector<Use> kUses = {
    // title, buttons, covers and banners
    {"TITLE_MUSIC", AudioGroup::Music, Loop::Looped},
    {"PRESSED", AudioGroup::UI, Loop::Either},
    {"SELECTED", AudioGroup::UI, Loop::Either},
    {"BACK", AudioGroup::UI, Loop::Either},
    {"NEW_QUEST", AudioGroup::Special, Loop::Once},
    {"QUEST_COMPLETED", AudioGroup::Special, Loop::Once},
    {"TYPE", AudioGroup::UI, Loop::Looped},
    {"TYPE_BALLOON", AudioGroup::UI, Loop::Looped},
    // the scenes' music and ambiences
    {"CUTSCENE_MUSIC", AudioGroup::Cutscene, Loop::Looped},
    {"ENDING_MUSIC", AudioGroup::Cutscene, Loop::Looped},
    {"WORLD_MUSIC", AudioGroup::Music, Loop::Looped},
    {"HOUSE_1", AudioGroup::Music, Loop::Looped},
    {"HOUSE_1_1", AudioGroup::Music, Loop::Either},
    {"HOUSE_BRIDGE", AudioGroup::Music, Loop::Looped},
    {"HOUSE_AMBIENCE", AudioGroup::Ambient, Loop::Looped},
    {"THEATRE_MUSIC", AudioGroup::Music, Loop::Looped},
    {"MATCH_MUSIC", AudioGroup::Music, Loop::Looped},
    {"MUSIC_HIDDEN", AudioGroup::Music, Loop::Looped},
    {"MUSIC_CUE", AudioGroup::Music, Loop::Once},
    {"QUEST_FAILED", AudioGroup::Music, Loop::Once},
    // story, house and theatre cues
    {"YOURQUEST", AudioGroup::Special, Loop::Once},
    {"UPDATEFX1", AudioGroup::Special, Loop::Once},
    {"CLOSEUP_1", AudioGroup::Special, Loop::Once},
    {"HOUSE_INTRO_FX", AudioGroup::Special, Loop::Once},
    {"OPENING", AudioGroup::UI, Loop::Once},
    {"OPENING2", AudioGroup::UI, Loop::Once},
    {"REVEALOBJ", AudioGroup::FX, Loop::Once},
    {"RELEASEOBJ", AudioGroup::FX, Loop::Once},
    {"LIFT_DOOR", AudioGroup::FX, Loop::Once},
    {"LIFT_DING", AudioGroup::FX, Loop::Once},
    {"VIDO_STEP", AudioGroup::FX, Loop::Once},
    {"VIDO_STEP1", AudioGroup::FX, Loop::Once},
    {"VIDO_STEP3", AudioGroup::FX, Loop::Once},
    {"CHOICES", AudioGroup::UI, Loop::Once},
    {"SELECTEDLOC", AudioGroup::UI, Loop::Once},
    {"THEATRE_BUTTON_NOT_ENABLED", AudioGroup::UI, Loop::Once},
    {"NEW_MESSAGE", AudioGroup::UI, Loop::Once},
    {"CARD", AudioGroup::UI, Loop::Once},
    // the match day
    {"MATCH_INTRO", AudioGroup::Music, Loop::Looped},
    {"MATCH_INTRO_2", AudioGroup::Music, Loop::Looped},
    {"MATCH_INTRO_3", AudioGroup::Music, Loop::Looped},
    {"JAM_1", AudioGroup::Music, Loop::Looped},
    {"JAM_2", AudioGroup::Music, Loop::Looped},
    {"JAM_3", AudioGroup::Music, Loop::Looped},
    {"END_JAM_1", AudioGroup::Music, Loop::Looped},
    {"PEPTALK", AudioGroup::Music, Loop::Looped},
    {"TUTORIAL_REALTIME", AudioGroup::Music, Loop::Looped},
    {"STRATEGYBASE", AudioGroup::Music, Loop::Looped},
    {"MATCH_END_MUSIC", AudioGroup::Music, Loop::Once},
    {"CITYSCAPE_1", AudioGroup::Ambient, Loop::Looped},
    {"CROWD_CHEERING_OUTSIDE", AudioGroup::Ambient, Loop::Looped},
    {"CROWD_INTRO", AudioGroup::Ambient, Loop::Looped},
    {"CROWD_CHEERING_OPENING", AudioGroup::Ambient, Loop::Once},
    {"CROWD_1", AudioGroup::Ambient, Loop::Looped},
    {"CROWD", AudioGroup::Ambient, Loop::Looped},
    {"CROWD_RISE", AudioGroup::Ambient, Loop::Once},
    {"CROWD_FALL", AudioGroup::Ambient, Loop::Once},
    {"SKATES_ROLL", AudioGroup::Ambient, Loop::Looped},
    {"PUNCH", AudioGroup::FX, Loop::Once},
    {"HAA", AudioGroup::Dialogue, Loop::Once},
    {"WOOSH1", AudioGroup::FX, Loop::Once},
    {"VOICES", AudioGroup::Dialogue, Loop::Once},
    {"SINGLE_WHISTLE", AudioGroup::FX, Loop::Once},
    {"JAM_END_WHISTLE", AudioGroup::FX, Loop::Once},
    {"AUTOPLAYWHEEL", AudioGroup::FX, Loop::Looped},
    {"SCORE2", AudioGroup::FX, Loop::Once},
    {"SCOREPOINTS", AudioGroup::FX, Loop::Once},
    {"WIND_BARRIER_SHORT", AudioGroup::Special, Loop::Once},
    {"ROLLS_2", AudioGroup::FX, Loop::Once},
    {"BONUS1", AudioGroup::FX, Loop::Once},
    {"FAIL", AudioGroup::FX, Loop::Once},
    {"CONTROLSWITCH1", AudioGroup::UI, Loop::Once},
    {"CONTROLSWITCH2", AudioGroup::UI, Loop::Once},
    {"SELECTEDACTION", AudioGroup::UI, Loop::Once},
    {"MATCHACTION", AudioGroup::FX, Loop::Once},
    {"MATCHACTION_HIT", AudioGroup::FX, Loop::Once},
    {"MATCHACTION_JUMP", AudioGroup::FX, Loop::Once},
    {"MATCHACTION_GUARD", AudioGroup::FX, Loop::Once},
    {"POWERUP_CARD", AudioGroup::FX, Loop::Once},
    {"SKATER_HIT_GIVEN", AudioGroup::FX, Loop::Once},
    {"SKATER_HIT_RECEIVED", AudioGroup::FX, Loop::Once},
    {"SKATER_STUN", AudioGroup::FX, Loop::Once},
    {"SKATER_SPEED", AudioGroup::FX, Loop::Once},
    {"SKATER_WALL_UP", AudioGroup::FX, Loop::Once},
    {"SKATER_FALL", AudioGroup::FX, Loop::Once},
    {"SKATER_BOMB", AudioGroup::FX, Loop::Once},
};

TEST(SoundSet, EveryIdTheGamePlaysResolvesToAFileOnTheGroupItsCallNeeds) {
    const SF::AudioConfiguration audio = Catalogue();
    const Engine::ClipCatalogue clips = Clips();
    BW::Memory played(0.1f);
    for (const Use& use : kUses) {
        SCOPED_TRACE(use.id);
        const Engine::AudioClipRecord* record = nullptr;
        ASSERT_NO_THROW(record = audio.GetAudioByName(use.id, played));
        ASSERT_NE(record, nullptr) << "no clip record";
        EXPECT_EQ(record->group, use.group) << Engine::AudioGroupName(record->group);
        if (use.loop != Loop::Either) {
            EXPECT_EQ(record->loop, use.loop == Loop::Looped);
        }
        const Engine::ClipInfo* clip = clips.Find(record->clip);
        ASSERT_NE(clip, nullptr) << record->clip;
        EXPECT_TRUE(fs::is_regular_file(kAssets / "sounds" / clip->file)) << clip->file;
        EXPECT_GT(clip->length, 0);
    }
}

// Music sits under the interface and the cues.
TEST(SoundSet, MusicAndAmbiencesAreQuieterThanTheCues) {
    float loudestBed = 0, quietestCue = 1;
    for (const auto& entry : Catalogue().All()) {
        ASSERT_TRUE(entry.Audio) << entry.Name;
        const auto& a = *entry.Audio;
        EXPECT_GT(a.volume, 0) << entry.Name;
        EXPECT_LE(a.volume, 1) << entry.Name;
        if (a.loop && (a.group == AudioGroup::Music || a.group == AudioGroup::Ambient ||
                       a.group == AudioGroup::Cutscene))
            loudestBed = std::max(loudestBed, a.volume);
        if (a.group == AudioGroup::Special) quietestCue = std::min(quietestCue, a.volume);
    }
    EXPECT_LT(loudestBed, quietestCue);
}

// A group played again and again goes through all its variants before one comes back.
TEST(SoundSet, GroupsRotateThroughDistinctClips) {
    const SF::AudioConfiguration audio = Catalogue();
    for (const char* group : {"WORLD_MUSIC", "HOUSE_1", "VIDO_STEP", "CROWD"}) {
        SCOPED_TRACE(group);
        BW::Memory played(0.1f);
        std::set<std::string> heard;
        for (int i = 0; i < 3; ++i)
            heard.insert(audio.GetAudioByGroup(group, played)->clip);
        EXPECT_EQ(heard.size(), 3u);
    }
}

class SoundRoadTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game.Use();
        SF::RegisterGameScenes();
    }
    void TearDown() override {
        game.UnloadDialogue();
        EngineTest::TearDown();
        game.Release();
    }
    Testing::BundledGame game;
};

// From the title to the house: the title theme fades in, the buttons click on UI, each scene
// fades out what was playing, the opening cross-fades its music in on the cut-scene group and the
// house fades the music group out and back in with one of its loops from a random point.
TEST_F(SoundRoadTest, TheRoadFromTheTitleToTheHousePlaysEachSceneOnItsGroup) {
    Engine::Headless::AudioRecorder recorder;
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend.Script(), [](const std::string&) {});
    auto inTheHouse = [&] {
        const auto& steps = player.StepsDone();
        return std::ranges::find(steps, "went on to the house") != steps.end();
    };
    for (int i = 0; i < 20000 && !player.Finished() && !inTheHouse(); ++i)
        loop.RunFrame();
    ASSERT_TRUE(inTheHouse()) << player.Failure();
    RunSeconds(3); // the house's fades and its loop

    const std::vector<Testing::AudioStep> road = {
        {"FadeIn", "TITLE_MUSIC", AudioGroup::Music, true, 1.5f},
        {"Play", "SELECTED", AudioGroup::UI, false, 0},
        {"Play", "PRESSED", AudioGroup::UI, false, 0},
        {"FadeOutAllSources", "", std::nullopt, false, 1.5f}, // the opening scene starts
        {"Crossfade", "CUTSCENE_MUSIC", AudioGroup::Cutscene, true, 1.5f},
        {"Play", "PRESSED", AudioGroup::UI, false, 0},
        {"FadeOutAllSources", "", std::nullopt, false, 1.5f}, // the house starts
        {"FadeOutGroup", "", AudioGroup::Music, false, 1.0f},
        {"FadeInGroup", "", AudioGroup::Music, false, 1.5f},
        {"PlayFrom", "WORLD_MUSIC", AudioGroup::Music, true, -1},
    };
    ASSERT_EQ(Testing::ExpectAudioRoad(recorder, road).size(), road.size());
    const auto& calls = recorder.Calls();
    EXPECT_TRUE(std::ranges::all_of(calls, [](const Engine::AudioCall& c) { return c.ok; }))
        << recorder.Transcript();
    EXPECT_TRUE(recorder.UnknownClips().empty());

    // In the house only its loop is left: the title and opening music were faded out and stopped.
    const auto sources = Engine::TheAudio().Sources();
    ASSERT_EQ(sources.size(), 1u) << recorder.Transcript();
    EXPECT_EQ(sources[0].group, AudioGroup::Music);
    EXPECT_TRUE(sources[0].loop);
    EXPECT_TRUE(Testing::ClipsOf(Catalogue(), "WORLD_MUSIC").contains(sources[0].clip));
    EXPECT_GT(sources[0].effectiveVolume, 0);
}

} // namespace
