// Sections: registration | set-up | playing | ending and replaying | content helpers | director.
#include "world/CutScenes.h"

#include <stdexcept>

#include "app/audio/SFAudioManager.h"
#include "app/root/SFManager.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Strings.h"
#include "framework/text/TFX.h"
#include "story/Ending.h"
#include "story/NPC.h"
#include "world/theatre/TheatreScene.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;

namespace {

// Takes one cut scene from its set-up to the end reported to the story. Update waits until the
// story is ready, then Setup picks the scene and ShowTitleThen leads through the title card to
// PerformScene, which shows the tableau and starts the timer for its automatic end. EndScene goes
// to Report directly or by way of the ending screen, and Update repeats Report for as long as the
// end is held. ReplayScene goes back through the title card. Delayed calls keep a Ref to their
// target and test it, as the scene may be gone by then.
Engine::Ref<CutScenesManager>& ManagerSlot() {
    static Engine::Ref<CutScenesManager> slot;
    return slot;
}

// A failed lookup gives back the key itself, so a missing translation shows as its key instead of
// stopping the set-up.
std::string Tr(const std::string& key) {
    try {
        return BW::I18n::T(key);
    } catch (const std::exception&) {
        return key;
    }
}

// The text on screen serves as the key, so this has to run while a text still holds its key.
void TranslateTexts(const std::vector<Engine::Ref<Engine::WorldText>>& texts) {
    for (const auto& ref : texts)
        if (Engine::WorldText* t = ref.Get()) t->SetText(Tr(t->text()));
}

void AllowSettings(bool allowed) {
    if (SettingsManager* settings = SettingsManager::I()) settings->InhibitSettings = !allowed;
}

// Falls back to default settings when there is no root or it has no settings, so callers need no
// null check.
const GlobalUISettings& UISettings() {
    static const GlobalUISettings defaults{};
    const SFManager* root = SFManager::I();
    return root && root->UISettings ? *root->UISettings : defaults;
}

} // namespace

// ---- registration

CutScenesManager* CutScenesManager::I() {
    return ManagerSlot().Get();
}

