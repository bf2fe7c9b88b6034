/*
 * Connects the mental-state panel to the house and lets the built-in player visit it once. Build
 * links the panel, inventory, feed and map input through callbacks and references, so it needs
 * them to exist already. RegisterAutoPlay adds a step to the road and wraps the "World" scene
 * player. Step and wrapper share one PanelVisit record, and both update it by polling the panel.
 */
#include "world/MentalStatePanelHouse.h"

#include <algorithm>
#include <memory>

#include "app/Hooks.h"
#include "app/scenes/AutoPlayer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "framework/input/InputCollectRaise.h"
#include "story/LogCollectorDrawer.h"
#include "story/MentalStatePanel.h"
#include "story/StoryShell.h"
#include "world/EmotionOverFigure.h"
#include "world/VidoInventory.h"

namespace SF::MentalStatePanelHouse {

void Build(Engine::GameObject& hud, Engine::GameObject& root, Engine::GameObject& map) {
    MentalStateManager& panel = MentalStatePanelLayout::Build(hud, root, {kButtonX, kButtonY});
    panel.OpenAllQuests = [](std::function<void()> back) {
        VidoInventoryManager* inventory = VidoInventoryManager::I();
        // Without an inventory the way back is called at once, so the panel still gets its return.
        // Otherwise the flag and the callback are set before the list opens.
        if (!inventory) {
            back();
            return;
        }
        inventory->ComingFromMentalState = true;
        inventory->BackToMentalState = std::move(back);
        inventory->ShowAllAchievements();
    };
    if (auto* feed = dynamic_cast<LogCollectorConfig*>(MessageFeed::I()))
        if (SpriteButton* button = panel.OpenButton.Get()) feed->OpenMindState = &button->gameObject();
    if (auto* context = map.GetComponent<BW::InputReactionConfig>()) {
        BW::EventsReaction& open = context->AddReaction();
        open.FiringEvent = BW::InputTypeEvent::TRIGGER_LEFT;
        open.LaunchedSpriteButton = panel.OpenButton.Get();
    }
    AddEmotionsOverHouseFigures(root);
}

namespace {

constexpr double kLookFirst = 1.0;

// What the player has done with the panel; each fact stays true once it happened.
struct PanelVisit {
    bool opened = false, closed = false;
    double turnSince = -1; // game time its turn came
    // Works by polling: closed can only follow an opened that an earlier or the same record saw,
    // and outside "World" nothing changes.
    void Observe() {
        const MentalStateManager* panel = MentalStateManager::I();
        if (!panel || Engine::Scenes::ActiveSceneName() != "World") return;
        if (panel->showing) opened = true;
        if (opened && !panel->showing) closed = true;
    }
};

} // namespace

void RegisterAutoPlay() {
    auto visit = std::make_shared<PanelVisit>();
    AutoPlayStep step{"opened and closed the minds panel",
                      [visit] {
                          visit->Observe();
                          return visit->closed;
                      },
                      nullptr};
    std::vector<AutoPlayStep>& road = Hooks().AutoPlayRoad;
    const std::string after = "read the message feed";
    const auto previous =
        std::find_if(road.begin(), road.end(), [&after](const AutoPlayStep& s) { return s.name == after; });
    // Kept as a bool because the insert below invalidates the iterator. When the named step is
    // absent, the new step goes to the end and its turn counts as come from the start.
    const bool placed = previous != road.end();
    road.insert(placed ? previous + 1 : road.end(), std::move(step));

    // Copied before the entry is replaced, so the wrapper can hand over to the earlier player.
    AutoPlayScene house = Hooks().AutoPlayScenes["World"];
    Hooks().AutoPlayScenes["World"] = [visit, house, after, placed](AutoPlayer& player) {
        visit->Observe();
        // Only once its turn came: the steps before it see the house as the story leaves it.
        const auto& done = player.StepsDone();
        const bool turn = !placed || std::find(done.begin(), done.end(), after) != done.end();
        const double now = Engine::MicrosToSeconds(Engine::MainClock().Unscaled());
        // Stamped once, on the unscaled clock. A turn that comes at 12.0 makes the click due from
        // 13.0.
        if (turn && visit->turnSince < 0) visit->turnSince = now;
        // A moment after its turn, as a player would look at the house first.
        const bool due = turn && now - visit->turnSince >= kLookFirst;
        const MentalStateManager* panel = MentalStateManager::I();
        if (due && panel && !visit->closed && !Shell().Transitioning()) {
            // Once the panel has been seen open it is not opened again; the remaining click is the
            // one that closes it. Each click returns, so the house player does nothing else in
            // that call.
            if (!visit->opened && AutoPlayer::Clickable("MentalStateButton"))
                return player.Click("MentalStateButton");
            if (panel->showing && AutoPlayer::Clickable("CoachClose")) return player.Click("CoachClose");
        }
        if (house) house(player);
    };
}

} // namespace SF::MentalStatePanelHouse
