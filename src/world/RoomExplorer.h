// The room explorer: when Vido's walk ends in a room where he is alone (or alone with its owner),
// a close view of that room opens. Without the owner he searches it: each room has item slots
// where the objects lying there are shown, one hidden object can be revealed by searching its
// slot, and shown objects can be taken into his inventory. With the owner inside the objects
// cannot be touched; he asks the owner about self-esteem, their relationship and the owner's
// origins instead, and the owner answers in a speech balloon. Closing the view walks him back out
// of most rooms. The panel is made by RoomExplorerLayout.cpp; the slots' rules are in
// RoomExplorerSlots.cpp.
//
//   ItemSlot                 one slot: the empty spot (Place, searched), the object (Content, taken)
//   LocationConfiguration    one explorable room: its slots, ambience, offsets, the hidden-object sign
//   LocationExplorerConfig   the panel's parts and the operations on the room shown (take, search, drop)
//   LocationExplorer         the scene's one explorer: opening, the owner's answers, closing
//   PlanSlots                which object goes into which slot (a pure function)
//
// Opening: closed -> opening (one more story tick, then the story clock stops; the panel shows
// NARRATIVE_TICK_TIME x 1.2 later) -> open, exploring (owner out) or talking (owner in) -> closed.
// A staged talk starting while it opens cancels the opening.
//
// Slots: every rebuild shuffles the free slots; the first hidden object takes the first of them
// (so its place changes at every rebuild until it is found); the others take back the slot they
// remember, or the first free one when that slot is taken or the room has no such slot (two
// objects never share a slot, which would leave one of them out of reach); the rest take the
// first free slots.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "framework/input/InputCollectRaise.h"
#include "story/StoryTypes.h"

namespace SF {

class InventoryObject;
class LocationExplorerConfig;
class NPC;
class TheatricalBalloon;
class WorldLocation;

// ---- placement

// The slot of every object for a room of `slotCount` slots: index = slot, value = its object or
// null. `freeOrder` is the shuffled order in which free slots are handed out; `toHide` (may be
// null) takes the first of them; each of `others` takes its LatestSetInSlot when that slot exists
// and is still free, else the first free slot; objects left without a free slot are left out.
std::vector<InventoryObject*> PlanSlots(std::size_t slotCount, const std::vector<int>& freeOrder,
                                        InventoryObject* toHide, const std::vector<InventoryObject*>& others);

// ---- one slot

struct ItemSlot {
    Engine::Ref<Engine::GameObject> PlaceRoot, ContentRoot;
    Engine::Ref<SpriteButton> Place;   // the empty spot: clicked to search it
    Engine::Ref<SpriteButton> Content; // the object lying there: clicked to take it
    std::string ID;                    // editor names, not read
    bool JustForHiding = false;
    InventoryObject* Inhabitant = nullptr; // the object shown here, or none
    // The nothing-here balloon under the place (its child tagged sixth object).
    Engine::Ref<TheatricalBalloon> NothingHere;

    // Shows the slot's state: a hidden inhabitant keeps its object out of sight, a visible one
    // shows it (an object just dropped appears 1 s later), an empty slot shows only its spot.
    void UpdateContent(LocationExplorerConfig& explorer, BW::InputReactionConfig* controller);
};

// ---- one room

class LocationConfiguration final : public Engine::Component {
  public:
    static constexpr float kDroppedShowsAfter = 1.0f;

    WorldLocationName Where = WorldLocationName::NONE;
    std::string LocationExplorerSoundID;      // the room's ambience; may be empty
    float OffsetOwner = 0, OffsetBalloon = 0; // local x of the question buttons and the owner's balloon
    std::vector<ItemSlot> Slots;
    Engine::Ref<BW::InputReactionConfig> controller; // the context last used
    // Shown while something is hidden here (the child tagged sixth object).
    Engine::Ref<Engine::GameObject> HiddenSign;

    // Bound to a slot's buttons: they act on the room shown.
    void GetObject(int index);
    void RevealObject(int index);

    void EnableExploration(BW::InputReactionConfig* theController);
    void DisableExploration(BW::InputReactionConfig* theController);
    void UpdateSlots(BW::InputReactionConfig* theController);
    void PlaceItemsInSlots(const std::vector<InventoryObject*>& objectsToPutHere,
                           InventoryObject* theOneToHide);
    void SetInhabitantAtSlot(BW::InputReactionConfig& theController, ItemSlot& slot, InventoryObject& o,
                             int slotRoomIndex);
    void Hide();

    // The slot an object is shown in, or -1 (tests and the built-in player).
    int SlotOf(const InventoryObject* object) const;

  private:
    BW::InputReactionConfig* Controller(BW::InputReactionConfig* given);
};

// ---- the panel

class LocationExplorerConfig : public Engine::Component {
  public:
    struct RestingPosition {
        WorldLocationName Where = WorldLocationName::NONE;
        Engine::Ref<Engine::GameObject> Root; // the owner's figure for that room
    };

