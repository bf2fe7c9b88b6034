/*
 * Turns two dialogue variables into one of two HUD boxes. UpdateTask filters each call by time, by
 * the scene's state and by a key of what was last shown; then it refills the thumbnails and either
 * types the text into the plain box or hands over to ShowProgress, which parses the steps and
 * fills the panel of matching size. The key is the memory between calls: Start and Setup clear it,
 * so that the next text appears without the wait that a changed text has to go through.
 */
#include "story/TaskBox.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "app/root/UIAssets.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/debug/Qologger.h"
#include "framework/text/TFX.h"
#include "framework/toolkit/TTScene.h"
#include "story/InventoryObject.h"
#include "story/MentalStatePanel.h"
#include "story/NPC.h"
#include "story/News.h"
#include "story/StoryShell.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

// ---- the progress list

std::vector<TaskStep> ParseTaskProgress(std::string_view progress, std::vector<std::string>* problems) {
    std::vector<TaskStep> steps;
    if (progress.empty()) return steps;
    auto problem = [problems](std::string text) {
        if (problems) problems->push_back(std::move(text));
    };
    std::size_t count = 0;
    // The increment runs only when another item follows, so at the break count is the number of
    // separators: "A_true__B_false" leaves it at 1, and count + 1 gives the 2 items. A trailing
    // "__" adds an empty last item, which becomes a step without a picture name and is reported.
    for (std::size_t at = 0;; ++count) {
        const std::size_t end = progress.find("__", at);
        const std::string_view item = progress.substr(at, end == std::string_view::npos ? end : end - at);
        // Items past the limit are still counted for the message below, but not parsed, so their
        // flags are never reported.
        if (steps.size() < TaskBox::kMaxSteps) {
            TaskStep step;
            // Searching from the right lets a picture name contain single underscores:
            // "Big_Icon_true" gives "Big_Icon" and "true". Without any "_" the whole item becomes
            // the picture name and the flag is empty, which is reported as well.
            const std::size_t flag = item.rfind('_');
            step.ImageId = std::string(item.substr(0, flag));
            const std::string_view done =
                flag == std::string_view::npos ? std::string_view{} : item.substr(flag + 1);
            if (done == "true") {
                step.Done = true;
            } else if (done != "false") {
                problem(
                    fmt::format("TASK_MESSAGE_PROGRESS item \"{}\" ends in neither \"_true\" nor \"_false\"; "
                                "shown as not done",
                                item));
            }
            steps.push_back(std::move(step));
        }
        if (end == std::string_view::npos) break;
        at = end + 2;
    }
    if (count + 1 > TaskBox::kMaxSteps)
        problem(fmt::format("TASK_MESSAGE_PROGRESS has {} items; the box shows the first {}", count + 1,
                            TaskBox::kMaxSteps));
    return steps;
}

// ---- the box

namespace {

float Now() {
    return Engine::Time::time();
}

void Show(const Engine::Ref<Engine::GameObject>& o, bool shown) {
    if (Engine::GameObject* object = o.Get()) object->SetActive(shown);
}

void SetText(const Engine::Ref<Engine::WorldText>& t, const std::string& text) {
    if (Engine::WorldText* field = t.Get()) field->SetText(text);
}

// The picture of a task-image name; the catalogue's fallback (and an error line) when it has none.
std::string TaskPicture(const std::string& name) {
    const SFManager* root = SFManager::I();
    if (!root || !root->TaskImages) return {};
    // The lookup throws for a failed name. Catching it here keeps a wrong name in a script from
    // breaking off the whole update.
    try {
        return root->TaskImages->GetImageByName(name, root->Production).Image;
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("Task box: {}; the step shows the fallback picture", e.what()));
        return root->TaskImages->FallbackSprite;
    }
}

} // namespace

