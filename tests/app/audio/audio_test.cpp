// The audio facade and its catalogue: id resolution (groups first, then the first entry of the
// name), least-recently-played variants, the music-off rule, and that nothing ever throws.
#include <functional>
#include <set>

#include "app/AppTest.h"
#include "app/audio/AudioConfiguration.h"
#include "app/audio/SFAudioManager.h"
#include "app/root/SFManager.h"
#include "app/settings/SettingsConfig.h"
#include "engine/Random.h"
#include "engine/audio/AudioManager.h"
#include "engine/headless/AudioRecorder.h"

namespace {

using Engine::AudioClipRecord;
using Engine::AudioGroup;
using SF::AudioConfiguration;
using SF::SFAudioManager;

// Two numbers are fixed for all entries, so test entries differ only in what the look-up and the
// play calls are checked on.
AudioConfiguration::AudioEntry Entry(std::string name, std::string group, std::string clip, AudioGroup g,
                                     bool loop = false) {
    return {std::move(name), std::move(group), AudioClipRecord{std::move(clip), g, 0.8f, 1.0f, loop}};
}

class AudioTest : public Testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        auto& clips = Engine::TheAudio().Catalogue();
        clips.Clear();
        // The clip id of the GHOST entry is left out of this list on purpose, which makes it an
        // entry with a record but no known clip.
        for (const char* id : {"pressed", "step_1", "step_2", "step_3", "dup_first", "dup_second", "music_a",
                               "music_b", "amb"})
            clips.Add(id, std::string("test/") + id + ".ogg", 10.0f);

        // Playing goes through two tables: an entry name or group id leads to an entry here, and
        // the entry's clip id leads to the clip catalogue filled above. DUP stands in UI and in
        // MATCH with different clips, so the clip heard tells which entry was chosen.
        assets = std::make_shared<SF::GameAssets>();
        auto& a = *assets->Audios;
        a.UI = {Entry("PRESSED", "", "pressed", AudioGroup::UI),
                Entry("DUP", "", "dup_first", AudioGroup::UI)};
        a.SFX = {Entry("STEP_1", "STEP", "step_1", AudioGroup::FX),
                 Entry("STEP_2", "STEP", "step_2", AudioGroup::FX),
                 Entry("STEP_3", "STEP", "step_3", AudioGroup::FX),
                 Entry("AMB", "", "amb", AudioGroup::Ambient, true)};
        a.MATCH = {Entry("DUP", "", "dup_second", AudioGroup::FX),
                   Entry("MUSIC_A", "", "music_a", AudioGroup::Music, true),
                   Entry("MUSIC_B", "", "music_b", AudioGroup::Music, true),
                   {"NOCLIP", "", std::nullopt},
                   Entry("GHOST", "", "not_in_clip_catalogue", AudioGroup::FX)};
        // The tests that start a fresh play memory give it this same decay.
        assets->Root.AudioPlayedDecay = 0.1f;
        // No project to load: the root gets through its start-up in a frame.
        SF::TheApp().Services.LoadProject = [](const std::string&, KX::Loquent::SystemLanguage) {
            return KX::Loquent::WaitHandle{};
        };
        // The project loader above has to be in place before the root exists, since the root asks
        // for the project as it starts up.
        OpenScene("Intro");
        Engine::GameObject::Create("SFManager")->AddComponent<SF::SFManager>(assets);
        // Made last, so audio calls from the set-up itself are not in its list.
        recorder = std::make_unique<Engine::Headless::AudioRecorder>();
    }
    void TearDown() override {
        // The recorder goes first, while the engine it records is still as the test left it.
        recorder.reset();
        AppTest::TearDown();
    }

    // Refused calls are left out, so a clip the engine does not know never counts as played. The
    // argument is the recorder's name of the engine call, which differs from the facade's: random
    // variants are recorded as "PlayFrom".
    std::vector<std::string> Played(std::string_view op = "Play") const {
        std::vector<std::string> clips;
        for (const auto& c : recorder->Calls(op))
            if (c.ok) clips.push_back(c.clip);
        return clips;
    }

    std::shared_ptr<SF::GameAssets> assets;
    std::unique_ptr<Engine::Headless::AudioRecorder> recorder;
};

