/*
 * Lets the auto player tour the house during a free task: knock on a locked door, explore a room,
 * take a hidden object. The scene's player function is wrapped so that PlayTour gets each turn
 * first and the former player acts only when it returns false. Progress lives in one shared Tour,
 * which the road's steps read and the tour's functions write. PlayTour deals with an open door
 * panel first, then an open explorer, and otherwise sends Vido to the next room.
 */
#include "world/ExplorerAutoPlay.h"

#include <memory>
#include <string>

#include "app/Hooks.h"
#include "dialogue/LoqVar.h"
#include "engine/Scene.h"
#include "story/Dramaturg.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "world/DoorManager.h"
#include "world/RoomExplorer.h"
#include "world/VidoInWorld.h"
#include "world/WorldLocation.h"
#include "world/WorldManager.h"
#include "world/WorldState.h"

namespace SF {

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using L = WorldLocationName;

// What the tour has done, from the first time one of its steps looked.
struct Tour {
    // knockAsked means the button was clicked, knocked that an answer was seen, or that the house
    // has no locked door.
    bool knockAsked = false, knocked = false, explored = false, tookHidden = false;
    std::string hiddenId; // the hidden object of the room being explored

    bool Done() const { return knocked && explored && tookHidden; }
};

// Returned by reference so that ExplorerAutoPlaySteps can put a fresh tour in its place.
std::shared_ptr<Tour>& TheTour() {
    static std::shared_ptr<Tour> tour = std::make_shared<Tour>();
    return tour;
}

bool FreeTask() {
    const Dramaturg* director = Dramaturg::I();
    return director && director->CurrentQuest &&
           LoqVar::TASK_TYPE.Get() == static_cast<int>(QuestTaskType::WORLD_FREE);
}

// The first locked room of the house whose door Vido can walk up to.
L LockedDoor() {
    const WorldManager* world = WorldManager::I();
    if (!world) return L::NONE;
    for (const auto& ref : world->WorldLocationTransforms)
        if (const WorldLocationTransform* button = ref.Get();
            button && button->location && button->location->IsRoom() &&
            button->location->LockState == LocationLockState::LOCKED && !button->location->Owner())
            return button->Here;
    return L::NONE;
}

// A room Vido may explore alone that hides an object.
L RoomHidingAnObject() {
    const WorldState* state = WorldState::I();
    const WorldManager* world = WorldManager::I();
    if (!state || !world) return L::NONE;
    for (const InventoryObject* object : state->InventoryObjects()) {
        if (!object->Exists || !object->Hidden) continue;
        const WorldLocation* place = WorldLocations::Get().FindLocation(object->CurrentLocation);
        // A room without a button is no use, since the tour enters rooms by clicking.
        if (place && place->IsRoom() && !place->Owner() && world->GetButtonFor(place->Name))
            return place->Name;
    }
    return L::NONE;
}

bool ClickRoom(AutoPlayer& player, L room) {
    const VidoInWorld* vido = VidoInWorld::I();
    // False means no click was made, and through PlayTour it hands the turn to the house's player.
    if (room == L::NONE || !vido || vido->IsMoving() || !LoqVar::VIDO_INTERACTABLE.Get()) return false;
    const std::string button(WorldLocationNameText(room));
    if (!AutoPlayer::Clickable(button)) return false;
    player.Click(button);
    return true;
}

// At a door panel: knock once, then leave once the answer is up.
bool AtTheDoor(AutoPlayer& player, Tour& tour, DoorManager& doors) {
    if (!tour.knockAsked) {
        // Still true when the button is not ready, so the house's player does not act behind the
        // open panel.
        if (!AutoPlayer::Clickable("KNOCKButton")) return true;
        player.Click("KNOCKButton");
        tour.knockAsked = true;
        return true;
    }
    // Covers both kinds of answer, a feed line or the owner's reaction. It is latched because the
    // reaction is hidden just before acting clears, and LEAVE waits for acting to clear.
    if (doors.hasAddedMessages || (doors.Reaction && doors.Reaction->activeSelf())) tour.knocked = true;
    if (tour.knocked && !doors.acting) player.ClickFirst({"LEAVEButton"});
    return true;
}

// In the explorer: search the spot that hides the object, take it, close.
bool InTheRoom(AutoPlayer& player, Tour& tour, LocationExplorer& explorer) {
    tour.explored = true;
    LocationConfiguration* room = explorer.currentLocationConfiguration.Get();
    if (room && tour.hiddenId.empty())
        for (const ItemSlot& slot : room->Slots)
            if (slot.Inhabitant && slot.Inhabitant->Hidden) tour.hiddenId = slot.Inhabitant->ID();
    const NPC* vido = NPC::Vido();
    if (!tour.hiddenId.empty() && room && vido) {
        // Played over several turns: while hidden, the spot is clicked; once found, the object
        // itself. When it has left the slots, the loop falls through to the inventory check and
        // the room is closed.
        for (std::size_t k = 0; k < room->Slots.size(); ++k) {
            const InventoryObject* o = room->Slots[k].Inhabitant;
            if (!o || o->ID() != tour.hiddenId) continue;
            const int slot = static_cast<int>(k);
            player.ClickFirst(
                {(o->Hidden ? RoomExplorerLayout::PlaceName(slot) : RoomExplorerLayout::ContentName(slot))
                     .c_str()});
            return true;
        }
        for (const InventoryObject* o : vido->Inventory())
            if (o->ID() == tour.hiddenId) tour.tookHidden = true;
    }
    player.ClickFirst({RoomExplorerLayout::kClose});
    return true;
}

// Once the tour is over, a door or a room the later walks led to is left again at once.
bool LeaveWhatIsOpen(AutoPlayer& player) {
    if (DoorManager* doors = DoorManager::I(); doors && doors->showingDoor) {
        if (!doors->acting) player.ClickFirst({"LEAVEButton"});
        return true;
    }
    if (LocationExplorer* explorer = LocationExplorer::I()) {
        if (explorer->phase == LocationExplorer::Phase::OPEN) player.ClickFirst({RoomExplorerLayout::kClose});
        // While the explorer is still opening nothing is clicked, but the turn is used up so that
        // nobody else acts.
        if (explorer->phase == LocationExplorer::Phase::OPENING ||
            explorer->phase == LocationExplorer::Phase::OPEN)
            return true;
    }
    return false;
}

// One move of the tour; false when it has nothing to do (the house's player then acts).
bool PlayTour(AutoPlayer& player, Tour& tour) {
    if (tour.Done() || !FreeTask()) return LeaveWhatIsOpen(player);
    if (DoorManager* doors = DoorManager::I(); doors && doors->showingDoor)
        return AtTheDoor(player, tour, *doors);
    if (LocationExplorer* explorer = LocationExplorer::I()) {
        if (explorer->phase == LocationExplorer::Phase::OPENING) return true;
        if (explorer->phase == LocationExplorer::Phase::OPEN) return InTheRoom(player, tour, *explorer);
    }
    const VidoInWorld* vido = VidoInWorld::I();
    // While Vido walks the turn is kept as long as a goal is open; otherwise the house's player
    // may have it.
    if (!vido || vido->IsMoving()) return !tour.knocked || !tour.tookHidden;
    if (!tour.knocked) {
        const L door = LockedDoor();
        // With no locked door the goal counts as met, so the road does not wait for it. ClickRoom
        // then returns false for NONE.
        if (door == L::NONE) tour.knocked = true; // no locked door in this house
        return ClickRoom(player, door);
    }
    if (!tour.tookHidden) {
        const L room = RoomHidingAnObject();
        if (room == L::NONE) {
            // Both goals are marked, since without a hidden object the tour opens no room.
            tour.explored = tour.tookHidden = true; // nothing hidden anywhere
            return false;
        }
        // Forgets the object of an earlier room, so InTheRoom looks for the one hidden here.
        tour.hiddenId.clear();
        return ClickRoom(player, room);
    }
    return false;
}

} // namespace

