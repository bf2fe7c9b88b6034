/*
 * Carries a scene change as a chain of steps under a cover image. ChangeScene fades the cover in,
 * the end of that fade starts the LoadSceneAsync routine, and an instance in the loaded scene
 * uncovers from its Update once the play state runs. The static calls share one registered
 * instance and one fade helper, which still runs its completion step when there is no cover. Two
 * independent components follow: one switches listed objects at start-up, the other runs named
 * tests and counts their results.
 */
#include "framework/scene/SceneChanger.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/audio/AudioManager.h"
#include "framework/core/SimpleGameManager.h"

namespace BW {

void SceneChanger::Awake() {
    if (auto* existing = instance_.Get(); existing && existing != this) {
        duplicate_ = true;
        return;
    }
    instance_ = this;
    if (auto* c = Cover.Get()) {
        c->gameObject().SetActive(true); // a scene starts covered
        c->color.a = 1;
    }
    Setup = Setuppable::NewInstance();
}

void SceneChanger::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void SceneChanger::Update() {
    // Checked every frame, because the root may not exist or run yet; until then the cover stays
    // as Awake left it.
    if (duplicate_ || !Setup.IsToBeSetupped()) return;
    auto* root = SimpleGameManager::Root();
    if (!root || !root->FrameworkAndPlayState.IsRunning()) return;
    // Marked complete before the fades start, so that later frames do not start them again.
    Setup.SetupCompleted();
    FadeCover(0, kTransitionSeconds, [] {
        if (auto* self = I())
            if (auto* c = self->Cover.Get()) c->gameObject().SetActive(false);
    });
    Engine::TheAudio().FadeMasterVolume(root->ReferenceMasterAudioVolume, AudioFadeInTime);
}

void SceneChanger::FadeCover(float to, float seconds, std::function<void()> done) {
    auto* self = I();
    auto* cover = self ? self->Cover.Get() : nullptr;
    if (!cover) {
        // Without a cover the completion step runs at once, inside this call, so chained steps
        // still go ahead.
        if (done) done();
        return;
    }
    const Engine::Ref<Engine::UIImage> ref(cover);
    auto t = Engine::Tweens()
                 .To([ref] { return ref ? ref->color.a : 0.0f; },
                     [ref](float a) {
                         if (auto* c = ref.Get()) c->color.a = a;
                     },
                     to, seconds)
                 .SetTarget(cover->InstanceId());
    if (done) t.OnComplete(std::move(done));
}

void SceneChanger::ChangeScene(const std::string& sceneName, bool doFadeOut) {
    // Has to come before FadeCover, whose new tween it would otherwise kill as well.
    Engine::Tweens().KillAll();
    if (doFadeOut) Engine::TheAudio().FadeOutAllSources(kAudioFadeOutSeconds);
    auto* self = I();
    if (!self || !self->Cover) {
        Engine::Log::Error("SceneChanger.ChangeScene: no scene changer with a cover here; loading " +
                           sceneName + " at once");
        Engine::Scenes::LoadScene(sceneName);
        return;
    }
    // An earlier fade may have left any alpha, so it is cleared before the cover is switched on,
    // and the fade starts from transparent.
    self->Cover->color.a = 0;
    self->Cover->gameObject().SetActive(true);
    FadeCover(1, kCoverSeconds, [sceneName] {
        // The instance is looked up again when the fade ends, since it may have been destroyed in
        // the meantime.
        if (auto* s = I()) Engine::StartRoutine(*s, LoadSceneAsync(sceneName));
    });
}

// The name is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
Engine::Routine SceneChanger::LoadSceneAsync(std::string sceneName) {
    co_await Engine::NextFrame{};
    auto op = Engine::Scenes::LoadSceneAsync(sceneName);
    op->SetAllowSceneActivation(false);
    while (!op->IsDone()) {
        if (auto* self = I())
            if (auto* t = self->LoadingText.Get()) {
                t->color.a = kLoadingTextAlpha;
                t->SetText("Loading ...");
            }
        // Progress of 0.9 counts as ready: at 0.85 the loop waits another frame, at 0.9 it
        // releases activation and waits for the operation to finish.
        if (op->Progress() >= kActivationProgress) {
            op->SetAllowSceneActivation(true);
            co_await op;
            break;
        }
        co_await Engine::NextFrame{};
    }
    // A scene that cannot load would leave the screen covered for good.
    if (op->Failed()) DoTransitionOut();
    // Assets are owned by their catalogues and freed with their last user: nothing to release.
}

void SceneChanger::DoTransitionIn() {
    // DoTransitionOut leaves the cover inactive, so it must be switched on again before fading in.
    if (auto* self = I(); self && self->Cover) self->Cover->gameObject().SetActive(true);
    FadeCover(1, kTransitionSeconds, {});
}

void SceneChanger::DoTransitionOut() {
    FadeCover(0, kTransitionSeconds, [] {
        if (auto* self = I(); self && self->Cover) self->Cover->gameObject().SetActive(false);
    });
}

void SceneChanger::DoTransitionInOut() {
    if (auto* self = I(); self && self->Cover) self->Cover->gameObject().SetActive(true);
    // The way out is chained to the end of the way in, so with a cover the whole takes 0.7 + 0.7 =
    // 1.4 s.
    FadeCover(1, kTransitionSeconds, [] { DoTransitionOut(); });
}

// ---- TheScene ------------------------------------------------------------------------

void TheScene::Awake() {
    // Activation first: an object on both lists ends inactive.
    for (auto& r : activateOnStartup)
        if (auto* go = r.Get()) {
            go->SetActive(true);
            if (auto* g = go->GetComponent<Engine::CanvasGroup>()) g->alpha = 1;
        }
    for (auto& r : deactivateOnStartup)
        if (auto* go = r.Get()) {
            go->SetActive(false);
            if (auto* g = go->GetComponent<Engine::CanvasGroup>()) g->alpha = 0;
        }
}

// ---- SceneTester ---------------------------------------------------------------------

void SceneTester::RunAllSceneTests() {
    // Emptied first, so a repeated run does not enter the subclass's tests twice.
    allTests.clear();
    AddTests();
    totalFailed = 0;
    totalPassed = 0;
    Passed = true;
    for (auto& [name, test] : allTests) {
        Engine::Log::Info("\n\nTEST " + name + ":\n");
        // An entry with an empty function is skipped and adds to neither total.
        if (test) Engine::Guarded("SceneTester " + name, test);
    }
    Engine::Log::Info("\nTotal passed: " + std::to_string(totalPassed));
    Engine::Log::Info("\nTotal failed: " + std::to_string(totalFailed));
}

void SceneTester::LogTest(bool result, const std::string& name) {
    // One failure keeps Passed false until the next run. Totals count logged results, not tests: a
    // test that logs three results adds three, and one that logs none changes nothing.
    Passed = Passed && result;
    (result ? totalPassed : totalFailed) += 1;
    Engine::Log::Info(
        std::string(result ? "<color=#00ff00>PASSED</color> " : "<color=#ff0000>FAILED</color> ") + name);
}

} // namespace BW
