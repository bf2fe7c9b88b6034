// Every game scene is built on the one scene base, a layer's own scene keeps its place among the
// game's scenes, and a second registration of a scene is an error.
#include "app/AppTest.h"
#include "app/scenes/GameScenes.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "engine/ui/EventSystem.h"
#include "framework/input/InputCollectRaise.h"

namespace {

using GameScenesTest = Testing::AppTest;

TEST_F(GameScenesTest, ALayersSceneStandsOnTheBaseAndKeepsItsPlace) {
    int built = 0;
    ASSERT_TRUE(SF::RegisterGameScene("World", [&](SF::SceneBase& base) {
        ++built;
        EXPECT_EQ(&base.transitions, SF::TransitionManager::I());
        EXPECT_EQ(&base.settings, SF::SettingsManager::I());
        EXPECT_NE(Engine::GameObject::FindObjectOfType<BW::InputCollectRaise>(), nullptr);
        EXPECT_NE(Engine::GameObject::FindObjectOfType<Engine::EventSystem>(), nullptr);
        Engine::GameObject::Create("TheHouse");
    }));
    SF::RegisterGameScenes();
    EXPECT_FALSE(LoggedError("registered already")) << "the shell leaves the layer's scene alone";

    EXPECT_FALSE(SF::RegisterGameScene("World", [&](SF::SceneBase&) { built += 100; }));
    EXPECT_TRUE(LoggedError("a scene named 'World' is registered already"));

    OpenScene("World");
    EXPECT_EQ(built, 1);
    EXPECT_NE(Engine::GameObject::Find("TheHouse"), nullptr);
    EXPECT_EQ(Engine::GameObject::FindObjectOfType<SF::PlaceholderScene>(), nullptr);

    OpenScene("Theatre");
    EXPECT_NE(Engine::GameObject::FindObjectOfType<SF::PlaceholderScene>(), nullptr)
        << "the scenes no layer builds yet keep their placeholders";
    EXPECT_NE(SF::TransitionManager::I(), nullptr);
}

} // namespace
