// The room explorer in a window: the built-in player knocks at the wine cellar and opens the close
// view of the basement, where the demo hides a note. The panel is drawn over the house, its title
// and close button sit inside it, and every slot it shows is inside the room's view.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/GameWindow.h"
#include "story/Story.h"
#include "world/HouseScene.h"
#include "world/RoomExplorer.h"
#include "world/VidoInWorld.h"
#include "world/WorldManager.h"
#include "world/theatre/TheatricalBalloon.h"

namespace {

using Engine::Rect;

Rect OnScreen(const Engine::Bounds& b) {
    const Engine::Camera* camera = Engine::Camera::main();
    const Engine::Vec3 lo = camera->WorldToScreenPoint(b.min());
    const Engine::Vec3 hi = camera->WorldToScreenPoint(b.max());
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

Rect SpriteOnScreen(const Engine::GameObject& o) {
    return OnScreen(o.GetComponent<Engine::SpriteRenderer>()->bounds());
}

using ExplorerWindowTest = Testing::GameWindow;

TEST_F(ExplorerWindowTest, TheBasementsCloseViewReadsOverTheHouse) {
    SF::UseStory();
    SF::RegisterHouse();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    // The tour plays while the house's own steps wait for their turn: hold as soon as it opens.
    auto open = [] {
        const SF::LocationExplorer* e = SF::LocationExplorer::I();
        return e && e->phase == SF::LocationExplorer::Phase::OPEN;
    };
    for (int i = 0; i < 9000 && !open() && !player.Finished(); ++i)
        loop->RunFrame();
    ASSERT_TRUE(open()) << player.Failure();
    Frames(100); // the player searches the spot that hides the note
    player.Hold(true);
    Frames(60);
    KeepShot("game-explorer");

    SF::LocationExplorer* explorer = SF::LocationExplorer::I();
    ASSERT_TRUE(open());
    ASSERT_TRUE(explorer->LocationExplorerPanel->activeInHierarchy());
    const Rect panel = SpriteOnScreen(*explorer->LocationExplorerPanel->FindChild("Back"));
    const std::uint32_t house = Frame().AtScreen(static_cast<int>(panel.x + panel.width / 2), 4);
    EXPECT_GT(PixelsDiffering(panel, house), static_cast<int>(panel.width * panel.height * 0.5f));

    EXPECT_FALSE(explorer->Description->text().empty());
    EXPECT_TRUE(Inside(ScreenRectOfWorldText("Description"), panel)) << "the title keeps inside the panel";
    const Rect close = SpriteOnScreen(explorer->CloseButton->gameObject());
    EXPECT_TRUE(Inside(close, panel));
    EXPECT_TRUE(
        Inside(ScreenRectOfWorldText((SF::RoomExplorerLayout::kClose + std::string("Text")).c_str()), close))
        << "the close label keeps inside its button";

    SF::LocationConfiguration& room = *explorer->currentLocationConfiguration.Get();
    const Rect view = SpriteOnScreen(*room.gameObject().FindChild("View"));
    int shown = 0;
    for (const SF::ItemSlot& slot : room.Slots)
        for (const auto& button : {slot.Place, slot.Content})
            if (button->gameObject().activeInHierarchy()) {
                EXPECT_TRUE(Inside(SpriteOnScreen(button->gameObject()), view))
                    << button->gameObject().name();
                ++shown;
            }
    EXPECT_GE(shown, 4);

    // Dera in her room: Vido talks to her; her balloon and the three questions keep inside the view.
    explorer->CloseLocation();
    Frames(30);
    SF::WorldManager::I()->GetCharacterByName("DERA").SetAtLocation(SF::WorldLocationName::HOUSE_DERA);
    SF::VidoInWorld::I()->SetAtLocation(SF::WorldLocationName::HOUSE_DERA);
    explorer->ShowIfNeeded();
    Frames(200); // opened, and her greeting typed
    KeepShot("game-explorer-owner");
    ASSERT_TRUE(open());
    ASSERT_TRUE(explorer->ownerInside);
    const Rect talkView =
        SpriteOnScreen(*explorer->currentLocationConfiguration->gameObject().FindChild("View"));
    for (const char* question : SF::RoomExplorerLayout::kQuestions) {
        const Rect button = SpriteOnScreen(*Engine::GameObject::Find(question));
        EXPECT_TRUE(Inside(button, talkView)) << question;
        EXPECT_TRUE(Inside(ScreenRectOfWorldText((std::string(question) + "Text").c_str()), button))
            << question;
    }
    ASSERT_TRUE(explorer->OwnerBalloonText->gameObject().activeInHierarchy());
    EXPECT_TRUE(Inside(OnScreen(explorer->OwnerBalloonText->BackgroundImage->bounds()), panel));
}

} // namespace
