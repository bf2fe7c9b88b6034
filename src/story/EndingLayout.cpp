// The ending screen, laid out in world units of the 1920 x 1080 layout: the ending's title in a
// dark band, its picture on the left and its text on the right, the score's summary below, and
// one button on to the diary (focused, so Return or the pad's A reads on). The diary of the
// ending (with its credits) is built beside it.
#include "app/ui/Layout.h"
#include "story/Diary.h"
#include "story/Ending.h"

namespace SF {

using Engine::Color;
using Engine::GameObject;

namespace {
constexpr int kOrder = 60; // over the cut scene's tableau, under the settings screen
constexpr Color kSheet{1.0f, 0.96f, 0.88f, 1};
constexpr Color kInk{0.12f, 0.11f, 0.14f, 1};
constexpr Color kGold{0.98f, 0.76f, 0.2f, 1};
constexpr Color kFrame{0.93f, 0.86f, 0.74f, 1};
} // namespace

EndingScreen& BuildEndingScreen(GameObject& parent) {
    GameObject& host = Layout::Group(&parent, "Ending");
    auto* screen = host.AddComponent<EndingScreen>();

    GameObject& panel = Layout::Group(&host, "EndingPanel");
    screen->Panel = &panel;
    Layout::Card(panel, "Back", {0, 0}, {19.2f, 10.8f}, kInk, kOrder);
    Layout::Card(panel, "Sheet", {0, -0.2f}, {14.4f, 8.6f}, kSheet, kOrder + 1);
    Layout::Card(panel, "Band", {0, 3.5f}, {14.4f, 1.2f}, kInk, kOrder + 2);
    Engine::WorldText& title = Layout::Label(panel, "EndingTitle", "", {0, 3.5f}, 0.56f, 13,
                                             Engine::TextAlignment::Center, kOrder + 3);
    title.color = kGold;
    screen->Title = &title;

    Layout::Card(panel, "Frame", {-4.9f, 1.3f}, {3.0f, 3.0f}, kFrame, kOrder + 2);
    GameObject& picture = Layout::Group(&panel, "EndingPicture", {-4.9f, 1.3f});
    auto* image = picture.AddComponent<Engine::SpriteRenderer>();
    image->sortingOrder = kOrder + 3;
    screen->Image = image;

    auto ink = [&panel](const char* name, Engine::Vec2 at, float size, float width) -> Engine::WorldText& {
        Engine::WorldText& text =
            Layout::Label(panel, name, "", at, size, width, Engine::TextAlignment::Center, kOrder + 3);
        text.color = kInk;
        return text;
    };
    screen->Text = &ink("EndingText", {1.7f, 1.3f}, 0.4f, 8.6f);
    screen->FeedbackTitle = &ink("ScoreTitle", {0, -0.85f}, 0.38f, 12);
    screen->Feedback = &ink("Score", {0, -2.2f}, 0.32f, 12);

    Layout::ButtonParts read = Layout::Button(
        panel, "EndingReadDiary", "", {0, -3.75f}, {4.2f, 0.8f}, [screen] { screen->ToDiary(); }, kOrder + 3);
    screen->ReadDiary = read.button;
    screen->ReadDiaryLabel = read.label;
    screen->Controller = &Layout::FocusRing(panel, {read.button}, nullptr);
    panel.SetActive(false);

    screen->Diary = &BuildDiaryPanel(host, DiaryManager::Where::Ending, kOrder + 10);
    return *screen;
}

} // namespace SF
