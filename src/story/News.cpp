/*
 * Adds story news to the director's list and runs the page that reads it. Show and the move
 * methods all end in UpdateNews, which brings focusedNews into range, marks that item read,
 * refreshes the marker and schedules the typing. The panel itself is switched in callbacks that
 * run behind a black transition, so each callback checks again that the page still exists and that
 * showing still has the expected value. Show and Close must stay paired, because each opening
 * takes one hold on the transition manager's open panel count.
 */
#include "story/News.h"

#include <algorithm>

#include "app/Hooks.h"
#include "app/root/SFManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/NodeTexts.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/text/TFX.h"
#include "story/StoryAssets.h"

namespace SF {

namespace {

// Falls back to default-constructed settings when there is no root or it has no UISettings, so
// callers need no null check.
const GlobalUISettings& UI() {
    static const GlobalUISettings defaults{};
    const SFManager* root = SFManager::I();
    return root && root->UISettings ? *root->UISettings : defaults;
}

// Reading with assignments ignored keeps a mere label from changing story variables; a text that
// cannot be read becomes "".
std::string LabelText(const std::string& reference) {
    KX::Loquent::DialogueReference ref = DialogueByName(reference);
    return KX::Loquent::NodeTexts::GetNodeText(ref, KX::Loquent::StringParserMode::IgnoreAssignments, false)
        .value_or("");
}

// The null check matters for the delayed call in UpdateNews, whose label may be gone by the time
// it fires.
void Type(Engine::WorldText* text, const std::string& content, float perChar) {
    if (!text) return;
    BW::TFX::RevealCharactersConfig cfg(text, content, perChar, UI().TextCharInducedPause);
    BW::TFX::RevealCharacters(std::move(cfg));
}

void ShowButton(SpriteButton* button, bool shown) {
    if (!button) return;
    button->gameObject().SetActive(shown);
    button->EnableOrDisable(shown);
}

} // namespace

// ---- store

bool NewsManager::CreateNews(std::vector<News>& all, const std::string& content) {
    // Read items count as duplicates too, so publishing a text again neither adds it nor makes it
    // unread.
    for (const News& item : all)
        if (item.Content == content) return false;
    // Appending keeps the newest item last, which LatestNews relies on.
    all.push_back(News{content, false});
    return true;
}

// False means either a duplicate or that there is no director to hold the item.
bool NewsManager::CreateNews(const std::string& content) {
    std::vector<News>* all = All();
    return all && CreateNews(*all, content);
}

bool NewsManager::HasUnread(const std::vector<News>& all) {
    for (const News& item : all)
        if (!item.Read) return true;
    return false;
}

// Points at the director's live list, or null without a director. An insertion can move the items,
// so do not keep a reference to one across CreateNews.
std::vector<News>* NewsManager::All() {
    DramaturgServices* director = DramaturgServices::I();
    return director ? &director->AllNews : nullptr;
}

// ---- page

void NewsManager::Awake() {
    if (instance_ && instance_.Get() != this) {
        duplicate_ = true;
        Engine::Log::Info("NewsManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void NewsManager::OnDestroy() {
    // The title loop's id is shared by all instances, so a duplicate that went on from here would
    // stop the surviving page's loop.
    if (duplicate_) return;
    // A page closed by a scene change gives its hold on the story clock back.
    if (showing)
        if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
    Engine::Tweens().Kill(kTitleLoopId);
}

void NewsManager::CheckBlinking() {
    const std::vector<News>* all = All();
    if (Engine::GameObject* marker = BlinkingElement.Get()) marker->SetActive(all && HasUnread(*all));
}

void NewsManager::Show() {
    // Keeps a second call from adding another hold that a single Close would not give back.
    if (showing) return;
    if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsAdd();
    showing = true;
    // Picks and marks the item before the panel is up. Focus ignores an inactive panel, which is
    // why reveal calls FocusShown again.
    LatestNews();
    const Engine::Ref<NewsManager> self(this);
    auto reveal = [self] {
        NewsManager* me = self.Get();
        // Close may have run while the screen was going black; the page must then stay hidden.
        if (!me || !me->showing) return;
        if (Engine::GameObject* panel = me->NewsManagerPanel.Get()) panel->SetActive(true);
        if (Engine::GameObject* hidden = me->HiddenWhileShowing.Get()) hidden->SetActive(false);
        me->FocusShown(); // buttons take the focus once the page is up
        me->TypeTitle();
        // Killing the old loop first keeps two loops from typing the title over each other.
        Engine::Tweens().Kill(kTitleLoopId);
        Engine::Tweens().RepeatCall(
            kTitleLoopEvery, -1,
            [self] {
                if (NewsManager* m = self.Get()) m->TypeTitle();
            },
            kTitleLoopId);
    };
    if (TransitionManager* t = TransitionManager::I())
        t->ShowAfterBlack(reveal, false, TransitionManager::BackgroundObject::NOTHING, true, kBlackTime);
    else
        reveal();
}

void NewsManager::TypeTitle() {
    Engine::WorldText* title = Title.Get();
    if (!title) return;
    title->SetText("");
    Type(title, LabelText(NewsTitleText), UI().TextCharWriteSpeedSlow * 2);
}

void NewsManager::Close() {
    if (!showing) return;
    // Cleared before the transition, so a reveal still waiting gives up and hide passes its own
    // check.
    showing = false;
    Engine::Tweens().Kill(kTitleLoopId);
    Engine::Tweens().KillTarget(InstanceId()); // the typing would show the page again
    if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
    const Engine::Ref<NewsManager> self(this);
    auto hide = [self] {
        NewsManager* me = self.Get();
        // If Show ran again in the meantime, the reopened page is left up.
        if (!me || me->showing) return;
        if (Engine::GameObject* panel = me->NewsManagerPanel.Get()) panel->SetActive(false);
        if (Engine::GameObject* hidden = me->HiddenWhileShowing.Get()) hidden->SetActive(true);
    };
    if (TransitionManager* t = TransitionManager::I())
        t->ShowAfterBlack(hide, false, TransitionManager::BackgroundObject::NOTHING, true, kBlackTime);
    else
        hide();
}

void NewsManager::LatestNews() {
    const std::vector<News>* all = All();
    // Three items give index 2; an empty list gives -1, which UpdateNews turns into 0.
    focusedNews = all ? static_cast<int>(all->size()) - 1 : 0;
    UpdateNews();
}

void NewsManager::MoveNext() {
    // May step past the end: with three items 2 becomes 3, and UpdateNews clamps it back to 2.
    ++focusedNews;
    UpdateNews();
}

void NewsManager::MovePrevious() {
    --focusedNews;
    UpdateNews();
}

void NewsManager::UpdateNews() {
    std::vector<News>* all = All();
    const int count = all ? static_cast<int>(all->size()) : 0;
    // The empty list is handled apart because std::clamp needs its low bound not above its high
    // one, and count - 1 would be -1.
    focusedNews = count == 0 ? 0 : std::clamp(focusedNews, 0, count - 1);
    // Drops typing still waiting for the previous item, which would otherwise write over the new
    // one after a quick move.
    Engine::Tweens().KillTarget(InstanceId());
    Engine::WorldText* description = Description.Get();
    if (count == 0) {
        if (description) description->SetText(LabelText(NoNewsLabel));
        ShowButton(NextNews.Get(), false);
        ShowButton(PrevNews.Get(), false);
        FocusShown();
        return;
    }
    News& item = (*all)[static_cast<std::size_t>(focusedNews)];
    // Read as soon as it is selected, so closing the page before the typing starts still counts.
    item.Read = true;
    CheckBlinking();
    if (description) {
        description->SetText("");
        const Engine::Ref<Engine::WorldText> text(description);
        // Copied, since the list may change before the delayed call runs.
        const std::string content = item.Content;
        Engine::Tweens()
            .DelayedCall(kTypeItemAfter,
                         [text, content] { Type(text.Get(), content, UI().TextCharWriteSpeedSlow); })
            .SetTarget(InstanceId());
    }
    FocusShown();
}

void NewsManager::FocusShown() {
    // Later calls override earlier ones. With three items, index 0 ends on next and indices 1 and
    // 2 on previous; a single item leaves the focus on close.
    Focus(CloseNews.Get());
    HasNextNews();
    HasPreviousNews();
}

bool NewsManager::HasNextNews() {
    const std::vector<News>* all = All();
    // The size is cast before subtracting: an empty list then gives -1, where the unsigned size
    // would wrap to a huge number.
    const bool has = all && focusedNews < static_cast<int>(all->size()) - 1;
    ShowButton(NextNews.Get(), has);
    if (has) Focus(NextNews.Get());
    return has;
}

bool NewsManager::HasPreviousNews() {
    const bool has = All() && focusedNews > 0;
    ShowButton(PrevNews.Get(), has);
    if (has) Focus(PrevNews.Get());
    return has;
}

void NewsManager::Focus(SpriteButton* button) {
    BW::InputReactionConfig* context = NewsController.Get();
    if (!button || !context || !NewsManagerPanel || !NewsManagerPanel->activeInHierarchy()) return;
    context->SetFocused(button);
}

} // namespace SF
