// The "CutScenes" scene's objects: the quest line and the title at the top, one tableau per cut
// scene of the demo story (a backdrop, its figures, a caption and an explanation typed in), and
// the skip and replay buttons at the bottom right. World units as in Layout.h.
#include <fmt/format.h>

#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "world/CutScenes.h"

namespace SF {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {

// Builds the cut scene objects in code from a table with one row per tableau. BuildCutScenesScene
// creates the director and the manager, and BuildTableau turns each row into a hidden group plus
// the TheCutScene entry through which the manager finds it. Texts start as string keys or empty
// and are filled in by the manager's Setup. Both hosts stay inactive while they are put together
// and are switched on once their references are set.
constexpr Color kCream{1.0f, 0.96f, 0.88f, 1};
constexpr Color kPlate{0.12f, 0.11f, 0.14f, 0.8f};

struct Tableau {
    const char* name;
    const char* backdrop;
    const char* caption;     // UI string key
    const char* explanation; // UI string key
    std::vector<const char*> figures;
    const char* music;
    float skipTime;
    bool hasReplay, hasSkip;
};

// The demo story's cut scenes: the opening, and its two endings.
const std::vector<Tableau>& Tableaux() {
    // Names are what CUT_SCENE_ID is matched against, ignoring case. GIRLS_INTRO has to stay in
    // the table, because it is the scene taken when the id is empty.
    static const std::vector<Tableau> all = {
        {"GIRLS_INTRO",
         "cutscenes/intro",
         "CUTSCENE_INTRO_CAPTION",
         "CUTSCENE_INTRO_TEXT",
         {"portraits/dera_happy", "portraits/vido_talking", "portraits/zaze_neutral"},
         "CUTSCENE_MUSIC",
         14,
         false,
         true},
        {"ENDING_DEMO",
         "cutscenes/ending",
         "CUTSCENE_ENDING_CAPTION",
         "CUTSCENE_ENDING_TEXT",
         {"portraits/zarezu_happy", "portraits/dera_happy", "portraits/vido_happy",
          "portraits/zidevize_happy"},
         "ENDING_MUSIC",
         16,
         true,
         true},
        {"ENDING_CRISIS",
         "cutscenes/crisis",
         "CUTSCENE_CRISIS_CAPTION",
         "CUTSCENE_CRISIS_TEXT",
         {"portraits/vido_sad", "portraits/dera_sad"},
         "ENDING_MUSIC",
         12,
         true,
         true},
    };
    return all;
}

CutScenesManager::TheCutScene BuildTableau(GameObject& parent, const Tableau& t) {
    CutScenesManager::TheCutScene scene;
    scene.Name = t.name;
    scene.AudioID = t.music;
    scene.SkipTime = t.skipTime;
    scene.HasReplay = t.hasReplay;
    scene.HasSkip = t.hasSkip;
    GameObject& root = Layout::Group(&parent, std::string("CutScene_") + t.name);
    scene.Root = &root;
    // Sorting orders build the picture from back to front: backdrop -20, figures 2, plates 4 and
    // their texts 5, then the top plate 6 with its texts 7.
    Engine::SpriteRenderer& backdrop =
        Layout::Card(root, "Backdrop", {0, 0}, {19.2f, 10.8f}, Color::White(), -20);
    backdrop.sprite = t.backdrop;
    auto* intro = root.AddComponent<CutSceneIntro>();
    const float n = static_cast<float>(t.figures.size());
    for (std::size_t k = 0; k < t.figures.size(); ++k) {
        // Centres the row on x = 0 with 3 units between figures: two stand at -1.5 and 1.5, three
        // at -3, 0 and 3, four at -4.5, -1.5, 1.5 and 4.5.
        const float x = (static_cast<float>(k) - (n - 1) / 2) * 3.0f;
        GameObject& figure = Layout::Group(&root, fmt::format("Figure{}", k), {x, -1.6f});
        figure.transform().localScale = {1.25f, 1.25f, 1};
        auto* sprite = figure.AddComponent<Engine::SpriteRenderer>();
        sprite->sprite = t.figures[k];
        sprite->sortingOrder = 2;
        // Listed with the intro component, which resets these animators on Awake and on a replay.
        intro->Characters.push_back(figure.AddComponent<Engine::Animator>());
    }
    Layout::Card(root, "CaptionPlate", {0, 2.7f}, {13.0f, 1.0f}, kPlate, 4);
    Engine::WorldText& caption =
        Layout::Label(root, "Caption", t.caption, {0, 2.7f}, 0.46f, 12.4f, Engine::TextAlignment::Center, 5);
    caption.color = kCream;
    Layout::Card(root, "ExplanationPlate", {0, -4.15f}, {14.0f, 1.3f}, kPlate, 4);
    Engine::WorldText& explanation = Layout::Label(root, "Explanation", t.explanation, {0, -4.15f}, 0.32f,
                                                   13.4f, Engine::TextAlignment::Center, 5);
    explanation.color = kCream;
    // The explanation is in both places: Setup translates it from its key, then PerformScene
    // empties it and types it in. The intro component's own text list is left empty, so its
    // delayed translation does not touch these labels.
    scene.ToBeTranslated = {&caption, &explanation};
    scene.ExplanationDraft = &explanation;
    // Hidden until PerformScene activates the chosen root, so the other tableaux never show.
    root.SetActive(false);
    return scene;
}

} // namespace

void BuildCutScenesScene(SceneBase& base) {
    base.transitions.SceneMusicID = "CUTSCENE_MUSIC";

    GameObject& directorHost = Layout::Group(nullptr, "CutSceneDirector");
    // The camera is assigned before the host is switched on, since the director's Start reads its
    // orthographic size.
    directorHost.SetActive(false);
    directorHost.AddComponent<CutSceneDirector>()->DefaultWorldCamera = &base.camera;
    directorHost.SetActive(true);

    GameObject& root = Layout::Group(nullptr, "CutScenes");
    // Kept inactive until the texts, scenes and buttons are all assigned, as Setup reads them.
    // Scenes is also complete before Setup keeps a pointer into it.
    root.SetActive(false);
    auto* manager = root.AddComponent<CutScenesManager>();
    Layout::Card(root, "TopPlate", {0, 4.75f}, {19.2f, 1.3f}, kPlate, 6);
    manager->Quest =
        &Layout::Label(root, "QuestLine", "", {0, 5.05f}, 0.28f, 18, Engine::TextAlignment::Center, 7);
    manager->Quest->color = {0.95f, 0.76f, 0.31f, 1};
    manager->Title =
        &Layout::Label(root, "CutSceneTitle", "", {0, 4.55f}, 0.42f, 18, Engine::TextAlignment::Center, 7);
    manager->Title->color = kCream;
    for (const Tableau& t : Tableaux())
        manager->Scenes.push_back(BuildTableau(root, t));

    // The label is empty because Setup writes it from the manager's Skip key. The click looks the
    // manager up when it happens, so it does nothing once the manager is gone.
    Layout::ButtonParts skip = Layout::Button(root, "SkipButton", "", {7.9f, -4.6f}, {2.6f, 0.8f}, [] {
        if (CutScenesManager* m = CutScenesManager::I()) m->EndScene();
    });
    manager->SkipButton = skip.button;
    manager->SkipButtonText = skip.label;
    Layout::ButtonParts replay = Layout::Button(root, "ReplayButton", "", {5.0f, -4.6f}, {2.6f, 0.8f}, [] {
        if (CutScenesManager* m = CutScenesManager::I()) m->ReplayScene();
    });
    manager->ReplayButton = replay.button;
    replay.label->SetText("");
    GameObject& buttons = Layout::Group(&root, "CutSceneInput");
    Layout::FocusRing(buttons, {skip.button, replay.button}, skip.button);
    // The replay label is a plain UI string; it is written once the strings are there.
    manager->ReplayLabel = replay.label;
    root.SetActive(true);
    base.transitions.StuffTODisableOnOverlay.push_back(&root);
}

} // namespace SF
