// The pages of the match day: the trip to the arena, the rules, the match presentation, the
// skaters' sheets, the commentator between jams, the controls, the advert, the jam-over banner,
// the match-state page, the end result, the line-up of the entrance and the leaving cover. Each
// Show fills its page, shows it and stores the page's close in the flow's CallbackOnClose; the
// flow's next accepted advance closes it. The OK button is the flow's own (AdvanceStep).
//
//   MatchPages         the renderers
//   BuildMatchPages    the pages' objects (MatchPagesLayout.cpp), the jam feedback card's too
//
// The jam rows, the commentator's jam number and the feedback card follow the match's number of
// jams (TOT_JAMS_IN_MATCH), whatever it is.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "framework/input/InputCollectRaise.h"

namespace SF {

class InfosManager;
class PlayerStatSheet;
class SlidingEntity;
class Team;

class MatchPages : public Engine::Component {
  public:
    static MatchPages* I();

    void ShowTrip(InfosManager& flow, const std::string& balloon);
    // The rules pages; `page` 0.. shown, the others hidden. Its close hides them all.
    void ShowTutorial(InfosManager& flow);
    void ShowTutorialPage(int page);
    void HideTutorial();
    int TutorialPages() const { return static_cast<int>(TutorialSteps.size()); }
    void ShowPresentation(InfosManager& flow);
    void ShowSkaterSheets(InfosManager& flow, const std::string& team, const std::string& subtitle);
    // The commentator's page: `theme` is the command for the comic commentary ("JAM_1",
    // "JAM_2_END"); after a jam it also shows the jam's and the match's scores.
    void ShowCommentator(InfosManager& flow, const std::string& theme, bool preJam);
    void ShowControlsExplain(InfosManager& flow);
    void ShowAdvert(InfosManager& flow, const std::string& text);
    void HideAdvert();
    void ShowJamOver(InfosManager& flow);
    void ShowMatchState(InfosManager& flow);
    void ShowEndResult(InfosManager& flow);
    void ShowLeaving();
    void ShowFailure(const std::string& why, std::function<void()> back);
    void ShowLineUp(bool shown);
    void ShowJamDetails(const std::string& text, bool shown);
    void ShowOk(bool shown);
    void ShowSettingsButton(bool shown);

    // The comic commentary's text for a theme (the start node's first text; "" when none).
    static std::string ComicCommentary(const std::string& theme);
    // A team's skaters as the presentation lists them: the jammer, the pivot, the blockers.
    static std::vector<const SlidingEntity*> RosterOrder(const Team& team);
    // The first jam the match-state page's rows show, of `jams`, with `completed` played.
    static int FirstJamRow(int jams, int completed);

    // ---- read-outs
    // The page shown now ("" when none), and the texts it shows.
    std::string ShownPage() const;
    std::string PageText(const std::string& page) const;

    // ---- parts (set by the layout)
    struct Page {
        Engine::Ref<Engine::GameObject> root;
        std::vector<Engine::Ref<Engine::WorldText>> texts;
        std::vector<Engine::Ref<Engine::SpriteRenderer>> pictures;
    };
    Page Trip, Presentation, Sheets, Commentator, Controls, Advert, JamOver, MatchState, EndGame, Leaving,
        Failure, LineUp, JamDetails;
    std::vector<Page> TutorialSteps;
    std::vector<Engine::Ref<PlayerStatSheet>> SkaterSheets; // in athlete order (MCSS)
    Engine::Ref<BW::InputReactionConfig> SheetsFocus;
    std::vector<Engine::Ref<SpriteButton>> SheetsChoices; // the sheets' energy buttons, left to right
    // The match-state page's jam rows: as many as fit; a longer match shows the rows around the
    // jam about to be played.
    static constexpr int kJamRows = 5;
    // The presentation's rosters: five lines per team (nickname and role).
    static constexpr int kRosterLines = 5;
    Engine::Ref<SpriteButton> OkButton, OpenSettingsButton, TutorialNextButton, TutorialPreviousButton,
        FailureBackButton;
    Engine::Ref<Engine::WorldText> OkLabel;
    std::vector<Layout::KeyedLabel> KeyedLabels; // written once the strings are ready
    std::function<void()> FailureBack;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Open(InfosManager& flow, Page& page);
    void TranslateLabels();
    bool translated_ = false;
};

MatchPages& BuildMatchPages(Engine::GameObject& parent);

} // namespace SF
