// The match-day flow: it leads the player from the story into the arena, through the pages shown
// before the first jam and between jams, into each jam of the simulation, and back out with the
// result. Its heart is a step machine: `Current` names the step the next advance executes, and
// AdvanceStep is the one transition. Every page of the flow is drawn by MatchPages, which stores
// the page's close in CallbackOnClose; the simulation hands control back with EndJam.
//
// An advance is refused (dropped, not queued) while a scene transition runs, before the delay the
// last step set, while a jam runs or is paused, and while DisableAdvance is set. The flow's own
// later advances (after the jam-over banner, after the advert) belong to the step that set them:
// once any advance was accepted in between, they do nothing, so they cannot cut the next page
// short. A page that closes itself before the delay is over (the standings) advances as soon as
// the delay allows.
//
// Roads (after the skips):
//   first jam of the first match: TRIP_COLISEUM, INTRO_ROLLER_DERBY (rules pages), TEAM_STANDINGS,
//     PRESENT_MATCH_AND_TEAMS, SHOW_GIRLS_STATE, COMMENTATOR_INTRO, CONTROLS_EXPLAIN, SHOW_AD,
//     ENTER_FIELD_EVENTUALLY_SALUTE
//   first jam of a later match: TRIP_COLISEUM, TEAM_STANDINGS, PRESENT_MATCH_AND_TEAMS,
//     SHOW_GIRLS_STATE, COMMENTATOR_INTRO, ENTER_FIELD_EVENTUALLY_SALUTE
//   after every jam: JAM_OVER, COMMENTATOR_POST_JAM, NEW_JAM_OR_END (the jam feedback card, then
//     MATCH_STATE; or the match-state page at once), then SHOW_PEP_TALK (until a pep talk was
//     given or a jam auto-played), SHOW_GIRLS_STATE, COMMENTATOR_INTRO,
//     ENTER_FIELD_EVENTUALLY_SALUTE; or, from the match-state page's button, AUTOPLAY and
//     NEW_JAM_OR_END again
//   after the last jam or a loss by exhaustion: MATCH_END_FEEDBACK_STATE, MATCH_END_FEEDBACK,
//     MATCH_AND_FEEDBACK_ENDED
// The jam feedback card comes after every jam but the match's last, unless the player switched
// it off or the team played the jam on its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Hooks.h"

namespace SF {

class InfosManager final : public InfosManagerServices {
  public:
    static InfosManager* I();

    // ---- state (the Part's fields)
    std::string Current;
    std::function<void()> CallbackOnClose;
    bool DisableAdvance = false;
    float delayAdvanceUntil = 0;
    bool DidPepTalk = false;
    bool DidAutoplay = false;
    bool DebugAutoplay = false; // the auto-play logs its rolls (never in the player's build)
    int AtTutorialStep = 0;
    bool textsTranslated = false;

    // ---- entries
    void StartMatch() override;
    void AdvanceStep();
    void EndJam();
    void EndByExhaustion();
    // The match-state page's auto-play button: the coming jam is auto-played (dropped, like any
    // advance, while the flow refuses one).
    void Autoplay();
    // The skaters stand on their start cells (the simulation's call): the whistle, the jam's
    // number, and the settings back once the jam starts.
    void EnteredField();
    void TutorialNext();
    void TutorialPrevious();
    void DelayAdvanceEnabledBy(float seconds);
    // A match that cannot be played: the reason on screen and the way back.
    void CannotPlay(const std::string& why);
    // Development builds only: a result of 50:40, 50:50 or 40:50 recorded at once.
    void DebugWon() { DebugResult(50, 40); }
    void DebugDraw() { DebugResult(50, 50); }
    void DebugLost() { DebugResult(40, 50); }

    // ---- read-outs
    struct Executed {
        std::string step;
        float at = 0; // engine time
    };
    const std::vector<Executed>& ExecutedSteps() const { return executed_; }
    bool Left() const { return left_; } // the match day is over and the scene is being left
    // An advance would be accepted now.
    bool CanAdvance() const;

    // The number of pages of the rules tutorial.
    int TutorialPages() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void DoAdvanceStep();
    void Execute();
    void GirlsEnter(bool firstJam);
    void RecordMatch();
    void LeaveArena();
    void DebugResult(int home, int away);
    // An advance `seconds` from now, dropped once another advance was accepted meanwhile.
    void AdvanceLater(float seconds);
    // The standings' close: an advance as soon as the delay allows.
    void AdvanceWhenAllowed();
    void Delay(float seconds);

    std::vector<Executed> executed_;
    int accepted_ = 0;
    bool left_ = false;
};

} // namespace SF
