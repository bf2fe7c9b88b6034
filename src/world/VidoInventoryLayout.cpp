// The parts of Vido's inventory panel and the HUD button that opens it: a row of object widgets
// (each a picture button that asks the narrator, a name, a drop button and the remark), the news
// entry in the third widget, the five cards (picture and name), the line that explains the chosen
// card, the latest quests with the button to all of them, and the close button. One focus ring
// runs over every button, so mouse, keys and pad all reach them.
#include "app/ui/Layout.h"
#include "world/VidoInventory.h"
#include "world/WorldManager.h"

namespace SF::VidoInventoryLayout {

using Engine::GameObject;
using Engine::Vec2;

namespace {
constexpr int kOrder = Layout::kPanel - 10; // over the house, under the settings screen
constexpr int kWidgets = 6;
const Engine::Color kBack{0.13f, 0.11f, 0.17f, 0.96f};
const Engine::Color kWidgetBack{0.24f, 0.2f, 0.3f, 1};
const Engine::Color kCardInk{0.12f, 0.12f, 0.14f, 1};
// Paired by index with VidoInventoryManager::kCards, so both must keep the same order and length;
// a change in one alone would give cards the wrong picture or read past the end.
constexpr std::array<const char*, 5> kCardPictures = {"cards/energy_bonus", "cards/friendly_referee",
                                                      "cards/invincible_30", "cards/soft_rivals",
                                                      "cards/magic_milk"};
} // namespace

// The button callbacks keep the manager's pointer, so the component has to outlive them.
void Build(GameObject& hud, WorldManager& world) {
    GameObject& host = Layout::Group(&hud, "Inventory");
    auto* manager = host.AddComponent<VidoInventoryManager>();

    // The button hangs under the HUD and not under the panel, so hiding the panel leaves it in
    // place to open the inventory again.
    Layout::ButtonParts open = Layout::Button(hud, "InventoryButton", "INVENTORY", {5.1f, -4.85f},
                                              {2.8f, 0.7f}, [manager] { manager->ShowWithDrop(); });
    open.button->PressedSoundID = "PRESSED";
    world.InventoryLabel = open.label;

    GameObject& panel = Layout::Group(&host, "InventoryPanel");
    Layout::Card(panel, "Back", {0, 0}, {15.6f, 9.4f}, kBack, kOrder);
    manager->Panel = &panel;
    manager->Description = &Layout::Label(panel, "Description", "", {0, 4.1f}, 0.32f, 14,
                                          Engine::TextAlignment::Center, kOrder + 1);
    // The section titles start at the panel's left margin (a label left-aligns inside its width).
    manager->ItemsTitle = &Layout::Label(panel, "ItemsTitle", "", {-4.4f, 3.4f}, 0.36f, 5.4f,
                                         Engine::TextAlignment::Left, kOrder + 1);
    manager->ItemsExplain = &Layout::Label(panel, "ItemsExplain", "", {0, -0.4f}, 0.26f, 14,
                                           Engine::TextAlignment::Center, kOrder + 1);

    std::vector<SpriteButton*> ring;
    for (int i = 0; i < kWidgets; ++i) {
        VidoInventoryManager::Item item;
        // The centres run from -6.25 to 6.25 in steps of 2.5, so widgets 2.3 wide leave gaps of
        // 0.2.
        const Vec2 at{-6.25f + 2.5f * static_cast<float>(i), 1.7f};
        GameObject& root = Layout::Group(&panel, "Item" + std::to_string(i), at);
        Layout::Card(root, "Back", {0, 0}, {2.3f, 3.2f}, kWidgetBack, kOrder + 1);
        // The index is captured by value, so each button keeps its own. It matches the widget's
        // place in InventoryItems because the items are appended in the same order.
        Layout::ButtonParts picture = Layout::Button(
            root, "ItemButton", "", {0, 0.55f}, {1.6f, 1.6f}, [manager, i] { manager->DoChat(i); },
            kOrder + 2);
        item.Root = &root;
        item.Button = picture.button;
        item.Name = &Layout::Label(root, "Name", "", {0, -0.5f}, 0.24f, 2.2f, Engine::TextAlignment::Center,
                                   kOrder + 2);
        ring.push_back(picture.button);
        // The news widget gets no drop button: its Drop and DropLabel stay unset, so code that
        // walks over the widgets must test them before use.
        if (i != VidoInventoryManager::kNewsWidget) {
            Layout::ButtonParts drop =
                Layout::Button(root, "DropButton", "DROP", {0, -1.2f}, {1.8f, 0.5f}, {}, kOrder + 2);
            item.Drop = drop.button;
            item.DropLabel = drop.label;
            ring.push_back(drop.button);
        }
        // The remark is 4 wide over a widget of 2.3 and reaches across its neighbours, so it lies
        // a layer above their buttons. It starts hidden.
        Engine::WorldText& remark =
            Layout::Label(root, "Remark", "", {0, 2.2f}, 0.24f, 4, Engine::TextAlignment::Center, kOrder + 3);
        remark.gameObject().SetActive(false);
        item.Remark = &remark;
        manager->InventoryItems.push_back(item);
    }

    manager->CardsTitle = &Layout::Label(panel, "CardsTitle", "", {-4.4f, -1.0f}, 0.36f, 5.4f,
                                         Engine::TextAlignment::Left, kOrder + 1);
    for (std::size_t c = 0; c < VidoInventoryManager::kCards.size(); ++c) {
        const std::string id = VidoInventoryManager::kCards[c];
        // No action is given here because DrawCards assigns onClick each time it draws the cards.
        // The centres run from -6 to 6 in steps of 3, with gaps of 0.2.
        Layout::ButtonParts card = Layout::Button(
            panel, "Card_" + id, "", {-6 + 3 * static_cast<float>(c), -1.75f}, {2.8f, 0.9f}, {}, kOrder + 2);
        // The picture and the name are children of the button, so their positions count from its
        // centre and they are shown and hidden together with it.
        Engine::SpriteRenderer& picture = Layout::Card(card.button->gameObject(), "Picture", {-0.95f, 0},
                                                       {0.72f, 0.72f}, Engine::Color::White(), kOrder + 3);
        picture.sprite = kCardPictures[c];
        manager->CardNames[c] = &Layout::Label(card.button->gameObject(), "Name", "", {0.35f, 0}, 0.2f, 1.8f,
                                               Engine::TextAlignment::Center, kOrder + 3);
        manager->CardNames[c]->color = kCardInk;
        manager->Cards[c] = card.button;
        ring.push_back(card.button);
    }
    manager->CardExplain = &Layout::Label(panel, "CardExplain", "", {0, -2.45f}, 0.24f, 14.6f,
                                          Engine::TextAlignment::Center, kOrder + 1);

    manager->QuestTitle = &Layout::Label(panel, "QuestTitle", "", {-4.4f, -3.0f}, 0.36f, 5.4f,
                                         Engine::TextAlignment::Left, kOrder + 1);
    for (int q = 0; q < VidoInventoryManager::kLatestQuests; ++q) {
        // Three quests to a row: q = 4 gives column 1 and row 1, which is x = 0 and y = -4.05.
        const Vec2 at{-4.6f + 4.6f * static_cast<float>(q % 3), -3.55f - 0.5f * static_cast<float>(q / 3)};
        manager->QuestPlaceholders.push_back(&Layout::Label(panel, "Quest" + std::to_string(q), "", at, 0.24f,
                                                            4.4f, Engine::TextAlignment::Center, kOrder + 1));
    }
    // The handler is the one inherited from VidoInventoryAll, which draws the page before it shows
    // the view.
    Layout::ButtonParts all = Layout::Button(
        panel, "AllQuestsButton", "", {5.7f, -3.0f}, {3.2f, 0.55f},
        [manager] { manager->ShowAllAchievements(); }, kOrder + 2);
    manager->AllQuestsButton = all.button;
    manager->AllQuestsButtonText = all.label;
    ring.push_back(all.button);

    Layout::ButtonParts close = Layout::Button(
        panel, "InventoryClose", "X", {7.3f, 4.2f}, {0.7f, 0.7f}, [manager] { manager->Close(); },
        kOrder + 2);
    manager->PanelClose = close.button;
    ring.push_back(close.button);
    // The ring follows the order in which the buttons were added: each widget's picture and then
    // its drop button, the cards, the button to all quests and the close button. A new button has
    // to be added to the list before this call to be reached.
    Layout::FocusRing(panel, ring, close.button);
    panel.SetActive(false);
    // The same panel is held under a second name for the base class. Without it,
    // ShowAllAchievements and CloseAllQuests would skip showing and hiding the inventory.
    manager->VidoInventoryExplorerPanel = &panel;
    // The view goes under the host, beside the inventory panel, so it can show while that panel is
    // hidden. Its backing at kOrder + 5 lies above the highest layer used here, kOrder + 3.
    VidoInventoryAllLayout::Build(host, *manager, kOrder + 5);
}

} // namespace SF::VidoInventoryLayout
