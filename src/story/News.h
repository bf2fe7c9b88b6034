// The news: items the story's scripts publish (NEWS_CONTENT), kept in the director's AllNews,
// deduplicated by content, and the page that reads them, latest first, one at a time with
// previous and next, marking each item read as it is shown. A marker on the HUD stays lit while
// any item is unread. The page is laid out by NewsLayout.cpp.
//
//   store     CreateNews (the command bus), HasUnread
//   page      Show, Close, MoveNext, MovePrevious; LatestNews, UpdateNews, HasNextNews, HasPreviousNews
//   marker    CheckBlinking (every story tick, and after every page change)
#pragma once

#include <string>
#include <vector>

#include "app/save/GameRecords.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "framework/input/InputCollectRaise.h"

namespace SF {

class NewsManager final : public Engine::Component {
  public:
    static constexpr float kTitleLoopEvery = 5.0f; // the title is typed again this often
    static constexpr float kTypeItemAfter = 1.0f;
    static constexpr float kBlackTime = 0.3f;
    static constexpr const char* kTitleLoopId = "NEWS_TITLE_LOOP";
    // The page title and the text of an empty page (texts of the label dialogue).
    static inline const std::string NewsTitleText = "News Labels/TITLE";
    static inline const std::string NoNewsLabel = "News Labels/NO_NEWS";

    // ---- store
    // Adds an unread item unless one with the same content exists; true when added.
    static bool CreateNews(const std::string& content);
    static bool CreateNews(std::vector<News>& all, const std::string& content);
    static bool HasUnread(const std::vector<News>& all);

    // ---- page
    static NewsManager* I() { return instance_.Get(); }

    Engine::Ref<Engine::GameObject> NewsManagerPanel;
    Engine::Ref<Engine::WorldText> Title, Description;
    Engine::Ref<SpriteButton> NextNews, PrevNews, CloseNews;
    Engine::Ref<Engine::GameObject> BlinkingElement;
    // The page's input context (focus on the shown buttons).
    Engine::Ref<BW::InputReactionConfig> NewsController;
    // Hidden while the page shows (the inventory's close button), when set.
    Engine::Ref<Engine::GameObject> HiddenWhileShowing;

    int focusedNews = 0; // index into AllNews
    bool showing = false;

    void CheckBlinking();
    void Show();
    void Close();
    void MoveNext();
    void MovePrevious();
    void LatestNews();
    void UpdateNews();
    // Each shows its button when there is an item that way, focusing it; the previous button wins
    // the focus when both show.
    bool HasNextNews();
    bool HasPreviousNews();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void TypeTitle();
    // The close button, then next, then previous: the last shown one keeps the focus.
    void FocusShown();
    void Focus(SpriteButton* button);
    static std::vector<News>* All();
    static inline Engine::Ref<NewsManager> instance_;
    bool duplicate_ = false;
};

// The page and the HUD marker under `parent`; the marker sits at `markerAt` (a corner of the
// button that opens the page).
NewsManager& BuildNewsPage(Engine::GameObject& parent, Engine::Vec2 markerAt);

} // namespace SF
