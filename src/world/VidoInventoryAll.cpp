/*
 * Turns the director's list of achievements into pages of quest cards. Opening the view and both
 * paging methods end in DrawPage, which brings jumpedCount into range, sets the paging buttons,
 * lets Page work out plain card contents and passes each to FillUpQuestOfAll. jumpedCount outlives
 * a closed view, so it opens again at the page it was left on. The list is fetched anew for each
 * draw, and a scene part whose Ref gives null is skipped.
 */
#include "world/VidoInventoryAll.h"

#include <algorithm>

#include "app/Hooks.h"
#include "app/root/SFManager.h"
#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/debug/Qologger.h"
#include "story/StoryOutcomeManager.h"

namespace SF {

using DramaturgTypes::SFAchievement;
using DramaturgTypes::SFAchievementType;

namespace {

constexpr float kCardCascade = 0.01f; // card i comes back i x this after the page is drawn

// Without the services it answers with a static empty list, so callers can hold the reference and
// need no null check of their own.
const std::vector<SFAchievement>& Achievements() {
    static const std::vector<SFAchievement> none;
    const DramaturgServices* director = DramaturgServices::I();
    return director ? director->Achievements : none;
}

// The picture of a task image name; "" when there is none.
std::string TaskImageId(const std::string& name) {
    const SFManager* root = SFManager::I();
    if (name.empty() || !root || !root->TaskImages) return {};
    // A failed lookup is logged and becomes an empty name, so one bad picture does not stop the
    // rest of the page from being drawn.
    try {
        return root->TaskImages->GetImageByName(name, root->Production).Image;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("VidoInventoryAll: ") + e.what());
        return {};
    }
}

void SetText(const Engine::Ref<Engine::WorldText>& text, const std::string& value) {
    if (Engine::WorldText* t = text.Get()) t->SetText(value);
}

} // namespace

std::vector<VidoInventoryAll::CardContent>
VidoInventoryAll::Page(const std::vector<SFAchievement>& achievements, int jumped, int pageLength) {
    // Each entry starts as a filler, and the loop writes only those that have a quest. The max
    // keeps a negative length from turning into a huge size in the cast.
    std::vector<CardContent> page(static_cast<std::size_t>(std::max(pageLength, 0)));
    const StoryOutcomeServices* score = StoryOutcomeServices::I();
    for (int i = 0; i < pageLength; ++i) {
        const int index = jumped + i;
        // With 9 quests, 4 cards and a page starting at 6, the indexes 6, 7 and 8 are filled and
        // the fourth card stays a filler.
        if (index < 0 || index >= static_cast<int>(achievements.size())) continue; // a filler
        const SFAchievement& a = achievements[static_cast<std::size_t>(index)];
        CardContent& card = page[static_cast<std::size_t>(i)];
        if (a.Description.empty()) {
            // Shown as an empty card, never with what the card showed on an earlier page.
            KX::Debugging::Qologger::LogWarning("QUESTS", "Quest without description!!!");
            continue;
        }
        card.Title = a.Description;
        card.Description = a.Plot.empty() ? "-" : a.Plot;
        card.Score = BW::I18n::T("COACH_SCORE_DESC", a.Hits, a.Opportunities);
        const int level = StoryOutcomeManager::GetLevelNormalized_0_6(a.Hits, a.Opportunities);
        card.State = score ? score->GetLabelForNormLevel(level) : std::string();
        card.ShortScore = std::to_string(a.Hits) + "/" + std::to_string(a.Opportunities);
        card.Image = a.Image; // a quest without a picture still shows its texts
        // The number counts through the whole list, not the page, and a quest without a
        // description still uses one up: if the third quest has none, the cards read 2, empty, 4.
        card.Number = index + 1;
        card.Type = a.Type;
    }
    return page;
}

void VidoInventoryAll::PrepareAllQuestsButton() {
    SetText(AllQuestsButtonText, BW::I18n::T("INVENTORY_ALL_QUESTS_OPEN"));
    // Drawing a page does not touch this button, so a quest completed later changes its state only
    // when this runs again.
    if (SpriteButton* button = AllQuestsButton.Get()) button->EnableOrDisable(!Achievements().empty());
}

void VidoInventoryAll::ShowAllAchievements() {
    SetText(AllQuestsTitle, BW::I18n::T("INVENTORY_ALL_QUESTS"));
    // Opened from the inventory the panel stays under the view; from the mental-state panel
    // there is no inventory to come back to, so it stays closed.
    if (!ComingFromMentalState)
        if (Engine::GameObject* panel = VidoInventoryExplorerPanel.Get()) panel->SetActive(true);
    // The page is drawn while the view may still be hidden, so it appears with its new contents.
    DrawPage();
    if (Engine::GameObject* view = AllQuestsPanel.Get()) view->SetActive(true);
}

