#include "world/HouseAutoPlay.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "dialogue/LoqVar.h"
#include "engine/Scene.h"
#include "story/Dramaturg.h"
#include "story/LogCollectorDrawer.h"
#include "story/MessageCard.h"
#include "world/CharacterManager.h"
#include "world/VidoInWorld.h"
#include "world/WorldManager.h"

namespace SF {

namespace {

namespace LoqVar = KX::Loquent::LoqVar;

bool InHouse() {
    return Engine::Scenes::ActiveSceneName() == "World";
}

QuestTaskType CurrentTask() {
    const Dramaturg* director = Dramaturg::I();
    if (!director || !director->CurrentQuest) return QuestTaskType::NONE;
    return static_cast<QuestTaskType>(LoqVar::TASK_TYPE.Get());
}

// What the house's steps have seen, from the first time one of them looked.
struct RoadRecord {
    QuestTaskType last = QuestTaskType::NONE;
    bool movesEnded = false, freeEnded = false, theatreStarted = false, cardRead = false;
    WorldLocationName sentTo = WorldLocationName::NONE; // the room the player clicked for Vido
    bool vidoArrived = false;
    std::pair<const Quest*, int> walkedFor{nullptr, -1}; // the free task Vido was last sent for
    std::pair<const Quest*, int> lookedAt{nullptr, -1};  // the task the house's player last saw

    // Called by every step's check, that is every frame while a house step is current.
    void Observe() {
        const QuestTaskType now = CurrentTask();
        if (now != last) {
            if (last == QuestTaskType::WORLD_MOVES) movesEnded = true;
            if (last == QuestTaskType::WORLD_FREE) freeEnded = true;
            if (now == QuestTaskType::THEATRE_DIALOGUE) theatreStarted = true;
            last = now;
        }
        if (!InHouse()) return;
        if (LogCollectorDrawer* feed = LogCollectorDrawer::I(); feed && !cardRead)
            for (int k = 0; k < LogCollectorConfig::kContainers; ++k)
                if (MessageCard* card = feed->CardIn(k);
                    card && card->Message && !card->Message->text().empty())
                    cardRead = true;
        if (VidoInWorld* vido = VidoInWorld::I(); vido && sentTo != WorldLocationName::NONE &&
                                                  !vido->IsMoving() && vido->GetCurrentLocation() == sentTo)
            vidoArrived = true;
    }
};

std::shared_ptr<RoadRecord>& Record() {
    static std::shared_ptr<RoadRecord> record = std::make_shared<RoadRecord>();
    return record;
}

// The room of a free task: mostly where the quest's first actor stands; now and then, as the
// player's seed has it, another open room (so seeds walk the house differently). When Vido is
// there already, or nobody is named, one of the other rooms he may enter.
WorldLocationName RoomToVisit(const VidoInWorld& vido, AutoPlayer& player) {
    const WorldManager* world = WorldManager::I();
    if (!world) return WorldLocationName::NONE;
    const WorldLocationName here = vido.GetCurrentLocation();
    WorldLocationName actorsRoom = WorldLocationName::NONE;
    if (const CharacterManager* actor = world->FindCharacterByName(LoqVar::ACTOR_1.Get()))
        if (const WorldLocationName there = actor->GetCurrentLocation();
            there != here && there != WorldLocationName::NONE && world->GetButtonFor(there))
            actorsRoom = there;
    std::vector<WorldLocationName> others;
    for (const auto& ref : world->WorldLocationTransforms)
        if (const WorldLocationTransform* button = ref.Get();
            button && button->Here != here && button->Here != actorsRoom && button->location &&
            button->location->IsRoom() && !button->location->Undiscovered &&
            button->location->LockState != LocationLockState::LOCKED && !button->location->Owner())
            others.push_back(button->Here);
    if (others.empty()) return actorsRoom;
    if (actorsRoom != WorldLocationName::NONE && player.Choose(3) != 0) return actorsRoom;
    return others[static_cast<std::size_t>(player.Choose(static_cast<int>(others.size())))];
}
} // namespace

std::vector<AutoPlayStep> HouseAutoPlaySteps() {
    Record() = std::make_shared<RoadRecord>();
    const std::shared_ptr<RoadRecord> seen = Record();
    auto check = [seen](bool RoadRecord::*fact) {
        return [seen, fact] {
            seen->Observe();
            return (*seen).*fact;
        };
    };
    return {
        {"task played: house moves", check(&RoadRecord::movesEnded), nullptr},
        {"read the message feed", check(&RoadRecord::cardRead), nullptr},
        {"walked Vido to a room", check(&RoadRecord::vidoArrived), nullptr},
        {"task played: free task", check(&RoadRecord::freeEnded), nullptr},
        {"next task reached: theatre", check(&RoadRecord::theatreStarted), nullptr},
    };
}

void PlayHouse(AutoPlayer& player) {
    RoadRecord& seen = *Record();
    if (CurrentTask() != QuestTaskType::WORLD_FREE) return;
    // One walk per free task, once it is seen a second time: TASK_TYPE still tells the task before
    // until the tick after a next task.
    const std::pair<const Quest*, int> task{Dramaturg::I()->CurrentQuest, LoqVar::TASK_ID.Get()};
    if (task == seen.walkedFor || std::exchange(seen.lookedAt, task) != task) return;
    VidoInWorld* vido = VidoInWorld::I();
    if (!vido || vido->IsMoving() || !LoqVar::VIDO_INTERACTABLE.Get()) return;
    const WorldLocationName target = RoomToVisit(*vido, player);
    if (target == WorldLocationName::NONE) return;
    const std::string button(WorldLocationNameText(target));
    if (!AutoPlayer::Clickable(button)) return;
    player.Click(button);
    player.Say(fmt::format("walked Vido to {}", button));
    seen.sentTo = target;
    seen.walkedFor = task;
}

} // namespace SF
