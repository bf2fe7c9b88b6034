// The news page and the coach's diary over the house, in the game's window at the size the game
// opens: Q opens the news on the newest item, typed whole and inside the sheet, the arrows and
// Return step back, Escape closes; E opens the diary on its first page with the entry's picture,
// the coach's figures and the page's title and story drawn as text (SKATEFABLE_TEST_SHOTS keeps
// the screenshots for a person).
#include <gtest/gtest.h>

#include <string>

#include "app/Hooks.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "engine/input/InputScript.h"
#include "game/GameWindow.h"
#include "story/Diary.h"
#include "story/DiaryScenes.h"
#include "story/News.h"
#include "story/Story.h"
#include "world/HouseScene.h"

namespace {

using Achievement = SF::DramaturgTypes::SFAchievement;

class NewsDiaryWindowTest : public Testing::GameWindow {
  protected:
    Engine::Sdl::WindowSettings Settings() const override {
        Engine::Sdl::WindowSettings s = GameWindow::Settings();
        s.width = 1280;
        s.height = 720;
        return s;
    }
    void Key(Engine::Key key, int frame = 1) {
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(frame);
        e.op = Engine::ScriptOp::KeyPress;
        e.key = key;
        backend->Script().Add(e);
    }
};

TEST_F(NewsDiaryWindowTest, TheKeysOpenTheNewsAndTheDiaryOverTheHouseAndBothReadAtAGlance) {
    SF::UseStory();
    SF::RegisterHouse();
    SF::UseNewsDiaryAndEnding();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(HoldInTheHouse(player)) << player.Failure();
    SF::DramaturgServices* director = SF::DramaturgServices::I();
    ASSERT_NE(director, nullptr);
    for (const char* item : {"The league opens its doors to a new team.",
                             "A cat was seen on the roof of the arena. The league denies everything.",
                             "Fire brigade called to a shared house: a toaster, a skate and a lot of smoke."})
        SF::NewsManager::CreateNews(item);
    director->Achievements = {
        Achievement{"A win against Iron Skates", "96 to 71. The pack held and the jammer flew.", "WonIcon", 9,
                    14, SF::DramaturgTypes::SFAchievementType::MATCH},
        Achievement{"A cat for Dera", "Vido left Bobby in Dera's room. She pretended not to cry.", "CatIcon",
                    12, 18, SF::DramaturgTypes::SFAchievementType::SPECIAL},
        Achievement{"Settling in", "The team has a home.", "", 15, 21,
                    SF::DramaturgTypes::SFAchievementType::QUEST}};
    Frames(70); // past the tick that lights the marker
    EXPECT_TRUE(Engine::GameObject::Find("NewsMarker")->activeInHierarchy())
        << "unread news light the marker";

    Key(Engine::Key::Q);
    Frames(240); // behind the black, then the item typed
    SF::NewsManager* news = SF::NewsManager::I();
    ASSERT_TRUE(news && news->showing);
    EXPECT_EQ(news->Description->text(), director->AllNews.back().Content);
    KeepShot("news-page");
    ExpectLabelDrawn("NewsTitle");
    ExpectLabelDrawn("NewsText");
    ExpectLabelDrawn("PrevNewsText");
    const Engine::Rect sheet = ScreenRectOfWorldText("NewsText");
    EXPECT_LT(sheet.width, Frame().width * 0.9f) << "the item's text keeps inside its sheet";

    Key(Engine::Key::Return); // the focused previous button
    Frames(150);
    EXPECT_EQ(news->Description->text(), director->AllNews[1].Content);
    Key(Engine::Key::Escape);
    Frames(60);
    EXPECT_FALSE(news->showing);
    EXPECT_FALSE(news->NewsManagerPanel->activeSelf());

    Frames(70);
    Key(Engine::Key::E);
    Frames(30);
    SF::DiaryManager* diary = SF::DiaryManager::I();
    ASSERT_TRUE(diary && diary->showing);
    KeepShot("diary-page");
    for (const char* label : {"CareerTitle", "EntryTitle", "EntryPlot", "HitsOppTitle", "Hits",
                              "Opportunities", "PageNumber", "DiaryNextText"})
        ExpectLabelDrawn(label);
    EXPECT_EQ(diary->Image->sprite, "diary/won");

    Key(Engine::Key::Return); // the focused next button
    Frames(20);
    EXPECT_EQ(diary->at, 1);
    Key(Engine::Key::Escape);
    Frames(20);
    EXPECT_FALSE(diary->showing);
}

} // namespace
