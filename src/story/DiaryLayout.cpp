// The diary panel, laid out in world units of the 1920 x 1080 layout: a cream sheet with the
// career title in its dark band, the entry's picture on the left, its title and story on the
// right, the coach's hits and opportunities at the time under the picture, the page number and
// previous and next at the bottom; on the ending screen a skip on the last page and the credits
// sheet after it, in the house a close button. One focus ring over the buttons (arrows or the
// pad's cross, Return or A; Escape or B closes or skips).
#include "app/ui/Layout.h"
#include "story/Diary.h"
#include "story/PageSheet.h"

namespace SF {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {
using PageSheet::InkLabel;
constexpr Color kShade{0.12f, 0.11f, 0.14f, 0.8f};
} // namespace

DiaryManager& BuildDiaryPanel(GameObject& parent, DiaryManager::Where where, int order) {
    GameObject& host = Layout::Group(&parent, "Diary");
    auto* manager = host.AddComponent<DiaryManager>();
    manager->Mode = where;
    const bool ending = where == DiaryManager::Where::Ending;

    GameObject& panel = Layout::Group(&host, "DiaryPanel");
    manager->Panel = &panel;
    Layout::Card(panel, "Shade", {0, 0}, {19.2f, 10.8f}, kShade, order);

    GameObject& diary = Layout::Group(&panel, "DiaryPages");
    manager->Diary = &diary;
    manager->CareerTitle = &PageSheet::Sheet(diary, {0, 0}, {13.2f, 8.0f}, 1.2f, "CareerTitle", 0.52f,
                                             PageSheet::kGold, order + 1);

    Layout::Card(diary, "Frame", {-4.2f, 0.9f}, {3.4f, 3.4f}, PageSheet::kFrame, order + 2);
    GameObject& picture = Layout::Group(&diary, "Picture", {-4.2f, 0.9f});
    auto* image = picture.AddComponent<Engine::SpriteRenderer>();
    image->sortingOrder = order + 3;
    manager->Image = image;

    manager->Title = &InkLabel(diary, "EntryTitle", {1.6f, 2.1f}, 0.5f, 7.4f, order + 3);
    manager->Description = &InkLabel(diary, "EntryPlot", {1.6f, 0.3f}, 0.38f, 7.4f, order + 3);
    manager->Empty = &InkLabel(diary, "EmptyDiary", {0, 0.6f}, 0.44f, 10, order + 3);
    manager->HitsAndOpportunitiesTitle =
        &InkLabel(diary, "HitsOppTitle", {-4.2f, -1.35f}, 0.28f, 3.6f, order + 3);
    manager->Hits = &InkLabel(diary, "Hits", {-5.0f, -2.0f}, 0.46f, 1.4f, order + 3);
    InkLabel(diary, "HitsSlash", {-4.2f, -2.0f}, 0.46f, 0, order + 3).SetText("/");
    manager->Opportunities = &InkLabel(diary, "Opportunities", {-3.4f, -2.0f}, 0.46f, 1.4f, order + 3);
    manager->PageNumber = &InkLabel(diary, "PageNumber", {0, -3.3f}, 0.3f, 3, order + 3);

    Layout::ButtonParts previous = Layout::Button(
        diary, "DiaryPrevious", "<", {-5.4f, -3.3f}, {1.6f, 0.8f},
        [manager] { manager->PreviousAchievement(); }, order + 3);
    Layout::ButtonParts next = Layout::Button(
        diary, "DiaryNext", ">", {5.4f, -3.3f}, {1.6f, 0.8f}, [manager] { manager->NextAchievement(); },
        order + 3);
    manager->Previous = previous.button;
    manager->Next = next.button;
    std::vector<SpriteButton*> ring{previous.button, next.button};
    SpriteButton* cancel = nullptr;
    if (ending) {
        Layout::ButtonParts skipDiary = Layout::Button(
            diary, "DiarySkip", "", {3.4f, -3.3f}, {2.2f, 0.8f}, [manager] { manager->SkipTheDiary(); },
            order + 3);
        manager->SkipDiary = skipDiary.button;
        manager->Keyed.push_back({skipDiary.label, "SKIP"});
        ring.push_back(skipDiary.button);

        GameObject& credits = Layout::Group(&panel, "Credits");
        manager->Credits = &credits;
        Layout::Card(credits, "Sheet", {0, 0}, {13.2f, 8.0f}, PageSheet::kInk, order + 1);
        Engine::WorldText& text = Layout::Label(credits, "CreditsText", "", {0, 0.5f}, 0.44f, 11,
                                                Engine::TextAlignment::Center, order + 2);
        text.color = PageSheet::kSheet;
        manager->Keyed.push_back({&text, "CREDITS_TEXT"});
        Layout::ButtonParts skip = Layout::Button(
            credits, "CreditsSkip", "", {0, -3.0f}, {2.6f, 0.8f}, [manager] { manager->SkipPressed(); },
            order + 3);
        manager->Skip = skip.button;
        manager->Keyed.push_back({skip.label, "SKIP"});
        ring.push_back(skip.button);
        credits.SetActive(false);
    } else {
        Layout::ButtonParts close = Layout::Button(
            diary, "DiaryClose", "X", {6.2f, 3.4f}, {0.7f, 0.7f}, [manager] { manager->Close(); }, order + 4);
        manager->CloseDiary = close.button;
        ring.push_back(close.button);
        cancel = close.button;
    }
    manager->Controller = &Layout::FocusRing(panel, ring, cancel);
    panel.SetActive(false);
    return *manager;
}

} // namespace SF
