// The task box: the HUD panel that tells the player what the current task is. The scripts write
// the text into TASK_MESSAGE_WHAT and, for a task of steps, a progress list into
// TASK_MESSAGE_PROGRESS ("LivingIcon_true__KitchenIcon_false": one to five task pictures, each
// ticked when done); under the text, thumbnails of the objects Vido carries. It is the story's
// StoryPanels of the scene (HasTaskBox, UpdateTask, SetupTaskBox, UpdateItemsInBox); its parts
// are made by TaskBoxLayout.cpp.
//
// Updates are throttled: a call within TaskBoxLag of the last accepted one is dropped, and a text
// rewritten while one is shown first hides the box and is shown only by an update at least
// TaskBoxLag after the change was seen, so the box does not flicker while the scripts rewrite it.
//
// Sections: the progress list | the box.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "story/Hooks.h"

namespace SF {

// ---- the progress list

// One step of TASK_MESSAGE_PROGRESS: its task picture and whether it is done.
struct TaskStep {
    std::string ImageId;
    bool Done = false;
    friend bool operator==(const TaskStep&, const TaskStep&) = default;
};

// The steps of a progress list, split at "__"; each item is split at its last "_" into the picture
// and "true" or "false". Empty: no steps. More than five items keep the first five; an item
// without a flag, or with another flag, counts as not done; each such fault is added to `problems`
// (when given) as a sentence naming the item.
std::vector<TaskStep> ParseTaskProgress(std::string_view progress,
                                        std::vector<std::string>* problems = nullptr);

// ---- the box

class TaskBox final : public StoryPanels {
  public:
    static constexpr int kMaxSteps = 5;
    static constexpr float kDefaultLag = 1.0f;

    static TaskBox* I() { return dynamic_cast<TaskBox*>(StoryPanels::I()); }

    // ---- parts (TaskBoxLayout)
    std::vector<Engine::Ref<Engine::GameObject>> ItemsRecapped; // thumbnails, picture tagged first image
    Engine::Ref<Engine::GameObject> MessageBox, MessageAndProgressBox;
    Engine::Ref<Engine::WorldText> Message, MessageYourQuest, MessageAndProgress, MessageAndProgressYourQuest;
    // Panel n - 1 shows n steps: children tagged first to fifth object, each with the picture
    // (first image) and the tick (second image).
    std::array<Engine::Ref<Engine::GameObject>, kMaxSteps> FiveTaskProgressPanels;

    // ---- state
    float TaskBoxLag = kDefaultLag;
    // The key of what is shown: TASK_MESSAGE_WHAT + TASK_MESSAGE_PROGRESS + the scene's name.
    std::string latestMessageCombinedUsedInScene;
    float latestUpdatedAt = -1e9f; // engine time of the last accepted update
    bool DebugTaskBox = false;     // development log lines; off in Production
    bool launchedAFuture = false;  // a re-update at the end of the feed's block is scheduled
    std::string newMessageArrived; // a changed key waiting for the lag
    float changeFirstDetected = 0; // when that change was first seen

    // Both boxes hidden and emptied; the next update waits twice the lag.
    void Setup();
    void TurnOffAll();
    void UpdateTask() override;
    void UpdateItemsInBox() override;
    // Types `message` into the field at the UI settings' slow speed.
    static void Type(Engine::WorldText* field, const std::string& message);
    // The step's picture and, exactly when done, its tick.
    static void DoUpdate(Engine::GameObject* selected, const std::string& imageId, bool done);

    // ---- StoryPanels
    bool HasTaskBox() const override { return true; }
    void SetupTaskBox() override { Setup(); }
    // The team meter and the news marker belong to other panels: the scene's one StoryPanels
    // passes the story's refreshes on to them.
    void UpdateTeamStateMeter() override;
    void UpdateNewsBlink() override;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void ShowProgress(const std::string& what, const std::string& progress);
    bool duplicate_ = false;
};

namespace TaskBoxLayout {
// The box (hidden) at the top left of a story scene's HUD.
TaskBox& Build(Engine::GameObject& hud);
} // namespace TaskBoxLayout

} // namespace SF
