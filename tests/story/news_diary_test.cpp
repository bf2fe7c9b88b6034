// The news page (items kept once per content, latest first, read marks, the unread marker, the
// empty page), the coach's diary (its pages with 0, 1 and 3 entries in the house and on the
// ending screen, the credits and their skip, the picture of a page without one) and the ending
// (chosen from the outcome, written into the diary once).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BundledStory.h"
#include "StoryTest.h"
#include "engine/GameObject.h"
#include "story/Diary.h"
#include "story/Ending.h"
#include "story/News.h"

namespace {

using namespace Testing;
using SF::DiaryManager;
using SF::NewsManager;
using Achievement = SF::DramaturgTypes::SFAchievement;

// A button counts as shown only if the reference is set, its object and all parents are active,
// and it is not disabled. A disabled button that can still be seen therefore counts as not
// offered.
bool Shows(const Engine::Ref<SF::SpriteButton>& button) {
    return button && button->gameObject().activeInHierarchy() && !button->Disabled();
}

// The bundled page texts (News Labels) with the test's own items.
class NewsPageTest : public BundledStoryTest {
  protected:
    // The page is built after the game has begun. A plain object plays the part of the inventory's
    // close button, and one frame passes before a test touches the page.
    void SetUp() override {
        BundledStoryTest::SetUp();
        NewGame();
        hud = Engine::GameObject::Create("Hud");
        hidden = Engine::GameObject::Create("InventoryClose");
        news = &SF::BuildNewsPage(*hud, {0, 0});
        news->HiddenWhileShowing = hidden;
        Frames(1);
    }
    // Items are published in the order given, so the first one stands at the front of AllNews and
    // the newest at its end.
    void Publish(std::initializer_list<const char*> items) {
        for (const char* item : items)
            NewsManager::CreateNews(item);
    }
    // The marks follow the order of AllNews, oldest first, whereas the page starts at the newest.
    // Reading three items from the opening on therefore fills the marks from right to left.
    std::vector<bool> ReadMarks() const {
        std::vector<bool> marks;
        for (const SF::News& item : director->AllNews)
            marks.push_back(item.Read);
        return marks;
    }
    // The page is told to work out its marker anew before it is read, so the answer does not
    // depend on when it last did so by itself.
    bool MarkerLit() {
        news->CheckBlinking();
        return news->BlinkingElement->activeSelf();
    }
    std::string Shown() { return news->Description->text(); }

