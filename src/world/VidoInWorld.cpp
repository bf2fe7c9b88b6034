/*
 * Turns a request to send Vido to a room into a walk, and the walk's outcome into a follow-up.
 * Move checks the gates and starts the inherited MoveTo, whose callback leads to MovementEnded,
 * which branches on hlme. The pad functions at the end only shift the focus between room buttons
 * and never start a walk themselves. Rooms and input reactions are linked through the reaction's
 * button, which must be a WorldLocationTransform to count as a room.
 */
#include "world/VidoInWorld.h"

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "framework/debug/Qologger.h"
#include "story/NPC.h"
#include "story/StoryShell.h"
#include "world/HouseFeed.h"
#include "world/WorldManager.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

// ---- life

void VidoInWorld::Awake() {
    // The first instance keeps the slot. A second one marks itself and returns before the base
    // Awake, so it never goes through the character set-up.
    if (instance_ && instance_.Get() != this) {
        duplicate_ = true;
        Engine::Log::Info("VidoInWorld DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    CharacterManager::Awake();
}

void VidoInWorld::OnDestroy() {
    // A duplicate being destroyed must not empty the slot that the first instance still holds.
    if (!duplicate_ && instance_.Get() == this) instance_.Reset();
}

void VidoInWorld::SetUpOnce() {
    Setup();
}

void VidoInWorld::Setup() {
    BW::InputReactionConfig* controller = VidoController.Get();
    const NPC* me = Me();
    if (!controller || !me) return;
    for (const BW::ReactionPtr& r : controller->EventsInThisContext) {
        auto* button = r ? dynamic_cast<WorldLocationTransform*>(r->LaunchedSpriteButton.Get()) : nullptr;
        // Rooms are matched on LatestVisited. With no match the focus stays as it was.
        if (button && button->Here == me->LatestVisited) {
            controller->focusedEvent = r;
            return;
        }
    }
}

void VidoInWorld::SetInteractable(bool vidoInteractable, bool forceEffect) {
    Engine::GameObject* body = PuppetAmimTransform.Get();
    Engine::GameObject* effect = InteractableEffect.Get();
    // Switching the effect off first makes the SetActive(true) below a real change from inactive
    // to active. This happens when the figure was hidden or forceEffect is set; otherwise an
    // effect already showing is left running.
    if ((body && !body->activeSelf()) || forceEffect)
        if (effect) effect->SetActive(false);
    if (body) body->SetActive(vidoInteractable);
    if (effect) effect->SetActive(vidoInteractable);
}

// ---- moves

void VidoInWorld::Move(WorldLocationName here) {
    // A request refused by one of these gates is dropped, not queued. A missing director does not
    // block the walk; only one whose DoTick is false does.
    if (!Shell().PlayStateRunning()) return;
    if (Shell().Transitioning()) return;
    const WorldLocation* place = WorldLocations::Get().FindLocation(here);
    if (!place || place->Undiscovered) return;
    if (!LoqVar::VIDO_INTERACTABLE.Get()) return;
    if (DramaturgServices* director = DramaturgServices::I(); director && !director->DoTick) return;
    UpdateMoveState();
    // The callback checks this Ref again because Vido may be gone by the time the walk ends.
    Engine::Ref<VidoInWorld> self(this);
    MoveTo(
        here, Config().OneStepInHouseTime,
        [self] {
            if (VidoInWorld* vido = self.Get()) vido->MovementEnded();
        },
        true, false);
}

void VidoInWorld::MovementEnded() {
    switch (hlme) {
    case HowLatestMovementEnded::FINE:
        HouseFeed::CheckRandomUtterings();
        if (Explorer) Explorer();
        break;
    case HowLatestMovementEnded::AT_LOCKED_DOOR:
    case HowLatestMovementEnded::AT_CLOSED_DOOR: {
        // The door met, which is not always the room clicked: a panel for the room beyond it would
        // act on the wrong door, and entering there would walk into the same door again.
        WorldLocation* door = stoppedAt ? stoppedAt : CurrentTarget;
        if (!door) break;
        if (DoorPanel)
            DoorPanel(*door);
        else
            Qologger::Log("VIDO", fmt::format("stopped at the door of {}", door->NameText()));
        break;
    }
    }
}

// ---- the pad on the house map

namespace InputReactionHouseMove {

namespace {

WorldLocationTransform* RoomOf(const BW::ReactionPtr& r) {
    return r ? dynamic_cast<WorldLocationTransform*>(r->LaunchedSpriteButton.Get()) : nullptr;
}

} // namespace

void SetFocusedLocation(BW::InputReactionConfig& irc) {
    VidoInWorld* vido = VidoInWorld::I();
    // HOUSE_VIDO also serves when there is no VidoInWorld at all.
    const WorldLocationName at = vido && vido->GetCurrentLocation() != WorldLocationName::NONE
                                     ? vido->GetCurrentLocation()
                                     : WorldLocationName::HOUSE_VIDO;
    const std::string name(WorldLocationNameText(at));
    for (const BW::ReactionPtr& r : irc.EventsInThisContext)
        if (WorldLocationTransform* room = RoomOf(r); room && Upper(room->gameObject().name()) == name) {
            irc.SetFocused(r);
            return;
        }
}

void MoveInHouse(BW::EventsReaction* focusedEvent, BW::InputTypeEvent e, BW::InputReactionConfig& irc) {
    auto* focused = focusedEvent
                        ? dynamic_cast<WorldLocationTransform*>(focusedEvent->LaunchedSpriteButton.Get())
                        : nullptr;
    if (!focused) return;
    const auto start = ParseWorldLocationName(focused->gameObject().name());
    WorldLocations& places = WorldLocations::Get();
    const WorldLocation* from = start ? places.FindLocation(*start) : nullptr;
    if (!from) return;
    int x = from->X, y = from->Y, z = from->Z;
    // The street lies between (0, 0, 1) and (0, -1, 1), although those two differ by one in y. UP
    // from (0, -1, 1) therefore stops at (0, 0, 0), and a second UP reaches (0, 0, 1); DOWN makes
    // the same two hops in reverse.
    const bool street = x == 0 && y == 0 && z == 0;
    switch (e) {
    case BW::InputTypeEvent::UP:
        if (street)
            z = 1;
        else if (x == 0 && y == -1 && z == 1)
            y = 0, z = 0;
        else
            ++y;
        break;
    case BW::InputTypeEvent::DOWN:
        if (x == 0 && y == 0 && z == 1)
            z = 0;
        else if (street)
            y = -1, z = 1;
        else
            --y;
        break;
    case BW::InputTypeEvent::RIGHT:
        ++x;
        break;
    case BW::InputTypeEvent::LEFT:
        --x;
        break;
    default:
        return;
    }
    const WorldLocation* target = places.GetLocationByXY(x, y, z);
    if (!target) return;
    const std::string name(target->NameText());
    for (const BW::ReactionPtr& r : irc.EventsInThisContext) {
        WorldLocationTransform* room = RoomOf(r);
        if (!room || Upper(room->gameObject().name()) != name) continue;
        // An undiscovered room ends the search with the focus unchanged; the move does not skip
        // past it to a farther room.
        if (!target->Undiscovered) irc.SetFocused(r);
        return;
    }
}

} // namespace InputReactionHouseMove

} // namespace SF
