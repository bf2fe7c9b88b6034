// The stage balloon on its own (headless metrics): the body's height rule, the page split with
// markup carried over a cut, an empty line that still tells its caller, the first use's wait, and
// one advance per page however often it is clicked. Pages that follow by themselves are checked
// on the stage (theatre_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "support/EngineTest.h"
#include "world/theatre/BalloonPages.h"
#include "world/theatre/TheatreLayout.h"
#include "world/theatre/TheatricalBalloon.h"

namespace {

using SF::TheatricalBalloon;

class StageBalloonTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        card = Engine::GameObject::Create("Card");
        balloon = &SF::BuildStageBalloon(*card, "Balloon", 1, true);
        balloon->FeedbackSoundID.clear(); // no audio here
    }
    // Until the callback ran or `seconds` passed.
    bool RunUntilCalled(const int& calls, int atLeast, double seconds) {
        const auto frames = static_cast<int>(seconds * 1e6 / static_cast<double>(backend.Step()));
        for (int i = 0; i < frames && calls < atLeast; ++i)
            loop.RunFrame();
        return calls >= atLeast;
    }

    Engine::GameObject* card = nullptr;
    TheatricalBalloon* balloon = nullptr;
};

TEST_F(StageBalloonTest, TheBodyGrowsByHalfItsHeightAndAFifthPerLine) {
    const float y = balloon->origSize.y;
    struct Case {
        std::string text;
        float height;
    };
    for (const Case& c : std::vector<Case>{
             {"", 3.0f}, {"One line.", 0.5f * y + 3.2f}, {"one\ntwo\nthree", 1.5f * y + 3.6f}}) {
        balloon->FitImageToText(balloon->Content.Get(), c.text, balloon->BackgroundImage.Get());
        EXPECT_NEAR(balloon->BackgroundImage->size.y, c.height, 1e-4f) << c.text;
        EXPECT_EQ(balloon->BackgroundImage->size.x, balloon->origSize.x);
        // The band grows upwards from where it stood: its lower edge stays over the tail.
        const Engine::Bounds band = balloon->BackgroundImage->bounds();
        const Engine::Bounds below = balloon->CapBottom->bounds();
        EXPECT_NEAR(band.min().y, below.max().y, 1e-3f);
    }
}

TEST_F(StageBalloonTest, ALongLineIsSplitIntoPagesAndItsMarkupCarriesOverTheCut) {
    std::string text;
    while (text.size() < 600)
        text += "The pack holds the line while the jammer looks for a gap. ";
    text = "<b>" + text + "</b>";
    Engine::TextLayoutSettings settings;
    settings.fontSize = balloon->Content->fontSize();
    settings.wrapWidth = balloon->Content->width;
    settings.wordWrapping = true;
    SF::BalloonPager pager;
    const auto split = pager.Split(text, settings, balloon->LinesPerPage);
    const std::vector<std::string> pages(split.begin(), split.end());
    ASSERT_GE(pages.size(), 2u);
    // The balloon cuts the same way (after its own tag replacements).
    EXPECT_EQ(balloon->Pages(text, nullptr).size(), pages.size());
    std::string joined;
    for (const std::string& page : pages) {
        Engine::TextLayout layout;
        layout.Run(page, settings, Engine::CurrentTextMetrics());
        EXPECT_LE(layout.lineCount(), balloon->LinesPerPage) << page;
        // Every page opens and closes the bold it is in.
        EXPECT_TRUE(page.starts_with("<b>")) << page;
        EXPECT_TRUE(page.ends_with("</b>")) << page;
        joined += page.substr(3, page.size() - 7) + " ";
    }
    // Nothing lost or doubled at the cuts.
    auto words = [](const std::string& s) {
        std::vector<std::string> out;
        std::string w;
        for (char ch : s + " ")
            if (ch == ' ') {
                if (!w.empty()) out.push_back(w);
                w.clear();
            } else {
                w += ch;
            }
        return out;
    };
    EXPECT_EQ(words(joined), words(text.substr(3, text.size() - 7)));
}

// A line that has nothing to type (an empty text) still ends: whatever waits for it is released.
TEST_F(StageBalloonTest, AnEmptyLineStillTellsItsCaller) {
    int calls = 0;
    balloon->gameObject().SetActive(true);
    balloon->Setup("", nullptr, true, [&calls] { ++calls; });
    EXPECT_TRUE(RunUntilCalled(calls, 1, 3));
}

// Off the stage (the room explorer's owners, the Shrink) nobody clicks a page on: each one follows
// by itself, and the caller hears of the last.
TEST_F(StageBalloonTest, PagesOffTheStageFollowByThemselvesToTheLastOne) {
    int calls = 0;
    balloon->gameObject().SetActive(true);
    balloon->Setup(0, {"First page.", "Second page."}, nullptr, false, [&calls] { ++calls; });
    EXPECT_TRUE(RunUntilCalled(calls, 1, 10));
    EXPECT_EQ(balloon->Page(), 1);
}

TEST_F(StageBalloonTest, AFirstUseWaitsAMomentAndAPageTakesOneClick) {
    // A balloon that never woke (its card was hidden): its first line is fitted 0.3 s later.
    Engine::GameObject* hidden = Engine::GameObject::Create("HiddenCard");
    hidden->SetActive(false);
    TheatricalBalloon& fresh = SF::BuildStageBalloon(*hidden, "Fresh", 2, false);
    ASSERT_FALSE(fresh.didBalloonAwake);
    fresh.Setup("one\ntwo\nthree", nullptr, false, nullptr);
    const float before = fresh.origSize.y;
    RunSeconds(0.25);
    EXPECT_EQ(fresh.BackgroundImage->size.y, before);
    RunSeconds(0.2);
    EXPECT_GT(fresh.BackgroundImage->size.y, before);

    balloon->gameObject().SetActive(true);
    balloon->Setup("One page.", nullptr, false, nullptr);
    EXPECT_FALSE(balloon->clicked);
    balloon->Launched(nullptr);
    EXPECT_TRUE(balloon->clicked);
    balloon->Launched(nullptr); // the second click finds it clicked and sends nothing
    EXPECT_TRUE(balloon->clicked);
    balloon->Setup("Next page.", nullptr, false, nullptr);
    EXPECT_FALSE(balloon->clicked); // re-armed by the next set-up
}

} // namespace
