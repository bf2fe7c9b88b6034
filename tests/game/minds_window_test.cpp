// The coach's minds panel in the game's window, at the size the game opens: over the house, Q
// (the pad's left shoulder) opens it on the coach page; Return on the focused button goes to the
// team page with every skater's form, and on to a skater's detail page; Escape goes back a page
// and closes it; it does not open beside the open inventory, whose cards and quest pages show
// too. Every page's texts are drawn (SKATEFABLE_TEST_SHOTS keeps the screenshots).
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "engine/input/InputScript.h"
#include "game/GameWindow.h"
#include "story/MentalStatePanel.h"
#include "story/NPC.h"
#include "story/Story.h"
#include "story/TaskBox.h"
#include "world/HouseScene.h"
#include "world/VidoInventory.h"

namespace {

class MindsWindowTest : public Testing::GameWindow {
  protected:
    Engine::Sdl::WindowSettings Settings() const override {
        Engine::Sdl::WindowSettings s = GameWindow::Settings();
        s.width = 1280; // the program's own window
        s.height = 720;
        return s;
    }
    void Key(Engine::Key key) {
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(1);
        e.op = Engine::ScriptOp::KeyPress;
        e.key = key;
        backend->Script().Add(e);
        Frames(45); // the overlay, and past a button's press guard
        Frames(30);
    }
};

TEST_F(MindsWindowTest, ZOpensThePanelAndTheKeysWalkItsThreePages) {
    SF::UseStory();
    SF::RegisterHouse();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(HoldInTheHouse(player)) << player.Failure();
    SF::MentalStateManager* panel = SF::MentalStateManager::I();
    ASSERT_NE(panel, nullptr);
    // Some history, so that the forms have changes to show.
    if (SF::NPC* dera = SF::NPC::Dera()) {
        dera->Mind.HadRelationalEpisodeWithVido(1, "", true, false);
        dera->Mind.HadRelationalEpisodeWithVido(-1, "", true, false);
        dera->Mind.HadRelationalEpisodeWithVido(2, "", true, false);
    }
    Frames(80);

    Key(Engine::Key::Z);
    ASSERT_TRUE(panel->showing);
    ASSERT_TRUE(panel->CoachStatePanel->activeInHierarchy());
    KeepShot("minds-coach-page");
    // The task box stays in the house, under the panel: its text draws nothing while the panel is up.
    if (SF::TaskBox* box = SF::TaskBox::I(); box && box->MessageBox.Get() && box->Message.Get()) {
        box->MessageBox->SetActive(true);
        box->Message->SetText("Join Dera in the living room");
        Frames(1);
        Engine::WorldText* text = box->Message.Get();
        const Engine::Bounds b = text->bounds();
        const Engine::Vec3 lo = Engine::Camera::main()->WorldToScreenPoint(b.min());
        const Engine::Vec3 hi = Engine::Camera::main()->WorldToScreenPoint(b.max());
        ASSERT_GT(hi.x - lo.x, 20) << "the task's text was not laid out";
        // Its right half lies over the panel's card (its left edge may stick out beside it).
        const Engine::Rect overPanel{(lo.x + hi.x) / 2, lo.y, (hi.x - lo.x) / 2, hi.y - lo.y};
        EXPECT_EQ(OwnPixels([text](bool shown) { text->SetEnabled(shown); }, overPanel).first, 0)
            << "the task box draws over the minds panel";
    } else {
        ADD_FAILURE() << "the house has no task box";
    }
    for (const char* label :
         {"CoachScore", "CoachScoreDesc", "TeamStateTitle", "Label0", "Label6", "ToTeamButtonText"})
        ExpectLabelDrawn(label);

    Key(Engine::Key::Return); // the team button has the focus
    ASSERT_TRUE(panel->TeamStatePanel->activeInHierarchy());
    KeepShot("minds-team-page");
    for (const char* label : {"EsteemLabel", "RelVidoLabel", "EpisodesLabel", "LegendText0", "LegendText6"})
        ExpectLabelDrawn(label);

    Key(Engine::Key::Return); // Dera's "more"
    ASSERT_EQ(panel->DetailShown, "DERA");
    ASSERT_TRUE(panel->DetailPanel->activeInHierarchy());
    KeepShot("minds-detail-page");
    for (const char* label : {"BalancePlus", "BalanceMinus", "PhaseLabel"})
        ExpectLabelDrawn(label);

    Key(Engine::Key::Escape);
    EXPECT_TRUE(panel->TeamStatePanel->activeInHierarchy());
    Key(Engine::Key::Escape);
    EXPECT_TRUE(panel->CoachStatePanel->activeInHierarchy());
    Key(Engine::Key::Escape);
    EXPECT_FALSE(panel->showing);

    // What counted: the inventory's cards, and the pages of every quest.
    SF::VidoInventoryManager* inventory = SF::VidoInventoryManager::I();
    ASSERT_NE(inventory, nullptr);
    if (SF::DramaturgServices* director = SF::DramaturgServices::I())
        for (int q = 1; q <= 5; ++q)
            director->Achievements.push_back({"Quest number " + std::to_string(q), "What happened in it.",
                                              "TOWARDS_FIRST_MATCH", q, q + 2,
                                              SF::DramaturgTypes::SFAchievementType::QUEST});
    player.Click("InventoryButton");
    Frames(60);
    ASSERT_TRUE(inventory->showing);
    player.Click("MentalStateButton"); // beside the open inventory: refused
    Frames(60);
    EXPECT_FALSE(panel->showing);
    player.Click("Card_ENERGY_BONUS");
    Frames(30);
    KeepShot("minds-inventory-cards");
    ExpectLabelDrawn("CardExplain");
    Frames(60);
    player.Click("AllQuestsButton");
    Frames(30);
    ASSERT_TRUE(inventory->AllQuestsShowing());
    KeepShot("minds-all-quests");
}

} // namespace
