// The doors of the skaters' rooms: their locks computed from the owners who are at home, and the
// door panel that opens when Vido's walk stops at a closed or locked door, with its six actions
// (leave, unlock, enter, knock, eavesdrop, peep). Answers come from the doors' logic dialogue
// (CMD = the answer's command) as feed lines, or from the owner inside (COMPUTE_DOOR_STATE) as the
// reaction through the door. Its parts are made by DoorLayout.cpp.
#pragma once

#include <string>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "framework/core/Setuppable.h"

namespace SF {

class NPC;
class WorldLocation;
class WorldManager;

class DoorManager final : public Engine::Component {
  public:
    static constexpr float kActionLocksFor = 1.0f, kFeedStepAfter = 0.2f;
    static inline const std::string DoorsLogic = "Doors Logic";

    static DoorManager* I() { return instance_.Get(); }

    Engine::Ref<Engine::GameObject> DoorPanel, BasementDoor, Reaction, OwnerInfo;
    Engine::Ref<Engine::WorldText> ReactionText, OwnerText, Title;
    Engine::Ref<SpriteButton> PEEPButton, EAVESDROPButton, KNOCKButton;
    // Labels whose text is a UI string key, translated once the story is ready.
    std::vector<Engine::Ref<Engine::WorldText>> Labels;

    bool acting = false;
    WorldLocation* focusingOn = nullptr;
    bool isIn = false;
    NPC* owner = nullptr;
    bool showingDoor = false;
    bool hasAddedMessages = false;
    BW::Setuppable setup = BW::Setuppable::NewInstance();

    // Every owner at home answers COMPUTE_DOOR_STATE for its room (no opinion: UNLOCKED_CLOSED).
    static void UpdateLocks();
    void ShowDoor(WorldLocation& location);
    // "LEAVE", "UNLOCK", "ENTER", "KNOCK", "EAVESDROP", "PEEP"; anything else does nothing.
    void DoorAction(const std::string& action);
    void Leave();
    // A door line in the feed, from the Shrink.
    static void Message(const std::string& answer);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void AnswerWithLogic(const std::string& command);
    void AskOwner();

    static inline Engine::Ref<DoorManager> instance_;
    bool duplicate_ = false;
};

namespace DoorLayout {
// The door panel (hidden), under the house's HUD.
void Build(Engine::GameObject& hud);
} // namespace DoorLayout

} // namespace SF
