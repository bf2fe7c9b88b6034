// The ending screen, laid out in world units of the 1920 x 1080 layout: the ending's title in a
// dark band, its picture on the left and its text on the right, the score's summary below, and
// one button on to the diary (focused, so Return or the pad's A reads on). The diary of the
// ending (with its credits) is built beside it.
#include "app/ui/Layout.h"
#include "story/Diary.h"
#include "story/Ending.h"
#include "story/PageSheet.h"

namespace SF {

using Engine::Color;
using Engine::GameObject;

namespace {
constexpr int kOrder = 60; // over the cut scene's tableau, under the settings screen
} // namespace

EndingScreen& BuildEndingScreen(GameObject& parent) {
    GameObject& host = Layout::Group(&parent, "Ending");
    auto* screen = host.AddComponent<EndingScreen>();

    GameObject& panel = Layout::Group(&host, "EndingPanel");
    screen->Panel = &panel;
    Layout::Card(panel, "Back", {0, 0}, {19.2f, 10.8f}, PageSheet::kInk, kOrder);
    screen->Title = &PageSheet::Sheet(panel, {0, -0.2f}, {14.4f, 8.6f}, 1.2f, "EndingTitle", 0.56f,
                                      PageSheet::kGold, kOrder + 1);

    Layout::Card(panel, "Frame", {-4.9f, 1.3f}, {3.0f, 3.0f}, PageSheet::kFrame, kOrder + 2);
    GameObject& picture = Layout::Group(&panel, "EndingPicture", {-4.9f, 1.3f});
    auto* image = picture.AddComponent<Engine::SpriteRenderer>();
    image->sortingOrder = kOrder + 3;
    screen->Image = image;

    screen->Text = &PageSheet::InkLabel(panel, "EndingText", {1.7f, 1.3f}, 0.4f, 8.6f, kOrder + 3);
    screen->FeedbackTitle = &PageSheet::InkLabel(panel, "ScoreTitle", {0, -0.85f}, 0.38f, 12, kOrder + 3);
    screen->Feedback = &PageSheet::InkLabel(panel, "Score", {0, -2.2f}, 0.32f, 12, kOrder + 3);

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
