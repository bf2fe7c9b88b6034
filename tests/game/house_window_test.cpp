// The house in a window: the built-in player reaches the real house and, while the story's first
// house moves play, the screen shows every room the model draws, each character's figure inside
// the room the model says it is in, its name tag, and the feed's cards.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/GameWindow.h"
#include "story/LogCollectorDrawer.h"
#include "story/MessageCard.h"
#include "story/Story.h"
#include "world/CharacterManager.h"
#include "world/HouseLayout.h"
#include "world/HouseScene.h"
#include "world/WorldManager.h"

namespace {

using Engine::GameObject;
using Engine::Rect;

// Helpers that put the model's rectangles and the renderers' bounds into one space, screen pixels,
// so the test can compare them with each other and with the drawn frame.
class HouseWindowTest : public Testing::GameWindow {
  protected:
    // A world rectangle on the screen (origin bottom-left).
    static Rect OnScreen(const Rect& world) {
        // Both corners go through the main camera and the size is their difference, so a scene
        // with a camera must be loaded before this is called.
        const Engine::Camera* camera = Engine::Camera::main();
        const Engine::Vec3 lo = camera->WorldToScreenPoint({world.x, world.y, 0});
        const Engine::Vec3 hi =
            camera->WorldToScreenPoint({world.x + world.width, world.y + world.height, 0});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // Drops the depth of the bounds: the flat rectangle is projected at z 0, as the rooms are.
    static Rect OnScreen(const Engine::Bounds& b) {
        return OnScreen(Rect{b.min().x, b.min().y, b.max().x - b.min().x, b.max().y - b.min().y});
    }
    // A negative `by` grows the rectangle: 10 x 10 at (5, 5) with -2 becomes 14 x 14 at (3, 3).
    static Rect Shrunk(const Rect& r, float by) {
        return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
    }
    // Captures the object by reference, so it must outlive the returned function.
    static std::function<void(bool)> Showing(GameObject& object) {
        return [&object](bool shown) { object.SetActive(shown); };
    }
};

TEST_F(HouseWindowTest, TheHouseDrawsItsRoomsFiguresAndCardsWhereTheModelPutsThem) {
    SF::UseStory();
    SF::RegisterHouse();
    SF::RegisterGameScenes();
    Engine::Scenes::LoadScene("Intro");
    SF::AutoPlayer player(backend->Script(), [](const std::string&) {});
    ASSERT_TRUE(PlayUntil(player, "read the message feed")) << player.Failure();
    player.Hold(true);
    Frames(30); // the card's text typed
    KeepShot("game-house");

    SF::WorldManager* world = SF::WorldManager::I();
    ASSERT_NE(world, nullptr);
    // One pixel near the frame's edge stands for the empty background. A room counts as drawn when
    // more than half of its pixels differ from it.
    const std::uint32_t backdrop = Frame().AtScreen(2, Frame().height - 2);
    int rooms = 0;
    for (const auto& ref : world->WorldLocationTransforms) {
        const SF::WorldLocationTransform* button = ref.Get();
        ASSERT_TRUE(button && button->location);
        // Rooms whose cover is off are neither measured nor counted.
        if (!button->RoomCover->activeSelf()) continue;
        const Rect r = OnScreen(*SF::HouseLayout::RoomRect(*button->location));
        // A room squeezed to a sliver stops the test here, before its tiny area makes the pixel
        // threshold meaningless; 100 x 40 pixels needs more than 2000 differing.
        ASSERT_GT(r.width, 8) << button->location->NameText();
        EXPECT_GT(PixelsDiffering(r, backdrop), static_cast<int>(r.width * r.height * 0.5f))
            << button->location->NameText() << " is not drawn where its place is";
        ++rooms;
    }
    // Keeps the loop from passing because nearly every room was skipped.
    EXPECT_GE(rooms, 20);

    int seen = 0;
    for (const auto& ref : world->Characters) {
        SF::CharacterManager* character = ref.Get();
        if (!character || !character->InSight.Get() || !character->InSight->activeInHierarchy()) continue;
        const SF::WorldLocation* place =
            SF::WorldLocations::Get().FindLocation(character->GetCurrentLocation());
        ASSERT_NE(place, nullptr) << character->MeId;
        const std::optional<Rect> room = SF::HouseLayout::RoomRect(*place);
        // A walking figure may be between rooms, and a place without a rectangle has nothing to
        // compare with.
        if (!room || character->IsMoving()) continue;
        const Rect r = OnScreen(*room);
        GameObject* figure = character->InSight->FindChild("Figure");
        ASSERT_NE(figure, nullptr);
        const Rect body = OnScreen(figure->GetComponent<Engine::Renderer>()->bounds());
        // Tests the feet, the middle of the body one pixel above its bottom edge, with two pixels
        // of tolerance around the room.
        EXPECT_TRUE(Shrunk(r, -2).Contains({body.x + body.width / 2, body.y + 1}))
            << character->MeId << " stands outside " << place->NameText() << " on the screen";
        // The figure's pixels are split by its bounds grown by two pixels: a 20 x 50 body needs
        // more than 200 inside and none outside.
        const auto [inside, outside] = OwnPixels(Showing(*figure), Shrunk(body, -2));
        EXPECT_GT(inside, static_cast<int>(body.width * body.height * 0.2f))
            << character->MeId << " is not drawn";
        EXPECT_EQ(outside, 0) << character->MeId;
        ++seen;
    }
    EXPECT_GE(seen, 5) << "the team stands in the house";

    SF::LogCollectorDrawer* feed = SF::LogCollectorDrawer::I();
    ASSERT_NE(feed, nullptr);
    int cards = 0;
    // Slots with no card or an empty message are passed over, so the count below holds cards with
    // text.
    for (int k = 0; k < SF::LogCollectorConfig::kContainers; ++k)
        if (SF::MessageCard* card = feed->CardIn(k);
            card && card->Message && !card->Message->text().empty()) {
            const Rect r = OnScreen(card->Message->bounds());
            // Takes just the inside count; pixels beyond the grown text bounds are not judged
            // here.
            EXPECT_GT(OwnPixels(Showing(card->Message->gameObject()), Shrunk(r, -3)).first, 20)
                << "card " << k;
            ++cards;
        }
    EXPECT_GE(cards, 1);
}

} // namespace