std::vector<AutoPlayStep> ExplorerAutoPlaySteps() {
    // Each call starts a new tour. The steps hold their own pointer to it, so steps from an
    // earlier call go on reading the earlier tour.
    TheTour() = std::make_shared<Tour>();
    const std::shared_ptr<Tour> tour = TheTour();
    return {
        {"knocked on a door", [tour] { return tour->knocked; }, nullptr},
        {"explored a room", [tour] { return tour->explored; }, nullptr},
        {"took a hidden object", [tour] { return tour->tookHidden; }, nullptr},
    };
}

void RegisterExplorerAutoPlay() {
    std::vector<AutoPlayStep>& road = Hooks().AutoPlayRoad;
    for (AutoPlayStep& step : ExplorerAutoPlaySteps())
        road.push_back(std::move(step));
    // Copied before the entry is replaced, or the wrapper would call itself. The house's own
    // player must be registered before this runs; with none there, the copy is empty and is
    // skipped.
    AutoPlayScene house = Hooks().AutoPlayScenes["World"];
    Hooks().AutoPlayScenes["World"] = [house](AutoPlayer& player) {
        // The tour is looked up at each turn, so a tour replaced later is the one played.
        if (PlayTour(player, *TheTour())) return;
        if (house) house(player);
    };
}

} // namespace SF
