/*
 * Fills the "World" scene base with the house and ties the house into the shell. RegisterHouse
 * mostly stores callbacks: the builder runs when the scene is made, and the input hooks pass their
 * arguments on to InputReactionHouseMove. A scene-loaded subscription attaches the world model
 * again for each loaded scene, because the story director may be a different one there.
 */
#include "world/HouseScene.h"

#include "app/Hooks.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "engine/Scene.h"
#include "framework/Hooks.h"
#include "world/ExplorerAutoPlay.h"
#include "world/HouseAutoPlay.h"
#include "world/HouseLayout.h"
#include "world/MentalStatePanelHouse.h"
#include "world/VidoInWorld.h"
#include "world/WorldManager.h"
#include "world/WorldState.h"

namespace SF {

void BuildHouseScene(SceneBase& base) {
    base.camera.backgroundColor = {0.169f, 0.133f, 0.2f, 1};
    auto* director = base.camera.gameObject().AddComponent<WorldDirector>();
    director->DefaultWorldCamera = &base.camera;
    director->UIDefault = &base.camera;
    director->orthographicSize = base.camera.orthographicSize;

    Engine::GameObject& root = Layout::Group(nullptr, "World");
    HouseLayout::Build(root);
    if (Engine::GameObject* hud = root.FindChild("HUD"))
        base.transitions.StuffTODisableOnOverlay.push_back(hud);
    // BuildHouseScene can run on a base without RegisterHouse, so it attaches the world model
    // itself.
    WorldState::AttachTo(DramaturgServices::I());
}

void RegisterHouse() {
    RegisterGameScene("World", [](SceneBase& base) { BuildHouseScene(base); });
    BW::Hooks().MoveInHouse = [](BW::EventsReaction* focused, BW::InputTypeEvent e,
                                 BW::InputReactionConfig& context) {
        InputReactionHouseMove::MoveInHouse(focused, e, context);
    };
    BW::Hooks().SetFocusedLocation = [](BW::InputReactionConfig& context) {
        InputReactionHouseMove::SetFocusedLocation(context);
    };
    // The built-in player's road through the house, and its player here.
    std::vector<AutoPlayStep>& road = Hooks().AutoPlayRoad;
    for (AutoPlayStep& step : HouseAutoPlaySteps())
        road.push_back(std::move(step));
    Hooks().AutoPlayScenes["World"] = PlayHouse;
    // The steps and the "World" player must be in place by now: the panel's registration searches
    // the road for a step by name and wraps the player it finds.
    RegisterExplorerAutoPlay();
    MentalStatePanelHouse::RegisterAutoPlay();
    // Every scene's story director carries the house's world model, so the objects reach the
    // scripts in every scene, not only in the house.
    Engine::Scenes::SceneLoaded().Subscribe(
        [](const std::string&) { WorldState::AttachTo(DramaturgServices::I()); });
}

} // namespace SF