    Engine::GameObject* hud = nullptr;
    Engine::GameObject* hidden = nullptr;
    NewsManager* news = nullptr;
};

TEST_F(NewsPageTest, AnItemIsKeptOncePerContentAndPublishingItAgainKeepsItsReadMark) {
    Publish({"Derby is back", "A cat on the roof", "Derby is back"});
    ASSERT_EQ(director->AllNews.size(), 2u);
    EXPECT_TRUE(MarkerLit());
    director->AllNews[0].Read = true;
    // The repeated item neither moves to the end nor becomes unread again. Had it moved, the marks
    // would read false, true.
    Publish({"Derby is back"});
    EXPECT_EQ(ReadMarks(), (std::vector<bool>{true, false}));
    director->AllNews[1].Read = true;
    EXPECT_FALSE(MarkerLit());
}

TEST_F(NewsPageTest, ThePageOpensOnTheNewestItemMarksWhatItShowsAndStepsWithItsButtons) {
    Publish({"first", "second", "third"});
    news->Show();
    EXPECT_TRUE(news->NewsManagerPanel->activeSelf());
    EXPECT_FALSE(hidden->activeSelf()) << "the inventory's close button hides under the page";
    // The text is not there at once: the page waits kTypeItemAfter before it types the item, and
    // the two seconds more leave time for these short words.
    RunSeconds(NewsManager::kTypeItemAfter + 2);
    EXPECT_EQ(Shown(), "third");
    EXPECT_EQ(news->Title->text(), "The town's news");
    // Opening the page marks only the item on show, not the whole list.
    EXPECT_EQ(ReadMarks(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(MarkerLit()) << "two items are still unread";

    // One step and what the page must look like after it: its text, which of the two buttons are
    // offered, and the read marks in the order of AllNews.
    struct Page {
        bool back; // the previous item, else the next one
        const char* text;
        bool previous, next;
        std::vector<bool> read;
    };
    // The rows are one continuous walk, so their order matters. From third it goes back to second
    // and first, and a further step back stays on first. The single step forward then lands on
    // second, which shows that the step beyond the start was not counted.
    const Page pages[] = {
        {true, "second", true, true, {false, true, true}},
        {true, "first", false, true, {true, true, true}},
        {true, "first", false, true, {true, true, true}}, // held at the first
        {false, "second", true, true, {true, true, true}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.text);
        if (p.back)
            news->MovePrevious();
        else
            news->MoveNext();
        RunSeconds(NewsManager::kTypeItemAfter + 2);
        EXPECT_EQ(Shown(), p.text);
        EXPECT_EQ(Shows(news->PrevNews), p.previous);
        EXPECT_EQ(Shows(news->NextNews), p.next);
        EXPECT_EQ(ReadMarks(), p.read);
    }
    EXPECT_FALSE(MarkerLit());
    // With both buttons up the previous one holds the focus.
    ASSERT_NE(news->NewsController->GetFocused(), nullptr);
    // On the last row both buttons are offered, so this is the place where the choice of focus can
    // be seen.
    EXPECT_EQ(news->NewsController->GetFocused()->LaunchedSpriteButton.Get(), news->PrevNews.Get());

    news->Close();
    EXPECT_FALSE(news->NewsManagerPanel->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    // The page was closed on second, so third can only come from a new start at the end of the
    // list.
    news->Show();
    RunSeconds(NewsManager::kTypeItemAfter + 2);
    EXPECT_EQ(Shown(), "third") << "every opening starts again from the newest";
}

TEST_F(NewsPageTest, AnEmptyPageSaysSoAndOffersOnlyItsCloseButton) {
    news->Show();
    RunSeconds(2);
    // The sentence comes from the bundled texts, which is why this fixture is built on the bundled
    // story.
    EXPECT_EQ(Shown(), "No news yet. The town is quiet.");
    EXPECT_FALSE(Shows(news->PrevNews));
    EXPECT_FALSE(Shows(news->NextNews));
    EXPECT_TRUE(Shows(news->CloseNews));
    // With no items there is nothing unread, so the marker stays dark.
    EXPECT_FALSE(MarkerLit());
}

// ---- the diary

class DiaryTest : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        NewGame();
        root = Engine::GameObject::Create("Diaries");
    }
    // Builds the panel for one place under the shared root. The place decides whether the last
    // page leads on to the credits or stays open until it is closed.
    DiaryManager& Build(DiaryManager::Where where) {
        DiaryManager& diary = SF::BuildDiaryPanel(*root, where, 10);
        Frames(1);
        return diary;
    }
    // Replaces the diary with n entries whose values all come from their index. Entry k gets k
    // hits and 2k + 1 opportunities, two numbers that are never equal, so swapped fields or a
    // wrong page show up in the checks.
    void Entries(int n) {
        director->Achievements.clear();
        for (int k = 0; k < n; ++k)
            director->Achievements.push_back(Achievement{
                "title " + std::to_string(k), "plot " + std::to_string(k), "Icon" + std::to_string(k), k,
                2 * k + 1, SF::DramaturgTypes::SFAchievementType::QUEST});
    }
    // "P" previous, "N" next, "S" skip the diary, "X" close, "C" the credits, then the page's title.
    static std::string Page(DiaryManager& d) {
        // The credits are tested first because they end the diary: once they are up, its buttons
        // and title no longer matter. The reference may also be empty, hence the check before its
        // use.
        if (d.Credits && d.Credits->activeInHierarchy()) return "C";
        std::string s;
        if (Shows(d.Previous)) s += "P";
        if (Shows(d.Next)) s += "N";
        if (Shows(d.SkipDiary)) s += "S";
        if (Shows(d.CloseDiary)) s += "X";
        return s + " " + d.Title->text();
    }
    Engine::GameObject* root = nullptr;
};

TEST_F(DiaryTest, PagesStepThroughTheEntriesInOrderAndTheEndingsCreditsFollowTheLast) {
    struct Case {
        const char* name;
        DiaryManager::Where where;
        int entries;
        std::vector<std::string> pages; // at opening, then after each Next
    };
    const auto ending = DiaryManager::Where::Ending;
    const auto house = DiaryManager::Where::House;
    // On the ending screen the last page swaps N for S, and one more Next brings the credits. In
    // the house the last page simply loses N, and a further Next stays there, so the last text
    // appears twice. An empty house diary has no title and offers only its close button.
    const Case cases[] = {
        {"ending, empty: the credits at once", ending, 0, {"C"}},
        {"ending, one entry", ending, 1, {"S title 0", "C"}},
        {"ending, three entries", ending, 3, {"N title 0", "PN title 1", "PS title 2", "C"}},
        {"house, empty", house, 0, {"X "}},
        {"house, one entry", house, 1, {"X title 0", "X title 0"}},
        {"house, three entries", house, 3, {"NX title 0", "PNX title 1", "PX title 2", "PX title 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries(c.entries);
        DiaryManager& diary = Build(c.where);
        diary.Open();
        std::vector<std::string> seen{Page(diary)};
        // The count starts at 1 because the page at opening has been noted already. Each further
        // expected page stands for one Next.
        for (std::size_t k = 1; k < c.pages.size(); ++k) {
            diary.NextAchievement();
            seen.push_back(Page(diary));
        }
        EXPECT_EQ(seen, c.pages);
        // The walk has ended on the last entry. With three entries that is index 2, with 2 hits
        // and 5 opportunities, and a step back gives index 1. With one entry the step back is held
        // at 0, which is what the max stands for.
        if (c.entries > 0 && c.where == house) {
            EXPECT_EQ(diary.Hits->text(), std::to_string(diary.at));
            EXPECT_EQ(diary.Opportunities->text(), std::to_string(2 * diary.at + 1));
            diary.PreviousAchievement();
            EXPECT_EQ(diary.at, std::max(0, c.entries - 2));
        }
        // The next case builds a panel of its own under the same root, so this one is removed
        // first and a frame is run after it.
        Engine::GameObject::Destroy(&diary.gameObject());
        Frames(1);
    }
}

TEST_F(DiaryTest, TheCreditsOfferTheirSkipAfterTwentySecondsAndItHandsTheEndOn) {
    Entries(1);
    DiaryManager& diary = Build(DiaryManager::Where::Ending);
    int ended = 0;
    diary.OnSkip = [&ended] { ++ended; };
    diary.Open();
    // Skipping the diary does not end the screen, it goes on to the credits. OnSkip is called only
    // from there.
    diary.SkipTheDiary();
    EXPECT_EQ(Page(diary), "C");
    // The two waits lie half a second before and half a second after the moment when the skip
    // appears.
    RunSeconds(DiaryManager::kSkipAfter - 0.5);
    EXPECT_FALSE(Shows(diary.Skip));
    RunSeconds(1);
    ASSERT_TRUE(Shows(diary.Skip));
    // The second press must do nothing, because whoever waits for the end may be told only once.
    diary.SkipPressed();
    diary.SkipPressed();
    EXPECT_EQ(ended, 1);
}

TEST_F(DiaryTest, APageWithoutAPictureShowsNoneInsteadOfThePreviousPagesOne) {
    Entries(3);
    // The entry without a picture lies between two that have one, so the walk checks both
    // directions: the old picture goes away, and the next one is switched on again.
    director->Achievements[1].Image = "";
    DiaryManager& diary = Build(DiaryManager::Where::House);
    diary.Open();
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Icon0", true}, {"", false}, {"Icon2", true}};
    for (const auto& [sprite, shown] : expected) {
        SCOPED_TRACE(diary.at);
        EXPECT_EQ(diary.Image->sprite, sprite);
        // An empty sprite name is not enough, the image object has to be switched off as well.
        EXPECT_EQ(diary.Image->gameObject().activeSelf(), shown);
        diary.NextAchievement();
    }
}

// ---- the ending

TEST(EndingChoice, TheCrisisOrTheCoachsLevelPicksTheEnding) {
    struct Case {
        const char* cutScene;
        bool collapsed;
        int level;
        std::string_view title;
    };
    // The crisis comes before the level and has two ways in: the cut scene itself, even at level
    // 6, or a collapse during another ending. Otherwise the level decides, and the rows sit on
    // both sides of each limit: 0 and 1 lost, 2 to 4 kept, 5 and above grew.
    const Case cases[] = {
        {"ENDING_CRISIS", false, 6, "ENDING_CRISIS_TITLE"}, {"ENDING_DEMO", true, 3, "ENDING_CRISIS_TITLE"},
        {"ENDING_DEMO", false, 0, "ENDING_LOST_TITLE"},     {"ENDING_DEMO", false, 1, "ENDING_LOST_TITLE"},
        {"ENDING_DEMO", false, 2, "ENDING_KEPT_TITLE"},     {"ENDING_DEMO", false, 4, "ENDING_KEPT_TITLE"},
        {"ENDING_DEMO", false, 5, "ENDING_GREW_TITLE"},     {"ENDING_DEMO", false, 6, "ENDING_GREW_TITLE"},
    };
    for (const Case& c : cases) {
        const SF::EndingChoice ending = SF::ChooseEnding(c.cutScene, c.collapsed, c.level);
        EXPECT_EQ(ending.TitleKey, c.title) << c.cutScene << " " << c.level;
        EXPECT_FALSE(ending.TextKey.empty());
        EXPECT_FALSE(ending.Image.empty());
    }
}

TEST_F(DiaryTest, AnEndingCutSceneShowsTheEndingOnceWritesItIntoTheDiaryAndLeadsThroughTheCredits) {
    Entries(2);
    // The hits are there to raise the result, so that the ending expected below is ENDING_GREW and
    // not one of the lower ones.
    for (int k = 0; k < 10; ++k)
        score->DidHit(SF::OpportuniyHitEvent::QUEST_COMPLETION, 1);
    SF::EndingScreen& screen = SF::BuildEndingScreen(*root);
    Frames(1);
    int reported = 0;
    // A cut scene that is not an ending is left to the caller: Take answers false, shows nothing
    // and does not keep the callback.
    EXPECT_FALSE(SF::EndingScreen::Take("GIRLS_INTRO", [&reported] { ++reported; }));
    EXPECT_FALSE(screen.Showing());

    ASSERT_TRUE(SF::EndingScreen::Take("ENDING_DEMO", [&reported] { ++reported; }));
    // While the ending is up, a second request is still answered with true, but its callback is
    // dropped. It would add 10, so the final count of 1 shows that only the first one was kept.
    EXPECT_TRUE(SF::EndingScreen::Take("ENDING_DEMO", [&reported] { reported += 10; }));
    EXPECT_TRUE(screen.Panel->activeSelf());
    EXPECT_EQ(screen.Title->text(), "ENDING_GREW_TITLE");
    EXPECT_EQ(screen.Feedback->text(), score->Results());
    // Two entries were there before and one was added, although Take was called twice for this
    // ending.
    ASSERT_EQ(director->Achievements.size(), 3u) << "the ending is the diary's last entry, once";
    EXPECT_EQ(director->Achievements.back().Plot, "ENDING_GREW_TEXT");
    EXPECT_EQ(director->Achievements.back().Image, "ENDING_GREW");

    // The way on leads from the ending's panel to the diary, which opens at its first entry and
    // not at the ending just written, and from there through the credits.
    screen.ToDiary();
    DiaryManager& diary = *screen.Diary.Get();
    EXPECT_FALSE(screen.Panel->activeSelf());
    EXPECT_EQ(Page(diary), "N title 0");
    diary.SkipTheDiary();
    RunSeconds(DiaryManager::kSkipAfter + 1);
    diary.SkipPressed();
    // The caller hears of the end through the skip of the credits, and exactly once in the whole
    // run.
    EXPECT_EQ(reported, 1);
}

} // namespace
