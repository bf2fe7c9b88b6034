// The first match's entrance and controls tutorial in a window: a training match before any
// match, pressed through by the built-in match player. While the skaters skate in, each home
// skater's name plate rides over her figure; when the jam stops for the tutorial, its request
// stands over the jammer panel with the gold ring on the button it asks for; and the in-match
// settings panel drawn over the held jam. Each moment is kept as a screenshot.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/title/IntroManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "game/GameWindow.h"
#include "match/sim/MatchManager.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/EntranceParade.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchAutoPlayer.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchScene.h"
#include "match/ui/MatchSettings.h"
#include "match/ui/TrackView.h"
#include "story/Story.h"

namespace {

using TB = SF::ControlsTutorial::TestingButton;

class ParadeWindowTest : public Testing::GameWindow {
  protected:
    // Frames until `until` holds; the match player presses the pages every second meanwhile (and
    // leaves the tutorial alone: it is looked at, not played).
    bool PlayUntil(SF::AutoPlayer& player, const std::function<bool()>& until) {
        for (int i = 0; i < 20000; ++i) {
            if (until()) return true;
            if (i % 60 == 0 && Engine::Scenes::ActiveSceneName() == "Match" && SF::InfosManager::I() &&
                !SF::ControlsTutorial::Testing())
                SF::MatchAutoPlayer::Play(player);
            loop->RunFrame();
        }
        return until();
    }
    // A screen point of a world point.
    static Engine::Vec2 Screen(Engine::Vec2 world) {
        const Engine::Vec3 s = Engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
};

TEST_F(ParadeWindowTest, TheNamesRideOverTheSkatersAndTheTutorialAsksForTheRingedButton) {
    SF::ControlsTutorial::DebugNoIntro = false;
    SF::UseStory();
    SF::RegisterMatchScene();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(Testing::GameWindow::PlayUntil(player, "the title is up")) << player.Failure();
    player.Hold(true);
    SF::IntroManager::I()->Train();

    // The parade: well on its way, the five plates over the five home figures.
    auto parading = [] {
        const SF::EntranceParade* p = SF::EntranceParade::I();
        const SF::MatchRoot* root = SF::MatchRoot::I();
        return p && p->Running() && root && root->MM() &&
               root->MM()->Home.TheJammer->CurrentPosition.Row > 75;
    };
    ASSERT_TRUE(PlayUntil(player, parading));
    Frames(20);
    const SF::EntranceParade& parade = *SF::EntranceParade::I();
    ASSERT_TRUE(parade.NamesShown());
    KeepShot("match-parade");
    const SF::TrackView& track = *SF::TrackView::I();
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        const Engine::GameObject* plate = parade.Names[static_cast<std::size_t>(id)].plate.Get();
        ASSERT_TRUE(plate && plate->activeInHierarchy());
        const Engine::Vec3 at = plate->transform().Position();
        const Engine::Vec2 figure = track.DrawnPosition(id);
        EXPECT_NEAR(at.x, figure.x, 0.05f) << "the plate stands over its own skater";
        EXPECT_GT(at.y, figure.y);
        const Engine::Vec2 s = Screen({at.x, at.y});
        EXPECT_TRUE(s.x > 0 && s.x < static_cast<float>(Frame().width) && s.y > 0 &&
                    s.y < static_cast<float>(Frame().height))
            << "on the screen";
        EXPECT_FALSE(parade.Names[static_cast<std::size_t>(id)].text.Get()->text().empty());
    }

    // The tutorial's first request, a second after the jam stopped for it.
    auto asking = [] {
        const SF::ControlsTutorial* t = SF::ControlsTutorial::I();
        return t && t->NowTesting == TB::HIT && t->ControlsFeedbackPanel.Get()->activeSelf();
    };
    ASSERT_TRUE(PlayUntil(player, asking));
    Frames(30);
    KeepShot("match-tutorial");
    const SF::ControlsTutorial& tour = *SF::ControlsTutorial::I();
    ExpectLabelDrawn("ControlsFeedback");
    const Engine::GameObject* ring = tour.TestingButtons[SF::ControlsTutorial::kHitEntry].Get();
    ASSERT_TRUE(ring && ring->activeInHierarchy());
    EXPECT_EQ(ring->Parent(), &SF::MatchControls::I()->Hit.Get()->gameObject())
        << "the ring is on the hit button";

    // Escape opens the in-match settings over the held jam, the focus shown on Resume.
    Engine::InputScript escape;
    escape.PressKey(Engine::ScriptTime::Frame(1), Engine::Key::Escape);
    for (const Engine::ScriptEvent& e : escape.Events())
        backend->Script().Add(e);
    Frames(40);
    SF::MatchSettings& settings = *SF::MatchSettings::I();
    ASSERT_TRUE(settings.Shown());
    KeepShot("match-pause");
    ExpectLabelDrawn("MatchSettingsTitle");
    const Engine::GameObject* marker = settings.CloseSettings.Get()->SelectedMarker.Get();
    EXPECT_TRUE(marker && marker->activeInHierarchy()) << "the focus on Resume is drawn";
    SF::MatchSettings::I()->HideSettingsPanel();
    Frames(30);
    EXPECT_TRUE(SF::MatchRoot::I()->MM()->Jam.PausedBy(SF::JamStateAtTick::PauseBy::Tutorial));
}

} // namespace
