// Vido's inventory panel in the house: what she holds (drop it into the room she stands in, or
// ask the narrator about it), the five match cards she holds (each explained when chosen), her
// latest completed quests and the paged view of all of them (VidoInventoryAll).
// Its parts are made by VidoInventoryLayout.cpp; the objects' snapshot at a quest's start and the
// rollback at its restart are the world model's (WorldState).
//
// Widgets: widget 2 is the news entry; the objects fill the others in order (0, 1, 3, 4, ...).
// Every object widget is hidden before a draw, so none left from an earlier draw can drop an
// object Vido no longer holds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "story/StoryTypes.h"
#include "world/VidoInventoryAll.h"

namespace SF {

class InventoryObject;

class VidoInventoryManager final : public VidoInventoryAll {
  public:
    static constexpr int kNewsWidget = 2;
    static constexpr int kLatestQuests = 6;
    static constexpr float kRemarkHidesAfter = 2.0f;
    // The narrator's remarks on objects (INVENTORY_ID set) and the panel's description.
    static inline const std::string ItemReactions = "Item Reactions";
    static inline const std::string Label = "Inventory Labels/DESCRIPTION";

    struct Item {
        Engine::Ref<Engine::GameObject> Root;
        Engine::Ref<SpriteButton> Button, Drop;
        Engine::Ref<Engine::WorldText> Name, Remark, DropLabel;
        InventoryObject* Object = nullptr;
    };

    static VidoInventoryManager* I() { return instance_.Get(); }

    Engine::Ref<Engine::GameObject> Panel;
    Engine::Ref<Engine::WorldText> Description, ItemsTitle, ItemsExplain, CardsTitle, QuestTitle;
    std::vector<Item> InventoryItems;
    // ENERGY_BONUS, FRIENDLY_REFEREE, INVINCIBLE_30, SOFT_RIVALS, MAGIC_MILK.
    std::array<Engine::Ref<SpriteButton>, 5> Cards;
    std::array<Engine::Ref<Engine::WorldText>, 5> CardNames;
    Engine::Ref<Engine::WorldText> CardExplain; // what the chosen card does
    std::vector<Engine::Ref<Engine::WorldText>> QuestPlaceholders;
    Engine::Ref<SpriteButton> PanelClose;

    std::optional<WorldLocationName> focusedLocation; // where a drop lands
    bool showing = false;
    bool answering = false;

    static constexpr std::array<const char*, 5> kCards = {"ENERGY_BONUS", "FRIENDLY_REFEREE", "INVINCIBLE_30",
                                                          "SOFT_RIVALS", "MAGIC_MILK"};
    // The card is Vido's to play.
    static bool HasCard(const char* id);
    static bool HasInvincible30() { return HasCard("INVINCIBLE_30"); }
    static bool HasEnergyBonus() { return HasCard("ENERGY_BONUS"); }
    static bool HasFriendlyReferee() { return HasCard("FRIENDLY_REFEREE"); }
    static bool HasMagicMilk() { return HasCard("MAGIC_MILK"); }
    static bool HasSoftRivals() { return HasCard("SOFT_RIVALS"); }
    // A drop may land there: a room nobody owns, or Vido's, or one whose owner is elsewhere.
    static bool DropAllowedAt(std::optional<WorldLocationName> where);

    // From the house: the drop lands where Vido last was (in the house scene only).
    void ShowWithDrop();
    void ShowNoDrop();
    void DoShow(std::optional<WorldLocationName> whereToDrop);
    void DrawInventory();
    // The card buttons lit for the cards Vido holds, and the cards' line back to its hint.
    void DrawCards();
    // The card's name and what it does in a match, on the cards' line.
    void ExplainCard(std::size_t card);
    void Close();
    void DropObject(InventoryObject& object);
    // The narrator's remark on the widget's object, shown in its balloon.
    void DoChat(int index);
    // The same remark's lines, without showing them.
    static std::vector<std::string> AskItem(const std::string& itemId);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static inline Engine::Ref<VidoInventoryManager> instance_;
    bool duplicate_ = false;
};

} // namespace SF

namespace SF {
class WorldManager;
}
namespace SF::VidoInventoryLayout {
// The panel (hidden) and its HUD button, under the house's HUD.
void Build(Engine::GameObject& hud, WorldManager& world);
} // namespace SF::VidoInventoryLayout
