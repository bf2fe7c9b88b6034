// The coach's mental-state panel and its widgets: the coach page (the coach's score and the
// team-state meter), the team page (one form per skater: portrait, self-esteem, phase,
// relationship towards Vido and her last three changes) and one skater's detail page (her
// relations to everybody, the balance of her changes, self-esteem and phase). The panel is modal:
// while it shows, the story's tick waits. Its parts are made by MentalStatePanelLayout.cpp.
//
//   widgets      SelfEsteemer, RelationshipDrawer, PersonalPhaseDrawer, TeamState, the form
//   what shows   LastChanges (the form's three slots) and ChangeBalance (the detail page)
//   the manager  MentalStateManager: opening, pages, closing
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "story/MentalState.h"

namespace SF {

class NPC;

// ---- widgets

// Seven level marks for self-esteem -3..+3: only the skater's own is shown, with its name.
struct SelfEsteemer {
    Engine::Ref<Engine::WorldText> LevelNumber;
    std::array<Engine::Ref<Engine::GameObject>, 7> Level;
    void Setup(const NPC& npc);
};

// Who the relationship is with and how good it is (one of seven quality pictures).
struct RelationshipDrawer {
    Engine::Ref<Engine::SpriteRenderer> QualityLevel, With;
    // Nothing to draw without a relationship: both pictures hidden.
    void Setup(const Relationship* relationship, const std::array<std::string, 7>& qualitySprites);
};

// The evolution phase: a title, three markers and the phase's name.
struct PersonalPhaseDrawer {
    Engine::Ref<Engine::WorldText> PhaseTitle, PhaseLabel;
    std::array<Engine::Ref<Engine::GameObject>, 3> Level;
    void Setup(const NPC& npc);
};

// The coach's outcome 0..6 as a meter with seven labelled levels (the active one at full
// strength, the others faded).
struct TeamState {
    struct LevelLabel {
        Engine::Ref<Engine::SpriteRenderer> Image;
        Engine::Ref<Engine::WorldText> Text;
    };
    std::array<Engine::Ref<Engine::GameObject>, 7> Level;
    std::array<LevelLabel, 7> LevelLabels;
    Engine::Ref<Engine::WorldText> Description;
    int Shown = -1; // the level drawn last; -1 before the first draw
    void Setup();
    static void SetLevelLabel(LevelLabel& label, const std::string& key, int level, int activeLevel);
};

// One skater's form on the team page.
struct MentalStatePanel {
    struct ChangeSlot {
        Engine::Ref<Engine::GameObject> Root;
        Engine::Ref<Engine::SpriteRenderer> Portrait, Arrow;
    };
    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<Engine::WorldText> Name, Nick, PhaseLabel, SelfEsteemLabel, RelWithVidoLabel,
        RelationshipEpisodesLabel, MoreButtonLabel;
    Engine::Ref<Engine::SpriteRenderer> Character, CharacterBackdrop;
    SelfEsteemer SelfEsteemerInstance;
    RelationshipDrawer RelWithVidoInstance;
    std::array<ChangeSlot, 3> Relations;
    Engine::Ref<SpriteButton> More;
};

// ---- what the pages show

// The form's last-change slots: slot k shows log n - k - 1 of n (slot 0 the newest). The oldest
// log is never shown (it is the mind's set-up); a slot without a log is empty.
std::array<const MentalStateChangeLog*, 3> LastChanges(const MentalState& mind);
// The detail page's balance: logs with a quality, the oldest skipped, counted as better or worse
// (self-esteem logs carry no quality and do not count).
struct ChangeBalance {
    int Plus = 0, Minus = 0;
};
ChangeBalance CountChangeBalance(const MentalState& mind);
// A count as the page writes it: "+3", "-2", or "--" for none.
std::string BalanceText(int count, char sign);
// The label key of a phase and of a self-esteem level.
const char* PhaseLabelKey(EvolutionPhase phase);
const char* SelfEsteemKey(int level); // -3..+3, clamped
// The image-catalogue name of a love state's icon; "" for IMPOSSIBLE (no icon).
std::string LoveIconName(LoveRelationship love);
// A skater's picture for a portrait field, or her avatar when the field is not authored.
std::string PortraitOf(const NPC& npc, const std::string& field);

// ---- the manager

class MentalStateManager final : public Engine::Component {
  public:
    static constexpr float kOverlay = 0.3f;
    // The skaters of the team page, in form order; the detail rows follow Vido with the same order.
    static constexpr std::array<const char*, 5> kTeam = {"DERA", "ZAREZU", "ZIDEVIZE", "DUVODO", "VIRA"};

