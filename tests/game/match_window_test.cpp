// The match scene in a window: a training match's first jam, and every skater in the game drawn
// on the cell the simulation holds for her (her figure's own pixels, where the cell falls on the
// screen), and the lead jammer's ring on her.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/title/IntroManager.h"
#include "engine/ConfigAssets.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/GameWindow.h"
#include "match/sim/MatchParams.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchAutoPlayer.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchScene.h"
#include "match/ui/TrackView.h"
#include "story/Story.h"

namespace {

using JS = SF::MatchManagerServices::JamState;

class MatchWindowTest : public Testing::GameWindow {
  protected:
    static SF::MatchManager* MM() {
        SF::MatchRoot* root = SF::MatchRoot::I();
        return root ? root->MM() : nullptr;
    }
    // The story and the match scene registered, the title loaded (before the player is made: it
    // takes the road the layers add).
    static void LoadTheGame() {
        SF::UseStory();
        SF::RegisterMatchScene();
        SF::RegisterGameScenes();
        Engine::Scenes::LoadScene("Intro");
    }
    // A training match from the title, pressed through by the built-in match player, until its
    // first jam has run `ticks` ticks.
    bool PlayIntoTheJam(SF::AutoPlayer& player, int ticks) {
        SF::ControlsTutorial::DebugNoIntro = true; // the jam is looked at here, not the controls tour
        if (!PlayUntil(player, "the title is up")) return false;
        player.Hold(true);
        SF::IntroManager::I()->Train();
        for (int i = 0; i < 20000; ++i) {
            SF::MatchManager* mm = MM();
            if (mm && mm->Jam.State == JS::RUNNING_NORMAL && mm->Jam.TICK_NUMBER >= ticks) return true;
            if (i % 60 == 0 && Engine::Scenes::ActiveSceneName() == "Match" && SF::InfosManager::I() &&
                !(mm && mm->Jam.State == JS::RUNNING_NORMAL))
                SF::MatchAutoPlayer::Play(player);
            loop->RunFrame();
        }
        return false;
    }
};

TEST_F(MatchWindowTest, EverySkaterIsDrawnOnTheCellTheSimulationHolds) {
    LoadTheGame();
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(PlayIntoTheJam(player, 12)) << player.Failure();
    // Held still: the figures finish their glides onto their cells.
    SF::MatchRoot::I()->PauseJam();
    Frames(40);
    KeepShot("match-jam");

    SF::MatchManager* mm = MM();
    SF::TrackView* track = SF::TrackView::I();
    // The arena's own camera: the HUD's one does not draw the track.
    Engine::Camera* camera = SF::MatchDirector::I()->DefaultWorldCamera.Get();
    ASSERT_TRUE(mm && track && camera);
    int checked = 0;
    for (int id = 0; id < 10; ++id) {
        const SF::SlidingEntity* e = mm->ById(id);
        if (!e || !e->IsInGame() || !e->Shown || e->OutOfTrackOrTransient()) continue;
        SCOPED_TRACE(e->Name);
        const Engine::Vec2 cell = track->WorldOfCell(e->CurrentPosition);
        const Engine::Vec2 drawn = track->DrawnPosition(id);
        EXPECT_NEAR(drawn.x, cell.x, 0.02f);
        EXPECT_NEAR(drawn.y, cell.y, 0.02f);
        // Her own pixels: what changes around the cell's point when her figure alone is hidden.
        Engine::GameObject* figure = Engine::GameObject::Find(e->Name);
        ASSERT_NE(figure, nullptr);
        auto* body = figure->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(body, nullptr);
        const Engine::Vec3 at = camera->WorldToScreenPoint({cell.x, cell.y, 0});
        const Engine::Rect around{at.x - 6, at.y - 6, 12, 12};
        const std::vector<std::uint32_t> with = Frame().pixels;
        body->SetEnabled(false);
        Frames(1);
        int changed = 0;
        for (int y = static_cast<int>(around.y); y < static_cast<int>(around.y + around.height); ++y)
            for (int x = static_cast<int>(around.x); x < static_cast<int>(around.x + around.width); ++x) {
                const std::size_t i = static_cast<std::size_t>(Frame().height - 1 - y) *
                                          static_cast<std::size_t>(Frame().width) +
                                      static_cast<std::size_t>(x);
                if (Distance(with[i], Frame().pixels[i]) > 24) ++changed;
            }
        body->SetEnabled(true);
        Frames(1);
        EXPECT_GT(changed, 20) << "nothing of her is drawn at her cell";
        ++checked;
    }
    EXPECT_GE(checked, 8) << "most skaters are on the track in a running jam";

    // The strategy screen over the paused jam, for a person to look at.
    SF::MatchRoot::I()->RestoreJam();
    Frames(5);
    SF::MatchControls::I()->OpenStrategyAction();
    Frames(40);
    KeepShot("match-strategy");

    // Once a jammer leads, the gold ring sits on her cell under her.
    SF::MatchControls::I()->CloseStrategyAction();
    for (int i = 0; i < 12000 && !mm->LeadShown && mm->Jam.State != JS::ENDED; ++i)
        loop->RunFrame();
    ASSERT_NE(mm->LeadShown, nullptr) << "no jammer took the lead";
    SF::MatchRoot::I()->PauseJam();
    Frames(40);
    KeepShot("match-lead");
    if (mm->LeadShown->Shown) {
        EXPECT_TRUE(track->LeadMarkerShown());
        const Engine::Vec2 ring = track->LeadRingPosition(), her = track->DrawnPosition(mm->LeadShown->Id);
        EXPECT_NEAR(ring.x, her.x, 0.02f);
        EXPECT_NEAR(ring.y, her.y, 0.02f);
    }
}

// The blockers' panel takes the arena's camera to the home blockers: on the screen the track
// moves and grows under them while the scoreboard stays exactly where it was.
TEST_F(MatchWindowTest, TheCameraMovesToTheHomeBlockersUnderAScoreboardThatStaysPut) {
    LoadTheGame();
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(PlayIntoTheJam(player, 12)) << player.Failure();
    SF::MatchRoot::I()->PauseJam();
    SF::MatchDirector* director = SF::MatchDirector::I();
    director->TurnOffSpot(600); // no split over the pack: her pixels show only once
    // The arena between jams, with its stands and their crowd, for a person to look at.
    director->ToStadiumBackground();
    Frames(120);
    KeepShot("match-stadium");
    director->ToDefaultFar(false);
    Frames(150);
    Engine::Camera* hud = Engine::Camera::main();
    Engine::Camera* arena = director->DefaultWorldCamera.Get();
    const Engine::Vec3 boardLo = hud->WorldToScreenPoint({-6.7f, 4.3f, 0});
    const Engine::Vec3 boardHi = hud->WorldToScreenPoint({6.7f, 5.35f, 0});
    const Engine::Rect board{boardLo.x, boardLo.y, boardHi.x - boardLo.x, boardHi.y - boardLo.y};
    const std::vector<std::uint32_t> before = Frame().pixels;

    SF::MatchControls::I()->SwitchToBlockersPanel();
    Frames(150);
    KeepShot("match-camera-close");
    EXPECT_EQ(director->current->name(), "HomeTeamClose");
    EXPECT_LT(arena->orthographicSize, hud->orthographicSize * 0.7f) << "the arena is seen closer";

    // The scoreboard's pixels did not move.
    int moved = 0;
    for (int y = static_cast<int>(board.y); y < static_cast<int>(board.y + board.height); ++y)
        for (int x = static_cast<int>(board.x); x < static_cast<int>(board.x + board.width); ++x) {
            const std::size_t i =
                static_cast<std::size_t>(Frame().height - 1 - y) * static_cast<std::size_t>(Frame().width) +
                static_cast<std::size_t>(x);
            if (Distance(before[i], Frame().pixels[i]) > 24) ++moved;
        }
    EXPECT_LT(moved, static_cast<int>(board.width * board.height * 0.01f));

    // A home blocker is drawn where the arena's camera puts her, far from where the HUD's would.
    SF::MatchManager* mm = MM();
    SF::TrackView* track = SF::TrackView::I();
    const SF::Blocker* blocker = nullptr;
    for (const SF::Blocker* b : mm->Home.Blockers)
        if (b && track->DrawnShown(b->Id) && !blocker) blocker = b;
    ASSERT_NE(blocker, nullptr);
    const Engine::Vec2 her = track->DrawnPosition(blocker->Id);
    const Engine::Vec3 seen = arena->WorldToScreenPoint({her.x, her.y, 0});
    const Engine::Vec3 unmoved = hud->WorldToScreenPoint({her.x, her.y, 0});
    EXPECT_GT(std::hypot(seen.x - unmoved.x, seen.y - unmoved.y), 40) << "the view moved";
    auto* body = Engine::GameObject::Find(blocker->Name)->GetComponent<Engine::SpriteRenderer>();
    const float r = 0.35f * static_cast<float>(Frame().height) / (2 * arena->orthographicSize);
    const auto [inside, outside] =
        OwnPixels([body](bool shown) { body->SetEnabled(shown); }, {seen.x - r, seen.y - r, 2 * r, 2 * r});
    EXPECT_GT(inside, 40) << "nothing of her is drawn where the camera shows her";
    EXPECT_EQ(outside, 0);
}

// What a training match leaves: its score, jam by jam as the scoreboard last showed it.
struct TrainingOutcome {
    std::vector<std::pair<int, int>> scores;
    std::string scene;
    friend bool operator==(const TrainingOutcome&, const TrainingOutcome&) = default;
};

// A training match with five-second jam minutes, the built-in match player pressing the pages,
// giving its orders, a pep talk and the last jam auto-played at the same frames, until the game is
// back on the title.
TrainingOutcome PlayTraining(Engine::Loop& loop, Engine::InputScriptPlayer& input) {
    Engine::Random::SetMasterSeed(77);
    SF::MatchParams params = Engine::LoadConfig<SF::MatchParams>("match_params");
    params.JamFiveSecs = true;
    SF::MatchRoot::NextParams() = params;
    SF::UseStory();
    SF::RegisterMatchScene();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(input, [](const std::string&) {});
    TrainingOutcome out;
    bool started = false, inMatch = false;
    int lastJams = 0;
    for (int i = 0; i < 40000; ++i) {
        if (!started && !player.StepsDone().empty() && SF::IntroManager::I()) {
            player.Hold(true);
            SF::IntroManager::I()->Train();
            started = true;
        }
        SF::MatchManager* mm = SF::MatchRoot::I() ? SF::MatchRoot::I()->MM() : nullptr;
        if (mm) {
            inMatch = true;
            if (mm->NumberOfJamsCompleted > lastJams) {
                out.scores.emplace_back(mm->Home.Score, mm->Away.Score);
                lastJams = mm->NumberOfJamsCompleted;
            }
        }
        if (inMatch && Engine::Scenes::ActiveSceneName() == "Intro") break;
        if (started && i % 90 == 0 && Engine::Scenes::ActiveSceneName() == "Match" && SF::InfosManager::I())
            SF::Hooks().AutoPlayScenes["Match"](player); // the pep talk's and the auto-play's part too
        loop.RunFrame();
    }
    SF::MatchRoot::NextParams().reset();
    out.scene = Engine::Scenes::ActiveSceneName();
    return out;
}

// The same seed and the same orders at the same frames give the same match in the window and
// headless.
TEST_F(MatchWindowTest, TheSameSeedPlaysTheSameTrainingMatchInBothBackEnds) {
    const TrainingOutcome window = PlayTraining(*loop, backend->Script());
    ASSERT_EQ(window.scores.size(), 3u) << "three jams played";
    EXPECT_EQ(window.scene, "Intro");

    Testing::BundledGame::UnloadDialogue();
    Engine::ResetEngine();
    SF::ResetAppLifetime();
    Engine::Headless::HeadlessBackend other;
    Engine::Loop otherLoop(other);
    EXPECT_EQ(PlayTraining(otherLoop, other.Script()), window);
}

} // namespace
