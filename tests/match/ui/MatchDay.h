// Fixture of the tests that play the match scene: the bundled game on the headless back end with
// the story and the real "Match" scene, the built-in player, and helpers that play a match day
// (the story's first match through the whole road, or a training match from the title) while
// recording the match day's executed steps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Hooks.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/title/IntroManager.h"
#include "engine/Scene.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/InfosManager.h"
#include "match/ui/JamAutoPlay.h"
#include "match/ui/MatchAutoPlayer.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchScene.h"
#include "match/ui/PepTalkAutoPlayer.h"
#include "story/Story.h"
#include "support/BundledGame.h"
#include "support/EngineTest.h"

namespace Testing {

class MatchDay : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game.Use();
        SF::MatchAutoPlayer::ResetForTests();
        SF::PepTalkAutoPlayer::ResetForTests();
        SF::UseStory();
        SF::RegisterMatchScene();
        SF::RegisterGameScenes();
        Engine::Scenes::LoadScene("Intro");
        player = std::make_unique<SF::AutoPlayer>(backend.Script(),
                                                  [this](const std::string& line) { said.push_back(line); });
    }
    void TearDown() override {
        player.reset();
        SF::MatchRoot::NextParams().reset();
        SF::ControlsTutorial::DebugNoIntro = false;
        SF::MatchAutoPlayer::ResetForTests();
        SF::PepTalkAutoPlayer::ResetForTests();
        Testing::BundledGame::UnloadDialogue();
        EngineTest::TearDown();
        game.Release();
    }

    // Frames until `until` holds (false when `maxFrames` ran out); the flow's steps are recorded.
    bool RunUntil(const std::function<bool()>& until, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (until()) return true;
            loop.RunFrame();
            Record();
        }
        return until();
    }
    bool Done(const std::string& step) const {
        for (const std::string& s : player->StepsDone())
            if (s == step) return true;
        return false;
    }
    void Record() {
        if (SF::InfosManager* flow = SF::InfosManager::I()) {
            steps.clear();
            for (const auto& e : flow->ExecutedSteps())
                steps.push_back(e.step);
        }
        if (SF::MatchRoot* root = SF::MatchRoot::I(); root && root->MM()) {
            homeScore = root->MM()->Home.Score;
            awayScore = root->MM()->Away.Score;
        }
        if (SF::AutoPlayManager* autoplay = SF::AutoPlayManager::I(); autoplay && autoplay->Laps().size() > 0)
            cardsLostToAutoPlay = autoplay->Started().LostCards;
    }

    // The story's first match, played by the built-in player's road up to the story after it.
    bool PlayFirstStoryMatch() {
        return RunUntil([this] { return Done("back in the story after the match") || player->Finished(); },
                        60000) &&
               Done("back in the story after the match");
    }

    // The jam of the simulation; null before the match is set up.
    static SF::MatchManager* MM() {
        SF::MatchRoot* root = SF::MatchRoot::I();
        return root ? root->MM() : nullptr;
    }
    static bool JamIs(SF::MatchManagerServices::JamState state) {
        SF::MatchManager* mm = MM();
        return mm && mm->Jam.State == state;
    }
    int FramesOf(double seconds) const {
        return static_cast<int>(seconds * 1e6 / static_cast<double>(backend.Step()) + 0.5);
    }

    // A training match from the title, its pages pressed through by the built-in player's match
    // player, until its first jam runs (with no controls tutorial to stop it, unless asked for).
    bool StartTrainingJam(bool withTutorial = false) {
        SF::ControlsTutorial::DebugNoIntro = !withTutorial;
        if (!RunUntil([this] { return Done("the title is up"); }, 20000)) return false;
        player->Hold(true);
        SF::IntroManager* intro = SF::IntroManager::I();
        if (!intro) return false;
        intro->Train();
        int frame = 0;
        const int every = FramesOf(SF::AutoPlayer::kRetrySeconds);
        return RunUntil(
            [&] {
                if (JamIs(SF::MatchManagerServices::JamState::RUNNING_NORMAL)) return true;
                if (++frame % every == 0 && Engine::Scenes::ActiveSceneName() == "Match")
                    SF::MatchAutoPlayer::Play(*player);
                return false;
            },
            30000);
    }

    BundledGame game;
    std::unique_ptr<SF::AutoPlayer> player;
    std::vector<std::string> said;
    std::vector<std::string> steps; // the match day's executed steps, as last seen
    int homeScore = -1, awayScore = -1;
    bool cardsLostToAutoPlay = false; // the auto-play's coin took the coach's cards
};

} // namespace Testing