void VidoInventoryAll::DrawPage() {
    const std::vector<SFAchievement>& achievements = Achievements();
    const int count = static_cast<int>(achievements.size());
    const int length = static_cast<int>(AllQuests.size());
    // A page left past the end (the story started again in this run) goes back to the last one.
    const int step = PageStep(length);
    // The integer division rounds the last index down to a multiple of the step: 9 quests with
    // step 2 give 8 / 2 * 2 = 8, so a start of 20 becomes 8. The step is at least 1, which keeps
    // the division valid even without cards, and the inner max keeps the upper bound from going
    // below 0 for an empty list.
    jumpedCount = std::clamp(jumpedCount, 0, std::max(0, (count - 1) / step * step));
    if (SpriteButton* previous = AllQuestsPrevious.Get()) {
        previous->gameObject().SetActive(HasPreviousPage(jumpedCount));
        previous->EnableOrDisable(HasPreviousPage(jumpedCount));
    }
    if (SpriteButton* next = AllQuestsNext.Get()) {
        // Next stays only while quests remain beyond the last card: with 4 cards and 9 quests, a
        // start of 4 leaves 5 and shows it, a start of 6 leaves 3 and hides it.
        next->gameObject().SetActive(HasNextPage(length, count, jumpedCount));
        next->EnableOrDisable(HasNextPage(length, count, jumpedCount));
    }
    const std::vector<CardContent> page = Page(achievements, jumpedCount, length);
    for (std::size_t i = 0; i < AllQuests.size(); ++i) {
        QuestCard& card = AllQuests[i];
        // The page was made with one entry per card, so the same index is valid in both.
        FillUpQuestOfAll(card, page[i]);
        Engine::GameObject* root = card.Root.Get();
        if (!root) continue;
        root->SetActive(false);
        Engine::Ref<Engine::GameObject> back = root;
        // The callback runs later, so it holds a Ref and looks the card up again instead of
        // trusting a pointer taken now. Card 3 comes back after 0.03, and fillers come back too.
        Engine::Tweens().DelayedCall(kCardCascade * static_cast<float>(i), [back] {
            if (Engine::GameObject* r = back.Get()) r->SetActive(true);
        });
    }
}

void VidoInventoryAll::FillUpQuestOfAll(QuestCard& card, const CardContent& content) {
    SetText(card.Title, content.Title);
    SetText(card.Description, content.Description);
    SetText(card.Score, content.Score);
    SetText(card.State, content.State);
    SetText(card.ShortScore, content.ShortScore);
    SetText(card.Number, content.Number > 0 ? std::to_string(content.Number) : std::string());
    if (Engine::WorldText* number = card.Number.Get()) number->gameObject().SetActive(content.Number > 0);
    if (Engine::SpriteRenderer* picture = card.Picture.Get()) {
        const std::string image = TaskImageId(content.Image);
        // The name is assigned even when it is empty, so the picture of an earlier quest does not
        // stay behind on the hidden renderer.
        picture->sprite = image;
        picture->gameObject().SetActive(!image.empty());
    }
    if (Engine::SpriteRenderer* back = card.Background.Get()) {
        switch (content.Type) {
        case SFAchievementType::QUEST:
            back->color = AchievementQuest;
            break;
        case SFAchievementType::MATCH:
            back->color = AchievementMatch;
            break;
        case SFAchievementType::SPECIAL:
            back->color = AchievementSpecial;
            break;
        // An empty card looks empty, not like the quest it showed before.
        case SFAchievementType::FILLER:
            back->color = AchievementFiller;
            break;
        }
    }
}

void VidoInventoryAll::PreviousPageOnAll() {
    // The button's own condition is tested again, so a call from elsewhere cannot page before the
    // start.
    if (!HasPreviousPage(jumpedCount)) return;
    jumpedCount = std::max(0, jumpedCount - PageStep(static_cast<int>(AllQuests.size())));
    DrawPage();
}

void VidoInventoryAll::NextPageOnAll() {
    const int length = static_cast<int>(AllQuests.size());
    // The count is read afresh here, so the test follows the list as it is now and not as it was
    // when the page was drawn. With 4 cards the start then moves by 2: quests 1 to 4 are followed
    // by 3 to 6.
    if (!HasNextPage(length, static_cast<int>(Achievements().size()), jumpedCount)) return;
    jumpedCount += PageStep(length);
    DrawPage();
}

void VidoInventoryAll::CloseAllQuests() {
    // The flag is copied first because it is cleared below, before the callback is considered.
    const bool back = ComingFromMentalState;
    if (back)
        if (Engine::GameObject* panel = VidoInventoryExplorerPanel.Get()) panel->SetActive(false);
    HideAllQuests();
    ComingFromMentalState = false;
    if (back && BackToMentalState) {
        // The callback is moved out and the member emptied before the call, so it runs once per
        // closing and may itself set a new callback or open the view again. The explicit nullptr
        // matters because a moved-from function has no guaranteed state.
        std::function<void()> then = std::move(BackToMentalState);
        BackToMentalState = nullptr;
        then();
    }
}

// ComingFromMentalState and BackToMentalState are left as they are, so hiding the view this way
// does not run the callback.
void VidoInventoryAll::HideAllQuests() {
    if (Engine::GameObject* view = AllQuestsPanel.Get()) view->SetActive(false);
}

bool VidoInventoryAll::AllQuestsShowing() const {
    const Engine::GameObject* view = AllQuestsPanel.Get();
    return view && view->activeSelf();
}

} // namespace SF
