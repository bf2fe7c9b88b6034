#include "app/scenes/AutoPlayer.h"

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"
#include "app/scenes/GameScenes.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/ScreenLocator.h"
#include "engine/ui/EventSystem.h"

namespace SF {

namespace {

bool InScene(const char* name) {
    return Engine::Scenes::ActiveSceneName() == name;
}

// The scene did its one-time set-up: a placeholder's own, or (for a scene a layer built) the
// story ready and the story's call for this scene taken.
bool SceneReady() {
    const std::vector<PlaceholderScene*> placeholders =
        Engine::GameObject::FindObjectsOfType<PlaceholderScene>();
    if (!placeholders.empty()) {
        for (PlaceholderScene* p : placeholders)
            if (p->IsSetUp()) return true;
        return false;
    }
    if (!SFManager::ThisAndStorySetupped()) return false;
    const DramaturgServices* director = DramaturgServices::I();
    return !director || !director->CallbackOnNextSceneLoaded;
}

bool QuitAsked() {
    Engine::Loop* loop = Engine::CurrentLoop();
    return loop && loop->QuitRequested();
}

double Now() {
    return Engine::MicrosToSeconds(Engine::MainClock().Unscaled());
}

} // namespace

AutoPlayer::AutoPlayer(Engine::InputScriptPlayer& input, std::function<void(const std::string&)> say)
    : input_(input), say_(std::move(say)), choices_(Engine::Random::MasterSeed() ^ 0x51ED27A3u) {
    // Continuing lands where the story saved: the house, the staged talk it had reached, a cut
    // scene or a match day (none but the house shows the settings button there).
    const Step continued = {
        "continued the save",
        [] {
            const TransitionManager* transitions = TransitionManager::I();
            return !InScene("Intro") && SceneReady() && !(transitions && transitions->Transitioning);
        },
        [this] {
            return ClickFirst({"QuestCompletedClose", "QuestIntroClose", "ContinueButton"});
        }};
    // The save may go on into a scene whose pages hide the settings button (a match day): the
    // settings key opens them there, and until it does (a parade, a jam) the scene's player plays
    // on, for as long as a match day takes.
    const Step quit = {"quit", [] { return QuitAsked(); },
                       [this] {
                           if (ClickFirst({"QuitButton", "SettingsButton"})) return true;
                           PressSettingsKey();
                           return false;
                       },
                       900};
    steps_ = {
        {"the title is up", [] { return InScene("Intro") && Clickable("PlayButton"); },
         [this] { return ClickFirst({"ContentWarningGoOn"}); }},
    };
    // A save found at the start is the player's: it is continued, never replaced by a new game.
    continueRoad_ = {continued};
    continueRoad_.insert(continueRoad_.end(), Hooks().AutoPlayEnding.begin(), Hooks().AutoPlayEnding.end());
    continueRoad_.push_back(quit);
    const std::vector<Step> start = {
        {"started a new game", [] { return InScene("CutScenes"); },
         [this] {
             return ClickFirst({"AskBeforeGo", "PlayButton"});
         }},
        {"reached the first scene",
         [] {
             // The placeholder's way on once it is open; a real scene once its title card is gone.
             if (!InScene("CutScenes") || !SceneReady()) return false;
             if (Clickable("GoOnButton")) return true;
             const TransitionManager* transitions = TransitionManager::I();
             return Engine::GameObject::FindObjectsOfType<PlaceholderScene>().empty() && transitions &&
                    !transitions->Transitioning;
         },
         nullptr},
        {"went on to the house",
         [] { return InScene("World") && SceneReady() && Clickable("SettingsButton"); },
         [this] {
             return ClickFirst({"QuestCompletedClose", "QuestIntroClose", "GoOnButton"});
         }},
    };
    steps_.insert(steps_.end(), start.begin(), start.end());
    for (const AutoPlayStep& step : Hooks().AutoPlayRoad)
        steps_.push_back(step);
    const std::vector<Step> home = {
        {"the game saved",
         [] {
             PersistenceManager* saves = PersistenceManager::I();
             return saves && saves->ContinueEnabled();
         },
         [this] {
             return ClickFirst({"QuestCompletedClose", "QuestIntroClose"});
         }},
        {"went back to the title", [] { return InScene("Intro") && Clickable("ContinueButton"); },
         [this] {
             return ClickFirst({"QuestCompletedClose", "QuestIntroClose", "BackToIntroButton",
                                "OpenSaveLoadButton", "SettingsButton"});
         }},
    };
    steps_.insert(steps_.end(), home.begin(), home.end());
    steps_.insert(steps_.end(), continueRoad_.begin(), continueRoad_.end());
    pass_ = Engine::AddSchedulerPass([this] { Tick(); });
}

AutoPlayer::~AutoPlayer() {
    if (pass_ >= 0) Engine::RemoveSchedulerPass(pass_);
}

bool AutoPlayer::Clickable(const std::string& objectName) {
    Engine::GameObject* object = Engine::GameObject::Find(objectName);
    if (!object || !object->activeInHierarchy()) return false;
    if (auto* button = object->GetComponent<SpriteButton>(); button && button->Disabled()) return false;
    // The cover message's own panels are what the player answers while it holds the transition.
    const bool onTheCover = objectName == "QuestCompletedClose" || objectName == "QuestIntroClose";
    if (TransitionManager* transitions = TransitionManager::I();
        transitions && transitions->Transitioning && !onTheCover)
        return false;
    const auto where = Engine::LocateOnScreen(objectName);
    if (!where) return false;
    const Engine::Vec2 point{where->x, where->y};
    const std::vector<Engine::UI::UIHit> hits = Engine::UI::RaycastAll(point);
    if (!hits.empty()) {
        // The UI takes the pointer first: the object must be the front graphic or hold it.
        for (Engine::GameObject* o = hits.front().gameObject.Get(); o; o = o->Parent())
            if (o == object) return true;
        return false;
    }
    Engine::BoxCollider2D* collider = Engine::UI::TopmostColliderAt(point);
    return collider && &collider->gameObject() == object;
}

void AutoPlayer::Click(const std::string& objectName) {
    Engine::ScriptEvent click;
    click.at = Engine::ScriptTime::Frame(0); // due at once
    click.op = Engine::ScriptOp::ClickOn;
    click.object = objectName;
    input_.Add(click);
}

bool AutoPlayer::ClickFirst(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!Clickable(name)) continue;
        Click(name);
        return true;
    }
    return false;
}

