// The scene-flow component's base: the references of the scene's covers and quest panels, the
// transition flags, and the scene changes. Every scene holds exactly one TransitionManager
// (TransitionManager.h), which derives from this and adds the cover messages and overlays.
//
//   ChangeScene            the one way to change scenes: kills every tween and delayed call
//                          without completing, hides chosen objects, loads the scene async
//   TransitionToRequired   the story's scene request through QUEST_NEXT_SCENE
//   TransitionByReload     reloads the current focused scene (a failed quest restarts)
//   TransitionToIntro      back to the title, destroying the run's persistent story objects
//   TransitionTo*          cover to black, then the scene load
//
// Timing: waits are delayed calls on unscaled time, fades are tweens on scaled time; both belong
// to the manager (a destroyed manager takes them with it) and a scene change kills them all.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Hooks.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace BW {
class TweenClip;
}

namespace SF {

struct TransitionStatics;

class TransitionConfig : public Engine::Component {
  public:
    // Seconds of the covered scene loads, and the load progress past which the scene may activate.
    static constexpr float kCoverFadeSeconds = 0.7f;
    static constexpr double kActivationProgress = 0.8;

    static void ChangeScene(const std::string& sceneName);
    // The callback may be empty.
    void TransitionToRequired(std::function<void()> callback);
    void TransitionByReload();
    static void ResetLastShown();
    void TransitionToIntro();
    void TransitionToWorld(std::function<void()> callback);
    void TransitionToMatch(std::function<void()> callback);
    void TransitionToCutScene(std::function<void()> callback);
    void TransitionToDialogue(Engine::Ref<TheatreDialogueServices> episode);
    void HideSelectedMarker();

    // ---- references (the scene builder sets them; BuildTransitionLayout lays them out)
    Engine::Ref<Engine::UIImage> Saving;
    Engine::Ref<Engine::CanvasGroup> Cover;
    Engine::Ref<Engine::UIText> coverText;
    Engine::Color QuestDefaultColor{0.16f, 0.16f, 0.2f, 1};
    Engine::Color QuestDefaultColorText = Engine::Color::White();
    Engine::Color NewQuestColor{0.95f, 0.62f, 0.18f, 1};
    Engine::Color NewQuestColorText{0.08f, 0.08f, 0.1f, 1};
    Engine::Ref<Engine::GameObject> QuestIsYourQuestWrapper; // carries the header's UI image
    Engine::Ref<Engine::CanvasGroup> QuestIntro;
    Engine::Ref<Engine::GameObject> QuestRunningWrapper; // carries a BW::TweenClip
    Engine::Ref<Engine::UIText> QuestIsYourQuest, QuestTitle, QuestDescription;
    Engine::Ref<BW::TweenClip> ClickHint;
    Engine::Ref<Engine::GameObject> QuestDescriptionImageContainer;
    Engine::Ref<Engine::UIImage> QuestDescriptionImage;
    Engine::Ref<Engine::CanvasGroup> QuestCompleted;
    Engine::Ref<Engine::GameObject> QuestCompletedWrapper; // carries a BW::TweenClip
    Engine::Ref<Engine::UIText> QuestCompletedTitle, QuestCompletedStory, QuestCompletedHealth,
        QuestCompletedMatches, QuestCompletedDescription;
    Engine::Ref<Engine::GameObject> QuestCompletedImageContainer;
    Engine::Ref<Engine::UIImage> QuestCompletedImage;
    Engine::Ref<Engine::UIImage> QuestCompletedCover;
    Engine::Ref<Engine::UIText> CurrentScoreTitle, CurrentRankingPrestigeTitle, CurrentRankingPrestigeNum,
        WonPlayedTitle, WonPlayed, CurrentScoreTitleSubtitle;
    std::vector<Engine::Ref<Engine::UIImage>> DotLevel; // coach levels 0..6
    Engine::Ref<Engine::UIText> CurrentScoreLabel, CurrentScoreHits, CurrentLevelLabel, CurrentLevelValue;
    std::vector<Engine::Ref<Engine::GameObject>> StuffTODisableOnOverlay; // hidden by a HIDE overlay
    std::vector<Engine::Ref<Engine::GameObject>> StuffTODisableOnChangeScene;
    std::string SceneMusicID, SceneSFXID, SceneMusicCueID;

    // ---- state
    bool Transitioning = false;
    bool coverInUse = false;
    // Open modal panels; the story's tick is off while above 0. Never below 0.
    int NumberOfNoTickOpenPanels = 0;
    // The objects the last HIDE overlay hid; none before the first.
    std::optional<std::vector<Engine::Ref<Engine::GameObject>>> toBeReactivated;
    // The last selection marker hidden for a transition.
    Engine::Ref<Engine::SpriteRenderer> justHidden;
    // The next story scene request loads its scene even when it is the current one.
    bool forceReload = false;

    // Statics that survive scene changes (they live in the app-lifetime object).
    static std::string& lastShownMessage();
    static bool& wasUsingSafeMode();

    // The load the last ChangeScene started on this manager (tests, tools); null before one.
    const std::shared_ptr<Engine::SceneLoadOperation>& LoadOperation() const { return loadOperation_; }

  protected:
    static TransitionStatics& Statics();
    // A wait on unscaled time and fades on scaled time, all owned by this component. The fades
    // start from where the value stands.
    Engine::Tween After(float seconds, std::function<void()> callback);
    Engine::Tween FadeGroup(const Engine::Ref<Engine::CanvasGroup>& group, float to, float seconds);
    Engine::Tween FadeText(const Engine::Ref<Engine::UIText>& text, float to, float seconds);
    Engine::Tween FadeImage(const Engine::Ref<Engine::UIImage>& image, float to, float seconds);
    // Runs `fn` on this component only while it is alive.
    std::function<void()> Alive(std::function<void(TransitionConfig&)> fn);
    void ShowCover();
    static void SetShown(Engine::Component* c, bool shown);
    static void SetShown(const Engine::Ref<Engine::GameObject>& o, bool shown);

  private:
    // Cover to black over 0.7 s, then `atEnd` (which may load a scene).
    void CoverThen(std::function<void(TransitionConfig&)> atEnd);
    void TransitionToDialogue(Engine::Ref<TheatreDialogueServices> episode, bool reload);
    Engine::Routine LoadSceneRoutine(std::string sceneName);

    std::shared_ptr<Engine::SceneLoadOperation> loadOperation_;
};

// FocusedScene names as the story writes them (exact, case-sensitive); none for any other text.
std::optional<DramaturgTypes::FocusedScene> ParseFocusedScene(const std::string& name);
const char* FocusedSceneName(DramaturgTypes::FocusedScene scene);

} // namespace SF
