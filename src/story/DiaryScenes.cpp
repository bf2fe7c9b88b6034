// Where the news, the diary and the ending appear: the house's HUD gets a NEWS button (with the
// unread marker; Q or the pad's left shoulder) and a DIARY button (E or the right shoulder), the
// inventory's news entry opens the same page, and the cut-scene scene gets the ending screen.
// The built-in player reads the news and the diary in the house, and reads through an ending.
#include "story/DiaryScenes.h"

#include <memory>
#include <utility>

#include "app/Hooks.h"
#include "app/root/SFManager.h"
#include "app/scenes/AutoPlayer.h"
#include "app/ui/Layout.h"
#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "story/Diary.h"
#include "story/Ending.h"
#include "story/News.h"

namespace SF {

namespace {

constexpr Engine::Vec2 kNewsAt{2.1f, -4.85f}, kDiaryAt{-0.9f, -4.85f}, kButtonSize{2.8f, 0.7f};
constexpr int kButtonOrder = 30; // over the rooms they overlap, so a click lands on the button

// HUD labels written from their keys once the story's strings are ready.
class HudLabels final : public Engine::Component {
  public:
    std::vector<Layout::KeyedLabel> Labels;

  protected:
    void Update() override {
        if (written_ || !SFManager::ThisAndStorySetupped()) return;
        written_ = true;
        for (const Layout::KeyedLabel& keyed : Labels)
            if (Engine::WorldText* label = keyed.label.Get()) label->SetText(BW::I18n::T(keyed.key));
    }

  private:
    bool written_ = false;
};

void AddToHouse() {
    Engine::GameObject* hud = Engine::GameObject::Find("HUD");
    if (!hud) {
        Engine::Log::Warning("News and diary: the house has no HUD; they are not shown");
        return;
    }
    NewsManager& news = BuildNewsPage(*hud, kNewsAt + Engine::Vec2{1.3f, 0.3f});
    if (Engine::GameObject* close = Engine::GameObject::Find("InventoryClose"))
        news.HiddenWhileShowing = close;
    DiaryManager& diary = BuildDiaryPanel(*hud, DiaryManager::Where::House, Layout::kPanel - 6);

    auto* labels = hud->AddComponent<HudLabels>();
    Layout::ButtonParts newsButton = Layout::Button(
        *hud, "NewsButton", "NEWS", kNewsAt, kButtonSize, [&news] { news.Show(); }, kButtonOrder);
    Layout::ButtonParts diaryButton = Layout::Button(
        *hud, "DiaryButton", "DIARY", kDiaryAt, kButtonSize, [&diary] { diary.Open(); }, kButtonOrder);
    for (const Layout::ButtonParts& b : {newsButton, diaryButton})
        b.button->PressedSoundID = "PRESSED";
    labels->Labels = {{newsButton.label, "NEWS"}, {diaryButton.label, "DIARY"}};

    // The house map's keys and pad buttons reach them too.
    if (Engine::GameObject* map = Engine::GameObject::Find("HouseMap"))
        if (auto* context = map->GetComponent<BW::InputReactionConfig>()) {
            context->AddReaction(
                {.FiringEvent = BW::InputTypeEvent::FIRE_LEFT, .LaunchedSpriteButton = newsButton.button});
            context->AddReaction(
                {.FiringEvent = BW::InputTypeEvent::FIRE_RIGHT, .LaunchedSpriteButton = diaryButton.button});
        }
}

// ---- the built-in player

// The steps' own record; `wants` is what the current step asks the house's player to do.
struct Reading {
    enum class Want { Nothing, News, Diary };
    bool newsRead = false, diaryRead = false;
    Want wants = Want::Nothing;
};

std::shared_ptr<Reading>& Read() {
    static std::shared_ptr<Reading> reading = std::make_shared<Reading>();
    return reading;
}

bool InHouse() {
    return Engine::Scenes::ActiveSceneName() == "World";
}

// One reading of a page in the house: its opening button, the button pressed while it shows
// (through every item or page) and its close button, which marks the reading done.
struct PageRead {
    const char *open, *step, *close;
};

bool ReadPage(AutoPlayer& player, bool showing, const PageRead& page, bool& done) {
    if (!InHouse()) return false;
    const char* press = !showing ? page.open : AutoPlayer::Clickable(page.step) ? page.step : page.close;
    if (!AutoPlayer::Clickable(press)) return false;
    if (press == page.close) done = true;
    player.Click(press);
    return true;
}

} // namespace

void UseNewsDiaryAndEnding() {
    AppHooks& hooks = Hooks();
    hooks.SceneParts.push_back([](const std::string& scene) {
        if (scene == "World") AddToHouse();
        if (scene == "CutScenes") BuildEndingScreen(*Engine::GameObject::Create("EndingScreen"));
    });
    Read() = std::make_shared<Reading>();
    const std::shared_ptr<Reading> reading = Read();
    // A step's own action cannot click; it asks the house's player, which reads before it plays.
    auto ask = [reading](Reading::Want want) {
        return [reading, want] {
            reading->wants = want;
            return false;
        };
    };
    hooks.AutoPlayRoad.push_back(
        {"read the news", [reading] { return reading->newsRead; }, ask(Reading::Want::News)});
    hooks.AutoPlayRoad.push_back(
        {"read the diary", [reading] { return reading->diaryRead; }, ask(Reading::Want::Diary)});
    AutoPlayScene house = hooks.AutoPlayScenes["World"];
    hooks.AutoPlayScenes["World"] = [reading, house](AutoPlayer& player) {
        const Reading::Want want = std::exchange(reading->wants, Reading::Want::Nothing);
        // The news from the newest back to the oldest; the diary from its first page to its last.
        if (NewsManager* news = NewsManager::I();
            want == Reading::Want::News && news &&
            ReadPage(player, news->showing, {"NewsButton", "PrevNews", "CloseNews"}, reading->newsRead))
            return;
        if (DiaryManager* diary = DiaryManager::I();
            want == Reading::Want::Diary && diary &&
            ReadPage(player, diary->showing, {"DiaryButton", "DiaryNext", "DiaryClose"}, reading->diaryRead))
            return;
        if (house) house(player);
    };
    // A cut scene that ends the story hands over to the ending screen: the player reads on
    // through the diary and skips the credits.
    AutoPlayScene cutScenes = hooks.AutoPlayScenes["CutScenes"];
    hooks.AutoPlayScenes["CutScenes"] = [cutScenes](AutoPlayer& player) {
        if (const EndingScreen* ending = EndingScreen::I(); ending && ending->Showing()) {
            player.ClickFirst({"EndingReadDiary", "DiaryNext", "DiarySkip", "CreditsSkip"});
            return;
        }
        if (cutScenes) cutScenes(player);
    };
}

} // namespace SF
