// Vido in the house: the character the player sends to a room, by a click or tap on the room or by
// the pad's directions (which move the focus from room to room by their grid coordinates) and the
// confirm action; and what happens when his walk ends: a chance chat with whoever is in the room,
// the room explorer, or the door panel of the door that stopped him.
//
//   VidoInWorld             Move (gated by the story, transitions, undiscovered places, VIDO_INTERACTABLE
//                           and the story clock), MovementEnded, Setup (the pad focus on his room),
//                           SetInteractable (his figure and its marker shown while playable)
//   InputReactionHouseMove  the house map's pad navigation: the default focus and the moves
//
// The room explorer and the door panel are other parts of the house; until they are there, their
// slots (Explorer, DoorPanel) are empty and a walk's end only logs what it would open.
#pragma once

#include <functional>

#include "framework/input/InputCollectRaise.h"
#include "world/CharacterManager.h"

namespace SF {

class VidoInWorld final : public CharacterManager {
  public:
    static VidoInWorld* I() { return instance_.Get(); }

    Engine::Ref<Engine::GameObject> InteractableEffect;
    Engine::Ref<BW::InputReactionConfig> VidoController;

    // The room explorer opens when the room calls for it (LocationExplorer.ShowIfNeeded).
    static inline std::function<void()> Explorer;
    // The door panel of a door that stopped Vido (DoorManager.ShowDoor).
    static inline std::function<void(WorldLocation& door)> DoorPanel;

    void Move(WorldLocationName here);
    void MovementEnded();
    void Setup();
    void SetInteractable(bool vidoInteractable, bool forceEffect);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void SetUpOnce() override;

  private:
    static inline Engine::Ref<VidoInWorld> instance_;
    bool duplicate_ = false;
};

namespace InputReactionHouseMove {
// The reaction whose button is Vido's place (HOUSE_VIDO when he has none) becomes the focus.
void SetFocusedLocation(BW::InputReactionConfig& irc);
// A direction moves the focus to the room at the neighbouring coordinates (with the four hops
// around the street at (0, 0, 0)); nothing when there is none or it is undiscovered.
void MoveInHouse(BW::EventsReaction* focusedEvent, BW::InputTypeEvent e, BW::InputReactionConfig& irc);
} // namespace InputReactionHouseMove

} // namespace SF
