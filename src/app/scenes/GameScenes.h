// The game's five scenes as builders: every scene has its camera, event system, input dispatcher,
// covers and settings screen; the title adds its own screen and makes the run's persistent
// services. The house, the theatre, the match and the cut scenes are placeholders until their
// content is in the game: each says what it stands for and offers the ways out the story has.
#pragma once

#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "engine/GameObject.h"

namespace SF {

// A scene whose content is not in the game yet. Once the story is set up it runs the callback the
// story left for it, writes its texts and shows its title on the cover; its exit buttons make
// story scene requests.
class PlaceholderScene : public Engine::Component {
  public:
    std::string Title; // UI string key of the cover title
    // Written from their keys once the strings are ready.
    std::vector<Layout::KeyedLabel> Texts;
    // Saves when the cover opens, as the house does when a task begins.
    bool SaveOnArrival = false;

    bool IsSetUp() const { return setUp_; }

  protected:
    void Update() override;

  private:
    void SetUp();
    bool setUp_ = false;
};

// Registers "Intro", "World", "Theatre", "Match" and "CutScenes".
void RegisterGameScenes();

// The builders, for tests that load one scene.
void BuildIntroScene();
void BuildPlaceholderScene(const std::string& sceneName);

} // namespace SF
