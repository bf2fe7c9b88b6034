#include "app/scenes/GameScenes.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/root/DialogueServices.h"
#include "app/root/RootServices.h"
#include "app/root/SFManager.h"
#include "app/save/GameRecords.h"
#include "app/save/PersistenceManager.h"
#include "app/settings/SettingsManager.h"
#include "app/title/IntroManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Strings.h"
#include "framework/input/InputCollectRaise.h"

namespace SF {

using DramaturgTypes::FocusedScene;
using Engine::GameObject;
namespace LoqVar = KX::Loquent::LoqVar;

SceneBase BuildSceneBase() {
    Engine::Camera& camera = Layout::MakeCamera({0.09f, 0.08f, 0.11f, 1});
    Layout::MakeEventSystem();
    GameObject::Create("InputCollectRaise")->AddComponent<BW::InputCollectRaise>();
    TransitionManager& transitions = BuildTransitionLayout();
    SettingsManager& settings = BuildSettingsLayout();
    return {camera, transitions, settings};
}

namespace {

// What the layers above add to every game scene, after its own content.
void BuildSceneParts(const std::string& sceneName) {
    for (const auto& part : Hooks().SceneParts)
        if (part) part(sceneName);
}

} // namespace

bool RegisterGameScene(std::string name, SceneContent content) {
    return Engine::Scenes::Register(name, [name, content = std::move(content)] {
        SceneBase base = BuildSceneBase();
        if (content) content(base);
        BuildSceneParts(name);
    });
}

namespace {

// A way out of a placeholder: a button that asks the story for another scene, or (none) goes
// back to the title, as a training match does when it ends. A button that ends the scene's task
// (the cut scene's or the staged talk's "go on") tells the story the task is over when the story
// waits for it, and takes the player on only then; with no story it goes on at once.
struct PlaceholderExit {
    const char* buttonName;
    const char* label; // UI string key
    std::optional<FocusedScene> scene;
    bool endsTask = false;
};

// UI string keys: every text of a placeholder is translated like the rest of the game.
struct PlaceholderText {
    const char* scene;
    const char* title;
    const char* explanation;
    const char* music; // audio id played with the scene's title
    bool saveOnArrival;
    std::vector<PlaceholderExit> exits;
};

const std::vector<PlaceholderText>& Placeholders() {
    static const std::vector<PlaceholderText> texts = {
        {"CutScenes",
         "PLACEHOLDER_OPENING_TITLE",
         "PLACEHOLDER_OPENING_TEXT",
         "CUTSCENE_MUSIC",
         false,
         {{"GoOnButton", "PLACEHOLDER_GO_ON", FocusedScene::WORLD, true}}},
        {"World",
         "PLACEHOLDER_HOUSE_TITLE",
         "PLACEHOLDER_HOUSE_TEXT",
         "WORLD_MUSIC",
         true,
         {{"ToTheatreButton", "PLACEHOLDER_TO_THEATRE", FocusedScene::THEATRE},
          {"ToMatchButton", "PLACEHOLDER_TO_MATCH", FocusedScene::MATCH},
          {"ToCutScenesButton", "PLACEHOLDER_TO_CUTSCENE", FocusedScene::CUTSCENES}}},
        {"Theatre",
         "PLACEHOLDER_THEATRE_TITLE",
         "PLACEHOLDER_THEATRE_TEXT",
         "THEATRE_MUSIC",
         false,
         {{"ToWorldButton", "PLACEHOLDER_TO_HOUSE", FocusedScene::WORLD, true}}},
        {"Match",
         "PLACEHOLDER_MATCH_TITLE",
         "PLACEHOLDER_MATCH_TEXT",
         "MATCH_MUSIC",
         false,
         {{"ToWorldButton", "PLACEHOLDER_TO_HOUSE", FocusedScene::WORLD}}},
    };
    return texts;
}

// A UI string, or its key when the strings are not ready (a placeholder must still say something).
std::string Translated(const std::string& key) {
    try {
        return BW::I18n::T(key);
    } catch (const std::exception& e) {
        Engine::Log::Warning("PlaceholderScene: no UI string for " + key + " (" + e.what() + ")");
        return key;
    }
}

// The training match the title starts, with its own words and its one way out: a training
// match ends on the title and leaves the story as it was.
const PlaceholderText& TrainingPlaceholder() {
    static const PlaceholderText text = {"Match",
                                         "TRAINING_MATCH_TITLE",
                                         "PLACEHOLDER_TRAINING_TEXT",
                                         "MATCH_MUSIC",
                                         false,
                                         {{"ToTitleButton", "BACKTOINTRO_BUTTON", std::nullopt}}};
    return text;
}

// Stands in for the match's manager in the match placeholder: it takes the title's training
// launch (so the scene flow shows the training title and the settings know), and has no jam to
// pause.
class PlaceholderMatch final : public MatchManagerServices {
  public:
    JamState CurrentJamState() const override { return JamState::UNDEFINED; }
    void PauseJam() override {}
    void RestoreJam() override {}
    void ControllerDisconnected() override {}

