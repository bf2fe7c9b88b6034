/*
 * Runs the door panel from opening to leaving and keeps the rooms' lock states. Awake installs two
 * hooks, through which the world asks for new locks and Vido's walk opens the panel. ShowDoor
 * refreshes the locks and stores the door, its owner and whether the owner is inside; DoorAction
 * then works from that stored state. Answers take one of two ways: AskOwner shows the reaction
 * text, AnswerWithLogic posts a feed line through Message. ShowDoor and Leave must stay paired,
 * since they raise and lower the count of open panels.
 */
#include "world/DoorManager.h"

#include "app/Hooks.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "story/DialogueParser.h"
#include "story/LogCollectorDrawer.h"
#include "story/NPC.h"
#include "story/QuestBark.h"
#include "story/StoryAssets.h"
#include "story/StoryShell.h"
#include "world/CharacterManager.h"
#include "world/SceneSingleton.h"
#include "world/VidoInWorld.h"
#include "world/WorldLocation.h"
#include "world/WorldManager.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using Lock = LocationLockState;

void DoorManager::Awake() {
    duplicate_ = !ClaimSceneSingleton(instance_, this, "DoorManager");
    // A duplicate installs no hooks, and OnDestroy leaves early for it too; otherwise its end
    // would clear the hooks of the real instance.
    if (duplicate_) return;
    WorldManager::UpdateLocks = [] { DoorManager::UpdateLocks(); };
    VidoInWorld::DoorPanel = [](WorldLocation& door) {
        if (DoorManager* doors = DoorManager::I()) doors->ShowDoor(door);
    };
}

void DoorManager::OnDestroy() {
    if (duplicate_) return;
    WorldManager::UpdateLocks = nullptr;
    VidoInWorld::DoorPanel = nullptr;
    // A panel closed by a scene change gives its hold on the story clock back.
    if (showingDoor)
        if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
}

void DoorManager::Update() {
    if (!setup.IsToBeSetupped() || !Shell().PlayStateRunning()) return;
    // Marked complete before the loop, so a failing label does not bring the translation back each
    // frame. If T throws, that label keeps its key and the others are still translated.
    setup.SetupCompleted();
    for (const auto& ref : Labels)
        if (Engine::WorldText* label = ref.Get()) {
            try {
                label->SetText(BW::I18n::T(label->text()));
            } catch (const std::exception& e) {
                Engine::Log::Warning(std::string("DoorManager: ") + e.what());
            }
        }
}

// Asks through a shared variable: the owner's COMPUTE_DOOR_STATE dialogue can leave a number in
// LOCATION_LOCK_STATE, which is read back as the room's state. Rooms whose owner is out are
// skipped and keep the state they had.
void DoorManager::UpdateLocks() {
    WorldManager* world = WorldManager::I();
    if (!world) return;
    for (const auto& ref : world->Characters) {
        CharacterManager* character = ref.Get();
        NPC* npc = character ? character->Me() : nullptr;
        // Vido's own door never shuts in front of him.
        if (!npc || character->IsVido() || npc->MyRoom() == WorldLocationName::NONE ||
            npc->LatestVisited != npc->MyRoom())
            continue;
        // Only rooms have doors: a character at home in the street locks nobody out.
        WorldLocation* room = WorldLocations::Get().FindLocation(npc->MyRoom());
        if (!room || room->LocationSize != WorldLocation::Size::ROOM) continue;
        // Reset before each question, so an owner without an opinion does not inherit the last
        // one's answer. The -1 then fails the range check below and gives UNLOCKED_CLOSED.
        LoqVar::LOCATION_LOCK_STATE.Set(-1);
        npc->AskMe("COMPUTE_DOOR_STATE");
        const int state = LoqVar::LOCATION_LOCK_STATE.Get();
        room->LockState = state >= 0 && state <= static_cast<int>(Lock::HIDDEN) ? static_cast<Lock>(state)
                                                                                : Lock::UNLOCKED_CLOSED;
    }
}

void DoorManager::ShowDoor(WorldLocation& location) {
    // A second call while the panel is up changes nothing, so the open-panel count rises once per
    // opening.
    if (showingDoor) return;
    showingDoor = true;
    hasAddedMessages = false;
    if (Engine::GameObject* basement = BasementDoor.Get())
        basement->SetActive(location.Name == WorldLocationName::HOUSE_LAUNDRY ||
                            location.Name == WorldLocationName::HOUSE_BASEMENT);
    // The locks are recomputed before any button can be pressed, because DoorAction branches on
    // LockState.
    UpdateLocks();
    if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsAdd();
    for (const auto& button : {PEEPButton, EAVESDROPButton, KNOCKButton})
        if (SpriteButton* b = button.Get()) b->EnableOrDisable(true);
    focusingOn = &location;
    owner = location.Owner();
    CharacterManager* body =
        owner && WorldManager::I() ? WorldManager::I()->FindCharacterByName(owner->ID()) : nullptr;
    // False when the room has no owner or the owner has no body in the world; knocking then goes
    // to the doors' logic.
    isIn = body && body->GetCurrentLocation() == location.Name;
    if (Engine::GameObject* info = OwnerInfo.Get()) info->SetActive(owner != nullptr);
    if (Engine::WorldText* nick = OwnerText.Get(); nick && owner) nick->SetText(owner->ShortNameText());
    if (Engine::WorldText* title = Title.Get()) title->SetText(std::string(location.NameText()));
    if (Engine::GameObject* reaction = Reaction.Get()) reaction->SetActive(false);
    if (Engine::GameObject* panel = DoorPanel.Get()) panel->SetActive(true);
}

