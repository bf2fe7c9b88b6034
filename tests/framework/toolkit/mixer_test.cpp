/*
 * Checks how muffling the music and switching UI sounds move the audio mixer. An observer turns
 * each snapshot transition into a short string of group, snapshot and value in hundredths, and the
 * tests compare those strings with the muffling counter and state. Opening panels counts up and
 * closing them counts down; the mixer should move only when the count leaves zero or comes back to
 * it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/FrameworkTest.h"
#include "framework/toolkit/TTMixer.h"

namespace {

namespace TT = BW::TT;

class MixerTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::TheAudio().SetObserver([this](const Engine::AudioCall& call) {
            if (call.op != "TransitionToSnapshot" || !call.group) return;
            // Adding 0.5 before the cast rounds to the nearest whole number. Without it, a product
            // just below 15 would be cut to 14.
            moves.push_back(std::string(Engine::AudioGroupName(*call.group)) + ":" + call.name + "@" +
                            std::to_string(static_cast<int>(call.value * 100 + 0.5f)));
        });
    }
    std::vector<std::string> moves;
};

TEST_F(MixerTest, MufflingFollowsTheOpenPanels) {
    struct Case {
        const char* name;
        std::string ops; // m = MusicMuffled, d = MusicDefault
        int count;
        TT::MusicState state;
        std::vector<std::string> moves;
    };
    const std::vector<Case> cases = {
        {"one panel", "m", 1, TT::MusicState::MUFFLED, {"Music:musicLowpass@15"}},
        {"open and close",
         "md",
         0,
         TT::MusicState::DEFAULT,
         {"Music:musicLowpass@15", "Music:defaultSnapshot@15"}},
        {"two panels, one closed", "mmd", 1, TT::MusicState::MUFFLED, {"Music:musicLowpass@15"}},
        {"two panels closed",
         "mmdd",
         0,
         TT::MusicState::DEFAULT,
         {"Music:musicLowpass@15", "Music:defaultSnapshot@15"}},
        {"a stray release stays at zero", "d", 0, TT::MusicState::DEFAULT, {}},
        // A stray release never lets the first close un-muffle while the second panel is open.
        {"stray release then two panels, one closed",
         "dmmd",
         1,
         TT::MusicState::MUFFLED,
         {"Music:musicLowpass@15"}},
        {"extra releases after closing",
         "mddd",
         0,
         TT::MusicState::DEFAULT,
         {"Music:musicLowpass@15", "Music:defaultSnapshot@15"}},
    };
    for (const auto& c : cases) {
        // Counter and state outlive a case, so they are put back by hand. Otherwise "mmd", which
        // ends at 1, would shift the counts of the case after it.
        TT::NumberOfLowMuffledCalls = 0;
        TT::MState = TT::MusicState::DEFAULT;
        moves.clear();
        // For "dmmd" the counter goes 0, 1, 2, 1, and only the step from 0 to 1 moves the mixer.
        for (char op : c.ops)
            op == 'm' ? TT::MusicMuffled() : TT::MusicDefault();
        EXPECT_EQ(TT::NumberOfLowMuffledCalls, c.count) << c.name;
        EXPECT_EQ(TT::MState, c.state) << c.name;
        EXPECT_EQ(moves, c.moves) << c.name;
    }
}

TEST_F(MixerTest, SceneStartResetMovesTheMixerBack) {
    TT::MusicMuffled();
    TT::MusicMuffled();
    // Drops the move made by the first muffle, so that the reset's own move is compared alone.
    moves.clear();
    TT::ResetMusicMuffling(); // a scene change with panels still open
    EXPECT_EQ(TT::NumberOfLowMuffledCalls, 0);
    EXPECT_EQ(TT::MState, TT::MusicState::DEFAULT);
    // The reset switches with a value of 0, where closing the last panel uses 0.15.
    EXPECT_EQ(moves, std::vector<std::string>{"Music:defaultSnapshot@0"});
    moves.clear();
    // Had the reset left the counter at 2, this call would not move the mixer.
    TT::MusicMuffled();
    EXPECT_EQ(moves, std::vector<std::string>{"Music:musicLowpass@15"});
}

TEST_F(MixerTest, UISoundsSwitchAtOnceAndTheNamesExist) {
    TT::UISfxOff();
    TT::UISfxOn();
    EXPECT_EQ(moves, (std::vector<std::string>{"UI:UISfxOff@0", "UI:defaultSnapshot@0"}));
    // Reads the snapshot back from the audio engine, which shows that the request was carried out
    // and not just reported to the observer.
    EXPECT_EQ(Engine::TheAudio().Snapshot(Engine::AudioGroup::UI), "defaultSnapshot");
    TT::MusicMuffled();
    EXPECT_EQ(Engine::TheAudio().Snapshot(Engine::AudioGroup::Music), "musicLowpass");
    EXPECT_FALSE(LoggedError("Snapshot")) << "every snapshot name exists in the mixers";
}

} // namespace
