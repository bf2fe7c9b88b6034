// The "CutScenes" scene: one authored cut scene (a tableau with texts and music) per load: the
// story's introduction on a new game, the cut scenes quests ask for (CUT_SCENE_ID) and the endings.
//
//   CutScenesManager  the set-up (quest line, place, title, the scene by CUT_SCENE_ID, "GIRLS_INTRO"
//                     when empty), the title card, PerformScene, skip and replay offered 7 s after
//                     the set-up, the automatic end after the scene's SkipTime ("AUTO_SKIP"), and
//                     EndScene, which reports the scene's name upper-cased to the story once
//   CutSceneBasic     a scene's texts translated from their keys; CutSceneIntro also puts its
//                     figures' animation back to their first state
//   CutSceneDirector  the scene's camera director
//
// A scene can end before the story is ready for it: a player who skips the introduction before
// the first quest has reached its cut-scene task. The end is then held and reported as soon as the
// story waits for a cut scene, so the quest is never left waiting for an end that already passed.
// Settings stay forbidden from the set-up until the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/scenes/GameScenes.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Text.h"
#include "framework/core/Setuppable.h"
#include "world/Director.h"

namespace SF {

class CutScenesManager : public Engine::Component {
  public:
    static constexpr float kOfferAfter = 7.0f;
    static constexpr float kExplanationAfter = 2.0f;
    static constexpr const char* kAutoSkipId = "AUTO_SKIP";
    static constexpr const char* kDefaultScene = "GIRLS_INTRO";

    struct TheCutScene {
        std::string Name;
        Engine::Ref<Engine::GameObject> Root;
        std::vector<Engine::Ref<Engine::WorldText>> ToBeTranslated;
        Engine::Ref<Engine::WorldText> ExplanationDraft; // optional
        std::string AudioID;
        float SkipTime = 0; // 0 or less: never ends by itself
        bool HasReplay = false;
        bool HasSkip = false;
    };

    // Set by the title when it starts a new game; kept for the title's use.
    static inline bool CameFromIntro = false;

    // ---- editor references
    Engine::Ref<Engine::WorldText> Quest, Title;
    std::vector<TheCutScene> Scenes;
    std::string Skip = "SKIP"; // the skip button's label key
    Engine::Ref<Engine::WorldText> SkipButtonText;
    Engine::Ref<Engine::WorldText> ReplayLabel; // written from the key REPLAY
    Engine::Ref<SpriteButton> SkipButton, ReplayButton;

    // ---- state
    TheCutScene* currentScene = nullptr;
    BW::Setuppable setuppable = BW::Setuppable::NewInstance();
    bool ended = false;
    bool replaying = false;

    static CutScenesManager* I();

    void PerformScene();
    void EndScene();
    void ReplayScene();
    // The first scene whose upper-cased name is the upper-cased id; none throws "No scene " + id.
    TheCutScene& GetSceneByName(const std::string& name);

    // The end was reported to the story (or is held until the story waits for it).
    bool Reported() const { return reported_; }
    bool EndHeld() const { return ended && !reported_; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Setup();
    void ShowTitleThen(std::function<void(CutScenesManager&)> then);
    void Report();
    bool duplicate_ = false;
    bool reported_ = false;
    bool onEndingScreen_ = false; // the ending screen holds the end until its skip
    std::string title_;
};

class CutSceneBasic : public Engine::Component {
  public:
    std::vector<Engine::Ref<Engine::WorldText>> TextsToBeTranslated;
    // Each text becomes the translation of its current content, once the story is set up.
    void Translate();
};

class CutSceneIntro : public CutSceneBasic {
  public:
    static constexpr float kTranslateAfter = 0.5f;
    std::vector<Engine::Ref<Engine::Animator>> Characters;
    Engine::Ref<Engine::Animator> Joans;                                   // Vido's
    float DelayInStart = 0, DelayFirstBalloon = 0, DelaySecondBalloon = 0; // not read

    void Replay();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void FiguresToFirstState();
};

class CutSceneDirector final : public Director {
  public:
    CutSceneDirector() : Director(Kind::CutScenes) {}
    static CutSceneDirector* I();

  protected:
    void Awake() override;
    void Start() override;

  private:
    bool duplicate_ = false;
};

// The scene's content on its base: the title line, the scenes of the demo story and the buttons.
void BuildCutScenesScene(SceneBase& base);

} // namespace SF