  protected:
    void Awake() override {
        MatchManagerServices::Awake();
        IsTraining = std::exchange(TheApp().Statics.LaunchAsTraining, false);
    }
};

} // namespace

void PlaceholderScene::Update() {
    if (!setUp_) {
        if (!SFManager::ThisAndStorySetupped()) return;
        setUp_ = true;
        SetUp();
    }
    // A task-ending way out waits for the story to wait for it.
    const DramaturgServices* director = DramaturgServices::I();
    const bool open = !director || director->WaitsFor(Scene);
    for (const Engine::Ref<SpriteButton>& button : TaskEnds)
        if (SpriteButton* b = button.Get(); b && b->Disabled() == open) b->EnableOrDisable(open);
}

void PlaceholderScene::SetUp() {
    // The strings are ready once the story is set up.
    for (const Layout::KeyedLabel& t : Texts)
        if (Engine::WorldText* label = t.label.Get()) label->SetText(Translated(t.key));
    if (DramaturgServices* director = DramaturgServices::I()) {
        // Left by the story's scene request for the scene that gets there; run once.
        if (auto callback = std::move(director->CallbackOnNextSceneLoaded)) {
            director->CallbackOnNextSceneLoaded = nullptr;
            callback();
        }
    }
    TransitionManager* transitions = TransitionManager::I();
    if (!transitions) return;
    // With a story its own save points decide; the placeholder saves only when none runs.
    const bool save = SaveOnArrival && !DramaturgServices::I();
    transitions->ShowCoverMessage(
        Translated(Title),
        [save] {
            if (!save) return;
            if (PersistenceManager* saves = PersistenceManager::I()) saves->SaveState(false);
        },
        true, false);
}

void BuildIntroScene() {
    UseDialogueServices();
    if (auto& makeStory = Hooks().MakeStory) makeStory();
    CreateGameRoot();
    BuildSceneBase();
    BuildTitleLayout();
}

namespace {

// A placeholder's content on its scene's base.
void BuildPlaceholderContent(const PlaceholderText& text, SceneBase& base) {
    TransitionManager& transitions = base.transitions;
    transitions.SceneMusicID = text.music;

    GameObject& root = Layout::Group(nullptr, "Placeholder");
    Layout::Card(root, "Backdrop", {0, 0.4f}, {15, 6.4f}, {0.2f, 0.19f, 0.24f, 1}, Layout::kContent);
    auto* placeholder = root.AddComponent<PlaceholderScene>();
    placeholder->Texts.push_back(
        {&Layout::Label(root, "PlaceholderTitle", "", {0, 2.8f}, 0.8f, 14), text.title});
    placeholder->Texts.push_back(
        {&Layout::Label(root, "PlaceholderText", "", {0, 1.2f}, 0.36f, 13), text.explanation});
    placeholder->Title = text.title;
    placeholder->SaveOnArrival = text.saveOnArrival;
    placeholder->Scene = ParseFocusedScene(Engine::Strings::Upper(text.scene)).value_or(FocusedScene::INTRO);

    const float width = 3.6f;
    const float gap = 0.4f;
    const float count = static_cast<float>(text.exits.size());
    float x = -(count * width + (count - 1) * gap) / 2 + width / 2;
    const FocusedScene here = placeholder->Scene;
    std::vector<SpriteButton*> ring;
    for (const PlaceholderExit& exit : text.exits) {
        const std::optional<FocusedScene> scene = exit.scene;
        const bool endsTask = exit.endsTask;
        Layout::ButtonParts button =
            Layout::Button(root, exit.buttonName, "", {x, -1.4f}, {width, 0.9f}, [scene, here, endsTask] {
                TransitionManager* current = TransitionManager::I();
                if (!current || current->Transitioning) return;
                if (!scene) {
                    current->TransitionToIntro();
                    return;
                }
                DramaturgServices* director = DramaturgServices::I();
                if (endsTask && director) {
                    // The story goes on from the end of its task and asks for its next scene.
                    if (!director->WaitsFor(here)) return;
                    if (here == FocusedScene::CUTSCENES) {
                        const std::string id = LoqVar::CUT_SCENE_ID.Get();
                        director->TheCutSceneEnded(
                            Engine::Strings::Upper(id.empty() ? std::string("GIRLS_INTRO") : id));
                    } else {
                        director->TheTheatreDialogueEnded();
                    }
                    return;
                }
                LoqVar::QUEST_NEXT_SCENE.Set(FocusedSceneName(*scene));
                current->TransitionToRequired({});
            });
        if (endsTask) placeholder->TaskEnds.push_back(button.button);
        placeholder->Texts.push_back({button.label, exit.label});
        ring.push_back(button.button);
        x += width + gap;
    }
    Layout::ButtonParts settings = Layout::Button(root, "SettingsButton", "", {7.6f, 4.3f}, {2.6f, 0.8f}, [] {
        if (SettingsManager* open = SettingsManager::I()) open->OpenSettings();
    });
    placeholder->Texts.push_back({settings.label, "SETTINGS"});
    ring.push_back(settings.button);
    // Keys and pad: the ring runs over the exits and the settings; back opens the settings, the
    // one way to the title from here.
    // The context's host wakes once the context is set up, so that it becomes current then.
    GameObject& controller = Layout::Group(&root, "PlaceholderController");
    controller.SetActive(false);
    Layout::FocusRing(controller, ring, settings.button);
    controller.SetActive(true);
    transitions.StuffTODisableOnOverlay.push_back(&root);
    if (std::string_view(text.scene) == "Match") root.AddComponent<PlaceholderMatch>();
}

// The placeholder's texts for its scene now: the match placeholder of a training launch has its own.
const PlaceholderText& PlaceholderFor(const PlaceholderText& t) {
    if (std::string_view(t.scene) == "Match" && TheApp().Statics.LaunchAsTraining)
        return TrainingPlaceholder();
    return t;
}

} // namespace

void BuildPlaceholderScene(const std::string& sceneName) {
    for (const PlaceholderText& t : Placeholders())
        if (sceneName == t.scene) {
            SceneBase base = BuildSceneBase();
            BuildPlaceholderContent(PlaceholderFor(t), base);
            BuildSceneParts(sceneName);
            return;
        }
    Engine::Log::Error("No placeholder for the scene \"" + sceneName + "\"");
}

void RegisterGameScenes() {
    Engine::Scenes::Register("Intro", [] { BuildIntroScene(); });
    for (const PlaceholderText& t : Placeholders())
        if (!Engine::Scenes::IsRegistered(t.scene))
            RegisterGameScene(t.scene,
                              [&t](SceneBase& base) { BuildPlaceholderContent(PlaceholderFor(t), base); });
}

} // namespace SF