// Three variants, four plays: each variant once in some order, then the one played first.
TEST_F(AudioTest, GroupVariantsRotateLeastRecentlyPlayedFirst) {
    // Several seeds are tried so that the rule does not rest on one lucky random order.
    for (std::uint32_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        // Seed, play memory and recorded calls all start fresh in each round. With the memory
        // kept, the plays of the previous seed would decide which variant is the least recent.
        Engine::Random::SetMasterSeed(seed);
        SF::SFManager::I()->AudioPlayed = BW::Memory(0.1f);
        recorder->Clear();
        for (int i = 0; i < 4; ++i)
            SFAudioManager::Play("STEP", false);
        const auto played = Played();
        // This has to stop the test on failure, as the lines below index up to the fourth play.
        ASSERT_EQ(played.size(), 4u);
        // A set is compared because the order of the first three is random; what must hold is that
        // none repeats before all have been heard. After step_2, step_3, step_1 the fourth play
        // has to be step_2.
        EXPECT_EQ(std::set<std::string>(played.begin(), played.begin() + 3),
                  (std::set<std::string>{"step_1", "step_2", "step_3"}));
        EXPECT_EQ(played[3], played[0]);
    }
}

TEST_F(AudioTest, SameSeedPlaysTheSameVariants) {
    // Each run resets everything the choice depends on, so two runs differ in their seed and in
    // nothing else.
    auto run = [&](std::uint32_t seed) {
        Engine::Random::SetMasterSeed(seed);
        SF::SFManager::I()->AudioPlayed = BW::Memory(0.1f);
        recorder->Clear();
        // Six plays go twice through the three variants, so the second round is compared as well
        // as the first.
        for (int i = 0; i < 6; ++i)
            SFAudioManager::Play("STEP", false);
        return Played();
    };
    const std::vector<std::string> first = run(99);
    ASSERT_EQ(first.size(), 6u) << "every play is heard";
    for (const std::string& clip : first)
        EXPECT_TRUE(clip == "step_1" || clip == "step_2" || clip == "step_3") << clip;
    EXPECT_EQ(run(99), first);
    // The seed is what decides: another one picks another order.
    bool another = false;
    // Three variants have only six orders, so one other seed could match by chance. The search
    // ends at the first seed that gives a different list.
    for (std::uint32_t seed = 1; seed <= 20 && !another; ++seed)
        another = run(seed) != first;
    EXPECT_TRUE(another);
}

TEST_F(AudioTest, ANameThatIsNoGroupPlaysItsFirstEntryInCatalogueOrder) {
    // UI comes before MATCH in the catalogue, so its DUP is the one found.
    SFAudioManager::Play("DUP", false);
    EXPECT_EQ(Played(), std::vector<std::string>{"dup_first"});
}

// Every operation that takes an id: an unknown one is logged and nothing plays.
TEST_F(AudioTest, UnknownIdsAreLoggedAndNeverThrown) {
    // The name serves twice: it marks the case in a failure, and it must appear in the logged
    // error after "SFAudioManager.", so it has to equal the method's name.
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"Play", [] { SFAudioManager::Play("NOPE", true); }},
        {"PlayFromRandom", [] { SFAudioManager::PlayFromRandom("NOPE"); }},
        {"FadeIn", [] { SFAudioManager::FadeIn("NOPE", true); }},
        {"FadeOut", [] { SFAudioManager::FadeOut("NOPE", [] {}); }},
        {"FadeSlowOut", [] { SFAudioManager::FadeSlowOut("NOPE", 3); }},
        {"Crossfade", [] { SFAudioManager::Crossfade("NOPE", true, 1.5f); }},
        {"FadeInOutRandom", [] { SFAudioManager::FadeInOutRandom("NOPE", 1); }},
        {"Stop", [] { SFAudioManager::Stop("NOPE"); }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        // Cleared for each operation, otherwise the error of the one before would satisfy the
        // checks.
        logs.clear();
        EXPECT_NO_THROW(op());
        EXPECT_TRUE(LoggedError("no AudioEntry for NOPE"));
        EXPECT_TRUE(LoggedError(std::string("SFAudioManager.") + name));
    }
    // Fades and random variants do part of their work in later frames, so time passes before the
    // check. The list must then be empty even of refused calls.
    Frames(120);
    EXPECT_TRUE(recorder->Calls().empty()) << recorder->Transcript();
}

TEST_F(AudioTest, MissingClipsAreLoggedNeverThrown) {
    // An entry that has no clip record yet.
    EXPECT_NO_THROW(SFAudioManager::Play("NOCLIP", false));
    EXPECT_TRUE(Logged("No audio for", Engine::LogType::Info));
    EXPECT_TRUE(LoggedError("No audio for NOCLIP")); // development builds say so loudly
    // An entry whose clip is not in the clip catalogue: the audio manager refuses and logs.
    EXPECT_NO_THROW(SFAudioManager::Play("GHOST", false));
    EXPECT_TRUE(LoggedError("not_in_clip_catalogue"));
    // The recorder names the clip id that was asked for, whereas MissingClips gives entry names.
    // It finds both kinds of gap, the entry without a record and the one with an unknown clip, in
    // catalogue order.
    EXPECT_EQ(recorder->UnknownClips(), std::vector<std::string>{"not_in_clip_catalogue"});
    EXPECT_EQ(assets->Audios->MissingClips(), (std::vector<std::string>{"NOCLIP", "GHOST"}));
}

