/*
 * Moves the game between scenes under a black cover. A story request is read from a LoqVar,
 * matched to a FocusedScene and handed to a TransitionTo method, which records the target in the
 * story director, fades the cover in and, once the fade completes, calls ChangeScene. ChangeScene
 * kills all tweens and then starts the asynchronous load as a routine on the scene's manager.
 * Because of that kill, a wait or fade that must survive has to start after it. Continuations
 * cross the scene boundary in the director or in the app-lifetime statics, since the component
 * belongs to its scene.
 */
#include "app/transitions/TransitionConfig.h"

#include <exception>

#include "app/root/AppLifetime.h"
#include "app/root/SFManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/SpriteButton.h"
#include "dialogue/LoqVar.h"
#include "dialogue/LoquentManager.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "framework/Hooks.h"

namespace SF {

using DramaturgTypes::FocusedScene;
namespace Log = Engine::Log;
namespace LoqVar = KX::Loquent::LoqVar;

namespace {

// TransitionToIntro finds the object by this exact name, so a renamed object would be left
// standing.
constexpr const char* kAudioManagerObject = "AudioManager";

struct SceneName {
    FocusedScene scene;
    const char* name;
};
// Serves both directions, text to scene and scene to text. A scene without a row here could not be
// requested by the story, and FocusedSceneName would answer INTRO for it.
constexpr SceneName kSceneNames[] = {{FocusedScene::INTRO, "INTRO"},
                                     {FocusedScene::WORLD, "WORLD"},
                                     {FocusedScene::THEATRE, "THEATRE"},
                                     {FocusedScene::MATCH, "MATCH"},
                                     {FocusedScene::CUTSCENES, "CUTSCENES"}};

// Takes the whole game object down, not just the component. Null is accepted, so callers can pass
// a singleton lookup directly.
void DestroyObjectOf(Engine::Component* c) {
    if (c) Engine::GameObject::Destroy(&c->gameObject());
}

} // namespace

// Compares whole strings: "WORLD" gives FocusedScene::WORLD, while "World", the name ChangeScene
// loads, gives nothing.
std::optional<FocusedScene> ParseFocusedScene(const std::string& name) {
    for (const auto& s : kSceneNames)
        if (name == s.name) return s.scene;
    return std::nullopt;
}

const char* FocusedSceneName(FocusedScene scene) {
    for (const auto& s : kSceneNames)
        if (s.scene == scene) return s.name;
    // The fallback is itself a name in the table, so whatever this returns can be parsed back.
    return "INTRO";
}

// ---- statics

TransitionStatics& TransitionConfig::Statics() {
    return TheApp().Transition;
}
std::string& TransitionConfig::lastShownMessage() {
    return Statics().lastShownMessage;
}
bool& TransitionConfig::wasUsingSafeMode() {
    return Statics().wasUsingSafeMode;
}
void TransitionConfig::ResetLastShown() {
    lastShownMessage().clear();
}

// ---- timing helpers

Engine::Tween TransitionConfig::After(float seconds, std::function<void()> callback) {
    // The target id ties the delayed call to this component, and the callback is not run if the
    // call is killed first.
    return Engine::Tweens().DelayedCall(seconds, std::move(callback)).SetTarget(InstanceId());
}

namespace {
// A fade of the alpha that `alpha` reaches on an object that may be gone by the time it runs;
// the tween belongs to `owner`, so a scene change takes it along.
template <class T, class AlphaOf>
Engine::Tween FadeAlpha(const Engine::Ref<T>& object, AlphaOf alpha, float to, float seconds,
                        Engine::ObjectId owner) {
    // The object is looked up again on both read and write. Once it is gone the getter answers 0
    // and the setter does nothing, so a fade can outlast its object. `alpha` returns a pointer to
    // the field, which lets one template serve groups, texts and images.
    return Engine::Tweens()
        .To([object, alpha] { return object ? *alpha(*object.Get()) : 0.0f; },
            [object, alpha](float a) {
                if (object) *alpha(*object.Get()) = a;
            },
            to, seconds)
        .SetTarget(owner);
}
} // namespace

Engine::Tween TransitionConfig::FadeGroup(const Engine::Ref<Engine::CanvasGroup>& group, float to,
                                          float seconds) {
    return FadeAlpha(
        group, [](Engine::CanvasGroup& g) { return &g.alpha; }, to, seconds, InstanceId());
}

Engine::Tween TransitionConfig::FadeText(const Engine::Ref<Engine::UIText>& text, float to, float seconds) {
    return FadeAlpha(
        text, [](Engine::UIText& t) { return &t.color.a; }, to, seconds, InstanceId());
}

Engine::Tween TransitionConfig::FadeImage(const Engine::Ref<Engine::UIImage>& image, float to,
                                          float seconds) {
    return FadeAlpha(
        image, [](Engine::UIImage& i) { return &i.color.a; }, to, seconds, InstanceId());
}

std::function<void()> TransitionConfig::Alive(std::function<void(TransitionConfig&)> fn) {
    // Captures a Ref instead of `this` and resolves it when called, so a callback that fires after
    // the component's destruction does nothing.
    return [self = Engine::Ref<TransitionConfig>(this), fn = std::move(fn)] {
        if (TransitionConfig* c = self.Get()) fn(*c);
    };
}

void TransitionConfig::SetShown(Engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}
void TransitionConfig::SetShown(const Engine::Ref<Engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

void TransitionConfig::ShowCover() {
    SetShown(Cover.Get(), true);
}

// ---- scene change

void TransitionConfig::ChangeScene(const std::string& sceneName) {
    TransitionManager* manager = TransitionManager::I();
    // Hiding comes last because StuffTODisableOnChangeScene belongs to the manager. Killing the
    // tweens first means no pending callback can act on the objects being hidden.
    auto prepare = [manager] {
        BW::SimpleGameManager::TweenSafeMode = true;
        if (manager) manager->Transitioning = true;
        Engine::Tweens().KillAll(false);
        if (manager)
            for (const auto& o : manager->StuffTODisableOnChangeScene)
                if (o) o->SetActive(false);
    };
    // In production a failed preparation is logged and the load still goes ahead, with the
    // remaining preparation steps skipped. Elsewhere the exception leaves ChangeScene and no load
    // starts.
    if (InProduction()) {
        try {
            prepare();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("ChangeScene: unknown exception while preparing the change");
        }
    } else {
        prepare();
    }
    // Without a manager there is no component to run the routine on, so the load is a direct call
    // and no load operation is recorded.
    if (!manager) {
        Log::Warning("ChangeScene: no TransitionManager in the scene; \"" + sceneName + "\" loads at once");
        Engine::Scenes::LoadScene(sceneName);
        return;
    }
    Engine::StartRoutine(*manager, manager->LoadSceneRoutine(sceneName));
}

// The name is taken by value because the coroutine is suspended across frames, by which time a
// caller's string may be gone.
Engine::Routine TransitionConfig::LoadSceneRoutine(std::string sceneName) {
    loadOperation_ = Engine::Scenes::LoadSceneAsync(sceneName);
    // This second owner keeps the operation valid for the whole loop even if a later ChangeScene
    // replaces loadOperation_.
    const std::shared_ptr<Engine::SceneLoadOperation> op = loadOperation_;
    op->SetAllowSceneActivation(false);
    while (!op->IsDone()) {
        // The comparison is strict and in double: a float progress of 0.8f widens to about
        // 0.80000001 and passes, while 0.79f keeps the scene waiting.
        if (static_cast<double>(op->Progress()) > kActivationProgress) op->SetAllowSceneActivation(true);
        co_await Engine::NextFrame{};
    }
    // Failure is checked after the loop because it ends on IsDone, whichever way the load went.
    if (op->Failed()) Log::Error("ChangeScene: the scene \"" + sceneName + "\" could not be loaded");
}

// ---- story scene requests

void TransitionConfig::TransitionToRequired(std::function<void()> callback) {
    // An ended story overrides any pending request: the game goes to the title and the callback is
    // not run.
    if (StoryOutcomeServices* outcome = StoryOutcomeServices::I(); outcome && outcome->Ended) {
        LoqVar::CUT_SCENE_ID.Set("");
        TransitionToIntro();
        return;
    }
    const std::string requested = LoqVar::QUEST_NEXT_SCENE.Get();
    // No request means no scene change, so the caller continues at once in the current scene.
    if (requested.empty()) {
        if (callback) callback();
        return;
    }
    if (SFManager* root = SFManager::I()) root->BlockQueueUntil = -1;
    const std::optional<FocusedScene> scene = ParseFocusedScene(requested);
    // The request is consumed before it is acted on, so one request is served once. `requested` is
    // a copy and still holds the text for the log.
    LoqVar::QUEST_NEXT_SCENE.Set("");
    if (!scene) {
        // Left in place it would fail again at every later request.
        Log::Error("TransitionToRequired: QUEST_NEXT_SCENE \"" + requested +
                   "\" names no scene (INTRO, WORLD, THEATRE, MATCH, CUTSCENES); the request is dropped");
        if (callback) callback();
        return;
    }
    DramaturgServices* director = DramaturgServices::I();
    // Asking for the current scene just continues, for example "WORLD" while the director is
    // already in WORLD. forceReload skips this shortcut, as does a missing director.
    if (!forceReload && director && *scene == director->CurrentFocusedScene) {
        if (callback) callback();
        return;
    }
    Transitioning = true;
    HideSelectedMarker();
    if (DirectorServices* camera = DirectorServices::GetInstance()) camera->ZoomOutLeavingScene(true);
    switch (*scene) {
    case FocusedScene::WORLD:
        TransitionToWorld(std::move(callback));
        break;
    case FocusedScene::THEATRE: {
        std::optional<DramaturgServices::QuestFacts> quest;
        if (director) quest = director->CurrentQuestFacts();
        // With no director or no current quest the episode is null and the theatre is still
        // entered.
        Engine::Ref<TheatreDialogueServices> episode = quest ? quest->CurrentTheatreDialogue : nullptr;
        if (forceReload && director && director->CurrentFocusedScene == FocusedScene::THEATRE) {
            // The theatre does not run the director's stored continuation: the next scene's
            // manager runs it, so a reload that turned the tick off turns it back on.
            Statics().afterReload = std::move(callback);
            TransitionToDialogue(episode, true);
        } else {
            TransitionToDialogue(episode, false);
        }
        break;
    }
    case FocusedScene::MATCH:
        TransitionToMatch(std::move(callback));
        break;
    case FocusedScene::CUTSCENES:
        TransitionToCutScene(std::move(callback));
        break;
    case FocusedScene::INTRO:
        // Nothing else would load and the game would stay under the cover.
        TransitionToIntro();
        break;
    }
}

void TransitionConfig::TransitionByReload() {
    DramaturgServices* director = DramaturgServices::I();
    if (director) director->DoTick = false;
    ResetLastShown();
    // The current scene is written as an ordinary request, so a reload takes the same path: MATCH
    // becomes "MATCH" and is parsed back to MATCH. forceReload must be set before the call, or the
    // request would count as already satisfied.
    LoqVar::QUEST_NEXT_SCENE.Set(
        FocusedSceneName(director ? director->CurrentFocusedScene : FocusedScene::INTRO));
    forceReload = true;
    // The lambda captures nothing and looks the director up again, because it can run after the
    // scene has changed.
    TransitionToRequired([] {
        if (DramaturgServices* d = DramaturgServices::I()) d->DoTick = true;
    });
}

// ---- covered scene loads

void TransitionConfig::CoverThen(std::function<void(TransitionConfig&)> atEnd) {
    coverInUse = true;
    ShowCover();
    FadeGroup(Cover, 1, kCoverFadeSeconds)
        .OnComplete(Alive([atEnd = std::move(atEnd)](TransitionConfig& self) {
            // Cleared before `atEnd`, which may start a scene change. If the component dies during
            // the fade, neither step runs.
            self.coverInUse = false;
            atEnd(self);
        }));
}

namespace {
// Stores the continuation in the director, which the next scene runs once set up.
void StoreContinuation(FocusedScene scene, std::function<void()> callback) {
    DramaturgServices* director = DramaturgServices::I();
    if (!director) {
        if (callback) Log::Warning("Scene transition without a story director: its continuation is dropped");
        return;
    }
    // Set when the fade begins, 0.7 s before the load. A second request for the same scene in that
    // time is therefore treated as already there.
    director->CurrentFocusedScene = scene;
    director->CallbackOnNextSceneLoaded = std::move(callback);
}
} // namespace

void TransitionConfig::TransitionToWorld(std::function<void()> callback) {
    StoreContinuation(FocusedScene::WORLD, std::move(callback));
    if (coverText) coverText->SetText("");
    CoverThen([](TransitionConfig&) { ChangeScene("World"); });
}

void TransitionConfig::TransitionToMatch(std::function<void()> callback) {
    StoreContinuation(FocusedScene::MATCH, std::move(callback));
    if (coverText) {
        coverText->SetText("");
        // The text becomes invisible as well as empty, so text set later needs its alpha raised
        // again.
        coverText->color.a = 0;
    }
    CoverThen([](TransitionConfig&) { ChangeScene("Match"); });
}

void TransitionConfig::TransitionToCutScene(std::function<void()> callback) {
    StoreContinuation(FocusedScene::CUTSCENES, std::move(callback));
    CoverThen([](TransitionConfig&) { ChangeScene("CutScenes"); });
}

void TransitionConfig::TransitionToDialogue(Engine::Ref<TheatreDialogueServices> episode) {
    TransitionToDialogue(episode, false);
}

void TransitionConfig::TransitionToDialogue(Engine::Ref<TheatreDialogueServices> episode, bool reload) {
    // The episode is stored before the fade, so it is in place when the theatre loads.
    if (DramaturgServices* director = DramaturgServices::I()) director->FocusedEpisodeOnTransition = episode;
    if (coverText) {
        coverText->SetText("...");
        SetShown(coverText.Get(), true);
    }
    CoverThen([reload](TransitionConfig& self) {
        self.FadeText(self.coverText, 1, 0.2f);
        DramaturgServices* director = DramaturgServices::I();
        // Must be read before the assignment below, which would make it true in every case with a
        // director.
        const bool inTheatre = director && director->CurrentFocusedScene == FocusedScene::THEATRE;
        // Already in the theatre and not reloading: the cover stays up with its dots and no scene
        // is loaded.
        if (inTheatre && !reload) return;
        if (director) director->CurrentFocusedScene = FocusedScene::THEATRE;
        ChangeScene("Theatre");
    });
}

void TransitionConfig::TransitionToIntro() {
    coverInUse = true;
    if (DramaturgServices* director = DramaturgServices::I())
        director->CurrentFocusedScene = FocusedScene::INTRO;
    ShowCover();
    const SFManager* root = SFManager::I();
    // The mode is saved before the next line overwrites it. With TweenSafeMode false and
    // KeepSafeMode true, the saved value is true.
    wasUsingSafeMode() = BW::SimpleGameManager::TweenSafeMode || (root && root->KeepSafeMode);
    BW::SimpleGameManager::TweenSafeMode = true;
    // Tweens go before the objects they may touch, and before CoverThen, whose own fade this call
    // would otherwise kill.
    Engine::Tweens().KillAll(false);
    DestroyObjectOf(StoryOutcomeServices::I());
    DestroyObjectOf(DramaturgServices::I());
    DestroyObjectOf(SFManager::I());
    if (Engine::GameObject* audio = Engine::GameObject::Find(kAudioManagerObject))
        Engine::GameObject::Destroy(audio);
    KX::Loquent::LoquentManager::UnloadProject();
    CoverThen([](TransitionConfig&) { ChangeScene("Intro"); });
}

// ---- selection marker

void TransitionConfig::HideSelectedMarker() {
    for (SpriteButton* button : Engine::GameObject::FindObjectsOfType<SpriteButton>()) {
        if (!button->isActiveAndEnabled()) continue;
        Engine::GameObject* marker = button->SelectedMarker.Get();
        if (!marker || !marker->activeInHierarchy()) continue;
        if (auto* sprite = marker->GetComponent<Engine::SpriteRenderer>()) {
            // The marker stays active and only turns transparent. With several markers showing,
            // all are hidden but justHidden keeps the last one visited.
            sprite->color.a = 0;
            justHidden = sprite;
        }
    }
}

} // namespace SF
