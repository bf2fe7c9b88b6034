/*
 * Pages through the director's achievements and, on the ending screen, leads on to the credits.
 * Open() shows the panel and resets the page index; the paging methods only move that index and
 * leave limits, texts, buttons and focus to ShowAchievement(), which switches to the credits once
 * the index passes the end. A delayed call then reveals Skip, and SkipPressed() runs OnSkip or
 * closes the panel. In the house, opening and closing must stay paired, because they change the
 * transition manager's count of open panels.
 */
#include "story/Diary.h"

#include "app/Hooks.h"
#include "app/root/SFManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/render/Images.h"
#include "framework/debug/Qologger.h"

namespace SF {

namespace {

void Shown(SpriteButton* button, bool shown) {
    // A null button is normal here: the house layout has no SkipDiary or Skip.
    if (!button) return;
    button->gameObject().SetActive(shown);
    button->EnableOrDisable(shown);
}

void Write(const Engine::Ref<Engine::WorldText>& text, const std::string& content) {
    if (Engine::WorldText* t = text.Get()) t->SetText(content);
}

// The picture of a task-image name; a name the table lacks shows its fallback picture, so a
// diary saved with an older table still opens.
std::string TaskImage(const std::string& name) {
    const SFManager* root = SFManager::I();
    if (!root || !root->TaskImages) return name;
    return root->TaskImages->GetImageByName(name, true).Image;
}

} // namespace

const std::vector<DramaturgTypes::SFAchievement>& DiaryManager::Entries() {
    // Static, so the returned reference stays valid when there is no director.
    static const std::vector<DramaturgTypes::SFAchievement> none;
    const DramaturgServices* director = DramaturgServices::I();
    return director ? director->Achievements : none;
}

void DiaryManager::Awake() {
    if (instance_ && instance_.Get() != this) {
        duplicate_ = true; // silently, as the ending screen's own copy would
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void DiaryManager::OnDestroy() {
    if (duplicate_) return;
    // Destroyed while still open in the house: gives back the count that Open() took.
    if (showing && Mode == Where::House)
        if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
}

void DiaryManager::Open() {
    // A repeated Open() would raise the open-panel count twice, while Close() lowers it once.
    if (showing) return;
    showing = true;
    if (Mode == Where::House)
        if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsAdd();
    // The panel and its pages are activated before ShowAchievement() runs, because Focus() ignores
    // a button that is not active in the hierarchy.
    if (Engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
    if (Engine::GameObject* diary = Diary.Get()) diary->SetActive(true);
    if (Engine::GameObject* credits = Credits.Get()) credits->SetActive(false);
    Shown(Skip.Get(), false);
    at = 0;
    Write(CareerTitle, BW::I18n::T("DIARY_TITLE"));
    Write(HitsAndOpportunitiesTitle, BW::I18n::T("DIARY_HITS_OPP"));
    for (const Layout::KeyedLabel& keyed : Keyed)
        Write(keyed.label, BW::I18n::T(keyed.key));
    ShowAchievement();
}

void DiaryManager::Close() {
    if (!showing) return;
    showing = false;
    // Cancels a pending Skip timer, so it cannot fire on a closed panel.
    Engine::Tweens().KillTarget(InstanceId());
    if (Engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
    if (Mode == Where::House)
        if (TransitionManager* t = TransitionManager::I()) t->NumberOfOpenPanelsDecrease();
}

void DiaryManager::PreviousAchievement() {
    --at;
    ShowAchievement();
}

void DiaryManager::NextAchievement() {
    ++at;
    ShowAchievement();
}

void DiaryManager::ShowAchievement() {
    const auto& entries = Entries();
    const int count = static_cast<int>(entries.size());
    // With 3 entries, moving on from index 2 gives 3: the ending shows the credits, the house goes
    // back to 2. An empty diary has 0 >= 0, so on the ending screen it opens straight on the
    // credits.
    if (at >= count) {
        if (Mode == Where::Ending) {
            ShowCredits();
            return;
        }
        at = count > 0 ? count - 1 : 0; // the house has no credits: the last page stays
    }
    if (at < 0) at = 0;
    const bool empty = count == 0;
    if (Engine::WorldText* e = Empty.Get()) {
        e->gameObject().SetActive(empty);
        e->SetText(empty ? BW::I18n::T("DIARY_EMPTY") : "");
    }
    const bool last = empty || at == count - 1;
    // With 3 entries, page 0 offers Next, page 1 offers both, and page 2 offers Previous, plus
    // SkipDiary on the ending screen.
    Shown(Previous.Get(), !empty && at > 0);
    Shown(Next.Get(), !last);
    Shown(SkipDiary.Get(), !empty && last && Mode == Where::Ending);
    if (empty) {
        Write(Title, "");
        Write(Description, "");
        Write(Hits, "");
        Write(Opportunities, "");
        Write(PageNumber, "");
        if (Engine::SpriteRenderer* image = Image.Get()) image->gameObject().SetActive(false);
        Focus(CloseDiary.Get());
        return;
    }
    const DramaturgTypes::SFAchievement& entry = entries[static_cast<std::size_t>(at)];
    Write(Hits, std::to_string(entry.Hits));
    Write(Opportunities, std::to_string(entry.Opportunities));
    Write(Title, entry.Description);
    Write(Description, entry.Plot);
    Write(PageNumber, std::to_string(at + 1) + " / " + std::to_string(count));
    // A page without a picture shows none rather than the one of the page before.
    if (Engine::SpriteRenderer* image = Image.Get())
        ShowPicture(*image, entry.Image.empty() ? std::string() : TaskImage(entry.Image), kPictureWidth);
    // Focus goes to the button that leads forward, then back, then to Close. It has to be set on
    // every page, since the button just pressed may now be hidden.
    if (SpriteButton* next = Next.Get(); next && !last)
        Focus(next);
    else if (SpriteButton* skip = SkipDiary.Get(); skip && skip->gameObject().activeSelf())
        Focus(skip);
    else if (SpriteButton* previous = Previous.Get(); previous && at > 0)
        Focus(previous);
    else
        Focus(CloseDiary.Get());
}

void DiaryManager::ShowPicture(Engine::SpriteRenderer& picture, const std::string& image, float width) {
    picture.sprite = image;
    picture.gameObject().SetActive(!image.empty());
    if (image.empty()) return;
    const float own = Engine::Images::WorldSize(image).x;
    // One factor for both axes keeps the proportions: a picture 1.2 units wide shown at 2.4 gets
    // scale 2. A width of 0 falls back to scale 1 instead of dividing by zero.
    const float scale = own > 0 ? width / own : 1.0f;
    picture.transform().localScale = {scale, scale, 1};
}

void DiaryManager::SkipTheDiary() {
    // One past the last index, which ShowAchievement() treats as the end of the diary.
    at = static_cast<int>(Entries().size());
    ShowAchievement();
}

void DiaryManager::ShowCredits() {
    if (Engine::GameObject* diary = Diary.Get()) diary->SetActive(false);
    if (Engine::GameObject* credits = Credits.Get()) credits->SetActive(true);
    Shown(Skip.Get(), false);
    // Clears an earlier timer first, so entering the credits again restarts the wait with a single
    // timer.
    Engine::Tweens().KillTarget(InstanceId());
    // The timer holds a Ref and not a bare this, so it does nothing if the diary is gone when it
    // fires.
    const Engine::Ref<DiaryManager> self(this);
    Engine::Tweens()
        .DelayedCall(
            kSkipAfter,
            [self] {
                DiaryManager* me = self.Get();
                if (!me) return;
                Shown(me->Skip.Get(), true);
                me->Focus(me->Skip.Get());
            },
            kSkipId)
        .SetTarget(InstanceId());
}

void DiaryManager::SkipPressed() {
    if (OnSkip) {
        // The callback is moved out and the member emptied before the call, so it runs once and
        // stays alive even if it sets OnSkip anew or destroys this object. The panel is not closed
        // on this path.
        std::function<void()> then = std::move(OnSkip);
        OnSkip = nullptr;
        then();
        return;
    }
    Close();
}

void DiaryManager::Focus(SpriteButton* button) {
    BW::InputReactionConfig* context = Controller.Get();
    if (!button || !context || !button->gameObject().activeInHierarchy()) return;
    context->SetFocused(button);
}

} // namespace SF
