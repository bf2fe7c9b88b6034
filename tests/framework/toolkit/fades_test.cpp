/*
 * Drives the fade and recolour helpers over simulated time and checks alpha, colours, active
 * flags, positions and callback counts on the way. One fixture builds a tree of sprites and texts
 * next to a canvas with an image, a text and a panel; the other builds a small button hierarchy
 * for recolouring. A test starts one or more effects, advances the clock with RunSeconds or
 * Frames, and compares the state at chosen moments. Some tests also look up or kill running tweens
 * by id, or start a second effect that ends the first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/FrameworkTest.h"
#include "framework/toolkit/TTFades.h"

namespace {

namespace TT = BW::TT;
using Engine::Color;
using Engine::GameObject;
using FadeType = TT::FadeConfiguration::FadeType;

// A sprite tree (root sprite, a child sprite, an inactive child sprite, a world text and a UI text
// under it) and, on a canvas, a UI image, a UI text and a canvas group.
class FadesTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        tree = GameObject::Create("Tree");
        rootSprite = tree->AddComponent<Engine::SpriteRenderer>();
        childSprite = GameObject::Create("Child", tree)->AddComponent<Engine::SpriteRenderer>();
        GameObject* hidden = GameObject::Create("Hidden", tree);
        hiddenSprite = hidden->AddComponent<Engine::SpriteRenderer>();
        // Hidden only after its sprite was added, so tests can tell whether a fade reaches
        // inactive objects.
        hidden->SetActive(false);
        worldText = GameObject::Create("Label", tree)->AddComponent<Engine::WorldText>();
        treeUIText = GameObject::Create("UILabel", tree)->AddComponent<Engine::UIText>();

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        image = GameObject::Create("Image", canvas)->AddComponent<Engine::UIImage>();
        text = GameObject::Create("Text", canvas)->AddComponent<Engine::UIText>();
        GameObject* panel = GameObject::Create("Panel", canvas);
        // A rest position away from the origin shows whether slides are relative to where the
        // panel stood.
        panel->transform().localPosition = {10, 20, 0};
        group = panel->AddComponent<Engine::CanvasGroup>();
    }

    GameObject* tree = nullptr;
    Engine::SpriteRenderer *rootSprite = nullptr, *childSprite = nullptr, *hiddenSprite = nullptr;
    Engine::WorldText* worldText = nullptr;
    Engine::UIText* treeUIText = nullptr;
    Engine::UIImage* image = nullptr;
    Engine::UIText* text = nullptr;
    Engine::CanvasGroup* group = nullptr;
};

TEST_F(FadesTest, TreeHoldCountsFromTheStartAndSingleTargetsFromTheEnd) {
    int treeDone = 0, imageDone = 0;
    TT::FadeIn(tree, 0.5f, true, 2, 0.5f, 1, [&] { ++treeDone; });
    TT::FadeIn(image, 0.5f, true, 2, 0.5f, 1, [&] { ++imageDone; });
    EXPECT_EQ(rootSprite->color.a, 0) << "alpha 0 at once";
    struct Check {
        double at;
        float treeAlpha; // < 0: strictly between 0 and 1
        float imageAlpha;
    };
    // Both fade in from 0 to 0.5 seconds. The tree counts its hold of 2 from the start and goes
    // out from 2.0 to 2.5; the image counts it from the end of its fade-in and goes out from 2.5
    // to 3.0. So at 2.1 only the tree is part way, and at 2.6 the tree is at 0 while the image is
    // part way.
    const std::vector<Check> checks = {
        {0.25, -1, -1}, {1.9, 1, 1}, {2.1, -1, 1}, {2.45, -1, 1}, {2.6, 0, -1}, {3.1, 0, 0},
    };
    double now = 0;
    for (const Check& c : checks) {
        // The times in the table are absolute, so only the difference is run: going from 1.9 to
        // 2.1 runs 0.2 seconds.
        RunSeconds(c.at - now);
        now = c.at;
        for (auto [actual, expected, what] : {std::tuple{rootSprite->color.a, c.treeAlpha, "tree"},
                                              std::tuple{image->color.a, c.imageAlpha, "image"}}) {
            if (expected < 0) {
                EXPECT_GT(actual, 0) << what << " at " << c.at;
                EXPECT_LT(actual, 1) << what << " at " << c.at;
            } else {
                EXPECT_NEAR(actual, expected, 1e-4) << what << " at " << c.at;
            }
        }
    }
    EXPECT_TRUE(tree->activeSelf());
    EXPECT_TRUE(childSprite->gameObject().activeSelf()) << "tree objects stay active at alpha 0";
    EXPECT_EQ(childSprite->color.a, 0);
    EXPECT_EQ(worldText->color.a, 0);
    EXPECT_EQ(treeUIText->color.a, 1) << "UI texts under a tree are not faded";
    EXPECT_FALSE(hiddenSprite->gameObject().activeSelf()) << "inactive sprites are left out by default";
    EXPECT_EQ(hiddenSprite->color.a, 1);
    EXPECT_FALSE(image->gameObject().activeSelf()) << "a faded-out image ends inactive";
    EXPECT_EQ(treeDone, 1);
    EXPECT_EQ(imageDone, 1);
}

TEST_F(FadesTest, KillingTheDefaultIdSparesTheTextFadeIn) {
    TT::FadeIn(image, 1.0f);
    TT::FadeIn(text, 1.0f);
    RunSeconds(0.2);
    EXPECT_TRUE(Engine::Tweens().IsTweening(TT::DEFAULT_TWEEN_ID));
    Engine::Tweens().Kill(TT::DEFAULT_TWEEN_ID);
    // Killing a tween leaves the alpha where it was. After 0.2 of 1 second that is part way, and
    // the further second must not move it, hence the exact comparison below.
    const float frozen = image->color.a;
    RunSeconds(1);
    EXPECT_EQ(image->color.a, frozen);
    EXPECT_GT(frozen, 0);
    EXPECT_LT(frozen, 1);
    EXPECT_EQ(text->color.a, 1) << "the text's fade-in carries no id";
}

TEST_F(FadesTest, FadeOutsDeactivateSingleTargetsAndReport) {
    int done = 0;
    // No duration is set here, so the default fade-out has to fit into the 0.7 seconds run below.
    TT::FadeConfiguration byText(FadeType::OUT);
    byText.Text = text;
    byText.Callback = [&] { ++done; };
    TT::FadeInOut(byText);
    TT::FadeOut(group, 0.5f, [&] { ++done; });
    TT::FadeOut(tree, 0.5f, [&] { ++done; });
    RunSeconds(0.7);
    EXPECT_FALSE(text->gameObject().activeSelf());
    EXPECT_FALSE(group->gameObject().activeSelf());
    EXPECT_TRUE(tree->activeSelf());
    EXPECT_EQ(group->alpha, 0);
    // One call from each of the three fades, including the tree's, although the tree stays active.
    EXPECT_EQ(done, 3);
}

TEST_F(FadesTest, OneTargetByPrecedenceAndNothingWithoutOne) {
    int done = 0;
    TT::FadeConfiguration both(FadeType::IN);
    both.FadeInDuration = 0.2f;
    both.ImageUI = image;
    both.Canvas = group;
    both.Callback = [&] { ++done; };
    // 0.7 is neither end of a fade, so a tween that touched the group would show in the exact
    // comparison below.
    group->alpha = 0.7f;
    TT::FadeInOut(both);
    RunSeconds(0.5);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_EQ(group->alpha, 0.7f) << "the image wins over the canvas group";
    EXPECT_EQ(done, 1);

    TT::FadeConfiguration none(FadeType::IN_OUT);
    none.Callback = [&] { ++done; };
    TT::FadeInOut(none);
    RunSeconds(3);
    EXPECT_EQ(done, 1) << "no target: no callback";
    // Counts the whole engine, so this also shows that the finished image fade left no tween
    // behind.
    EXPECT_EQ(Engine::Tweens().ActiveCount(), 0u);
}

TEST_F(FadesTest, CanvasSlidesInToWhereItWasAndOutByTheOffset) {
    TT::FadeConfiguration in(FadeType::IN_OUT);
    in.Canvas = group;
    in.FadeInDuration = 0.5f;
    in.TimeBeforeFadeOut = 0.5f;
    in.FadeOutDuration = 0.5f;
    // The panel starts at its rest position minus this offset, (10, 20) - (0, 100) = (10, -80),
    // and slides back to rest during the fade-in. The outgoing offset is added instead: (10, 20) +
    // (50, 0) = (60, 20).
    in.DeltaMovingIn = Engine::Vec3{0, 100, 0};
    in.DeltaMovingOut = Engine::Vec3{50, 0, 0};
    // This ease overshoots its target before settling, so the position is compared exactly only
    // once the move has ended.
    in.MovingInEase = Engine::Ease::OutBack;
    TT::FadeInOut(in);
    EXPECT_EQ(group->transform().localPosition, (Engine::Vec3{10, -80, 0})) << "placed at once";
    // 0.75 lies in the hold, which runs from 0.5 to 1.0. One second later, at 1.75, the fade-out
    // from 1.0 to 1.5 is over.
    RunSeconds(0.75);
    EXPECT_EQ(group->transform().localPosition, (Engine::Vec3{10, 20, 0}));
    EXPECT_EQ(group->alpha, 1);
    RunSeconds(1);
    EXPECT_EQ(group->transform().localPosition, (Engine::Vec3{60, 20, 0}));
    EXPECT_FALSE(group->gameObject().activeSelf());
}

TEST_F(FadesTest, InactiveSpritesOnRequestAndCustomIds) {
    TT::FadeConfiguration fc(FadeType::IN);
    fc.TreeOfSpritesAndText = tree;
    fc.FadeInDuration = 0.3f;
    // With this flag the hidden sprite is switched on as soon as the fade starts, and fades along
    // with the rest.
    fc.FadeInDisabledObjects = true;
    fc.FadeToValue = 0.6f;
    // A custom id takes the place of the default one, so killing the default id would not stop
    // this fade.
    fc.TweendId = "PANEL";
    TT::FadeInOut(fc);
    EXPECT_TRUE(hiddenSprite->gameObject().activeSelf());
    EXPECT_TRUE(Engine::Tweens().IsTweening("PANEL"));
    EXPECT_FALSE(Engine::Tweens().IsTweening(TT::DEFAULT_TWEEN_ID));
    RunSeconds(0.4);
    EXPECT_NEAR(hiddenSprite->color.a, 0.6f, 1e-5);
    EXPECT_NEAR(worldText->color.a, 0.6f, 1e-5);
}

TEST_F(FadesTest, AZeroDurationLandsOnTheNextPass) {
    TT::FadeIn(image, 0);
    TT::FadeIn(tree, 0);
    // One frame has to be enough for both kinds of target, the single image and the tree.
    Frames(1);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_EQ(rootSprite->color.a, 1);
}

TEST_F(FadesTest, HoldsRunOnUnscaledTime) {
    int done = 0;
    Engine::Time::SetTimeScale(0); // a paused game
    // No fade-out is requested, so the callback is due when the 0.5-second fade-in would end, and
    // the 0.6 seconds run below go past that point.
    TT::FadeIn(tree, 0.5f, false, 2, 0.5f, 1, [&] { ++done; });
    RunSeconds(0.6);
    EXPECT_EQ(done, 1) << "the callback's delay ignores the engine scale";
    EXPECT_EQ(rootSprite->color.a, 0) << "the fade itself is frozen";
}

TEST_F(FadesTest, DestroyedTargetsAreDroppedQuietly) {
    int done = 0;
    TT::FadeIn(image, 0.5f, true, 0.5f, 0.5f, 1, [&] { ++done; });
    RunSeconds(0.2);
    // Destroyed at 0.2 seconds, in the middle of the fade-in, so the running tween loses its
    // target and the fade-out still to come has none either.
    GameObject::Destroy(&image->gameObject());
    RunSeconds(2);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(LoggedError(""));
}

// ---- colour tree ----

class ColorTreeTest : public Testing::FrameworkTest {
  protected:
    // button (sprite, text) -> face (sprite) -> caption (world text); -> badge (sprite), -> title (text)
    void SetUp() override {
        FrameworkTest::SetUp();
        button = GameObject::Create("Button");
        rootSprite = button->AddComponent<Engine::SpriteRenderer>();
        rootText = button->AddComponent<Engine::WorldText>();
        face = GameObject::Create("Face", button);
        faceSprite = face->AddComponent<Engine::SpriteRenderer>();
        caption = GameObject::Create("Caption", face)->AddComponent<Engine::WorldText>();
        badge = GameObject::Create("Badge", button);
        badgeSprite = badge->AddComponent<Engine::SpriteRenderer>();
        title = GameObject::Create("Title", button)->AddComponent<Engine::UIText>();
    }
    GameObject *button, *face, *badge;
    Engine::SpriteRenderer *rootSprite, *faceSprite, *badgeSprite;
    Engine::WorldText *rootText, *caption;
    Engine::UIText* title;
    // Both differ from the white that sprites and texts start with, so an untouched object can be
    // told from a recoloured one.
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
};

TEST_F(ColorTreeTest, RecoloursSpritesAndTextsAndCallsBackOnce) {
    int done = 0;
    // The first colour goes to the sprites and the second to the texts below the root. The list
    // names objects to leave alone.
    TT::DOColorTree(button, red, blue, 0.3f, {badge}, [&] { ++done; });
    RunSeconds(0.5);
    EXPECT_EQ(rootSprite->color, red);
    EXPECT_EQ(faceSprite->color, red);
    EXPECT_EQ(caption->color, blue);
    EXPECT_EQ(title->color, blue);
    EXPECT_EQ(badgeSprite->color, Color::White()) << "a listed child keeps its colours";
    EXPECT_EQ(rootText->color, Color::White()) << "the root's own text is not recoloured";
    EXPECT_EQ(done, 1);

    done = 0;
    // The colours are swapped compared with the first call, so a root that is still red was really
    // skipped.
    TT::DOColorTree(button, blue, red, 0.3f, {button}, [&] { ++done; });
    RunSeconds(0.5);
    EXPECT_EQ(done, 1) << "a child sprite takes the callback when the root is listed";
    EXPECT_EQ(rootSprite->color, red);
}

TEST_F(ColorTreeTest, TextsOnlyNeverCallBackAndASecondCallKillsTheFirst) {
    int done = 0;
    // Each object with a sprite is listed, which leaves no sprite tween to carry the callback.
    TT::DOColorTree(button, red, blue, 0.3f, {button, badge, face}, [&] { ++done; });
    RunSeconds(0.5);
    EXPECT_EQ(title->color, blue);
    EXPECT_EQ(done, 0) << "only texts recoloured";

    int first = 0, second = 0;
    TT::DOColorTree(button, red, red, 1.0f, {}, [&] { ++first; });
    RunSeconds(0.2);
    GameObject* twin = GameObject::Create("Button"); // another root with the same name
    twin->AddComponent<Engine::SpriteRenderer>();
    // Running tweens are found by the root's name, so this call on another object stops the first
    // one 0.2 seconds into its 1.0. The first root keeps a colour between white and red, and its
    // callback is dropped.
    TT::DOColorTree(twin, blue, blue, 0.2f, {}, [&] { ++second; });
    RunSeconds(1.5);
    EXPECT_EQ(first, 0) << "killed by name without completing";
    EXPECT_EQ(second, 1);
    EXPECT_NE(rootSprite->color, red) << "stopped part way";
}

} // namespace