void TaskBox::Awake() {
    StoryPanels::Awake();
    // Compared after the base Awake has run. A box that is not the scene's instance is flagged as
    // well as destroyed, so that Start does nothing on it if it is still called.
    if (StoryPanels::I() != this) {
        duplicate_ = true;
        Engine::Log::Info("TaskBox DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
    }
}

void TaskBox::Start() {
    if (duplicate_) return;
    latestMessageCombinedUsedInScene.clear();
    if (Shell().Production()) DebugTaskBox = false;
    for (const auto& thumbnail : ItemsRecapped)
        Show(thumbnail, false);
}

void TaskBox::Setup() {
    TurnOffAll();
    SetText(Message, "");
    SetText(MessageAndProgress, "");
    latestMessageCombinedUsedInScene.clear();
    // This stamp lies in the future, and UpdateTask adds the lag once more: with a lag of 1, a
    // set-up at time 10 stores 11, and the first accepted update comes at 12 or later.
    latestUpdatedAt = Now() + TaskBoxLag;
}

void TaskBox::TurnOffAll() {
    Show(MessageBox, false);
    Show(MessageAndProgressBox, false);
}

void TaskBox::UpdateTask() {
    const float now = Now();
    if (now < latestUpdatedAt + TaskBoxLag) return;
    // Stamped before the checks below, so a call that ends early also uses up the lag window.
    latestUpdatedAt = now;
    if (Shell().Transitioning()) return;
    const SFManager* root = SFManager::I();
    // Without a root the value is -1, the same as an unrevealed scene, and the box stays hidden.
    const float blockUntil = root ? root->BlockQueueUntil : -1;
    const std::string what = LoqVar::TASK_MESSAGE_WHAT.Get();
    // -1: the scene is not revealed yet after its transition.
    if (what.empty() || blockUntil == -1) {
        TurnOffAll();
        return;
    }
    const std::string progress = LoqVar::TASK_MESSAGE_PROGRESS.Get();
    // The scene's name is part of the key, so the same task counts as new in another scene.
    const std::string key = what + progress + Shell().ActiveSceneName();
    if (key == latestMessageCombinedUsedInScene) {
        if (DebugTaskBox) Qologger::Log("TaskBox", "DebugTaskBox EXITING");
        return;
    }
    // With something already shown, a new text takes two accepted updates. With a lag of 1, a
    // change seen at time 10 hides the box and stores 10; an update at 11 shows the text if the
    // key is still the same. If it has changed again by then, the wait restarts from 11.
    if (!latestMessageCombinedUsedInScene.empty()) {
        if (key != newMessageArrived) {
            newMessageArrived = key;
            changeFirstDetected = now;
            TurnOffAll();
            return;
        }
        if (now < changeFirstDetected + TaskBoxLag) return;
    }
    UpdateItemsInBox();
    const std::string heading = BW::I18n::T("YOUR_QUEST");
    SetText(MessageYourQuest, heading);
    SetText(MessageAndProgressYourQuest, heading);
    // The text is shown now even while the block lasts; this only books one more update for its
    // end, for example 3 seconds ahead when now is 20 and blockUntil is 23. The flag keeps it to
    // one pending call and is cleared before that call runs, so it can book another. The reference
    // is checked because the box may be gone by then.
    if (!launchedAFuture && now < blockUntil) {
        launchedAFuture = true;
        const Engine::Ref<TaskBox> self(this);
        Engine::Tweens().DelayedCall(blockUntil - now, [self] {
            if (TaskBox* box = self.Get()) {
                box->launchedAFuture = false;
                box->UpdateTask();
            }
        });
    }
    latestMessageCombinedUsedInScene = key;
    if (progress.empty()) {
        TurnOffAll();
        SetText(Message, "");
        Type(Message.Get(), what);
        Show(MessageBox, true);
        Shell().PlayAudio("YOURQUEST", false);
        return;
    }
    ShowProgress(what, progress);
}

void TaskBox::ShowProgress(const std::string& what, const std::string& progress) {
    TurnOffAll();
    std::vector<std::string> problems;
    const std::vector<TaskStep> steps = ParseTaskProgress(progress, &problems);
    for (const std::string& p : problems)
        Engine::Log::Error("Task box: " + p);
    // Panels of all sizes are hidden first, since the previous task may have had a different
    // number of steps.
    for (const auto& panel : FiveTaskProgressPanels)
        Show(panel, false);
    static const std::array<const std::string*, kMaxSteps> kSteps = {
        &BW::TT::FirstObject, &BW::TT::SecondObject, &BW::TT::ThirdObject, &BW::TT::FourthObject,
        &BW::TT::FifthObject};
    if (!steps.empty()) {
        // The parser returns one to five steps for a text that is not empty, so the index stays
        // within 0 to 4; three steps use panel 2.
        Engine::GameObject* panel = FiveTaskProgressPanels[steps.size() - 1].Get();
        for (std::size_t k = 0; k < steps.size() && panel; ++k)
            DoUpdate(BW::TT::FindObjectChildWithTag(panel, *kSteps[k]), steps[k].ImageId, steps[k].Done);
        if (panel) panel->SetActive(true);
    }
    Show(MessageAndProgressBox, true);
    SetText(MessageAndProgress, "");
    Type(MessageAndProgress.Get(), what);
}

void TaskBox::UpdateItemsInBox() {
    for (const auto& thumbnail : ItemsRecapped)
        Show(thumbnail, false);
    const NPC* vido = NPC::Vido();
    if (!vido) return;
    const std::vector<InventoryObject*> held = vido->Inventory();
    // Objects beyond the number of thumbnails are not shown. The first object goes to thumbnail 0,
    // which the layout puts at the right end of the row, and the following ones continue to the
    // left.
    const std::size_t shown = std::min(held.size(), ItemsRecapped.size());
    for (std::size_t i = 0; i < shown; ++i) {
        Engine::GameObject* thumbnail = ItemsRecapped[i].Get();
        if (!thumbnail) continue;
        if (Engine::GameObject* picture = BW::TT::FindObjectChildWithTag(thumbnail, BW::TT::FirstImage))
            if (auto* sprite = picture->GetComponent<Engine::SpriteRenderer>())
                sprite->sprite = held[i]->Asset().SpriteForRooms;
        thumbnail->SetActive(true);
    }
}

void TaskBox::Type(Engine::WorldText* field, const std::string& message) {
    if (!field) return;
    static const GlobalUISettings defaults{};
    const SFManager* root = SFManager::I();
    // Default settings stand in when the root or its UI settings are absent, so the text is typed
    // either way.
    const GlobalUISettings& ui = root && root->UISettings ? *root->UISettings : defaults;
    BW::TFX::RevealCharactersConfig cfg(field, message, ui.TextCharWriteSpeedSlow, ui.TextCharInducedPause);
    BW::TFX::RevealCharacters(std::move(cfg));
}

void TaskBox::DoUpdate(Engine::GameObject* selected, const std::string& imageId, bool done) {
    if (!selected) return;
    if (Engine::GameObject* picture = BW::TT::FindObjectChildWithTag(selected, BW::TT::FirstImage))
        if (auto* sprite = picture->GetComponent<Engine::SpriteRenderer>())
            sprite->sprite = TaskPicture(imageId);
    // Set in both directions because the panels are reused: a tick left over from an earlier task
    // has to disappear when the new step is not done.
    if (Engine::GameObject* tick = BW::TT::FindObjectChildWithTag(selected, BW::TT::SecondImage))
        tick->SetActive(done);
}

void TaskBox::UpdateTeamStateMeter() {
    if (MentalStateManager* minds = MentalStateManager::I()) minds->UpdateTeamStateMeter();
}

void TaskBox::UpdateNewsBlink() {
    if (NewsManager* news = NewsManager::I()) news->CheckBlinking();
}

} // namespace SF
