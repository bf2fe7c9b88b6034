// The skaters' effects in a window: a training match's jam held still, a green flash on the home
// jammer seen in her own pixels (and not around her), and a sprint, a bomb call and the blockers'
// hop kept as a picture for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/title/IntroManager.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "game/GameWindow.h"
#include "match/ui/AnimatorAndEffectsManager.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchAutoPlayer.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchScene.h"
#include "story/Story.h"

namespace {

using JS = SF::MatchManagerServices::JamState;

class EffectsWindowTest : public Testing::GameWindow {
  protected:
    static SF::MatchManager* MM() { return SF::MatchRoot::I() ? SF::MatchRoot::I()->MM() : nullptr; }
    // A training match pressed through to its running jam (the start's countdown over), then held
    // still.
    bool HeldInTheJam(SF::AutoPlayer& player) {
        if (!PlayUntil(player, "the title is up")) return false;
        player.Hold(true);
        SF::IntroManager::I()->Train();
        for (int i = 0; i < 20000; ++i) {
            SF::MatchManager* mm = MM();
            if (mm && mm->Jam.State == JS::RUNNING_NORMAL && mm->Jam.TICK_NUMBER >= 30) {
                SF::MatchRoot::I()->PauseJam();
                Frames(40);
                return true;
            }
            if (i % 60 == 0 && Engine::Scenes::ActiveSceneName() == "Match" && SF::InfosManager::I())
                SF::MatchAutoPlayer::Play(player);
            loop->RunFrame();
        }
        return false;
    }
    // The pixels that change inside `where` and in the band `margin` pixels around it when `show`
    // hides one thing for a frame (the match's panels and messages elsewhere go on moving).
    std::pair<int, int> ChangedAround(const std::function<void(bool)>& show, const Engine::Rect& where,
                                      float margin) {
        const std::vector<std::uint32_t> with = Frame().pixels;
        show(false);
        Frames(1);
        const Engine::Rect band{where.x - margin, where.y - margin, where.width + 2 * margin,
                                where.height + 2 * margin};
        const int w = Frame().width, h = Frame().height;
        int inside = 0, around = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Engine::Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                if (!band.Contains(p)) continue;
                const std::size_t i = static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x);
                if (Distance(with[i], Frame().pixels[i]) <= 24) continue;
                (where.Contains(p) ? inside : around)++;
            }
        show(true);
        Frames(1);
        return {inside, around};
    }
    // Where a figure's picture falls on the screen (origin bottom-left), a few pixels grown.
    static Engine::Rect ScreenRectOf(const Engine::SpriteRenderer& body) {
        // The arena has its own camera under the HUD's.
        const Engine::Camera* camera = SF::MatchDirector::I()->DefaultWorldCamera.Get();
        const Engine::Bounds b = body.bounds();
        const Engine::Vec3 lo = camera->WorldToScreenPoint(b.min()), hi = camera->WorldToScreenPoint(b.max());
        return {lo.x - 4, lo.y - 4, hi.x - lo.x + 8, hi.y - lo.y + 8};
    }
};

TEST_F(EffectsWindowTest, AFlashIsDrawnOverTheJammerAndNotAroundHer) {
    SF::UseStory();
    SF::RegisterMatchScene();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(HeldInTheJam(player)) << player.Failure();
    SF::AnimatorAndEffectsManager* effects = SF::AnimatorAndEffectsManager::I();
    ASSERT_NE(effects, nullptr);
    const int jammer = MM()->Home.TheJammer->Id;
    const SF::FigureRig* rig = effects->Rig(jammer);
    ASSERT_TRUE(rig && rig->Object && rig->HighlightController);
    auto* body = rig->Object->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(body, nullptr);

    // The flash alone: what changes when her highlight is off, with every figure's sparks cleared
    // and the jammers' lights and the clapping stands, which change on their own, put away.
    for (const char* name : {"Lights", "Stands"})
        if (Engine::GameObject* o = Engine::GameObject::Find(name)) o->SetActive(false);
    // The arena's camera held still on the whole track, its blend over and no split view.
    SF::MatchDirector* director = SF::MatchDirector::I();
    director->TurnOffSpot(60);
    director->ToDefaultFar(false);
    director->LockIt();
    Frames(120);
    for (int id = 0; id < effects->RigCount(); ++id)
        for (const auto& vfx : effects->Rig(id)->Effects)
            if (Engine::ParticleEffect* p = vfx.Get()) p->Clear();
    effects->Effect(SF::Fx::FlashGreenCharacter, jammer, 0, false);
    Frames(2);
    Engine::HighlightEffect* glow = rig->HighlightController.Get();
    const Engine::Rect where = ScreenRectOf(*body);
    const auto [inside, nearby] = ChangedAround([glow](bool shown) { glow->SetEnabled(shown); }, where, 24);
    EXPECT_GT(inside, static_cast<int>(where.width * where.height * 0.2f)) << "the flash covers her figure";
    EXPECT_EQ(nearby, 0) << "the flash stays on her";

    // For a person to look at: a sprint, a bomb call and the blockers' hop.
    effects->Effect(SF::Fx::JammerSpeeding, jammer, 5, false);
    effects->Effect(SF::Fx::BombEffect, MM()->Home.Blockers[0]->Id, 0, false);
    for (const SF::Blocker* b : MM()->Away.Blockers)
        effects->Effect(SF::Fx::ScaredJump, b->Id, 0, false);
    Frames(12);
    KeepShot("match-effects");
}

} // namespace
