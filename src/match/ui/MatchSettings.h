// The in-match settings panel: a small panel over the jam that holds the jam paused while it is
// shown and offers to go on, to restart the match, to go back to the title or to quit. It opens
// from the PAUSE button under the match's settings button (there while a jam runs or is held), or with Cancel
// (Escape, the pad's B) on the jam's panels; its buttons make a focus ring, and Cancel closes it again.
//
// Its pause is a hold of its own on the jam (JamStateAtTick::PauseBy::MatchSettings): closing the
// panel lets go of that hold only, so a jam the strategy screen or the controls tutorial holds
// stays paused until they let go too. It pauses a running or paused jam only; over the pages
// between jams it opens without a jam to pause, and in the jam's countdown and while the skaters
// enter it does not open.
//
// Behaviour here; the panel is built in MatchSettingsLayout.cpp.
#pragma once

#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"

namespace SF {

class AlphaGroup;
class MatchControls;

class MatchSettings final : public Engine::Component {
  public:
    static constexpr float kFadeSeconds = 0.3f;
    static MatchSettings* I();

    // ---- parts (the layout sets them)
    Engine::Ref<Engine::GameObject> Settings; // the panel's root
    Engine::Ref<AlphaGroup> SettingsPanel;
    Engine::Ref<Engine::WorldText> Version, Title;
    Engine::Ref<SpriteButton> OpenButton, CloseSettings, RestartButton, TitleButton, QuitButton;
    std::vector<Layout::KeyedLabel> Labels;
    Engine::Ref<BW::InputReactionConfig> Ring; // the panel's focus ring

    // ---- state
    bool playing = false, playingMatch = false; // the two scene changes, once each

    bool Shown() const;
    // The PAUSE button: shows the panel, or hides it when shown.
    void ShowSettingsPanel();
    void HideSettingsPanel();
    void Quit();
    void Play();      // back to the title
    void PlayMatch(); // the match again from its start

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool pausedJam_ = false;
    bool shown_ = false;
    std::string labelsIn_;
};

// Also binds Cancel of the jam's two panels to the PAUSE button.
MatchSettings& BuildMatchSettings(Engine::GameObject& parent, MatchControls& controls);

} // namespace SF