void CutScenesManager::Awake() {
    if (I()) {
        // The flag makes Update do nothing if it is still called on the duplicate.
        duplicate_ = true;
        Engine::Log::Warning("CutScenesManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    ManagerSlot() = this;
}

void CutScenesManager::OnDestroy() {
    // A duplicate being destroyed must not empty the slot, which still belongs to the first
    // manager.
    if (ManagerSlot().Get() == this) ManagerSlot() = {};
}

// ---- set-up

void CutScenesManager::Update() {
    if (duplicate_) return;
    if (setuppable.IsToBeSetupped()) {
        // Tried again on each Update until both the manager and the story are set up.
        if (!SFManager::ThisAndStorySetupped()) return;
        Setup();
    }
    // While the ending screen is up the end counts as held too, but it must not be reported before
    // the screen's own callback.
    if (EndHeld() && !onEndingScreen_) Report();
}

void CutScenesManager::Setup() {
    setuppable.SetupCompleted();
    AllowSettings(false);
    if (DramaturgServices* director = DramaturgServices::I()) {
        // Left by the story's scene request that led here; run once.
        if (auto callback = std::move(director->CallbackOnNextSceneLoaded)) {
            // A moved-from std::function is not guaranteed to be empty, hence the explicit null.
            // It comes before the call, so a callback that stores a new one does not have it wiped
            // afterwards.
            director->CallbackOnNextSceneLoaded = nullptr;
            callback();
        }
    }
    std::string questLine = LoqVar::QUEST_TITLE.Get();
    WorldLocationName place = WorldLocationName::NONE;
    // Vido's last place comes first and ZAREZU's is the fallback. Without a label for the place
    // the quest line stays as it is; with one it reads like "Quest (Place)".
    if (const NPC* vido = NPC::FindNPCFromName("VIDO", true)) place = vido->LatestVisited;
    if (place == WorldLocationName::NONE)
        if (const NPC* zarezu = NPC::FindNPCFromName("ZAREZU", true)) place = zarezu->LatestVisited;
    if (const auto label = PlaceLabel(place)) questLine += " (" + *label + ")";
    if (Engine::WorldText* quest = Quest.Get()) quest->SetText(questLine);
    title_ = LoqVar::CUT_SCENE_TITLE.Get();
    if (Engine::WorldText* title = Title.Get()) title->SetText(title_);
    if (Engine::WorldText* skip = SkipButtonText.Get()) skip->SetText(Tr(Skip));
    if (Engine::WorldText* replay = ReplayLabel.Get()) replay->SetText(Tr("REPLAY"));

    std::string id = LoqVar::CUT_SCENE_ID.Get();
    if (id.empty()) id = kDefaultScene;
    // Points into Scenes, so that vector must not grow or shrink from here on. An unknown id
    // throws out of the set-up.
    currentScene = &GetSceneByName(id);

    // Both buttons start hidden and are offered later by the delayed call. For GIRLS_INTRO, which
    // has no replay, only skip appears.
    if (SpriteButton* skip = SkipButton.Get()) skip->gameObject().SetActive(false);
    if (SpriteButton* replay = ReplayButton.Get()) replay->gameObject().SetActive(false);
    if (currentScene->HasReplay || currentScene->HasSkip) {
        const Engine::Ref<CutScenesManager> self(this);
        Engine::Tweens()
            .DelayedCall(kOfferAfter,
                         [self] {
                             CutScenesManager* m = self.Get();
                             if (!m || !m->currentScene) return;
                             if (SpriteButton* skip = m->SkipButton.Get()) skip->gameObject().SetActive(true);
                             if (SpriteButton* replay = m->ReplayButton.Get())
                                 replay->gameObject().SetActive(m->currentScene->HasReplay);
                         })
            .SetTarget(InstanceId());
    }
    // Must come before PerformScene, which takes the explanation's text away to type it in: by
    // then it has to be the translation and not the key.
    TranslateTexts(currentScene->ToBeTranslated);
    ShowTitleThen([](CutScenesManager& m) { m.PerformScene(); });
}

// Runs the given step after the title card, or straight away when there is no TransitionManager.
// The step is dropped if the manager has gone in the meantime.
void CutScenesManager::ShowTitleThen(std::function<void(CutScenesManager&)> then) {
    const Engine::Ref<CutScenesManager> self(this);
    auto after = [self, then = std::move(then)] {
        CutScenesManager* m = self.Get();
        if (!m || !m->currentScene) return;
        if (!m->currentScene->AudioID.empty()) SFAudioManager::FadeIn(m->currentScene->AudioID, false);
        then(*m);
    };
    if (TransitionManager* transitions = TransitionManager::I())
        transitions->ShowCoverMessage(title_, after, true, false);
    else
        after();
}

CutScenesManager::TheCutScene& CutScenesManager::GetSceneByName(const std::string& name) {
    const std::string wanted = Engine::Strings::Upper(name);
    for (TheCutScene& scene : Scenes)
        if (Engine::Strings::Upper(scene.Name) == wanted) return scene;
    throw std::runtime_error("No scene " + name);
}

// ---- playing

void CutScenesManager::PerformScene() {
    if (!currentScene) return;
    TheCutScene& scene = *currentScene;
    if (Engine::GameObject* root = scene.Root.Get()) root->SetActive(true);
    // The full text is taken out and the label emptied, so the tableau opens without it and the
    // characters are revealed 2 s later.
    if (Engine::WorldText* draft = scene.ExplanationDraft.Get(); draft && !draft->text().empty()) {
        const std::string content = draft->text();
        draft->SetText("");
        const Engine::Ref<Engine::WorldText> ref(draft);
        Engine::Tweens()
            .DelayedCall(kExplanationAfter,
                         [ref, content] {
                             if (!ref) return;
                             const GlobalUISettings& ui = UISettings();
                             BW::TFX::RevealCharactersConfig cfg(
                                 ref.Get(), content, ui.TextCharWriteSpeedSlow * 3, ui.TextCharInducedPause);
                             BW::TFX::RevealCharacters(std::move(cfg));
                         })
            .SetTarget(InstanceId());
    }
    if (!scene.AudioID.empty()) SFAudioManager::Crossfade(scene.AudioID, false, 1.5f);
    // Counted from the moment the tableau is shown, not from the set-up: GIRLS_INTRO ends 14 s
    // after its title card. The id lets ReplayScene cancel the call.
    if (scene.SkipTime > 0) {
        const Engine::Ref<CutScenesManager> self(this);
        Engine::Tweens()
            .DelayedCall(scene.SkipTime,
                         [self] {
                             if (CutScenesManager* m = self.Get()) m->EndScene();
                         })
            .SetId(kAutoSkipId)
            .SetTarget(InstanceId());
    }
}

// ---- ending and replaying

void CutScenesManager::EndScene() {
    // The skip button and the timer both lead here, and only the first to arrive counts.
    if (ended || !currentScene) return;
    ended = true;
    AllowSettings(true);
    // An ending first shows the ending screen; its last skip reports the end.
    const Engine::Ref<CutScenesManager> self(this);
    if (EndingScreen::Take(Engine::Strings::Upper(currentScene->Name), [self] {
            if (CutScenesManager* m = self.Get()) {
                // Cleared before Report: if the story does not yet wait for a cut scene, Update
                // can then take over the retries.
                m->onEndingScreen_ = false;
                m->Report();
            }
        })) {
        onEndingScreen_ = true;
        return;
    }
    Report();
}

void CutScenesManager::Report() {
    DramaturgServices* director = DramaturgServices::I();
    if (!director) {
        // Marks the end as delivered, so EndHeld turns false and Update stops trying.
        reported_ = true; // no story to tell
        return;
    }
    // Held until the story's cut-scene task is there to be ended.
    if (!director->WaitsFor(DramaturgTypes::FocusedScene::CUTSCENES)) return;
    // Set before the story is told, so that nothing set off by the call finds the end still held.
    reported_ = true;
    director->TheCutSceneEnded(Engine::Strings::Upper(currentScene->Name));
}

void CutScenesManager::ReplayScene() {
    // Stays set until the title card is over, so further presses during the card are ignored.
    if (replaying || !currentScene) return;
    replaying = true;
    // The old timer would cut the replay short: replayed after 10 of its 16 s, ENDING_DEMO would
    // end 6 s later. PerformScene starts a fresh one.
    Engine::Tweens().Kill(kAutoSkipId);
    if (Engine::GameObject* root = currentScene->Root.Get()) root->SetActive(false);
    ShowTitleThen([](CutScenesManager& m) {
        if (Engine::GameObject* root = m.currentScene->Root.Get()) {
            // The root is still inactive here and PerformScene shows it below, so the figures are
            // back at their start before they are seen.
            for (Engine::Animator* animator : root->GetComponentsInChildren<Engine::Animator>(true)) {
                animator->Rebind();
                animator->Evaluate(0);
            }
            for (CutSceneIntro* intro : root->GetComponentsInChildren<CutSceneIntro>(true))
                intro->Replay();
        }
        m.PerformScene();
        m.replaying = false;
    });
}

// ---- content helpers

void CutSceneBasic::Translate() {
    // Does nothing before the story is set up and does not try again by itself.
    if (!SFManager::ThisAndStorySetupped()) return;
    TranslateTexts(TextsToBeTranslated);
}

// An animator without a "State" parameter is passed over, so figures with no such animation can be
// listed too.
void CutSceneIntro::FiguresToFirstState() {
    for (const auto& ref : Characters)
        if (Engine::Animator* a = ref.Get(); a && a->HasParameter("State")) a->SetInteger("State", 0);
    if (Engine::Animator* vido = Joans.Get(); vido && vido->HasParameter("State"))
        vido->SetInteger("State", 0);
}

void CutSceneIntro::Awake() {
    FiguresToFirstState();
}

void CutSceneIntro::Start() {
    const Engine::Ref<CutSceneIntro> self(this);
    Engine::Tweens()
        .DelayedCall(kTranslateAfter,
                     [self] {
                         if (CutSceneIntro* intro = self.Get()) intro->Translate();
                     })
        .SetTarget(InstanceId());
}

void CutSceneIntro::Replay() {
    FiguresToFirstState();
    // Called directly to schedule the delayed translation again.
    Start();
}

// ---- director

CutSceneDirector* CutSceneDirector::I() {
    for (const auto& ref : Hooks().Directors)
        if (auto* d = dynamic_cast<CutSceneDirector*>(ref.Get())) return d;
    return nullptr;
}

void CutSceneDirector::Awake() {
    // Looks for an earlier director before the base class's Awake runs, which a duplicate never
    // reaches.
    if (I()) {
        duplicate_ = true;
        Engine::Log::Warning("CutSceneDirector DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Director::Awake();
}

void CutSceneDirector::Start() {
    if (duplicate_) return;
    if (Engine::Camera* camera = DefaultWorldCamera.Get()) orthographicSize = camera->orthographicSize;
}

} // namespace SF
