// The game's five scenes as builders. Every game scene stands on the same base: its camera, event
// system, input dispatcher, the scene flow's covers and quest panels, and the settings screen.
// BuildSceneBase is the one way to build that base, and RegisterGameScene the way to register a
// scene on it. The title adds its own screen and makes the run's persistent services. The house,
// the theatre, the match and the cut scenes are placeholders until a layer registers the real
// one: each says what it stands for and offers the ways out the story has.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/save/GameRecords.h"
#include "app/ui/Layout.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace SF {

class SettingsManager;
class SpriteButton;
class TransitionManager;

// What BuildSceneBase made; the scene's content hangs its parts on it (the transitions' objects
// to hide on an overlay, the scene's music).
struct SceneBase {
    Engine::Camera& camera;
    TransitionManager& transitions;
    SettingsManager& settings;
};

// The camera, the event system, the input dispatcher, the scene flow's covers and quest panels
// and the settings screen, in that order. Call it once, first, in a scene's builder.
SceneBase BuildSceneBase();

// A scene's own content, built on its base.
using SceneContent = std::function<void(SceneBase& base)>;
// Registers a game scene whose builder builds the base, then the content. A second registration
// of a name is an error: it is logged, the first stays, and the answer is false.
bool RegisterGameScene(std::string name, SceneContent content);

// A placeholder scene: it says what it stands for. Once the story is set up it runs the callback
// the story left for it, writes its texts and shows its title on the cover; its exit buttons make
// story scene requests.
class PlaceholderScene : public Engine::Component {
  public:
    std::string Title; // UI string key of the cover title
    // Written from their keys once the strings are ready.
    std::vector<Layout::KeyedLabel> Texts;
    // Saves when the cover opens, as the house does when a task begins.
    bool SaveOnArrival = false;
    // The scene it stands for, and its ways out that end the scene's task: enabled while no story
    // runs or the story waits for this scene's task to end.
    DramaturgTypes::FocusedScene Scene = DramaturgTypes::FocusedScene::INTRO;
    std::vector<Engine::Ref<SpriteButton>> TaskEnds;

    bool IsSetUp() const { return setUp_; }

  protected:
    void Update() override;

  private:
    void SetUp();
    bool setUp_ = false;
};

// Registers "Intro" and, for each of "World", "Theatre", "Match" and "CutScenes" that no layer has
// registered yet, its placeholder. A layer that builds one of these scenes registers it first.
void RegisterGameScenes();

// The builders, for tests that load one scene.
void BuildIntroScene();
void BuildPlaceholderScene(const std::string& sceneName);

} // namespace SF