TEST_F(AudioTest, WithoutARootNothingPlaysAndNothingThrows) {
    // The facade finds its assets through the root, so this leaves it with nothing to look an id
    // up in.
    Engine::GameObject::Destroy(&SF::SFManager::I()->gameObject());
    EXPECT_NO_THROW(SFAudioManager::Play("PRESSED", false));
    EXPECT_TRUE(LoggedError("no game root"));
    EXPECT_TRUE(Played().empty());
}

// Only three operations heed "music off"; everything else plays as usual.
TEST_F(AudioTest, MusicOffSkipsExactlyThreeOperations) {
    // The facade call and the engine call it leads to are kept apart because their names can
    // differ: FadeIn of a group arrives at the engine as "FadeInGroup".
    struct Case {
        const char* name;
        std::function<void()> op;
        const char* engineOp;
        bool skippedWhenOff;
    };
    const std::vector<Case> cases = {
        {"Crossfade of a Music entry", [] { SFAudioManager::Crossfade("MUSIC_A", true, 1.5f); }, "Crossfade",
         true},
        {"FadeIn of the Music group", [] { SFAudioManager::FadeIn(AudioGroup::Music); }, "FadeInGroup", true},
        {"SetVolume of the Music group", [] { SFAudioManager::SetVolume(AudioGroup::Music, 0.7f); },
         "SetGroupVolume", true},
        {"Play of a Music entry", [] { SFAudioManager::Play("MUSIC_A", true); }, "Play", false},
        {"FadeIn of a Music entry", [] { SFAudioManager::FadeIn("MUSIC_A", true); }, "FadeIn", false},
        {"SetVolume of another group", [] { SFAudioManager::SetVolume(AudioGroup::FX, 0.7f); },
         "SetGroupVolume", false},
    };
    for (const Case& c : cases) {
        // The pass with music on proves that the operation does reach the engine, so that a
        // missing call in the second pass can only come from the setting.
        for (bool off : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (off ? ", music off" : ", music on"));
            // The flag is set without UpdateMusicOff, so the group is not muted here and only the
            // skipping is tested.
            SF::SettingsConfig::Statics().MusicOff = off;
            recorder->Clear();
            c.op();
            // Crossfade with music off expects 0 calls; Play of a Music entry with music off still
            // expects 1.
            const bool expectCall = !(off && c.skippedWhenOff);
            EXPECT_EQ(recorder->Count(c.engineOp), expectCall ? 1 : 0) << recorder->Transcript();
        }
    }
}

TEST_F(AudioTest, MusicOffMutesTheMusicGroupDirectly) {
    SF::SettingsConfig::Statics().MusicOff = true;
    // Setting the flag does not touch the engine; this call carries it over to the group volume,
    // in both directions.
    SF::SettingsConfig::UpdateMusicOff();
    EXPECT_EQ(Engine::TheAudio().GroupVolume(AudioGroup::Music), 0.0f);
    SF::SettingsConfig::Statics().MusicOff = false;
    SF::SettingsConfig::UpdateMusicOff();
    EXPECT_EQ(Engine::TheAudio().GroupVolume(AudioGroup::Music), 1.0f);
}

TEST_F(AudioTest, FadeSlowOutFadesTheEntrysWholeGroupAndStopsIt) {
    SFAudioManager::Play("STEP_1", true);
    SFAudioManager::Play("STEP_2", true);
    SFAudioManager::Play("PRESSED", true);
    // STEP_1 only leads to its audio group, FX, so STEP_2 fades too and PRESSED, in UI, plays on.
    // The fade takes 3 seconds: at 2.5 both FX sources are still there, at 3.5 they are gone.
    SFAudioManager::FadeSlowOut("STEP_1", 3);
    RunSeconds(2.5);
    EXPECT_EQ(Engine::TheAudio().SourcesIn(AudioGroup::FX).size(), 2u);
    RunSeconds(1.0);
    EXPECT_TRUE(Engine::TheAudio().SourcesIn(AudioGroup::FX).empty());
    EXPECT_EQ(Engine::TheAudio().SourcesIn(AudioGroup::UI).size(), 1u);
}

