// The inventory's view of every completed quest, one page of cards at a time (the base of
// Vido's inventory panel). Each card shows a quest's title, plot, the coach's score in it and its
// outcome label; a page that runs out of quests is filled with empty cards. The previous and next
// buttons move by half a page, so the last quests of one page open the next.
//
// The coach's mental-state panel opens the same view for its score explanation
// (ComingFromMentalState): closing it then gives the screen back to that panel.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "story/StoryTypes.h"

namespace SF {

class VidoInventoryAll : public Engine::Component {
  public:
    // One quest card of a page.
    struct QuestCard {
        Engine::Ref<Engine::GameObject> Root;
        Engine::Ref<Engine::SpriteRenderer> Background, Picture;
        Engine::Ref<Engine::WorldText> Title, Description, Score, State, ShortScore, Number;
    };
    // What one card shows; a filler shows nothing.
    struct CardContent {
        std::string Title, Description, Score, State, ShortScore, Image;
        int Number = 0; // 1-based; 0 for none
        DramaturgTypes::SFAchievementType Type = DramaturgTypes::SFAchievementType::FILLER;
    };

    Engine::Ref<Engine::GameObject> VidoInventoryExplorerPanel; // the inventory panel
    Engine::Ref<Engine::WorldText> AllQuestsButtonText;
    Engine::Ref<SpriteButton> AllQuestsButton;
    Engine::Ref<Engine::GameObject> AllQuestsPanel;
    Engine::Ref<Engine::WorldText> AllQuestsTitle;
    Engine::Ref<SpriteButton> AllQuestsPrevious, AllQuestsNext, AllQuestsClose;
    std::vector<QuestCard> AllQuests;
    Engine::Color AchievementQuest{0.3f, 0.42f, 0.62f, 1}, AchievementMatch{0.62f, 0.36f, 0.26f, 1},
        AchievementSpecial{0.5f, 0.34f, 0.6f, 1}, AchievementFiller{0.2f, 0.18f, 0.25f, 1};
    bool ComingFromMentalState = false; // set by the mental-state panel before it opens the view
    int jumpedCount = 0;                // index of the first quest on the page
    // Run when a view opened from the mental-state panel closes (that panel shows itself again).
    std::function<void()> BackToMentalState;

    // The page starts after `jumped` quests of `count`; pages hold `pageLength` cards.
    static bool HasPreviousPage(int jumped) { return jumped > 0; }
    static bool HasNextPage(int pageLength, int count, int jumped) { return pageLength < count - jumped; }
    // The step of the paging buttons: half a page, at least one quest.
    static int PageStep(int pageLength) { return pageLength / 2 > 0 ? pageLength / 2 : 1; }
    // The cards of the page that starts at `jumped`, one per card of `pageLength`.
    static std::vector<CardContent> Page(const std::vector<DramaturgTypes::SFAchievement>& achievements,
                                         int jumped, int pageLength);

    // Every card of the view is drawn from the story's completed quests.
    void ShowAllAchievements();
    void PreviousPageOnAll();
    void NextPageOnAll();
    void CloseAllQuests();
    void FillUpQuestOfAll(QuestCard& card, const CardContent& content);
    // The inventory's opening: the view's button, enabled only once a quest is completed.
    void PrepareAllQuestsButton();
    // The view hidden without closing anything else (the inventory redraws).
    void HideAllQuests();
    bool AllQuestsShowing() const;

  private:
    void DrawPage();
};

} // namespace SF

namespace SF::VidoInventoryAllLayout {
// The view (hidden) over the inventory panel, with its own focus ring, under `host`.
void Build(Engine::GameObject& host, VidoInventoryAll& view, int sortingOrder);
} // namespace SF::VidoInventoryAllLayout
