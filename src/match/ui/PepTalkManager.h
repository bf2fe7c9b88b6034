// The pep talk between two jams (the match day's "SHOW_PEP_TALK" step): the coach is asked
// whether to talk to the team; if so, she composes the talk from three phrases, one per row
// (direction, empathy, meaning), with the mouse, the keys or a pad; Go judges it (PepTalkConfig),
// asks the team's reaction script for the reply, and shows the coach's sentence and the reply
// typed one after the other, with the energy every home skater gains or loses. The end button
// (only once the reply is written out) hands the break back to the match day.
//
// The talk's story variables: CMD_PARAM1 = W, CMD_PARAM2 = X, CMD_PARAM3 = -R, and CMD =
// "GOOD_PEP", "SOSO_PEP" or "BAD_PEP", set before the reaction script runs (its commands go
// through the command bus).
//
// Pad grid (PepButtonPosition): the k-th phrase of a row at (k, 2) for direction, (k, 1) for
// empathy, (k, 0) for meaning. Up from the top row and left from the first column reach Close,
// down from the bottom row reaches Go; from Go the focus goes back to the bottom row (its sixth
// phrase, or its last one when the row is shorter), from Close to the first phrase.
//
//   PepTalkManager      the panel's behaviour
//   BuildPepTalkPanel   its objects (PepTalkLayout.cpp)
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "framework/input/InputCollectRaise.h"
#include "match/ui/PepTalkConfig.h"

namespace SF {

class InfosManager;

class PepTalkManager : public Engine::Component, public PepTalkConfig {
  public:
    static PepTalkManager* I();

    // ---- entries (the buttons'; Show is the match day's, MoveInPepTalk the input router's)
    void Show();
    void Hide(); // no talk: the break goes on
    void ShowGenerator();
    void PickedDirection(int i) { Picked(PepType::DIRECTION, i); }
    void PickedEmpathy(int i) { Picked(PepType::EMPATHY, i); }
    void PickedMeaning(int i) { Picked(PepType::MEANING, i); }
    void ShowReaction();
    void EndPep();
    // False when the composing panel's input context is not the current one (the event is not ours).
    bool MoveInPepTalk(BW::InputTypeEvent direction);

    // ---- state
    PepTalkEntry* directionChosen = nullptr;
    PepTalkEntry* empathyChosen = nullptr;
    PepTalkEntry* meaningChosen = nullptr;
    bool endPepEnabled = false;
    float delay = 0; // stagger of the phrase buttons' reveal; grows for the whole match

    // ---- read-outs (the last reaction)
    struct Judged {
        int W = 0, X = 0, R = 0;
        Outcome outcome = Outcome::SOSO;
        std::string reply;
    };
    const Judged& LastTalk() const { return last_; }
    bool TableLoaded() const { return loaded_; }
    // Which panel shows: "" (none), "CHOICE", "GENERATE" or "REACTION".
    std::string ShownPanel() const;

    // ---- parts (set by the layout)
    struct PepButtonPosition {
        int X = 0, Y = 0;
        Engine::Ref<SpriteButton> Button;
    };
    std::vector<PepButtonPosition> AllButtons;
    std::array<std::vector<Engine::Ref<SpriteButton>>, 3> Choices;          // by PepType
    std::array<std::vector<Engine::Ref<Engine::WorldText>>, 3> ChoiceTexts; // their labels
    Engine::Ref<Engine::GameObject> BG, ChoicePanel, GeneratePanel, ReactionPanel;
    Engine::Ref<Engine::WorldText> ChoiceTitle, ChoiceDescription, StateHint, GenerateTitle, PreviewTitle;
    std::array<Engine::Ref<Engine::WorldText>, 3> ColumnTitles;
    std::array<Engine::Ref<Engine::GameObject>, 3> PreviewObj;
    std::array<Engine::Ref<Engine::WorldText>, 3> Preview;
    Engine::Ref<Engine::WorldText> ReactionTitle, PepText, ReactionText, BonusMalusText;
    Engine::Ref<Engine::GameObject> PepBalloon, ReactionBalloon, BonusMalus;
    Engine::Ref<SpriteButton> Yes, No, Go, Close, EndReaction;
    Engine::Ref<Engine::WorldText> YesLabel, NoLabel, GoLabel, CloseLabel, EndLabel;
    Engine::Ref<BW::InputReactionConfig> GenerateController;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Picked(PepType type, int i);
    PepTalkEntry*& ChosenOf(PepType type);
    void Judge();
    void ApplyOutcome(Outcome outcome);
    void RevealCoach();
    void RevealReply();
    void HideAll();
    // Hands the break back to the match day as soon as its delay allows.
    void AdvanceFlow();
    SpriteButton* ButtonAt(int x, int y) const;
    const PepButtonPosition* PositionOf(const SpriteButton* b) const;
    void Focus(SpriteButton* b);

    Judged last_;
    bool loaded_ = false;
    bool duplicate_ = false;
};

PepTalkManager& BuildPepTalkPanel(Engine::GameObject& parent);

// Fills the input router's pep-talk hook (once per set of hooks).
void UsePepTalkInput();

} // namespace SF
