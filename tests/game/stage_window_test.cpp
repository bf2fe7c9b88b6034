// The stage in a window, with the real font: a staged line is drawn inside its balloon, over its
// speaker's card, and a long line is cut into pages that each fit the balloon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "game/GameWindow.h"
#include "story/LogFullMessages.h"
#include "story/Story.h"
#include "world/StagedScenes.h"
#include "world/theatre/TheatreDialogueManager.h"
#include "world/theatre/TheatreDirector.h"
#include "world/theatre/TheatricalBalloon.h"

namespace {

using Engine::Bounds;
using Engine::Rect;

class StageWindowTest : public Testing::GameWindow {
  protected:
    SF::TheatreDialogueManager* ToTheFirstLine() {
        SF::UseStory();
        SF::UseStagedScenes();
        SF::RegisterGameScenes();
        Engine::Scenes::LoadScene("Intro");
        player = std::make_unique<SF::AutoPlayer>(backend->Script(), [](const std::string&) {});
        EXPECT_TRUE(PlayUntil(*player, "reached a staged conversation", 12000)) << player->Failure();
        player->Hold(true);
        SF::TheatreDialogueManager* m = SF::TheatreDialogueManager::I();
        if (!m) return nullptr;
        WaitForTyped(m);
        return m;
    }
    void WaitForTyped(SF::TheatreDialogueManager* m) {
        for (int i = 0; i < 1200; ++i) {
            SF::TheatricalBalloon* b = m->LineBalloon();
            if (b && b->Done()) break;
            loop->RunFrame();
        }
        Frames(30); // the slide and the fit have settled
    }
    void Advance(SF::TheatreDialogueManager* m) {
        for (int i = 0; i < 600 && !m->Advanceable(); ++i)
            loop->RunFrame();
        m->CollectorClicked();
    }
    static Rect OnScreen(const Bounds& b) {
        Engine::Camera* camera = Engine::Camera::main();
        const Engine::Vec3 lo = camera->WorldToScreenPoint(b.min());
        const Engine::Vec3 hi = camera->WorldToScreenPoint(b.max());
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // The balloon's body: band and caps together.
    static Bounds Body(const SF::TheatricalBalloon& b) {
        Bounds out = b.BackgroundImage->bounds();
        for (const auto& cap : {b.CapTop, b.CapBottom})
            if (cap) {
                out.Encapsulate(cap->bounds().min());
                out.Encapsulate(cap->bounds().max());
            }
        return out;
    }
    std::unique_ptr<SF::AutoPlayer> player;
};

TEST_F(StageWindowTest, AStagedLineIsDrawnInsideItsBalloonOverItsSpeakersCard) {
    SF::TheatreDialogueManager* m = ToTheFirstLine();
    ASSERT_NE(m, nullptr);
    // The first line asked for a pan: the camera is back where it started before we look.
    for (int i = 0; i < 1200 && SF::TheatreDirector::I()->movingCamera; ++i)
        loop->RunFrame();
    Frames(2);
    KeepShot("stage-first-line");
    SF::TheatricalBalloon* balloon = m->LineBalloon();
    ASSERT_NE(balloon, nullptr);
    SF::TheatreActor* card = m->CardOf(m->actor);
    ASSERT_NE(card, nullptr);

    const Bounds body = Body(*balloon);
    const Bounds text = balloon->Content->bounds();
    const Bounds figure = card->Actor->bounds();
    // The text sits inside the body, the body over the speaker's picture and on the screen.
    EXPECT_GE(text.min().x, body.min().x);
    EXPECT_LE(text.max().x, body.max().x);
    EXPECT_GE(text.min().y, body.min().y);
    EXPECT_LE(text.max().y, body.max().y);
    EXPECT_GE(body.min().y, figure.max().y - 0.05f);
    EXPECT_LT(body.min().x, figure.center.x);
    EXPECT_GT(body.max().x, figure.center.x);
    EXPECT_LE(body.max().y, 5.4f);
    EXPECT_GE(body.min().x, -9.6f);
    EXPECT_LE(body.max().x, 9.6f);

    // And the line's pixels are drawn there, nowhere else.
    const Rect r = OnScreen(text);
    Engine::WorldText* content = balloon->Content.Get();
    const auto [inside, outside] = OwnPixels([content](bool shown) { content->SetEnabled(shown); },
                                             {r.x - 3, r.y - 3, r.width + 6, r.height + 6});
    EXPECT_GT(inside, static_cast<int>(r.width * r.height * 0.03f));
    EXPECT_EQ(outside, 0);
}

TEST_F(StageWindowTest, ALongLineIsCutIntoPagesThatFitTheBalloonWithTheRealFont) {
    SF::TheatreDialogueManager* m = ToTheFirstLine();
    ASSERT_NE(m, nullptr);
    // Past the first three lines and the choice (the first offered) to the long line.
    for (int i = 0; i < 4; ++i) {
        Advance(m);
        WaitForTyped(m);
    }
    for (int i = 0; i < 600 && m->OfferedChoices().empty(); ++i)
        loop->RunFrame();
    ASSERT_FALSE(m->OfferedChoices().empty());
    KeepShot("stage-choices");
    m->OfferedChoices().front()->Launched(nullptr);
    WaitForTyped(m);
    Advance(m);
    SF::TheatricalBalloon* balloon = nullptr;
    for (int i = 0; i < 600 && !balloon; ++i) {
        loop->RunFrame();
        if (SF::TheatricalBalloon* b = m->LineBalloon(); b && b->PageCount() > 1) balloon = b;
    }
    ASSERT_NE(balloon, nullptr);
    // The pages turn by themselves after their reading pause: every page, as it is typed, keeps to
    // its line count and inside the body.
    const float lineHeight = Engine::CurrentTextMetrics().LineHeight(balloon->Content->fontSize());
    int seen = -1;
    for (int i = 0; i < 6000 && !balloon->Done(); ++i) {
        loop->RunFrame();
        if (balloon->Page() == seen) continue;
        seen = balloon->Page();
        Frames(20); // fitted, and typed a little
        SCOPED_TRACE(seen);
        EXPECT_LE(balloon->Content->textBounds().size.y,
                  lineHeight * static_cast<float>(balloon->LinesPerPage) + 0.01f);
        const Bounds body = Body(*balloon);
        const Bounds shown = balloon->Content->bounds();
        EXPECT_GE(shown.min().y, body.min().y);
        EXPECT_LE(shown.max().y, body.max().y);
        if (seen == 0) KeepShot("stage-long-line");
    }
    EXPECT_EQ(seen + 1, balloon->PageCount());

    // The full-screen line that follows: its text inside its wide balloon, on the screen.
    Advance(m);
    SF::LogFullMessages* full = SF::LogFullMessages::I();
    for (int i = 0; i < 1200 && !(full->fullScreenOpen && full->enabledClose); ++i)
        loop->RunFrame();
    ASSERT_TRUE(full->fullScreenOpen);
    Frames(120);
    KeepShot("stage-full-screen");
    const Bounds wide = full->FullScreenMessageBackgroundLeft->bounds();
    const Bounds said = full->FullScreenMessageTextLeft->bounds();
    EXPECT_GE(said.min().x, wide.min().x);
    EXPECT_LE(said.max().x, wide.max().x);
    EXPECT_GE(said.min().y, wide.min().y);
    EXPECT_LE(said.max().y, wide.max().y);
    EXPECT_LE(wide.max().x, 9.6f);
}

} // namespace
