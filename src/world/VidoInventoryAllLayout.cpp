// The parts of the inventory's all-quests view: four quest cards in a row (picture, number,
// title, plot, score, outcome label and short score), the previous and next buttons and the
// close button, on a panel drawn over the inventory. One focus ring runs over its buttons; the
// close button also takes the cancel action.
#include "app/ui/Layout.h"
#include "world/VidoInventoryAll.h"

namespace SF::VidoInventoryAllLayout {

using Engine::GameObject;
using Engine::Vec2;

namespace {
// This count becomes the size of AllQuests, which the view uses as its page length; four cards
// make the paging step 2.
constexpr int kCards = 4;
constexpr float kCardWidth = 3.4f;
constexpr float kCardHeight = 6.4f;
const Engine::Color kBack{0.1f, 0.09f, 0.13f, 1};
const Engine::Color kPale{0.95f, 0.92f, 0.86f, 1};
const Engine::Color kAccent{1, 0.78f, 0.4f, 1};
} // namespace

// Cards are appended to view.AllQuests, so this must run once per view; a second run would double
// the page length.
void Build(GameObject& host, VidoInventoryAll& view, int order) {
    GameObject& panel = Layout::Group(&host, "AllQuestsPanel");
    // The layers rise from here: the backing at order, the title and card backs one above it, and
    // the pictures, card texts and buttons two above.
    Layout::Card(panel, "Back", {0, 0}, {15.6f, 9.4f}, kBack, order);
    view.AllQuestsPanel = &panel;
    view.AllQuestsTitle =
        &Layout::Label(panel, "Title", "", {0, 4.1f}, 0.42f, 12, Engine::TextAlignment::Center, order + 1);

    for (int i = 0; i < kCards; ++i) {
        VidoInventoryAll::QuestCard card;
        // The centres fall at -5.7, -1.9, 1.9 and 5.7. Cards 3.4 wide leave gaps of 0.4, and the
        // row ends at 7.4 on each side, inside the panel's 7.8.
        const Vec2 at{-5.7f + 3.8f * static_cast<float>(i), -0.1f};
        GameObject& root = Layout::Group(&panel, "Quest" + std::to_string(i), at);
        card.Root = &root;
        // The filler colour is only the starting state; each drawn page sets it again from the
        // quest's type.
        card.Background =
            &Layout::Card(root, "Back", {0, 0}, {kCardWidth, kCardHeight}, view.AchievementFiller, order + 1);
        Engine::SpriteRenderer& picture =
            Layout::Card(root, "Picture", {0, 2.0f}, {1.7f, 1.7f}, Engine::Color::White(), order + 2);
        card.Picture = &picture;
        card.Number = &Layout::Label(root, "Number", "", {-1.4f, 2.85f}, 0.3f, 0, Engine::TextAlignment::Left,
                                     order + 2);
        // The number and the outcome label share the accent colour, which sets them apart from the
        // paler plot text.
        card.Number->color = kAccent;
        card.Title = &Layout::Label(root, "Title", "", {0, 0.75f}, 0.28f, kCardWidth - 0.3f,
                                    Engine::TextAlignment::Center, order + 2);
        card.Description = &Layout::Label(root, "Description", "", {0, -0.35f}, 0.2f, kCardWidth - 0.3f,
                                          Engine::TextAlignment::Center, order + 2);
        card.Description->color = kPale;
        card.Score = &Layout::Label(root, "Score", "", {0, -1.75f}, 0.2f, kCardWidth - 0.3f,
                                    Engine::TextAlignment::Center, order + 2);
        card.State = &Layout::Label(root, "State", "", {0, -2.35f}, 0.24f, kCardWidth - 0.3f,
                                    Engine::TextAlignment::Center, order + 2);
        card.State->color = kAccent;
        card.ShortScore = &Layout::Label(root, "ShortScore", "", {1.3f, 2.85f}, 0.3f, 0,
                                         Engine::TextAlignment::Right, order + 2);
        // The card is copied into the list, so its parts have to be set before this line; later
        // changes to the local would not reach the view.
        view.AllQuests.push_back(card);
    }

    // The three callbacks copy this pointer, so the view must stay at the same address for as long
    // as its buttons can be pressed.
    VidoInventoryAll* self = &view;
    Layout::ButtonParts previous = Layout::Button(
        panel, "AllQuestsPrevious", "<", {-1.2f, -4.0f}, {1.6f, 0.7f}, [self] { self->PreviousPageOnAll(); },
        order + 2);
    Layout::ButtonParts next = Layout::Button(
        panel, "AllQuestsNext", ">", {1.2f, -4.0f}, {1.6f, 0.7f}, [self] { self->NextPageOnAll(); },
        order + 2);
    Layout::ButtonParts close = Layout::Button(
        panel, "AllQuestsClose", "X", {7.3f, 4.2f}, {0.7f, 0.7f}, [self] { self->CloseAllQuests(); },
        order + 2);
    view.AllQuestsPrevious = previous.button;
    view.AllQuestsNext = next.button;
    view.AllQuestsClose = close.button;
    // The ring needs the finished buttons, so it comes after all three. It lists next before
    // previous, although previous stands on the left.
    Layout::FocusRing(panel, {next.button, previous.button, close.button}, close.button);
    // The whole view starts hidden, and ShowAllAchievements turns it on once a page is drawn.
    panel.SetActive(false);
}

} // namespace SF::VidoInventoryAllLayout
