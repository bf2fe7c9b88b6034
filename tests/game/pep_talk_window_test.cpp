// The pep talk and the jam auto-play in a window, in a training match's breaks: the question, the
// composing panel with its phrases, the reaction with both balloons, and the auto-play's laps; the
// texts that must be read are drawn inside their boxes. With $SKATEFABLE_TEST_SHOTS set each panel
// is kept as a picture for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Hooks.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/title/IntroManager.h"
#include "engine/Scene.h"
#include "game/GameWindow.h"
#include "match/ui/InfosManager.h"
#include "match/ui/JamAutoPlay.h"
#include "match/ui/MatchAutoPlayer.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchScene.h"
#include "match/ui/PepTalkAutoPlayer.h"
#include "match/ui/PepTalkManager.h"
#include "story/Story.h"

namespace {

using JS = SF::MatchManagerServices::JamState;

class PepTalkWindowTest : public Testing::GameWindow {
  protected:
    static SF::MatchManager* MM() {
        SF::MatchRoot* root = SF::MatchRoot::I();
        return root ? root->MM() : nullptr;
    }
    // Frames (the match's page player pressing every second) until `until` holds.
    bool PressUntil(SF::AutoPlayer& player, const std::function<bool()>& until, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (until()) return true;
            SF::MatchManager* mm = MM();
            if (mm && mm->Jam.State == JS::RUNNING_NORMAL)
                SF::MatchRoot::I()->Submit({SF::Order::Kind::EndJam, -1, 0});
            if (i % 60 == 0 && Engine::Scenes::ActiveSceneName() == "Match" && SF::InfosManager::I())
                SF::MatchAutoPlayer::Play(player);
            loop->RunFrame();
        }
        return until();
    }
    void ClickThen(SF::AutoPlayer& player, const std::string& name, int frames = 20) {
        ASSERT_TRUE(SF::AutoPlayer::Clickable(name)) << name;
        player.Click(name);
        Frames(frames);
    }
};

TEST_F(PepTalkWindowTest, ThePepTalkAndTheAutoPlayReadAtAGlance) {
    SF::PepTalkAutoPlayer::ResetForTests();
    SF::UseStory();
    SF::RegisterMatchScene();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(PlayUntil(player, "the title is up"));
    player.Hold(true);
    SF::IntroManager::I()->Train();
    auto pep = [] { return SF::PepTalkManager::I(); };

    // The first break: the question.
    ASSERT_TRUE(PressUntil(player, [&] { return pep() && pep()->ShownPanel() == "CHOICE"; }));
    Frames(30);
    ExpectLabelDrawn("PepChoiceTitle");
    ExpectLabelDrawn("PepChoiceDesc");
    KeepShot("pep-talk-question");

    // Composing: two rows picked, the preview filling in.
    ClickThen(player, "PepYes", 60);
    ASSERT_EQ(pep()->ShownPanel(), "GENERATE");
    ClickThen(player, "PepPhrase00");
    ClickThen(player, "PepPhrase12", 90);
    for (const char* label : {"PepGenerateTitle", "PepPhrase00Text", "PepPhrase11Text", "PepPhrase22Text"})
        ExpectLabelDrawn(label);
    KeepShot("pep-talk-compose");

    // The reaction, once the reply is written out.
    ClickThen(player, "PepPhrase21");
    ClickThen(player, "PepGo");
    for (int i = 0; i < 2400 && !pep()->endPepEnabled; ++i)
        loop->RunFrame();
    ASSERT_TRUE(pep()->endPepEnabled);
    Frames(10);
    ExpectLabelDrawn("PepText");
    ExpectLabelDrawn("PepReactionText");
    ExpectLabelDrawn("PepBonusText");
    KeepShot("pep-talk-reaction");
    ClickThen(player, "PepEnd");

    // The next break: the team auto-plays the last jam; the laps half way.
    SF::AutoPlayManager* autoplay = SF::AutoPlayManager::I();
    ASSERT_NE(autoplay, nullptr);
    ASSERT_TRUE(PressUntil(player, [&] {
        return SF::AutoPlayer::Clickable("AutoPlayJam") && MM()->NumberOfJamsCompleted == 2;
    }));
    ExpectLabelDrawn("AutoPlayJamText");
    KeepShot("autoplay-button");
    while (!SF::InfosManager::I()->CanAdvance())
        loop->RunFrame();
    ClickThen(player, "AutoPlayJam", static_cast<int>(60 * (SF::AutoPlayManager::LapAt(4) + 0.5f)));
    ASSERT_TRUE(autoplay->Running());
    ExpectLabelDrawn("AutoPlayJamTitle");
    ExpectLabelDrawn("AutoplayExplain");
    ExpectLabelDrawn("AutoPlayHomeTeam");
    KeepShot("autoplay-laps");
}

} // namespace
