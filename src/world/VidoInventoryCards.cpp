// The match cards of Vido's inventory: each of the five shows its picture and name, lit while
// Vido holds it (the match spends a card by taking it from her); choosing a lit one tells what it
// does and where it is played.
#include "dialogue/I18n.h"
#include "world/VidoInventory.h"

namespace SF {

void VidoInventoryManager::DrawCards() {
    bool any = false;
    for (std::size_t c = 0; c < Cards.size(); ++c) {
        const bool held = HasCard(kCards[c]);
        any = any || held;
        if (Engine::WorldText* name = CardNames[c].Get()) name->SetText(BW::I18n::T(kCards[c]));
        if (SpriteButton* card = Cards[c].Get()) {
            card->EnableOrDisable(held);
            card->onClick = [this, c] { ExplainCard(c); };
        }
    }
    if (Engine::WorldText* explain = CardExplain.Get())
        explain->SetText(BW::I18n::T(any ? "INVENTORY_CARDS_HINT" : "INVENTORY_NO_CARDS"));
}

void VidoInventoryManager::ExplainCard(std::size_t card) {
    if (card >= kCards.size() || !HasCard(kCards[card])) return;
    if (Engine::WorldText* explain = CardExplain.Get())
        explain->SetText(BW::I18n::T(kCards[card]) + ": " +
                         BW::I18n::T(std::string("INVENTORY_CARD_") + kCards[card]));
}

} // namespace SF