void DoorManager::Leave() {
    // Cleared even when no panel is up. The check after it keeps a repeated call from lowering the
    // panel count twice.
    acting = false;
    if (!showingDoor) return;
    showingDoor = false;
    if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
    if (Engine::GameObject* panel = DoorPanel.Get()) panel->SetActive(false);
    if (hasAddedMessages)
        if (MessageFeed* feed = MessageFeed::I()) feed->ClearSlots();
}

// One action at a time: acting drops further presses until the timer at the end clears it after
// kActionLocksFor. LEAVE and ENTER through an open door clear it earlier, by way of Leave.
void DoorManager::DoorAction(const std::string& action) {
    if (acting || !focusingOn) return;
    acting = true;
    if (Engine::GameObject* reaction = Reaction.Get()) reaction->SetActive(false);
    WorldLocation& door = *focusingOn;
    const bool ownerInside = owner && isIn;
    if (action == "LEAVE") {
        Leave();
    } else if (action == "UNLOCK") {
        // LOCKED asks the owner if inside, else gets UNLOCK_CANNOT; UNLOCKED_CLOSED turns to OPEN.
        // The other states give no answer.
        if (door.LockState == Lock::LOCKED) {
            if (ownerInside)
                AskOwner();
            else
                AnswerWithLogic("UNLOCK_CANNOT");
        } else if (door.LockState == Lock::UNLOCKED_CLOSED) {
            door.LockState = Lock::OPEN;
            AnswerWithLogic("UNLOCK_CAN");
        }
    } else if (action == "ENTER") {
        if (door.LockState == Lock::UNLOCKED_CLOSED || door.LockState == Lock::OPEN) {
            // Opened before Vido moves, since his walk stops at a closed door and would bring the
            // panel back.
            door.LockState = Lock::OPEN;
            const WorldLocationName room = door.Name;
            Leave();
            if (VidoInWorld* vido = VidoInWorld::I()) vido->Move(room);
        } else if (door.LockState == Lock::LOCKED) {
            if (ownerInside)
                AskOwner();
            else
                AnswerWithLogic("ENTER_LOCKED");
        }
    } else if (action == "KNOCK") {
        if (ownerInside) {
            AskOwner();
        } else {
            AnswerWithLogic("KNOCK");
            // Knocking at an empty room works once per opening; with the owner inside the button
            // stays enabled.
            if (SpriteButton* b = KNOCKButton.Get()) b->EnableOrDisable(false);
        }
    } else if (action == "EAVESDROP" || action == "PEEP") {
        AnswerWithLogic(action);
        if (SpriteButton* b = (action == "PEEP" ? PEEPButton : EAVESDROPButton).Get())
            b->EnableOrDisable(false);
    }
    Engine::Ref<DoorManager> self = this;
    Engine::Tweens().DelayedCall(kActionLocksFor, [self] {
        DoorManager* me = self.Get();
        if (!me) return;
        if (Engine::GameObject* reaction = me->Reaction.Get()) reaction->SetActive(false);
        me->acting = false;
    });
}

// Needs a non-null owner, which the callers ensure through ownerInside. No dialogue gives an empty
// reaction text, but the reaction is shown all the same.
void DoorManager::AskOwner() {
    LoqVar::LOCATION_LOCK_STATE.Set(-1);
    const std::optional<ParsedDialogue> said = owner->AskMe("COMPUTE_DOOR_STATE");
    if (Engine::WorldText* text = ReactionText.Get())
        text->SetText(said ? said->GetParsedText() : std::string());
    if (Engine::GameObject* reaction = Reaction.Get()) reaction->SetActive(true);
}

void DoorManager::AnswerWithLogic(const std::string& command) {
    // Set before parsing, because the dialogue picks its answer by CMD.
    LoqVar::CMD.Set(command);
    const std::optional<ParsedDialogue> said = DialogueParser::Parse(DialogueByName(DoorsLogic));
    if (!said) {
        Engine::Log::Warning("No doors' logic dialogue \"" + DoorsLogic + "\" to answer " + command);
        return;
    }
    Message(said->GetParsedText());
}

void DoorManager::Message(const std::string& answer) {
    // Tells Leave to clear the feed slots when the panel closes.
    if (DoorManager* doors = I()) doors->hasAddedMessages = true;
    auto bark = std::make_shared<QuestBark>();
    bark->Bark = answer;
    bark->Type = MessageType::NARRATOR_ACTOR;
    bark->ID = NPC::Shrink() ? NPC::Shrink()->ID() : "SHRINK";
    MessageFeed::Post(std::move(bark));
    Engine::Tweens().DelayedCall(kFeedStepAfter, [] {
        if (LogCollectorDrawer* feed = LogCollectorDrawer::I()) feed->ForceOneStep();
    });
}

} // namespace SF