    struct DetailRow {
        Engine::Ref<Engine::GameObject> Root;
        Engine::Ref<Engine::SpriteRenderer> Icon, Love;
        Engine::Ref<Engine::WorldText> Name, Label;
        Engine::Ref<SpriteButton> Button;
        RelationshipDrawer Relation;
        std::string OtherId; // whose relation the row shows ("" when unused)
    };

    static MentalStateManager* I() { return instance_.Get(); }

    // ---- pages
    Engine::Ref<Engine::GameObject> Panel, CoachStatePanel, TeamStatePanel, DetailPanel;
    // coach page
    Engine::Ref<Engine::WorldText> CoachStateTitle, CoachStateSubTitle, CoachScore, CoachScoreDesc,
        WhatButtonText, TeamStateTitle, TeamStateSubTitle, ToTeamButtonText;
    Engine::Ref<SpriteButton> WhatButton, ToTeamButton;
    TeamState OverallTeamState, OverallTeamStateOnBar;
    // team page
    Engine::Ref<Engine::WorldText> TeamStatePanelTitle, LegendaText;
    std::array<MentalStatePanel, 5> MentalForms;
    std::array<std::string, 7> Quality; // relationship-quality pictures, -3..+3
    std::array<Engine::Ref<Engine::WorldText>, 7> RelationshipExplanationTexts;
    // detail page
    Engine::Ref<Engine::WorldText> DetailFocusedNick, DetailFocusedName, DetailSelfEsteemLabel,
        DetailRelationsLabel, DetailRelationsBalancePlus, DetailRelationsBalanceMinus;
    Engine::Ref<Engine::SpriteRenderer> DetailFocusedIcon;
    SelfEsteemer DetailSelfEsteemer;
    PersonalPhaseDrawer DetailPersonalPhaseDrawer;
    std::vector<DetailRow> Entries;
    // HUD
    Engine::Ref<SpriteButton> OpenButton;
    Engine::Ref<Engine::WorldText> OpenButtonText;

    // The score explanation: opens the story's list of completed quests and runs `back` when it
    // closes. Empty where the scene has no such list (the "what" button is hidden).
    std::function<void(std::function<void()> back)> OpenAllQuests;

    bool showing = false;
    bool ShowingExpl = false;
    std::string DetailShown; // the skater of the detail page, "" when it is closed

    void ShowMentalStates();
    void CloseMentalStates();
    void ShowScoreExplanation();
    void ShowTeamStates();
    void CloseTeamStates();
    void OpenDetailPanel(const std::string& npcName);
    void CloseDetailPanel();
    // The HUD's meter, when the coach's level changed since it was drawn.
    void UpdateTeamStateMeter();

    void UpdateMentalForm(NPC& npc, int formIndex);
    static void DrawPastRelationChange(const NPC& npc, MentalStatePanel& form, int fromLast);
    void FillDetailRelation(DetailRow& row, NPC& focused, NPC& other);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The page behind a short black overlay (or at once where the scene has no overlay).
    void BehindBlack(std::function<void()> change);
    static inline Engine::Ref<MentalStateManager> instance_;
    bool duplicate_ = false;
};

} // namespace SF

namespace SF::MentalStatePanelLayout {
// The panel (hidden) and its HUD button with the team-state meter at `buttonAt`, under `hud`.
// The panel sits on `host`, outside the HUD, so that nothing hiding the HUD hides it.
MentalStateManager& Build(Engine::GameObject& hud, Engine::GameObject& host, Engine::Vec2 buttonAt);
} // namespace SF::MentalStatePanelLayout
