/*
 * Checks the screen cover that fades its colour, vignette and special layers in and out, and the
 * blur helpers beside it. The cover is driven through static functions acting on one current
 * instance, so a test builds a cover first and then calls them without an object. Fades advance
 * with simulated time, and the checks read layer alpha partway through and after the end. Particle
 * activity, running tweens and captured logs show side effects that alpha alone would miss.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "engine/render/Material.h"
#include "framework/FrameworkTest.h"
#include "framework/scene/CoveringFeatures.h"

namespace {

using BW::CoveringFeatures;

class CoverTest : public Testing::FrameworkTest {
  protected:
    // Builds a fully wired cover and stores its layers in the fixture. A second call replaces
    // those pointers, so a test that needs the first cover's layers must save them beforehand.
    CoveringFeatures* MakeCover(const std::string& name = "Cover") {
        auto* go = Engine::GameObject::Create(name);
        // The object stays inactive while it is put together, so the component starts up with its
        // layer fields already set. Activating it earlier would start it with them empty.
        go->SetActive(false);
        auto* c = go->AddComponent<CoveringFeatures>();
        auto layer = [&](const char* n) {
            auto* l = Engine::GameObject::Create(std::string(n), go);
            auto* s = l->AddComponent<Engine::SpriteRenderer>();
            // Half alpha differs from the values the cover sets, 0, 0.9 and 1, so an untouched
            // layer can be told from a changed one.
            s->color.a = 0.5f;
            return s;
        };
        colour = layer("Colour");
        vignette = layer("Vignette");
        special = layer("Special");
        auto* fxObject = Engine::GameObject::Create("Fx", go);
        // Starting inactive makes it visible that the cover itself switches the particles on.
        fxObject->SetActive(false);
        fx = fxObject->AddComponent<Engine::ParticleEffect>();
        c->CoverColor = colour;
        c->CoverVignette = vignette;
        c->CoverSpecialBg = special;
        c->CoverFx = fx;
        go->SetActive(true);
        return c;
    }
    void ExpectAlphas(float c, float v, float s) {
        EXPECT_NEAR(colour->color.a, c, 1e-4f);
        EXPECT_NEAR(vignette->color.a, v, 1e-4f);
        EXPECT_NEAR(special->color.a, s, 1e-4f);
    }
    Engine::SpriteRenderer *colour = nullptr, *vignette = nullptr, *special = nullptr;
    Engine::ParticleEffect* fx = nullptr;
};

TEST_F(CoverTest, CreationClearsTheColourLayerAndStartsTheParticles) {
    MakeCover();
    // Clearing happens on activation, before any frame; the particles are checked one frame later.
    EXPECT_FLOAT_EQ(colour->color.a, 0);
    Frames(1);
    EXPECT_TRUE(fx->gameObject().activeSelf());
}

TEST_F(CoverTest, InOutAndHardInTimings) {
    MakeCover();
    Frames(1);
    CoveringFeatures::CoveringIn();
    // Partway through, the colour layer must lie between its ends, which rules out a jump. At 0.35
    // s the fade in is complete, with the vignette stopping at 0.9.
    RunSeconds(0.15);
    EXPECT_GT(colour->color.a, 0.1f);
    EXPECT_LT(colour->color.a, 1.0f);
    RunSeconds(0.2);
    ExpectAlphas(1, 0.9f, 1);
    EXPECT_TRUE(fx->gameObject().activeSelf());

    CoveringFeatures::CoveringOut();
    RunSeconds(0.32);
    EXPECT_NEAR(colour->color.a, 0, 1e-4f);
    EXPECT_LT(vignette->color.a, 1.0f); // the vignette takes 0.4 s
    RunSeconds(0.1);
    // On the way out the vignette rises from 0.9 to 1 while the other two layers go to 0, so
    // covering out does not clear every layer.
    ExpectAlphas(0, 1, 0);
    EXPECT_FALSE(fx->gameObject().activeSelf());

    CoveringFeatures::CoverHardIn();
    // No frame runs in between: the hard variant sets its values during the call.
    ExpectAlphas(1, 0.9f, 1);
    EXPECT_FALSE(fx->gameObject().activeSelf()); // left as it was
}

TEST_F(CoverTest, HardInDuringAFadeOutIsNotUndoneByIt) {
    MakeCover();
    CoveringFeatures::CoverHardIn();
    CoveringFeatures::CoveringOut();
    RunSeconds(0.1);
    CoveringFeatures::CoverHardIn();
    // This wait outlasts the 0.4 s fade. If hard in left the old tweens running, they would pull
    // the layers back to their faded-out values.
    RunSeconds(0.5);
    ExpectAlphas(1, 0.9f, 1);
}

TEST_F(CoverTest, ASecondInstanceChangesNothing) {
    auto* first = MakeCover("First");
    // Saved because the next MakeCover overwrites the fixture's pointer.
    auto* firstColour = colour;
    MakeCover("Second");
    EXPECT_EQ(CoveringFeatures::I(), first);
    EXPECT_FLOAT_EQ(colour->color.a, 0.5f); // the second one's layer is untouched
    CoveringFeatures::CoverHardIn();
    EXPECT_FLOAT_EQ(firstColour->color.a, 1);
}

TEST_F(CoverTest, MissingLayersAreSkippedQuietlyAndTheOthersStillFade) {
    // A scene's cover with only its vignette and particles; another sprite in the scene.
    auto* bystander = Engine::GameObject::Create("Bystander")->AddComponent<Engine::SpriteRenderer>();
    // The bystander shows that an unset layer does not lead to some other sprite being faded
    // instead.
    bystander->color.a = 0.5f;
    auto* go = Engine::GameObject::Create("Partial");
    go->SetActive(false);
    auto* c = go->AddComponent<CoveringFeatures>();
    vignette = Engine::GameObject::Create("Vignette", go)->AddComponent<Engine::SpriteRenderer>();
    vignette->color.a = 0.5f;
    auto* fxObject = Engine::GameObject::Create("Fx", go);
    fxObject->SetActive(false);
    fx = fxObject->AddComponent<Engine::ParticleEffect>();
    c->CoverVignette = vignette;
    c->CoverFx = fx;
    go->SetActive(true);
    Frames(1);
    // Drops what was logged during creation, so the final check covers just the fade calls.
    logs.clear();

    CoveringFeatures::CoveringIn();
    RunSeconds(0.35);
    EXPECT_NEAR(vignette->color.a, 0.9f, 1e-4f);
    EXPECT_TRUE(fx->gameObject().activeSelf());
    // Puts the vignette back at 0.9 without waiting, and the fade out then has to carry it to 1.
    CoveringFeatures::CoverHardIn();
    CoveringFeatures::CoveringOut();
    RunSeconds(0.45);
    EXPECT_NEAR(vignette->color.a, 1, 1e-4f);
    EXPECT_FALSE(fx->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(bystander->color.a, 0.5f);
    EXPECT_EQ(Engine::Tweens().ActiveCount(), 0u) << "nothing is left fading";
    EXPECT_TRUE(logs.empty()) << "a missing layer is no fault: " << (logs.empty() ? "" : logs[0].message);
}

TEST_F(CoverTest, ACoverWithNoLayersAtAllChangesNothingAndSaysNothing) {
    auto* bystander = Engine::GameObject::Create("Bystander")->AddComponent<Engine::SpriteRenderer>();
    bystander->color.a = 0.5f;
    Engine::GameObject::Create("Bare")->AddComponent<CoveringFeatures>();
    Frames(1);
    logs.clear();
    CoveringFeatures::CoveringIn();
    // Checked before a frame runs, so even a short-lived tween would be counted.
    EXPECT_EQ(Engine::Tweens().ActiveCount(), 0u) << "no layer, no fade";
    CoveringFeatures::CoverHardIn();
    CoveringFeatures::CoveringOut();
    Frames(30);
    EXPECT_FLOAT_EQ(bystander->color.a, 0.5f);
    EXPECT_TRUE(bystander->gameObject().activeSelf());
    EXPECT_TRUE(logs.empty()) << (logs.empty() ? "" : logs[0].message);
}

// A requested wait and the number of frames it should take.
struct WaitCase {
    float fadeTime;
    int framesToEnd; // frames run before the routine reads done
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.fadeTime;
}

class BlurWaitTable : public CoverTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(BlurWaitTable, OnlyLetsTimePass) {
    auto* owner = Engine::GameObject::Create("Owner");
    // No cover is created here: the wait works without an instance.
    auto h = Engine::StartRoutine(*owner, CoveringFeatures::FadeBlurBehindOut(GetParam().fadeTime));
    int frames = 0;
    // The limit of 100 turns a routine that does not finish into a failed count instead of an
    // endless loop.
    while (!h.IsDone() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().framesToEnd);
}

// A negative time ends the routine as it starts, while 0 still costs one frame. At 1/60 s per
// frame, six frames give 0.1 s and the seventh passes 0.11 s.
INSTANTIATE_TEST_SUITE_P(Times, BlurWaitTable,
                         ::testing::Values(WaitCase{-1, 0}, WaitCase{0, 1}, WaitCase{0.11f, 7}),
                         [](const auto& p) { return std::to_string(p.index); });

TEST_F(CoverTest, BlurPanelGoesDownFromWhereverItGot) {
    auto* blur = Engine::GameObject::Create("Blur");
    blur->SetActive(false);
    auto* image = blur->AddComponent<Engine::UIImage>();
    image->material = Engine::Material::Shared("BlurMat");
    auto* filter = Engine::GameObject::Create("Filter")->AddComponent<Engine::UIImage>();
    int blurred = 0, unblurred = 0;
    BW::FF::DoBlurPanel(blur, filter, 4, 0.6f, 1.0f, [&] { ++blurred; });
    EXPECT_TRUE(blur->activeSelf());
    RunSeconds(0.5);
    // Halfway through the 1 s rise, the size must lie between 0 and its target of 4.
    const float mid = image->material->GetFloat("_Size");
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 4.0f);
    BW::FF::EndBlurPanel(blur, filter, 0.4f, [&] { ++unblurred; });
    Frames(1);
    // One frame later the size is already below the value it had reached, so the fall begins there
    // and not at 4.
    EXPECT_LT(image->material->GetFloat("_Size"), mid);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(image->material->GetFloat("_Size"), 0);
    EXPECT_FLOAT_EQ(filter->color.a, 0);
    EXPECT_FALSE(blur->activeSelf());
    EXPECT_EQ(unblurred, 1);
    // More than 1 s has passed since the rise began, so its callback would have fired by now had
    // the rise not been stopped.
    EXPECT_EQ(blurred, 0); // cut by the end
}

} // namespace
