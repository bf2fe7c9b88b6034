#include "app/GameScenes.h"

#include <functional>

#include "app/DialogueServices.h"
#include "app/IntroManager.h"
#include "app/Layout.h"
#include "app/Neighbours.h"
#include "app/PersistenceManager.h"
#include "app/PlaceholderStory.h"
#include "app/RootServices.h"
#include "app/SFManager.h"
#include "app/SettingsManager.h"
#include "app/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "framework/InputCollectRaise.h"

namespace SF {

using DramaturgTypes::FocusedScene;
using Engine::GameObject;
namespace LoqVar = KX::Loquent::LoqVar;

namespace {

// What every scene has: camera, pointer, input dispatcher, covers, settings.
TransitionManager& BuildSceneBase() {
    Layout::MakeCamera({0.09f, 0.08f, 0.11f, 1});
    Layout::MakeEventSystem();
    GameObject::Create("InputCollectRaise")->AddComponent<BW::InputCollectRaise>();
    // Returned so that the caller can set the scene's music and list what an overlay disables.
    TransitionManager& transitions = BuildTransitionLayout();
    BuildSettingsLayout();
    return transitions;
}

struct PlaceholderText {
    const char* scene;
    const char* title;
    const char* explanation;
    const char* music; // audio id played with the scene's title
    bool saveOnArrival;
    std::vector<PlaceholderScene::Exit> exits;
};

// Built on first use and kept until the program ends, so pointers to its entries stay valid.
const std::vector<PlaceholderText>& Placeholders() {
    static const std::vector<PlaceholderText> texts = {
        {"CutScenes", "The opening",
         "The opening cut scene is not in this build yet.\nThe story goes on in the house.", "CUTSCENE_MUSIC", false,
         {{"GoOnButton", "Go on", FocusedScene::WORLD}}},
        {"World", "The house",
         "The shared house is not in this build yet: no rooms, characters or quests.\nThe game was saved when "
         "you arrived; the settings lead back to the title.",
         "WORLD_MUSIC", true,
         {{"ToTheatreButton", "A staged talk", FocusedScene::THEATRE},
          {"ToMatchButton", "A match", FocusedScene::MATCH},
          {"ToCutScenesButton", "A cut scene", FocusedScene::CUTSCENES}}},
        {"Theatre", "A staged talk", "Staged conversations are not in this build yet.", "THEATRE_MUSIC", false,
         {{"ToWorldButton", "Back to the house", FocusedScene::WORLD}}},
        {"Match", "A match", "Bouts on the track are not in this build yet.", "MATCH_MUSIC", false,
         {{"ToWorldButton", "Back to the house", FocusedScene::WORLD}}},
    };
    return texts;
}

} // namespace

// Checks every frame until the set-up is done, then runs SetUp once; the flag is raised first, so
// a later frame cannot repeat it.
void PlaceholderScene::Update() {
    if (setUp_ || !SFManager::ThisAndStorySetupped()) return;
    setUp_ = true;
    SetUp();
}

void PlaceholderScene::SetUp() {
    if (DramaturgServices* director = DramaturgServices::I()) {
        // Left by the story's scene request for the scene that gets there; run once.
        if (auto callback = std::move(director->CallbackOnNextSceneLoaded)) {
            // A moved-from std::function has no guaranteed state, so the slot is emptied
            // explicitly. Doing it before the call lets the callback store a new one that is not
            // wiped afterwards.
            director->CallbackOnNextSceneLoaded = nullptr;
            callback();
        }
    }
    TransitionManager* transitions = TransitionManager::I();
    if (!transitions) return;
    // Copied to a local so that the callback holds a plain value and does not depend on this
    // component still existing.
    const bool save = SaveOnArrival;
    transitions->ShowCoverMessage(
        Title,
        [save] {
            if (!save) return;
            if (PersistenceManager* saves = PersistenceManager::I()) saves->SaveState(false);
        },
        true, false);
}

void BuildIntroScene() {
    UseDialogueServices();
    UsePlaceholderStory();
    CreateGameRoot();
    BuildSceneBase();
    BuildTitleLayout();
}

void BuildPlaceholderScene(const std::string& sceneName) {
    const PlaceholderText* text = nullptr;
    for (const PlaceholderText& t : Placeholders())
        if (sceneName == t.scene) text = &t;
    // An unknown name is logged before anything is built, so the scene stays empty.
    if (!text) {
        Engine::Log::Error("No placeholder for the scene \"" + sceneName + "\"");
        return;
    }
    TransitionManager& transitions = BuildSceneBase();
    transitions.SceneMusicID = text->music;

    GameObject& root = Layout::Group(nullptr, "Placeholder");
    Layout::Card(root, "Backdrop", {0, 0.4f}, {15, 6.4f}, {0.2f, 0.19f, 0.24f, 1}, Layout::kContent);
    Layout::Label(root, "PlaceholderTitle", text->title, {0, 2.8f}, 0.8f, 14);
    Layout::Label(root, "PlaceholderText", text->explanation, {0, 1.2f}, 0.36f, 13);

    auto* placeholder = root.AddComponent<PlaceholderScene>();
    placeholder->Title = text->title;
    placeholder->SaveOnArrival = text->saveOnArrival;
    placeholder->Exits = text->exits;

    const float width = 3.6f;
    const float gap = 0.4f;
    const float count = static_cast<float>(text->exits.size());
    // Centre of the leftmost button, so that the row is centred on 0. Three exits span 3 * 3.6 + 2
    // * 0.4 = 11.6, so x starts at -5.8 + 1.8 = -4 and steps by 4 to 0 and 4; a single exit sits
    // at 0. Four would span 15.6, wider than the 15 of the backdrop.
    float x = -(count * width + (count - 1) * gap) / 2 + width / 2;
    for (const PlaceholderScene::Exit& exit : text->exits) {
        const FocusedScene scene = exit.scene;
        Layout::Button(root, exit.buttonName, exit.label, {x, -1.4f}, {width, 0.9f}, [scene] {
            TransitionManager* current = TransitionManager::I();
            // A click during a running transition is dropped, so it cannot change the target
            // already chosen.
            if (!current || current->Transitioning) return;
            LoqVar::QUEST_NEXT_SCENE.Set(FocusedSceneName(scene));
            current->TransitionToRequired({});
        });
        x += width + gap;
    }
    Layout::Button(root, "SettingsButton", "Settings", {7.6f, 4.3f}, {2.6f, 0.8f}, [] {
        if (SettingsManager* settings = SettingsManager::I()) settings->OpenSettings();
    });
    // The texts and buttons are all made under this root, so one entry covers them.
    transitions.StuffTODisableOnOverlay.push_back(&root);
}

void RegisterGameScenes() {
    Engine::Scenes::Register("Intro", [] { BuildIntroScene(); });
    for (const PlaceholderText& t : Placeholders()) {
        // The lambda keeps its own copy of the name, which the builder uses to find the table
        // entry again.
        const std::string name = t.scene;
        Engine::Scenes::Register(name, [name] { BuildPlaceholderScene(name); });
    }
}

} // namespace SF
