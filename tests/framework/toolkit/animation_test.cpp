/*
 * Checks three timed helpers in simulated time: the guard that disables a clicked button for a
 * while, the repeated sound, and the tween clip that is built once and replayed. Each has its own
 * fixture, which supplies what the helper looks up or calls: an event system with a selection, a
 * sound catalogue with a call observer, or a clip whose builder counts its runs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Scheduler.h"
#include "engine/audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "framework/FrameworkTest.h"
#include "framework/toolkit/TTAnimation.h"

namespace {

namespace TT = BW::TT;
using Engine::GameObject;

class ButtonGuardTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        events = GameObject::Create("Events")->AddComponent<Engine::EventSystem>();
    }
    Engine::EventSystem* events = nullptr;
};

TEST_F(ButtonGuardTest, AClickedButtonIsOffForTheDeadTimeOnUnscaledTime) {
    TT::MakeButtonSafeForOneSec();
    EXPECT_TRUE(Logged("MakeButtonSafe no object", Engine::LogType::Info));
    GameObject* plain = GameObject::Create("Plain");
    events->SetSelectedGameObject(plain);
    TT::MakeButtonSafe(1);
    EXPECT_TRUE(Logged("MakeButtonSafe no button", Engine::LogType::Info));

    auto* button = GameObject::Create("Ok")->AddComponent<Engine::Button>();
    events->SetSelectedGameObject(&button->gameObject());
    Engine::Time::SetTimeScale(0); // the guard must not stick while the game is paused
    TT::MakeButtonSafeForOneSec();
    EXPECT_FALSE(button->enabled());
    RunSeconds(0.9);
    EXPECT_FALSE(button->enabled());
    RunSeconds(0.2);
    EXPECT_TRUE(button->enabled());

    TT::MakeButtonSafe(0.5f);
    // The button goes while its guard is pending, and the second that follows takes time past the
    // moment the 0.5 s guard would re-enable it.
    GameObject::Destroy(&button->gameObject());
    RunSeconds(1);
    EXPECT_FALSE(LoggedError(""));
}

class RepeatSoundTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::TheAudio().Catalogue().Add("TICK", "fx/tick.ogg", 0.25f);
        // The observer notes time and volume of "Play" calls only, so other audio operations do
        // not disturb the counts.
        Engine::TheAudio().SetObserver([this](const Engine::AudioCall& call) {
            if (call.op == "Play") plays.push_back({call.time, call.volume});
        });
    }
    void TearDown() override {
        Engine::TheAudio().Catalogue().Clear();
        FrameworkTest::TearDown();
    }
    struct Play {
        Engine::Micros time;
        float volume;
    };
    std::vector<Play> plays;
};

// A request for 0 plays still gives one. With three, each play starts when the 0.25 s clip before
// it ends, so the third begins 2 x 0.25 = 0.5 s after the first.
TEST_F(RepeatSoundTest, PlaysMaxOfTimesAndOneBackToBack) {
    const Engine::AudioClipRecord tick{"TICK", Engine::AudioGroup::FX};
    for (int times : {0, 1}) {
        plays.clear();
        TT::PlayNTimes(tick, times, 0.5f);
        RunSeconds(1);
        EXPECT_EQ(plays.size(), 1u) << times;
    }
    plays.clear();
    TT::PlayNTimes(tick, 3, 0.7f);
    RunSeconds(1);
    ASSERT_EQ(plays.size(), 3u);
    for (const Play& p : plays)
        EXPECT_FLOAT_EQ(p.volume, 0.7f);
    EXPECT_NEAR(Engine::MicrosToSeconds(plays[2].time - plays[0].time), 0.5, 0.05) << "one clip length apart";
}

class TweenClipTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        object = GameObject::Create("Badge");
        clip = object->AddComponent<BW::TweenClip>();
        clip->Delay = 0.2f;
        // The tween writes to the fixture's value, going to 10 in 0.5 s, and builds counts how
        // often the clip asked for a new one.
        clip->Build = [this](BW::TweenClip&) {
            ++builds;
            return Engine::Tweens().To([this] { return value; }, [this](float v) { value = v; }, 10.0f, 0.5f);
        };
    }
    GameObject* object = nullptr;
    BW::TweenClip* clip = nullptr;
    float value = 0;
    int builds = 0;
};

// The forward run needs 0.2 s of delay plus 0.5 s, so it is over by 0.85 s. Three plays leave done
// at 2, because the backward one does not count as a completion, and builds stays at 1 throughout.
TEST_F(TweenClipTest, BuiltOnceAndReplayedFromTheStart) {
    TT::GenerateTweenIfNeeded(*clip);
    RunSeconds(1);
    EXPECT_EQ(value, 0) << "created paused";
    int done = 0;
    TT::PlaySequence(*clip, "BADGE_POP", [&] { ++done; });
    EXPECT_TRUE(Engine::Tweens().IsTweening("BADGE_POP"));
    RunSeconds(0.15);
    EXPECT_EQ(value, 0) << "the delay runs first";
    RunSeconds(0.7);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(done, 1);
    TT::PlayTween(*clip, true);
    RunSeconds(1);
    EXPECT_EQ(value, 0) << "played backwards";
    TT::PlayTween(*clip);
    RunSeconds(1);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(done, 2) << "the completion set by PlaySequence stays with the clip";

    object->SetActive(false);
    // 3 is neither end of the tween, so a run in either direction would be noticed.
    value = 3;
    TT::PlaySequence(*clip, {}, [&] { ++done; });
    RunSeconds(1);
    EXPECT_EQ(value, 3) << "an inactive clip does nothing";
    EXPECT_EQ(done, 2);
}

} // namespace