TEST_F(AudioTest, FadeInOfAnIdFollowsTheClipsOwnLoopFlag) {
    // The caller passes true, yet the engine call has loop false because the entry's own record
    // says so. No number is passed either, so the 1.5 recorded below is not the caller's.
    SFAudioManager::FadeIn("PRESSED", true); // not a looping clip
    ASSERT_EQ(recorder->Calls("FadeIn").size(), 1u);
    EXPECT_FALSE(recorder->Calls("FadeIn")[0].loop);
    EXPECT_EQ(recorder->Calls("FadeIn")[0].value, 1.5f);
}

TEST_F(AudioTest, FadeOutAndRestorePutsTheVolumeBackOnTheFadedGroup) {
    // The two volumes differ from each other and from 1, so a restore to the wrong group or to
    // full volume would show.
    Engine::TheAudio().SetGroupVolume(AudioGroup::UI, 0.6f);
    Engine::TheAudio().SetGroupVolume(AudioGroup::Ambient, 0.3f);
    SFAudioManager::Play("PRESSED", true);
    SFAudioManager::FadeOutAndRestore(AudioGroup::UI, 1.0f);
    // The fade takes 1.0 second; the rest is margin for the frame that stops the sources and
    // restores the volume.
    RunSeconds(1.2);
    EXPECT_TRUE(Engine::TheAudio().SourcesIn(AudioGroup::UI).empty());
    EXPECT_FLOAT_EQ(Engine::TheAudio().GroupVolume(AudioGroup::UI), 0.6f);
    EXPECT_FLOAT_EQ(Engine::TheAudio().GroupVolume(AudioGroup::Ambient), 0.3f);
}

TEST_F(AudioTest, FadeInOutRandomPlaysAnotherVariantAfterTheFade) {
    Engine::Random::SetMasterSeed(5);
    SFAudioManager::FadeInOutRandom("STEP", 1.0f);
    // Read before any frame runs, so the newest episode is the variant this call picked at once,
    // not one picked after the fade.
    const std::string first = SF::SFManager::I()->AudioPlayed.AllEpisodes().back();
    RunSeconds(1.2);
    const auto after = Played("PlayFrom");
    ASSERT_EQ(after.size(), 1u);
    // The memory holds entry names and the recorder clip ids: cutting five characters from
    // "step_2" leaves "2", which makes "STEP_2" for the comparison.
    EXPECT_NE("STEP_" + after[0].substr(5), first);
    EXPECT_TRUE(after[0] == "step_1" || after[0] == "step_2" || after[0] == "step_3");
    RunSeconds(1.6);
    EXPECT_EQ(Engine::TheAudio().GroupVolume(AudioGroup::FX), 1.0f); // faded back in
}

TEST_F(AudioTest, ANameThatIsAlsoAGroupIdIsDroppedAtLoad) {
    AudioConfiguration c;
    // The first entry bears the name of a group that it also belongs to. Validate drops the entry,
    // reports it once and leaves A as the group's only variant, so the look-up below needs no
    // seed.
    c.UI = {Entry("LOOP", "LOOP", "pressed", AudioGroup::UI), Entry("OK", "", "pressed", AudioGroup::UI)};
    c.SFX = {Entry("A", "LOOP", "step_1", AudioGroup::FX)};
    const auto problems = c.Validate();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"LOOP\""), std::string::npos);
    BW::Memory played(0.1f);
    EXPECT_EQ(c.GetAudioByName("LOOP", played)->clip, "step_1"); // the group's one variant
    EXPECT_EQ(c.GetAudioByName("OK", played)->clip, "pressed");
    // The catalogue itself throws on an unknown id; it is the facade that turns this into a log
    // line.
    EXPECT_THROW(c.GetAudioByName("NOPE", played), SF::AudioLookupError);
}

// The catalogue the game ships: every file loads, no name doubles as a group, every clip known.
TEST_F(AudioTest, TheShippedCatalogueLoadsWholeAndEveryClipIsKnown) {
    // Without this, a clip id known only from the fixture could pass as one that the game ships.
    Engine::TheAudio().Catalogue().Clear();
    const auto shipped = SF::GameAssets::Load(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets");
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(shipped->Problems.empty()) << shipped->Problems.front();
    EXPECT_TRUE(shipped->Audios->MissingClips().empty());
    BW::Memory played(0.1f);
    for (const char* id : {"PRESSED", "SELECTED", "NEW_QUEST", "QUEST_COMPLETED", "MUSIC_CUE", "CROWD",
                           "VIDO_STEP", "WORLD_MUSIC", "TITLE_MUSIC"})
        EXPECT_NO_THROW(shipped->Audios->GetAudioByName(id, played)) << id;
}

} // namespace
