// The story's debug panel of development builds, in every game scene but the title: the story
// phase, the current quest and every non-empty story variable; the house figures' movement
// states (in the house); the render quality and resolution; and the controls that step the story
// by hand, jump to a phase and complete the current quest, go to the next task, clear the saves,
// speed time up, show the frame rate, fill Vido's inventory and open the debug console.
//
//   StoryText      the debug text alone (what the director keeps as StoryDebug)
//   DoDebug        the text, also shown on the panel; Debug picks the scene's panel when there
//                  is one (the director calls it at every tick)
//   buttons        TickByHand ... FillInventory, one per control of the panel
//
// A tab in the top-right corner, M or the pad's Back button show and hide the panel (whether it
// is shown is kept across scenes); its controls make a focus ring, and Cancel hides it. In a
// Production build there is no panel, and every operation here does nothing.
//
// Behaviour here; how the panel is built is in StoryDebugLayout.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "story/StoryTypes.h"

namespace DebugConsole {
class RuntimeConsole;
}

namespace SF {

class Quest;

class StoryDebugManager : public Engine::Component {
  public:
    // Lines of the debug text the panel shows at once, and how long a shown line may be
    // (longer ones are cut into several).
    static constexpr int kTextLines = 22;
    static constexpr std::size_t kLineWidth = 60;
    static constexpr int kMoveLines = 8;

    static StoryDebugManager* I();

    // ---- parts (the layout sets them)
    Engine::Ref<Engine::GameObject> DebugPanel;
    Engine::Ref<Engine::GameObject> MovePanel;
    std::vector<Engine::Ref<Engine::WorldText>> DebugTextLines;
    std::vector<Engine::Ref<Engine::WorldText>> MoveDebugLines;
    Engine::Ref<Engine::WorldText> TickByHandButtonText;
    Engine::Ref<Engine::WorldText> PhaseText;
    Engine::Ref<Engine::WorldText> SystemContent;
    Engine::Ref<SpriteButton> Tab;

    // ---- state
    // The panel is shown; kept across scenes.
    static inline bool showDebug = false;
    // The development time control runs the game at 8x while set (the shell's StoryDebugSpeedUp).
    static inline bool DoSpeedUp = false;
    // The phase list: the story phases' names in value order, and the selected one.
    std::vector<std::string> Phase;
    int PhaseSelected = 0;
    // What DoDebug wrote last (the whole text; the panel shows kTextLines of it from FirstLine).
    std::string DebugText;
    std::string MoveDebug;
    int FirstLine = 0;

    // ---- the debug text
    // Phase, quest summary (or "NO QUEST"), the latest special event and the story variables
    // whose id contains `debugFilter` (any case; all when empty), sorted. None in Production.
    static std::optional<std::string> StoryText(const Quest* currentQuest, const std::string& debugFilter);
    // The same text, shown on the panel with the movement states and the system line.
    std::optional<std::string> DoDebug(const Quest* currentQuest, const std::string& debugFilter);
    // The scene's panel's DoDebug, or the text alone when the scene has none.
    static std::optional<std::string> Debug(const Quest* currentQuest, const std::string& debugFilter);

    // ---- buttons
    void TickByHand();
    void OneTickByHand();
    void UpdateTickStateName();
    void OpenCloseDebugPanel();
    // STORY_PHASE becomes the selected phase; the current quest, if any, completes.
    void QuestDone();
    // The same, and the next quest is the match quest.
    void QuestDoneToMatch();
    void NextTask();
    void ClearDataPath();
    void OpenConsole();
    void SwitchSpeedUp();
    void FPSOpenClose();
    void FillInventory();
    // The phase list: the previous or next phase (wrapping).
    void SelectPhase(int step);
    // The debug text by a page up (-1) or down (+1).
    void ScrollText(int pages);

    // The console this panel enabled, or null.
    DebugConsole::RuntimeConsole* console() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static bool InProduction();
    // Enables the console unless it already is (a second enable only warns).
    DebugConsole::RuntimeConsole* EnableConsoleOnce();
    void ShowText();
    void ShowPhase();
    // DoDebug again after a control changed the story.
    void Refresh();

    Engine::Ref<Engine::Component> console_;
};

// The story phase a phase of the list writes to STORY_PHASE ("INTRO" for START).
std::string StoryPhaseValue(DramaturgTypes::StoryPhasePush phase);

// Builds the panel in the current scene (StoryDebugLayout.cpp). Nothing in a Production build.
void BuildStoryDebugPanel();

} // namespace SF
