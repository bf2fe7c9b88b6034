/*
 * Turns the cut scene's name and the coach's score into one ending, fills the screen with it and
 * holds the story's continuation until the player has read on. Control runs from Take through
 * Begin to ToDiary, which passes the continuation to the diary. The screen's references and the
 * score may each be missing; the step that needs them is then left out or uses a fallback.
 */
#include "story/Ending.h"

#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"
#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "story/Diary.h"
#include "story/MatchResults.h"
#include "story/StoryOutcomeManager.h"

namespace SF {

EndingChoice ChooseEnding(std::string_view cutScene, bool collapsed, int level) {
    // Tested before the level, so a collapsed score at level 5 still gives the crisis ending, not
    // ENDING_GREW.
    if (collapsed || cutScene == "ENDING_CRISIS")
        return {"ENDING_CRISIS_TITLE", "ENDING_CRISIS_TEXT", "ENDING_CRISIS"};
    if (level <= 1) return {"ENDING_LOST_TITLE", "ENDING_LOST_TEXT", "ENDING_LOST"};
    if (level <= 4) return {"ENDING_KEPT_TITLE", "ENDING_KEPT_TEXT", "ENDING_KEPT"};
    return {"ENDING_GREW_TITLE", "ENDING_GREW_TEXT", "ENDING_GREW"};
}

void EndingScreen::Awake() {
    if (instance_ && instance_.Get() != this) {
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

bool EndingScreen::Take(const std::string& cutScene, std::function<void()> then) {
    EndingScreen* screen = I();
    if (!screen || !cutScene.starts_with("ENDING_")) return false;
    // True tells the caller that the screen has the end in hand; this second `then` is dropped,
    // and the one stored by Begin still runs.
    if (screen->showing_) return true; // one ending per scene; the first one's end stands
    screen->Begin(cutScene, std::move(then));
    return true;
}

void EndingScreen::Begin(const std::string& cutScene, std::function<void()> then) {
    showing_ = true;
    then_ = std::move(then);
    // The finished story is no longer offered to continue; its chapters stay.
    if (PersistenceManager* saves = PersistenceManager::I()) saves->ClearContinue();

    const StoryOutcomeManager* outcome = StoryOutcomeManager::I();
    // Without a score the level counts as 0 and nothing has collapsed, so any cut scene but
    // ENDING_CRISIS gives ENDING_LOST.
    const EndingChoice ending = ChooseEnding(cutScene, outcome && outcome->Collapsed(),
                                             outcome ? outcome->GetLevelNormalized_0_6() : 0);
    const std::string title = BW::I18n::T(ending.TitleKey);
    const std::string text = BW::I18n::T(ending.TextKey);
    // The ending is the diary's last entry; seen twice (a replayed ending) it is kept once.
    DramaturgTypes::AddIfMissing(title, std::string(ending.Image), text, true,
                                 DramaturgTypes::SFAchievementType::SPECIAL, "");

    if (Engine::WorldText* t = Title.Get()) t->SetText(title);
    if (Engine::WorldText* t = Text.Get()) t->SetText(text);
    if (Engine::WorldText* t = FeedbackTitle.Get()) t->SetText(BW::I18n::T("ENDING_SCORE_TITLE"));
    if (Engine::WorldText* t = Feedback.Get()) t->SetText(outcome ? outcome->Results() : "");
    if (Engine::WorldText* t = ReadDiaryLabel.Get()) t->SetText(BW::I18n::T("ENDING_READ_DIARY"));
    if (Engine::SpriteRenderer* image = Image.Get()) {
        const SFManager* root = SFManager::I();
        // With no task images to look in, the sprite is the picture's bare name.
        image->sprite = root && root->TaskImages ? root->TaskImages->GetImageByName(ending.Image, true).Image
                                                 : std::string(ending.Image);
    }
    if (Engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
    if (BW::InputReactionConfig* context = Controller.Get(); context && ReadDiary)
        context->SetFocused(ReadDiary.Get());
}

void EndingScreen::ToDiary() {
    if (!showing_) return;
    if (Engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
    DiaryManager* diary = Diary.Get();
    if (!diary) {
        // The exchange empties then_ before the call, so a second press cannot run the story's
        // continuation again.
        if (then_) std::exchange(then_, nullptr)();
        return;
    }
    // Handed over before Open, so the diary already has its way out when it appears.
    diary->OnSkip = std::exchange(then_, nullptr);
    diary->Open();
}

} // namespace SF