void AutoPlayer::Finish(std::string failure) {
    finished_ = true;
    failure_ = std::move(failure);
    if (!failure_.empty()) {
        say_("autoplay: FAILED: " + failure_);
        if (Engine::Loop* loop = Engine::CurrentLoop()) loop->RequestQuit();
    } else {
        say_(fmt::format("autoplay: all {} steps done", done_.size()));
    }
}

int AutoPlayer::Choose(int offered) {
    return offered > 0 ? choices_.Range(0, offered) : 0;
}

void AutoPlayer::Say(const std::string& what) {
    say_(fmt::format("autoplay: {} ({:.1f} s)", what, Now()));
}

void AutoPlayer::Tick() {
    if (finished_) return;
    for (const auto& watch : Hooks().AutoPlayWatchers)
        if (watch) watch(*this);
    const double now = Now();
    if (held_) {
        stepStarted_ = -1;
        return;
    }
    if (stepStarted_ < 0) stepStarted_ = now;
    const Step& step = steps_[at_];
    if (step.reached()) {
        if (at_ == 0 && Clickable("ContinueButton")) {
            steps_.resize(1);
            steps_.insert(steps_.end(), continueRoad_.begin(), continueRoad_.end());
            continuing_ = true;
        }
        done_.push_back(step.name);
        Say(step.name);
        ++at_;
        stepStarted_ = now;
        lastAct_ = -1e9;
        if (at_ == steps_.size()) Finish({});
        return;
    }
    const double limit = step.timeoutSeconds > 0 ? step.timeoutSeconds : kStepTimeoutSeconds;
    if (now - stepStarted_ > limit) {
        Finish(fmt::format("\"{}\" did not happen within {:.0f} s (scene '{}')", step.name, limit,
                           Engine::Scenes::ActiveSceneName()));
        return;
    }
    if (now - lastAct_ >= kRetrySeconds) {
        if (!(step.act && step.act())) PlayScene();
        lastAct_ = now;
    }
}

bool AutoPlayer::PressSettingsKey() {
    SettingsManager* settings = SettingsManager::I();
    if (!settings || settings->showing) return false;
    Engine::ScriptEvent press;
    press.at = Engine::ScriptTime::Frame(0);
    press.op = Engine::ScriptOp::Press;
    press.action = Engine::InputAction::OPTIONS;
    input_.Add(press);
    return true;
}

bool AutoPlayer::PlayScene() {
    const auto& scenes = Hooks().AutoPlayScenes;
    const auto found = scenes.find(Engine::Scenes::ActiveSceneName());
    if (found == scenes.end() || !found->second) return false;
    found->second(*this);
    return true;
}

} // namespace SF
