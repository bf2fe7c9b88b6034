// The scene-flow component of every scene: the cover messages (title line, new-quest banner,
// quest-completed panel), the short black overlays behind which panels open and close, and the
// count of open modal panels that stops the story's tick.
//
// The cover message road: cover to black (and a 1.2 s wait with delayText) -> the quest-completed
// panel once per completed quest (waits for the player) -> the title (3.5 s, or 1 s for "" and
// "...") or the new-quest banner (waits for the player) -> FadeOutCover (0.5 s) -> the scene
// shows, Transitioning is false and the message feed stays silent 2 s more. A cover message
// counts as one open panel from its start until its cover has faded out.
//
// Every scene but "Intro" starts under a black cover and waits for a cover message, FadeOutCover
// or HideCoverIfUnused.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/transitions/TransitionConfig.h"

namespace SF {

class TransitionManager : public TransitionConfig {
  public:
    enum class BackgroundObject { NOTHING = 0, HIDE = 1, SHOW = 2 };

    static constexpr float kTitleSeconds = 3.5f;
    static constexpr float kShortTitleSeconds = 1.0f;
    static constexpr float kRepeatGuardSeconds = 3.0f;

    // The scene's instance or null.
    static TransitionManager* I();

    void ShowCoverMessage(const std::string& message, std::function<void()> callback, bool resetMessage,
                          bool delayText);
    void IntroduceTheDialogue();
    void IntroduceTheMatch();
    void CloseQuestMessage();
    void CloseQuestDoneFeedback();
    void FadeOutCover();
    // The callback is required; zoomIn has no effect.
    void ShowAfterBlack(std::function<void()> callback, bool zoomIn, BackgroundObject bo, bool doFadeOut,
                        float timing);
    // The cover to black over 1 s under the id "TCOVER", then the callback (required).
    void JustCover(std::function<void()> callback);
    void InstantCover();
    void HideCoverIfUnused();
    void DeactivateBackgrounds();
    void ReactivateBackgrounds();
    void NumberOfOpenPanelsAdd();
    void NumberOfOpenPanelsDecrease();
    void ResetNumberOfOpenPanels();
    // The autosave's icon: shown, turned a quarter over 1 s, then hidden.
    void ShowSavingIcon();
    // Hides it at once (a save that failed must not look as if it went on).
    void HideSavingIcon();

    // A line the player must read (a save that failed): shown at the top of the screen, above
    // any cover, for kNoticeSeconds, then faded out; a newer notice replaces it.
    static constexpr float kNoticeSeconds = 6.0f;
    void ShowNotice(const std::string& text);
    // To the scene's manager; with none (between scenes) the next scene's manager shows it.
    static void Notify(const std::string& text);
    Engine::Ref<Engine::CanvasGroup> Notice;
    Engine::Ref<Engine::UIText> NoticeText;

    // The completed quest whose panel was last shown, by id; none before the first. Survives
    // scene changes.
    static std::optional<std::string>& latestShownCompletedFor();

    // ---- state
    bool justCovering = false;
    // Engine time at which the last cover message started; 0: none running.
    float showingCover = 0;
    std::function<void()> callbackAfterQuestIntro;
    std::string editedMessage;
    bool showingCoverMessage = false;
    bool typingQuestCompleted = false;
    bool typingQuestIntro = false;
    bool fadingOutCover = false;
    bool closingQDF = false;
    bool closingQM = false;
    bool showingAfterBlack = false;
    bool hidingCoverIfUnused = false;

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void AfterCoverStands();
    void ShowTitleOrQuest(const std::string& text);
    void ShowTitle(const std::string& text);
    void ShowQuestTitles(const std::string& text);
    void ShowQuestCompleted(const DramaturgServices::CompletedQuestFacts& quest);
    void PlaySceneAndSFXAudio();
    void RunCallbackAfterQuestIntro();
    std::function<void()> Alive(std::function<void(TransitionManager&)> fn);
    std::string NoticeTweenId() const;

    bool duplicate_ = false;
};

// Lays out the scene's covers on their own canvas (Layout::kCoverCanvas): black cover "Cover" with
// its text "CoverText", saving icon "Saving", the new-quest panel "QuestIntro" and the
// quest-completed panel "QuestCompleted" (close buttons "QuestIntroClose" / "QuestCompletedClose"),
// the veil "QuestCompletedCover", and adds the TransitionManager on an object named
// "TransitionManager", and the notice line "Notice" with its text "NoticeText". Call once per scene
// builder. In TransitionLayout.cpp.
TransitionManager& BuildTransitionLayout();

} // namespace SF
