/*
 * Drives the shared audio manager in fixed 10 ms frames and checks it from two sides: the
 * manager's own state, and the calls and device commands that a recorder attached to it collects.
 * Fades and blends move only as frames run, so expected levels come from frame counts: 50 frames
 * are half of a one second fade. Completion callbacks are counted to show that each comes once,
 * and at the right time. Because the manager is one global object, the fixture resets it and
 * clears its clip catalogue both before and after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/audio/AudioManager.h"
#include "engine/headless/AudioRecorder.h"
#include "support/EngineTest.h"

using namespace Engine;
using Engine::Headless::AudioRecorder;

namespace {

class AudioTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The step is in microseconds: 10'000 makes a frame of 0.01 s, so 100 frames are one
        // second.
        backend.SetStep(10'000); // 10 ms frames keep the fade arithmetic exact
        // Clears whatever an earlier user of the global manager left, then adds known clips. The
        // last argument is the clip length in seconds, which decides when one-shots end and where
        // loops wrap.
        audio.Reset();
        audio.Catalogue().Clear();
        audio.Catalogue().Add("MUSIC_A", "music/a.ogg", 60);
        audio.Catalogue().Add("MUSIC_B", "music/b.ogg", 60);
        audio.Catalogue().Add("CLICK", "ui/click.wav", 0.2f);
        audio.Catalogue().Add("AMB", "ambience/room.ogg", 30);
        // Created last, so its log begins with the test's own calls and not with this setup.
        recorder = std::make_unique<AudioRecorder>(audio);
    }
    void TearDown() override {
        // Destroying the recorder detaches it from the manager, so it goes before the reset and
        // before the engine is torn down.
        recorder.reset();
        audio.Reset();
        audio.Catalogue().Clear();
        EngineTest::TearDown();
    }

    // Returns -1 for a source that no longer exists. No real volume is negative, so a check on a
    // vanished source fails instead of reading through null.
    float Volume(SourceId id) { return audio.Source(id) ? audio.Source(id)->volume : -1.0f; }
    float Effective(SourceId id) { return audio.Source(id) ? audio.Source(id)->effectiveVolume : -1.0f; }

    AudioManager& audio = TheAudio();
    std::unique_ptr<AudioRecorder> recorder;
    // The fields are clip id, group, volume, pitch and loop. AMB has a volume of 0.8 so that tests
    // can tell a clip's own level from full volume.
    const AudioClipRecord musicA{"MUSIC_A", AudioGroup::Music, 1, 1, true};
    const AudioClipRecord musicB{"MUSIC_B", AudioGroup::Music, 1, 1, true};
    const AudioClipRecord click{"CLICK", AudioGroup::UI, 1, 1, false};
    const AudioClipRecord amb{"AMB", AudioGroup::Ambient, 0.8f, 1, true};
};

TEST(AudioNamesTest, SevenGroupsByExactName) {
    const std::vector<std::string_view> names = {"Ambient", "Cutscene", "Dialogue", "FX",
                                                 "Music",   "Special",  "UI"};
    // Must hold before the loop, which uses one index for both lists. Each name is then converted
    // both ways, and the lower-case form below must fail because matching is case-sensitive.
    ASSERT_EQ(names.size(), kAllAudioGroups.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(AudioGroupName(kAllAudioGroups[i]), names[i]);
        EXPECT_EQ(ParseAudioGroup(names[i]), kAllAudioGroups[i]);
    }
    EXPECT_FALSE(ParseAudioGroup("music"));
}

TEST_F(AudioTest, CallsAreRecordedWithTimeAndArguments) {
    // Half a second is 50 frames, which is where the frame number 50 and the "0.500 f50" in the
    // transcript come from.
    RunSeconds(0.5);
    const SourceId id = audio.Play(musicA);
    audio.PlayFrom(amb, 12.5f);
    audio.Play(click, false);
    audio.TransitionToSnapshot(AudioGroup::Music, "musicLowpass", 0.15f);
    EXPECT_TRUE(id);
    // The last argument limits the match by time: the play at 0.5 s is found with 0.5 but not with
    // 1.0. The next checks change the loop flag and the group in turn, and each alone must prevent
    // a match.
    EXPECT_TRUE(recorder->WasPlayed("MUSIC_A", AudioGroup::Music, true, 0.5));
    EXPECT_FALSE(recorder->WasPlayed("MUSIC_A", AudioGroup::Music, true, 1.0));
    EXPECT_FALSE(recorder->WasPlayed("MUSIC_A", AudioGroup::Music, false));
    EXPECT_FALSE(recorder->WasPlayed("MUSIC_A", AudioGroup::FX, true));
    // AMB was started through PlayFrom, which WasPlayed counts as well.
    EXPECT_TRUE(recorder->WasPlayed("AMB", AudioGroup::Ambient, true));
    EXPECT_TRUE(recorder->WasPlayed("CLICK", AudioGroup::UI, false));
    ASSERT_EQ(recorder->Count("PlayFrom"), 1);
    EXPECT_FLOAT_EQ(recorder->Calls("PlayFrom")[0].value, 12.5f);
    const AudioCall snap = recorder->Calls("TransitionToSnapshot").at(0);
    EXPECT_EQ(snap.name, "musicLowpass");
    EXPECT_EQ(snap.group, AudioGroup::Music);
    EXPECT_EQ(snap.frame, 50);
    EXPECT_NE(recorder->Transcript().find("0.500 f50 Play MUSIC_A Music loop vol=1 pitch=1 ok"),
              std::string::npos)
        << recorder->Transcript();
    // The device saw the start with the effective volume.
    const auto start =
        std::ranges::find(recorder->Commands(), std::string("Start"), &Headless::DeviceCommand::op);
    // Guards the dereferences below. MUSIC_A was played first, so the first Start command belongs
    // to it.
    ASSERT_NE(start, recorder->Commands().end());
    EXPECT_EQ(start->clip, "MUSIC_A");
    EXPECT_EQ(start->loop, true);
    EXPECT_FLOAT_EQ(start->value2, 1.0f) << "started at its effective volume";
}

TEST_F(AudioTest, BadClipIdIsLoggedAndNeverThrows) {
    const AudioClipRecord bad{"NOPE", AudioGroup::Music, 1, 1, true};
    int callbacks = 0;
    // Runs every refusal in one block: an unknown clip, a group outside the enum, a volume that is
    // not a number, an unknown snapshot and an unknown parameter. The checks after it show that
    // each left the manager's state as it was.
    EXPECT_NO_THROW({
        EXPECT_FALSE(audio.Play(bad));
        EXPECT_FALSE(audio.PlayFrom(bad, 3));
        EXPECT_FALSE(audio.FadeIn(bad, 1, [&] { ++callbacks; }));
        EXPECT_FALSE(audio.Crossfade(bad, true, 1));
        audio.FadeOut(bad, 1, [&] { ++callbacks; });
        audio.StopClip(bad);
        audio.PauseClip(bad);
        EXPECT_EQ(audio.ClipLength(bad), 0.0f);
        audio.SetGroupVolume(static_cast<AudioGroup>(42), 1);
        audio.SetMasterVolume(std::nanf(""));
        audio.TransitionToSnapshot(AudioGroup::Music, "noSuchSnapshot", 1);
        audio.SetExposedParameter("Voice Level", 0.5f);
    });
    EXPECT_TRUE(LoggedError("Play: no clip \"NOPE\" in the clip catalogue"));
    EXPECT_TRUE(LoggedError("Crossfade: no clip \"NOPE\""));
    EXPECT_TRUE(LoggedError("group 42 is not one of"));
    EXPECT_TRUE(LoggedError("SetMasterVolume: the volume is not a number"));
    EXPECT_TRUE(LoggedError(
        "the Music mixer has no snapshot \"noSuchSnapshot\" (it has: defaultSnapshot, musicLowpass)"));
    EXPECT_TRUE(LoggedError("exposes no \"Voice Level\""));
    EXPECT_TRUE(audio.Sources().empty());
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    EXPECT_EQ(audio.Snapshot(AudioGroup::Music), "defaultSnapshot");
    // Several calls named NOPE, but the list holds it once. A refused call is still recorded, with
    // ok set to false.
    EXPECT_EQ(recorder->UnknownClips(), std::vector<std::string>{"NOPE"});
    EXPECT_FALSE(recorder->Calls("Play")[0].ok);
    // The two callbacks are those of the refused FadeIn and FadeOut. They are checked after a
    // frame has run.
    Frames(1);
    EXPECT_EQ(callbacks, 2) << "a refused fade still calls back, so the caller's flow goes on";
}

TEST_F(AudioTest, FadeInRisesOverRealTimeAndCallsBackOnce) {
    int done = 0;
    const AudioClipRecord soft{"AMB", AudioGroup::Ambient, 0.8f, 1, true};
    const SourceId id = audio.FadeIn(soft, 1.0f, [&] { ++done; });
    struct Point {
        int frames;
        float volume;
        int done;
    };
    // Frame counts are steps, not totals, so the points lie at 0, 50, 99, 100 and 130 frames. The
    // fade aims at the clip's own 0.8: after 99 of 100 frames it stands at 0.8 x 0.99 = 0.792 with
    // no callback yet, and the hundredth frame completes it.
    for (const Point& p :
         std::vector<Point>{{0, 0.0f, 0}, {50, 0.4f, 0}, {49, 0.792f, 0}, {1, 0.8f, 1}, {30, 0.8f, 1}}) {
        Frames(p.frames);
        EXPECT_NEAR(Volume(id), p.volume, 1e-4) << "after " << Time::frameCount() << " frames";
        EXPECT_EQ(done, p.done) << "after " << Time::frameCount() << " frames";
    }
}

TEST_F(AudioTest, FadeOutStopsAtTheEndAndCallsBackOnce) {
    int done = 0;
    const SourceId id = audio.Play(musicA);
    audio.FadeOut(id, 0.5f, [&] { ++done; });
    // The fade lasts 50 frames, so 25 bring the level to half. On the fiftieth the source is
    // removed and the callback has already run.
    Frames(25);
    EXPECT_NEAR(Volume(id), 0.5f, 1e-4);
    Frames(25);
    EXPECT_FALSE(audio.Source(id));
    EXPECT_EQ(done, 1);
    Frames(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(recorder->Commands().back().op, "Stop");
}

TEST_F(AudioTest, FadesRunOnRealTimeWhateverTheTimeScales) {
    // Stops both the game clock and the tween clock. The fade must still reach half after 50
    // frames of real time.
    Time::SetTimeScale(0);
    Time::SetTweenTimeScale(0);
    const SourceId id = audio.FadeIn(musicA, 1.0f);
    Frames(50);
    EXPECT_NEAR(Volume(id), 0.5f, 1e-4);
    // The scales are static state of Time, so they are put back to 1 for whatever runs next.
    Time::SetTimeScale(1);
    Time::SetTweenTimeScale(1);
}

TEST_F(AudioTest, FadeCutShortStillCallsBackOnceWithoutItsEndAction) {
    struct Case {
        const char* name;
        std::function<void(AudioManager&, SourceId)> interrupt;
        bool stillPlaying;
    };
    // Three ways to break off a running fade-out. The first two must leave the source playing,
    // which shows that the stop planned for the fade's end was dropped with it.
    const std::vector<Case> cases = {
        {"direct volume", [](AudioManager& a, SourceId id) { a.SetSourceVolume(id, 0.7f); }, true},
        {"another fade", [](AudioManager& a, SourceId id) { a.FadeOut(id, 5.0f); }, true},
        {"stop", [](AudioManager& a, SourceId id) { a.Stop(id); }, false},
    };
    for (const Case& c : cases) {
        // Removes the source that survived the previous case, so every case starts from an empty
        // manager.
        audio.Reset();
        int done = 0;
        const SourceId id = audio.Play(musicA);
        audio.FadeOut(id, 1.0f, [&] { ++done; });
        Frames(20);
        c.interrupt(audio, id);
        // The callback is held back until a later frame, so the interrupting code is never
        // re-entered from its own call.
        EXPECT_EQ(done, 0) << c.name << ": never inside the interrupting call";
        Frames(1);
        EXPECT_EQ(done, 1) << c.name;
        // Runs well past the first fade's one second, where a leftover stop would show. The
        // replacement fade of 5 s is still under way then, so its source counts as playing.
        Frames(120);
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_EQ(audio.IsPlaying(id), c.stillPlaying) << c.name;
    }
}

TEST_F(AudioTest, CallbackMayCallBackIntoTheManager) {
    SourceId next;
    const SourceId first = audio.Play(musicA);
    // Starts a new source from within a fade callback, while the manager is processing the end of
    // the first one. The fade takes 10 frames, so 12 are enough for next to be set.
    audio.FadeOut(first, 0.1f, [&] { next = audio.Crossfade(musicB, true, 0.1f); });
    Frames(12);
    ASSERT_TRUE(next);
    EXPECT_TRUE(audio.IsPlaying(next));
    Frames(12);
    EXPECT_NEAR(Volume(next), 1.0f, 1e-4);
}

TEST_F(AudioTest, CrossfadeSwapsTheGroupsClip) {
    const SourceId a = audio.Play(musicA);
    const SourceId fx = audio.Play(amb);
    const SourceId b = audio.Crossfade(musicB, true, 1.0f);
    // Both fades are linear and cover the same second, so old and new meet at 0.5. The old source
    // already carries the stopping flag, which the later part of this test relies on.
    Frames(50);
    EXPECT_NEAR(Volume(a), 0.5f, 1e-4);
    EXPECT_NEAR(Volume(b), 0.5f, 1e-4);
    EXPECT_TRUE(audio.Source(a)->stopping);
    Frames(50);
    EXPECT_FALSE(audio.Source(a)) << "the old clip stops";
    EXPECT_NEAR(Volume(b), 1.0f, 1e-4);
    EXPECT_NEAR(Volume(fx), 0.8f, 1e-4) << "other groups are left alone";
    ASSERT_EQ(audio.SourcesIn(AudioGroup::Music).size(), 1u);

    // Cross-fading to what already plays keeps it rather than restarting it.
    const float before = audio.Source(b)->position;
    // Getting the same id back proves the source was kept; a restart would have given a new one
    // and moved the position back.
    EXPECT_EQ(audio.Crossfade(musicB, true, 0.5f), b);
    EXPECT_GE(audio.Source(b)->position, before);
    EXPECT_EQ(audio.SourcesIn(AudioGroup::Music).size(), 1u);

    // A source already fading out to stop is not taken back: cross-fading to it starts it anew.
    const SourceId a2 = audio.Crossfade(musicA, true, 1.0f);
    Frames(10);
    // Three music sources overlap now: b and a2 fading out, b2 fading in. b has the right clip but
    // is already stopping, so it can't be reused.
    const SourceId b2 = audio.Crossfade(musicB, true, 1.0f);
    EXPECT_NE(b2, b);
    Frames(100);
    EXPECT_FALSE(audio.Source(b));
    EXPECT_FALSE(audio.Source(a2));
    EXPECT_NEAR(Volume(b2), 1.0f, 1e-4);
}

TEST_F(AudioTest, GroupVolumeIsOneValueThatGroupFadesTween) {
    const SourceId a = audio.Play(musicA);
    audio.SetGroupVolume(AudioGroup::Music, 0.5f);
    // The effective volume is the source's level times the group's: 1 x 0.5. It changes within the
    // call, with no frame needed.
    EXPECT_NEAR(Effective(a), 0.5f, 1e-6);
    EXPECT_NEAR(Volume(a), 1.0f, 1e-6) << "the source keeps its own level";

    int done = 0;
    // The fade starts from the group's current 0.5, not from 1, so halfway it stands at 0.25.
    audio.FadeOutGroup(AudioGroup::Music, 1.0f, [&] { ++done; });
    Frames(50);
    EXPECT_NEAR(audio.GroupVolume(AudioGroup::Music), 0.25f, 1e-4);
    EXPECT_NEAR(Effective(a), 0.25f, 1e-4);
    Frames(50);
    EXPECT_FALSE(audio.Source(a)) << "a group fade-out stops the group's sources";
    EXPECT_EQ(audio.GroupVolume(AudioGroup::Music), 0.0f) << "and leaves the group at 0";
    Frames(1);
    EXPECT_EQ(done, 1);

    const SourceId b = audio.Play(musicB);
    EXPECT_EQ(Effective(b), 0.0f) << "silent until the group is raised again";
    // Rises from 0 to 1 in 50 frames, so 25 frames give 0.5.
    audio.FadeInGroup(AudioGroup::Music, 0.5f);
    Frames(25);
    EXPECT_NEAR(audio.GroupVolume(AudioGroup::Music), 0.5f, 1e-4);
    audio.SetGroupVolume(AudioGroup::Music, 0.1f); // a direct set ends the fade
    // The abandoned fade had 25 frames left. Running 50 shows that it no longer pulls the level
    // away from 0.1.
    Frames(50);
    EXPECT_NEAR(audio.GroupVolume(AudioGroup::Music), 0.1f, 1e-6);
    EXPECT_TRUE(audio.IsPlaying(b));

    // A group fade-out cut short by a direct set does not stop the group.
    audio.FadeOutGroup(AudioGroup::Music, 1.0f);
    Frames(10);
    audio.SetGroupVolume(AudioGroup::Music, 1.0f);
    // Passes the moment when the fade-out would have ended and stopped the group.
    Frames(120);
    EXPECT_TRUE(audio.IsPlaying(b));
}

TEST_F(AudioTest, MasterVolumeScalesEverythingAndFades) {
    const SourceId a = audio.Play(amb);
    audio.SetMasterVolume(0.5f);
    // The clip's 0.8 times the master's 0.5 gives 0.4.
    EXPECT_NEAR(Effective(a), 0.4f, 1e-6);
    int done = 0;
    // Goes from 0.5 to 1 in 20 frames, so 10 frames reach 0.75. The 11 that follow complete it
    // with one to spare.
    audio.FadeMasterVolume(1.0f, 0.2f, [&] { ++done; });
    Frames(10);
    EXPECT_NEAR(audio.MasterVolume(), 0.75f, 1e-4);
    Frames(11);
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    EXPECT_EQ(done, 1);
    audio.SetMasterVolume(3);
    EXPECT_EQ(audio.MasterVolume(), 1.0f) << "clamped";
}

TEST_F(AudioTest, SnapshotTransitionBlendsOverRealTime) {
    Time::SetTimeScale(0); // real time drives it, not the game clock
    audio.TransitionToSnapshot(AudioGroup::Music, "musicLowpass", 0.15f);
    struct Point {
        int frames;
        float lowpass;
    };
    // The cutoff falls in a straight line from 22000 to 1000 Hz over 15 frames, which is 1400 Hz a
    // frame: 15000 after 5 and 8000 after 10. The last point shows that it then holds.
    for (const Point& p : std::vector<Point>{{0, 22000}, {5, 15000}, {5, 8000}, {5, 1000}, {5, 1000}}) {
        Frames(p.frames);
        EXPECT_NEAR(audio.Mixer(AudioGroup::Music).lowpassHz, p.lowpass, 0.5f)
            << "at frame " << Time::frameCount();
    }
    EXPECT_EQ(audio.Snapshot(AudioGroup::Music), "musicLowpass");
    audio.TransitionToSnapshot(AudioGroup::Music, "defaultSnapshot", 0.15f);
    Frames(15);
    // An exact comparison: the finished blend must land on the default values, not merely near
    // them.
    EXPECT_EQ(audio.Mixer(AudioGroup::Music), MixerParams{});

    // UI sounds off in no time: the UI mixer mutes at once.
    const SourceId c = audio.Play(click);
    // A duration of 0 applies the snapshot inside the call, so gain and effective volume are read
    // before any frame. The device command is looked for only after the next frame.
    audio.TransitionToSnapshot(AudioGroup::UI, "UISfxOff", 0);
    EXPECT_EQ(audio.Mixer(AudioGroup::UI).gain, 0.0f);
    EXPECT_EQ(Effective(c), 0.0f);
    EXPECT_FALSE(recorder->Calls("TransitionToSnapshot").empty());
    Frames(1);
    const auto& cmd = recorder->Commands();
    EXPECT_TRUE(std::ranges::any_of(
        cmd, [](const auto& d) { return d.op == "SetMixer" && d.group == AudioGroup::UI && d.value == 0; }));
    Time::SetTimeScale(1);
}

TEST_F(AudioTest, FadeOutAllTouchesOnlySourcesThatExistAtTheCall) {
    const SourceId a = audio.Play(musicA);
    const SourceId b = audio.Play(amb);
    int done = 0;
    // The callback belongs to the whole set, so two sources must yield one call and not two.
    audio.FadeOutAllSources(1.5f, [&] { ++done; });
    Frames(10);
    const SourceId later = audio.Play(musicB); // the new scene's music
    Frames(100);
    // 10 + 100 frames of the 150 have passed, so the level is 1 - 110/150, about 0.27. The later
    // source was not in the set and stays at full volume.
    EXPECT_NEAR(Volume(a), 1.0f - 110.0f / 150.0f, 1e-4);
    EXPECT_NEAR(Volume(later), 1.0f, 1e-6);
    Frames(40);
    EXPECT_FALSE(audio.Source(a));
    EXPECT_FALSE(audio.Source(b));
    EXPECT_TRUE(audio.IsPlaying(later));
    Frames(1);
    EXPECT_EQ(done, 1) << "once, after every faded source is done";
    Frames(10);
    EXPECT_EQ(done, 1);
}

TEST_F(AudioTest, ExposedParametersLevelTheirGroupUntilCleared) {
    const SourceId m = audio.Play(musicA);
    // Plays the click clip in the FX group, so the two parameters can be told apart and the UI
    // source serves as the unaffected one.
    const SourceId fx = audio.Play({"CLICK", AudioGroup::FX, 1, 1, true});
    const SourceId ui = audio.Play(click);
    audio.SetExposedParameter("Music Level", 0.5f);
    audio.SetExposedParameter("Sound FX Level", 0.25f);
    EXPECT_NEAR(Effective(m), 0.5f, 1e-6);
    EXPECT_NEAR(Effective(fx), 0.25f, 1e-6);
    EXPECT_NEAR(Effective(ui), 1.0f, 1e-6);
    EXPECT_EQ(audio.ExposedParameter("Music Level"), 0.5f);
    audio.ClearExposedParameter("Music Level");
    // A cleared parameter reads back as empty, not as 1, and the group returns to full level.
    EXPECT_FALSE(audio.ExposedParameter("Music Level"));
    EXPECT_NEAR(Effective(m), 1.0f, 1e-6);
}

TEST_F(AudioTest, OneShotsEndByThemselvesLoopsWrap) {
    const SourceId once = audio.Play(click);                                  // 0.2 s
    const SourceId fast = audio.Play({"CLICK", AudioGroup::UI, 1, 2, false}); // twice the speed
    const SourceId loop = audio.PlayFrom(amb, 45);                            // 30 s clip
    // 45 s into a 30 s clip wraps to 45 - 30 = 15 s.
    EXPECT_NEAR(audio.Source(loop)->position, 15.0f, 1e-4) << "a start past the end wraps";
    // At double pitch the 0.2 s clip ends after 10 frames, so 12 frames outlast it but not the
    // normal one, which needs 20.
    Frames(12);
    EXPECT_TRUE(audio.IsPlaying(once));
    EXPECT_FALSE(audio.Source(fast));
    Frames(10);
    EXPECT_FALSE(audio.Source(once));
    RunSeconds(20);
    // 12 + 10 frames and 20 s make 20.22 s. From 15 that is 35.22, which wraps to 5.22.
    EXPECT_NEAR(audio.Source(loop)->position, std::fmod(15.0f + 20.22f, 30.0f), 1e-2);
}

TEST_F(AudioTest, PausedSourcesHoldTheirPlace) {
    const SourceId a = audio.Play(musicA);
    Frames(10);
    audio.Pause(a);
    // A paused source does not count as playing, but it still exists and keeps its position.
    EXPECT_FALSE(audio.IsPlaying(a));
    const float at = audio.Source(a)->position;
    Frames(50);
    EXPECT_FLOAT_EQ(audio.Source(a)->position, at);
    audio.ResumeClip(musicA);
    Frames(10);
    EXPECT_NEAR(audio.Source(a)->position, at + 0.1f, 1e-4);
    // ResumeClip acts on the source without being logged as a separate Resume.
    EXPECT_EQ(recorder->Count("Resume"), 0) << "a clip-wide resume is one recorded call";
    EXPECT_EQ(recorder->Count("ResumeClip"), 1);
}

TEST_F(AudioTest, ResetStopsEverythingWithoutCallbacks) {
    int done = 0;
    audio.FadeIn(musicA, 1, [&] { ++done; });
    audio.SetGroupVolume(AudioGroup::UI, 0.2f);
    audio.TransitionToSnapshot(AudioGroup::UI, "UISfxOff", 0);
    audio.Reset();
    // Twice the length of the fade, so a callback that outlived the reset would have run by now.
    // This differs from Stop, after which the callback still comes.
    Frames(200);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(audio.Sources().empty());
    EXPECT_EQ(audio.GroupVolume(AudioGroup::UI), 1.0f);
    EXPECT_EQ(audio.Snapshot(AudioGroup::UI), "defaultSnapshot");
}

TEST_F(AudioTest, DeviceAttachedMidPlayIsToldWhatPlays) {
    const SourceId a = audio.Play(musicA);
    audio.Play(amb);
    Frames(10);
    audio.Pause(a);
    {
        // Attaching a second recorder replaces the first as the device. The manager describes the
        // current sources to it at once: a Start for the first, its pause, then a Start for the
        // second.
        AudioRecorder late(audio);
        const auto& cmd = late.Commands();
        ASSERT_GE(cmd.size(), 3u);
        EXPECT_EQ(cmd[0].op, "Start");
        EXPECT_EQ(cmd[0].clip, "MUSIC_A");
        // For Start, value is the position in seconds: 10 frames make 0.1.
        EXPECT_NEAR(cmd[0].value, 0.1f, 1e-4) << "where it is, not from the top";
        EXPECT_EQ(cmd[1].op, "SetPaused");
        EXPECT_EQ(cmd[2].clip, "AMB");
        Frames(1);
        EXPECT_TRUE(std::ranges::any_of(late.Commands(), [](const auto& d) { return d.op == "SetMixer"; }));
        recorder->Detach(); // the first recorder is no longer the device: detaching it changes nothing
        EXPECT_EQ(audio.Device(), &late);
    }
    // Leaving the block destroys the second recorder, which detaches itself. The device becomes
    // null and is not handed back to the first recorder.
    EXPECT_EQ(audio.Device(), nullptr);
}

TEST(ClipCatalogueTest, LoadsGoodEntriesAndRefusesUnsafeOnes) {
    // This test does not use the fixture, so it turns off the echo of the expected errors itself.
    Log::SetEchoLevel(LogType::Error, false);
    ClipCatalogue c;
    const auto errors = c.LoadJson(R"({"clips": [
        {"id": "OK", "file": "music/ok.ogg", "length": 12.5},
        {"id": "ABS", "file": "/etc/passwd", "length": 1},
        {"id": "UP", "file": "music/../../secret.ogg", "length": 1},
        {"id": "WIN", "file": "music\\a.ogg", "length": 1},
        {"id": "NEG", "file": "a.ogg", "length": -1},
        {"file": "noid.ogg"},
        {"id": "NOLEN", "file": "ui/x.wav"}
    ]})");
    // The five errors are an absolute path, a path with parent steps, a backslash, a negative
    // length and a missing id. NOLEN follows them all and still loads, so a bad entry does not
    // stop the rest, and a length may be left out.
    EXPECT_EQ(errors.size(), 5u);
    ASSERT_TRUE(c.Find("OK"));
    EXPECT_EQ(c.Find("OK")->file, "music/ok.ogg");
    EXPECT_FLOAT_EQ(c.Find("OK")->length, 12.5f);
    EXPECT_TRUE(c.Find("NOLEN"));
    for (const char* id : {"ABS", "UP", "WIN", "NEG"})
        EXPECT_FALSE(c.Find(id)) << id;
    // The top level has to be an object, so a plain array is reported as an error.
    EXPECT_FALSE(c.LoadJson("[1, 2]").empty());
}

} // namespace