    // ---- parts (RoomExplorerLayout)
    Engine::Ref<Engine::GameObject> LocationExplorerPanel;
    Engine::Ref<Engine::WorldText> Description;
    Engine::Ref<Engine::GameObject> VidoLookingFarRight, VidoLookingFarLeft;
    Engine::Ref<Engine::GameObject> DisableExplorationOverlay;
    Engine::Ref<Engine::GameObject> VidoLookingFarRightOwner, VidoLookingFarLeftOwner;
    Engine::Ref<Engine::GameObject> OwnerDetail;
    Engine::Ref<Engine::GameObject> VidoQuestions;
    std::vector<RestingPosition> RestingPositions;
    Engine::Ref<TheatricalBalloon> OwnerBalloonLeftText, OwnerBalloonRightText;
    Engine::Ref<Engine::WorldText> SelfEsteemText, RelationshipText, OriginsText;
    Engine::Ref<Engine::WorldText> OwnerName;
    Engine::Ref<BW::InputReactionConfig> LocationExplorerController;
    std::vector<Engine::Ref<LocationConfiguration>> LocationConfigurations;
    Engine::Ref<SpriteButton> CloseButton;
    Engine::Ref<Engine::WorldText> CloseText;

    // ---- run time
    std::optional<WorldLocationName> focusedLocation; // the room shown
    bool isLeft = false;                              // the room's X is -1
    Engine::Ref<Engine::GameObject> VidoLookingFar;   // the figure chosen for this side
    Engine::Ref<TheatricalBalloon> OwnerBalloonText;  // the balloon chosen for this side
    Engine::Ref<LocationConfiguration> currentLocationConfiguration;
    InventoryObject* JustDropped = nullptr; // shown in its slot 1 s after it lands
    bool DebugLocation = false;             // logs slot decisions; off in Production
    bool showingNH = false;                 // the nothing-here balloon is up

    // The owner's figure of a room; throws StoryError "Missing RestingPosition config <ROOM>".
    Engine::GameObject& GetRestingPosition(WorldLocationName where) const;

    // Vido takes the object of the slot / searches the slot (of the room shown).
    void GetObject(int index);
    void RevealObject(int index);
    // Every object of the room with that id becomes Vido's.
    void AddToInventory(const std::string& objectID);
    // An object dropped from the inventory lands in the room shown (no slot, nobody holds it).
    void DropObject(const std::string& id);

  protected:
    // The room's slots and the explorer's context.
    LocationConfiguration* Current() const { return currentLocationConfiguration.Get(); }
    void RefreshTaskBox() const;
};

class LocationExplorer final : public LocationExplorerConfig {
  public:
    static constexpr float kMuffleAfter = 0.5f, kOpenTicks = 1.2f;
    static constexpr float kAnswerHoldsFor = 3.0f, kNothingHereHidesAfter = 0.5f, kMusicBackAfter = 1.0f;
    static constexpr float kFoundLineOut = 0.2f, kGetLineDelay = 2.0f, kGetLineOut = 2.5f;
    static constexpr const char* kBalloonTween = "BALLOON_TYPE";

    static LocationExplorer* I() { return instance_.Get(); }
    // The inventory dropped `object` into the room Vido stands in.
    static void Dropped(InventoryObject& object);

    std::optional<std::string> answeringAt; // the question the owner is answering
    enum class Phase { CLOSED, OPENING, OPEN };
    Phase phase = Phase::CLOSED;
    bool ownerInside = false;

    // Vido's walk ended well: the room opens when he is alone there, or alone with its owner.
    void ShowIfNeeded();
    void ShowLocation(WorldLocation& location);
    void CloseLocation();
    // Exploration of the room shown on again (its slots rebuilt).
    void UpdateLocation();
    void AnswerSelfEsteem() { AskByCommand("SELF_ESTEEM"); }
    void AnswerRelationships() { AskByCommand("REL_WITH_VIDO"); }
    void AnswerAboutYou() { AskByCommand("ORIGINS"); }
    void AskByCommand(const std::string& command);
    void DrawCharacterSheet(NPC& cmNpc, WorldLocation& location);
    // The configuration of a room; throws StoryError "No config for <ROOM>".
    LocationConfiguration& GetLocationConfiguration(WorldLocationName location) const;

    // Someone other than Vido (an enabled character) stands where he does; the second ignores
    // the room's owner and is false without one.
    static bool SomeoneElseIsHere();
    static bool SomeoneElseIsHereButTheOwner(const NPC* owner);
    NPC* Owner() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OpenAfterTicks(unsigned opening);
    void ShowPanel(unsigned opening);
    void GiveBackTheClock();
    bool StagedTalkStarted() const;

    static inline Engine::Ref<LocationExplorer> instance_;
    bool duplicate_ = false;
    bool muffled_ = false;
    bool clockHeld_ = false; // asked the story for the tick that stops its clock
    unsigned opening_ = 0;   // bumped by every opening and closing: a late step of an old one stops
};

namespace RoomExplorerLayout {
// The explorer's panel (hidden) with a configuration for every room of the house, under the HUD.
LocationExplorer& Build(Engine::GameObject& hud);
// Names the built-in player and the tests click.
std::string PlaceName(int slot);
std::string ContentName(int slot);
inline constexpr const char* kClose = "ExplorerClose";
inline constexpr const char* kQuestions[] = {"AskSelfEsteem", "AskRelationship", "AskOrigins"};
} // namespace RoomExplorerLayout

} // namespace SF
