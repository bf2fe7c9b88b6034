// See InfosManager.h. The step table, in the order of the steps' names:
//
//   TRIP_COLISEUM -> INTRO_ROLLER_DERBY -> TEAM_STANDINGS -> PRESENT_MATCH_AND_TEAMS -> (JAM_TUTORIAL,
//   MATCH_STATE, SHOW_PEP_TALK) -> SHOW_GIRLS_STATE -> COMMENTATOR_INTRO -> CONTROLS_EXPLAIN ->
//   SHOW_AD -> ENTER_FIELD_EVENTUALLY_SALUTE ... JAM_OVER -> COMMENTATOR_POST_JAM -> NEW_JAM_OR_END
//   -> ... -> MATCH_END_FEEDBACK_STATE -> MATCH_END_FEEDBACK -> MATCH_AND_FEEDBACK_ENDED
#include "match/ui/InfosManager.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "app/audio/SFAudioManager.h"
#include "app/root/AppLifetime.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionConfig.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/debug/Qologger.h"
#include "framework/scene/CoveringFeatures.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamData.h"
#include "match/ui/JamAutoPlay.h"
#include "match/ui/JamFeedback.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchLeague.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchPages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchText.h"
#include "match/ui/MatchUIState.h"
#include "match/ui/PepTalkManager.h"
#include "match/ui/TeamStandings.h"
#include "story/Dramaturg.h"
#include "story/MatchResults.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "story/StoryTypes.h"

namespace SF {

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using JS = JamStateAtTick::JamState;
using BW::CoveringFeatures;

// Held here and not in the class, so only this file can register or clear the manager; others go
// through I().
Engine::Ref<InfosManager>& Instance() {
    static Engine::Ref<InfosManager> instance;
    return instance;
}

// Null when there is no match root, or when the root has no simulation; callers have to test for
// it.
MatchManager* MM() {
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

MatchPages* Pages() {
    return MatchPages::I();
}

float Now() {
    return Engine::Time::time();
}

void Play(std::string_view id, bool loop = false) {
    SFAudioManager::Play(id, loop);
}
void FadeIn(std::string_view id, bool loop) {
    SFAudioManager::FadeIn(id, loop);
}
void FadeOut(std::string_view id) {
    SFAudioManager::FadeOut(id);
}
void Crossfade(std::string_view id, bool loop, float seconds) {
    SFAudioManager::Crossfade(id, loop, seconds);
}

std::string TeamName(const Team& t) {
    return t.Data ? t.Data->Name : "";
}

} // namespace

InfosManager* InfosManager::I() {
    return Instance().Get();
}

// A duplicate returns before the tutorial position is reset and before the base class's Awake
// runs, so only the manager that stays is set up.
void InfosManager::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("InfosManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    AtTutorialStep = 0;
    InfosManagerServices::Awake();
}

void InfosManager::OnDestroy() {
    if (Instance().Get() == this) Instance() = {};
}

int InfosManager::TutorialPages() const {
    MatchPages* pages = Pages();
    return pages ? pages->TutorialPages() : 0;
}

// Sets the moment before which CanAdvance refuses. A new call replaces the old deadline and does
// not add to it: Delay(1) soon after a Delay(5) shortens the wait.
void InfosManager::Delay(float seconds) {
    delayAdvanceUntil = Now() + seconds;
}

void InfosManager::DelayAdvanceEnabledBy(float seconds) {
    Delay(seconds);
}

// Remembers how many advances had been accepted when it was set. If the advert is accepted as
// number 9 and the player presses OK after three seconds, the count is 10 when the six seconds are
// up, and the call does nothing instead of skipping the next page. The advance it makes still has
// to pass CanAdvance.
void InfosManager::AdvanceLater(float seconds) {
    const int at = accepted_;
    Engine::Ref<InfosManager> self(this);
    Engine::Tweens()
        .DelayedCall(seconds,
                     [self, at] {
                         // A later advance of the step that set it, not of the page after it.
                         if (InfosManager* f = self.Get(); f && f->accepted_ == at) f->AdvanceStep();
                     })
        .SetTarget(InstanceId());
}

// For pages that report their close once. A plain AdvanceStep inside the delay would be refused
// and the flow would stay where it is, so the advance is put off until the deadline has passed.
// With a deadline of 12.0 and a close at 11.6 it comes 0.41 seconds later; the extra hundredth
// makes sure the deadline is behind it.
void InfosManager::AdvanceWhenAllowed() {
    const float wait = delayAdvanceUntil - Now();
    if (wait <= 0) {
        AdvanceStep();
        return;
    }
    Engine::Ref<InfosManager> self(this);
    Engine::Tweens()
        .DelayedCall(wait + 0.01f,
                     [self] {
                         if (InfosManager* f = self.Get()) f->AdvanceStep();
                     })
        .SetTarget(InstanceId());
}

// The one gate for each advance, by button, timer or callback. It refuses during a scene
// transition, before the Delay deadline, while a jam is running, paused or in its strategy screen,
// and while DisableAdvance is set. A refused advance is dropped, not queued.
bool InfosManager::CanAdvance() const {
    if (TransitionManager* t = TransitionManager::I(); t && t->Transitioning) return false;
    if (Now() < delayAdvanceUntil) return false;
    if (MatchManager* mm = MM()) {
        const JS s = mm->Jam.State;
        if (s == JS::RUNNING_NORMAL || s == JS::PAUSED || s == JS::STRATEGY) return false;
    }
    return !DisableAdvance;
}

// ---- entries

void InfosManager::StartMatch() {
    MatchManager* mm = MM();
    if (!mm) {
        // Without a simulation the flow never starts. If the root gives a reason, the player sees
        // it with a way out.
        if (MatchRoot* root = MatchRoot::I(); root && !root->Failure().empty()) CannotPlay(root->Failure());
        return;
    }
    // The away side is the league's next adversary (MatchRoot built the simulation with it).
    if (const MatchSides* sides = MatchRoot::I()->Sides();
        sides && sides->AwayRecord && MatchLeague::Current().FromStory())
        LeagueTeam::SetAway(sides->AwayRecord);
    // CanAdvance refuses while a transition is marked as going on, so a flag still set from the
    // scene change would swallow the first advance below.
    if (TransitionManager* t = TransitionManager::I()) t->Transitioning = false;
    if (MatchDirector* d = MatchDirector::I()) d->HideLayer(MatchDirector::kEnvironment);
    Current = "TRIP_COLISEUM";
    Crossfade("MATCH_INTRO", true, 1.5f);
    AdvanceStep();
}

// The public way in. It has no checks of its own, since DoAdvanceStep makes them.
void InfosManager::AdvanceStep() {
    DoAdvanceStep();
}

// GirlsEnter turned advancing off for the length of the jam. It has to be turned on again before
// AdvanceStep, or the jam-over step would be refused.
void InfosManager::EndJam() {
    if (MatchPages* pages = Pages()) pages->ShowOk(true);
    DisableAdvance = false;
    Current = "JAM_OVER";
    AdvanceStep();
}

// Goes straight to the final result, past the jam-over page and the commentator. The advance is
// still subject to CanAdvance.
void InfosManager::EndByExhaustion() {
    Current = "MATCH_END_FEEDBACK_STATE";
    AdvanceStep();
}

void InfosManager::Autoplay() {
    // Checked first: a refused press must not leave the step for the next OK to auto-play.
    if (!CanAdvance()) return;
    Current = "AUTOPLAY";
    AdvanceStep();
}

// The counter moves first and is then tested. With three pages, the presses show pages 1 and 2 and
// the next one reaches 3, which closes the tutorial. The counter stays at the page count, and that
// is how INTRO_ROLLER_DERBY knows the tutorial has been seen.
void InfosManager::TutorialNext() {
    MatchPages* pages = Pages();
    if (!pages) return;
    ++AtTutorialStep;
    if (AtTutorialStep < pages->TutorialPages()) {
        pages->ShowTutorialPage(AtTutorialStep);
        return;
    }
    pages->HideTutorial();
    Current = "TEAM_STANDINGS";
    AdvanceStep();
}

// On the first page it does nothing, so the index cannot go below zero.
void InfosManager::TutorialPrevious() {
    MatchPages* pages = Pages();
    if (!pages || AtTutorialStep <= 0) return;
    --AtTutorialStep;
    pages->ShowTutorialPage(AtTutorialStep);
}

void InfosManager::CannotPlay(const std::string& why) {
    // Blocks every later advance, so the failure page stays until its own button is pressed.
    // Current is emptied because no step is to follow.
    DisableAdvance = true;
    Current.clear();
    MatchPages* pages = Pages();
    if (!pages) return;
    CoveringFeatures::CoverHardIn();
    const bool training = MatchRoot::I() && MatchRoot::I()->IsTraining;
    // The flag is captured by value, so the button's action does not depend on this manager or on
    // the root still being there. Training goes back to the intro, a story match to the world.
    pages->ShowFailure(MatchText::T("MATCH_CANNOT_PLAY_REASON", why), [training] {
        if (training) {
            if (TransitionManager* t = TransitionManager::I()) t->TransitionToIntro();
            return;
        }
        LoqVar::QUEST_NEXT_SCENE.Set("WORLD");
        if (TransitionManager* t = TransitionManager::I()) t->TransitionToRequired({});
    });
}

// ---- the transition

void InfosManager::DoAdvanceStep() {
    // Everything below runs only for an accepted advance; a refused one leaves the step, the
    // callback and the count untouched.
    if (!CanAdvance()) return;
    // Raised before any step runs, so timers set by AdvanceLater for the previous page are out of
    // date from here on.
    ++accepted_;
    MatchPages* pages = Pages();
    if (pages) pages->ShowOk(true);
    // The callback is taken out and cleared before it is called. It therefore runs once, and if it
    // sets a new callback or advances again, that is not wiped or repeated here. The explicit
    // reset is needed because moving from a callback does not promise to leave it empty.
    if (auto close = std::move(CallbackOnClose)) {
        CallbackOnClose = nullptr;
        close();
    }
    if (MatchUIState* board = MatchUIState::I()) board->UpdateStats();
    MatchManager* mm = MM();
    // With no match at all this counts as the first jam, while firstMatch below is false.
    const bool firstJam = !mm || mm->NumberOfJamsCompleted == 0;
    const bool firstMatch = mm && mm->IsFirstMatch;
    const bool noIntro = false; // DebugNoIntro: no development switch in this build
    // From here to the log, Current is rewritten to leave out pages that do not apply. After the
    // first match the derby introduction gives way to the standings. Skipping CONTROLS_EXPLAIN
    // skips the advert too, since only that step leads to SHOW_AD.
    if (!firstMatch || noIntro) {
        if (Current == "INTRO_ROLLER_DERBY") Current = "TEAM_STANDINGS";
        if (Current == "CONTROLS_EXPLAIN") Current = "ENTER_FIELD_EVENTUALLY_SALUTE";
    }
    // Once a jam has been completed, the introduction, the presentation of the teams, the controls
    // and the advert are passed over.
    if (!firstJam) {
        if (Current == "INTRO_ROLLER_DERBY") Current = "TEAM_STANDINGS";
        if (Current == "PRESENT_MATCH_AND_TEAMS") Current = "JAM_TUTORIAL";
        if (Current == "SHOW_AD" || Current == "CONTROLS_EXPLAIN") Current = "ENTER_FIELD_EVENTUALLY_SALUTE";
    } else if (Current == "MATCH_STATE" || Current == "JAM_TUTORIAL") {
        // Before the first jam there is no result to look back on. This also passes over the pep
        // talk, which is reached by way of the match state.
        Current = "SHOW_GIRLS_STATE";
    }
    // Comes after the rewrites because they can themselves produce JAM_TUTORIAL, as when
    // PRESENT_MATCH_AND_TEAMS is skipped.
    if (Current == "JAM_TUTORIAL" && !(mm && JamFeedbackManager::Offered(*mm))) Current = "MATCH_STATE";
    // Recorded after the rewrites, so the log holds the steps that were run and not those that
    // were skipped.
    executed_.push_back({Current, Now()});
    Execute();
}

// Runs the page named by Current and, in most branches, names the step that the next accepted
// advance will run. Steps that wait for another page hide OK and let that page's close or answer
// advance. Most end with a short Delay, so a quick second press does not skip the page just
// opened.
void InfosManager::Execute() {
    MatchPages* pages = Pages();
    MatchManager* mm = MM();
    if (!pages || !mm) {
        Engine::Log::Error("InfosManager: no pages or no match to run the step " + Current + " on");
        return;
    }
    // A copy, because the branches change Current while the step is still being handled.
    const std::string step = Current;
    if (step == "TRIP_COLISEUM") {
        CoveringFeatures::CoveringIn();
        pages->ShowTrip(*this, MatchText::T("NEXT_MATCH_%%", TeamName(mm->Away)));
        Play("CITYSCAPE_1", true);
        FadeIn("CROWD_CHEERING_OUTSIDE", true);
        Current = "INTRO_ROLLER_DERBY";
        Delay(1);
    } else if (step == "INTRO_ROLLER_DERBY") {
        FadeOut("CROWD_CHEERING_OUTSIDE");
        FadeOut("CITYSCAPE_1");
        // Zero at the start of a match, so the tutorial opens if it has pages. After the last page
        // the counter equals the page count and the other branch is taken.
        if (AtTutorialStep < pages->TutorialPages()) {
            CoveringFeatures::CoveringIn();
            Play("CROWD_INTRO", true);
            Play("CROWD_CHEERING_OPENING");
            pages->ShowOk(false);
            textsTranslated = true;
            pages->ShowTutorial(*this);
            // TutorialNext adds one before it shows a page, so starting from -1 opens page 0.
            // Current stays on this step until the last page moves it on.
            AtTutorialStep = -1;
            TutorialNext();
        } else {
            pages->HideTutorial();
            Current = "TEAM_STANDINGS";
            // Has to come before the Delay(1) below, which would make CanAdvance refuse it.
            DoAdvanceStep();
        }
        Delay(1);
    } else if (step == "TEAM_STANDINGS") {
        pages->ShowOk(false);
        CoveringFeatures::CoveringIn();
        // Set before the standings open, so that their close finds the next step already in place.
        Current = "PRESENT_MATCH_AND_TEAMS";
        if (TeamStandings* standings = TeamStandings::I()) {
            Engine::Ref<InfosManager> self(this);
            standings->CallbackOnClose = [self] {
                // The close may come within a delay, and it comes once; AdvanceWhenAllowed waits
                // the delay out instead of losing it.
                if (InfosManager* f = self.Get()) f->AdvanceWhenAllowed();
            };
            standings->OpenStandings();
        }
    } else if (step == "PRESENT_MATCH_AND_TEAMS") {
        CoveringFeatures::CoveringIn();
        Play("PUNCH");
        Crossfade("MATCH_INTRO_2", true, 0.2f);
        FadeIn("CROWD_INTRO", true);
        pages->ShowPresentation(*this);
        Current = "JAM_TUTORIAL";
        Delay(1);
    } else if (step == "JAM_TUTORIAL") {
        CoveringFeatures::CoveringIn();
        // The card's close goes on to the match state, not to the card again.
        if (JamFeedbackManager* feedback = JamFeedbackManager::I()) feedback->Show(*this);
        Current = "MATCH_STATE";
        Delay(1);
    } else if (step == "MATCH_STATE") {
        CoveringFeatures::CoveringIn();
        pages->ShowMatchState(*this);
        // The pep talk is offered only while neither it nor the automatic play has been used.
        Current = DidPepTalk || DidAutoplay ? "SHOW_GIRLS_STATE" : "SHOW_PEP_TALK";
        Delay(1);
    } else if (step == "SHOW_PEP_TALK") {
        Current = "SHOW_GIRLS_STATE";
        if (PepTalkManager* pep = PepTalkManager::I()) {
            pages->ShowOk(false);
            CoveringFeatures::CoveringIn();
            pep->Show(); // its answer advances
            Delay(1);
        } else {
            // With no pep talk to show, goes on at once; no Delay is set on this path, as it would
            // block the call.
            DoAdvanceStep();
        }
    } else if (step == "AUTOPLAY") {
        // A jam played automatically rejoins the flow after the jam-over and commentator pages.
        // Without an autoplay manager the jam is played by hand, starting from the skaters'
        // sheets.
        Current = "NEW_JAM_OR_END";
        if (AutoPlayManager* autoplay = AutoPlayManager::I()) {
            CoveringFeatures::CoveringIn();
            pages->ShowOk(false);
            autoplay->Autoplay(*this); // its result lets the next advance go on
        } else {
            Current = "SHOW_GIRLS_STATE";
            DoAdvanceStep();
        }
    } else if (step == "SHOW_GIRLS_STATE") {
        // The simulation is prepared first, since the feedback is set up from it and the sheets
        // name its home team.
        mm->JamSetup();
        if (JamFeedbackManager* feedback = JamFeedbackManager::I()) feedback->SetupAtJamStart(*mm);
        if (MatchMessages* m = MatchMessages::I()) m->SetupForJam();
        if (MatchControls* c = MatchControls::I()) c->SetupForJam();
        CoveringFeatures::CoveringIn();
        pages->ShowSkaterSheets(*this, TeamName(mm->Home), MatchText::T("PLAYER_ENERGY_SETUP"));
        Play("HAA");
        Current = "COMMENTATOR_INTRO";
        Delay(1);
    } else if (step == "COMMENTATOR_INTRO") {
        CoveringFeatures::CoveringIn();
        LoqVar::MATCH_MESSAGE_PARAM_1.Set(TeamName(mm->Home));
        LoqVar::MATCH_MESSAGE_PARAM_2.Set(TeamName(mm->Away));
        // Counts the coming jam and stops at 3: none completed gives JAM_1, two give JAM_3, and so
        // does any higher number.
        pages->ShowCommentator(*this, fmt::format("JAM_{}", std::min(mm->NumberOfJamsCompleted + 1, 3)),
                               true);
        Play("WOOSH1");
        FadeIn("CROWD_INTRO", true);
        Current = "CONTROLS_EXPLAIN";
        Delay(1);
    } else if (step == "CONTROLS_EXPLAIN") {
        pages->ShowControlsExplain(*this);
        Current = "SHOW_AD";
        Delay(0.1f);
    } else if (step == "SHOW_AD") {
        pages->ShowAdvert(*this, MatchText::T("AD_TEXT"));
        Play("VOICES");
        Current = "ENTER_FIELD_EVENTUALLY_SALUTE";
        Delay(1);
        // The advert goes away by itself after six seconds. OK can close it sooner, once the
        // one-second delay is over.
        AdvanceLater(6);
    } else if (step == "ENTER_FIELD_EVENTUALLY_SALUTE") {
        pages->ShowSettingsButton(false);
        CoveringFeatures::CoveringIn();
        const bool firstJam = mm->NumberOfJamsCompleted == 0;
        // The walk into the coliseum is shown before the first jam when the match number is below
        // 2, and the skaters enter from its callback. In all other cases they enter straight away.
        if (firstJam && mm->MatchNumber < 2) {
            Engine::Ref<InfosManager> self(this);
            if (MatchDirector* d = MatchDirector::I())
                d->EnterColiseum([self] {
                    if (InfosManager* f = self.Get()) f->GirlsEnter(true);
                });
            else
                GirlsEnter(true);
        } else {
            GirlsEnter(firstJam);
        }
        Play("CROWD_INTRO");
        FadeIn("CROWD_1", true);
    } else if (step == "JAM_OVER") {
        // The simulation closes the jam before the pages and the exhaustion test below look at it.
        mm->JamOver();
        if (MatchDirector* d = MatchDirector::I()) d->JamOver();
        if (MatchMessages* m = MatchMessages::I()) m->CloseMessage();
        pages->ShowJamOver(*this);
        Play("PUNCH");
        Crossfade("END_JAM_1", true, 2);
        Play("CROWD_1", true);
        // A match lost by exhaustion leaves the jam-over page after one second and skips the
        // commentator; otherwise the page stays three seconds. No Delay is set, so OK can cut
        // either short.
        if (mm->LostByExhaustion) {
            Current = "MATCH_END_FEEDBACK_STATE";
            AdvanceLater(1);
        } else {
            Current = "COMMENTATOR_POST_JAM";
            AdvanceLater(3);
        }
    } else if (step == "COMMENTATOR_POST_JAM") {
        if (mm->LostByExhaustion) {
            Current = "MATCH_END_FEEDBACK_STATE";
            DoAdvanceStep();
            return;
        }
        CoveringFeatures::CoveringIn();
        LoqVar::MATCH_MESSAGE_PARAM_1.Set(TeamName(mm->Home));
        LoqVar::MATCH_MESSAGE_PARAM_2.Set(TeamName(mm->Away));
        // Tells the commentator's text who leads: 0 for home, 1 for away, 2 for a tie. At 12 to 9
        // it is 0, at 9 to 9 it is 2.
        LoqVar::MATCH_MESSAGE_PARAM_INT.Set(mm->Home.Score > mm->Away.Score   ? 0
                                            : mm->Away.Score > mm->Home.Score ? 1
                                                                              : 2);
        // Uses the number of completed jams as it stands, where the opening comment adds one: with
        // one completed the key is JAM_1_END.
        pages->ShowCommentator(*this, fmt::format("JAM_{}_END", mm->NumberOfJamsCompleted), false);
        Current = "NEW_JAM_OR_END";
        Delay(1);
    } else if (step == "NEW_JAM_OR_END") {
        // When there is a feedback card to offer, it takes the place of the match state for now,
        // and the step returns early so that the card's close leads there.
        if (JamFeedbackManager* feedback = JamFeedbackManager::I();
            feedback && JamFeedbackManager::Offered(*mm)) {
            feedback->Show(*this);
            Current = "MATCH_STATE";
            return;
        }
        pages->ShowMatchState(*this);
        // After the last jam, or on exhaustion, the result follows at once. The call is made
        // before any Delay is set, as otherwise it would be refused.
        if (mm->NumberOfJamsCompleted >= mm->Params.TOT_JAMS_IN_MATCH || mm->LostByExhaustion) {
            Current = "MATCH_END_FEEDBACK_STATE";
            DoAdvanceStep();
            return;
        }
        Current = DidPepTalk || DidAutoplay ? "SHOW_GIRLS_STATE" : "SHOW_PEP_TALK";
        Delay(1);
    } else if (step == "MATCH_END_FEEDBACK_STATE") {
        // Recorded before the result page and before the next step opens the standings.
        RecordMatch();
        pages->ShowEndResult(*this);
        Current = "MATCH_END_FEEDBACK";
        Delay(1);
    } else if (step == "MATCH_END_FEEDBACK") {
        pages->ShowOk(false);
        Current = "MATCH_AND_FEEDBACK_ENDED";
        Delay(1);
        if (TeamStandings* standings = TeamStandings::I()) {
            Engine::Ref<InfosManager> self(this);
            standings->CallbackOnClose = [self] {
                if (InfosManager* f = self.Get()) f->AdvanceWhenAllowed();
            };
            standings->OpenStandings();
        }
    } else if (step == "MATCH_AND_FEEDBACK_ENDED") {
        LeaveArena();
    } else {
        // Reached when Current holds a name no branch knows, so a misspelt step stops the flow
        // loudly instead of leaving the player on a dead page.
        throw std::runtime_error("Unhandled: " + step);
    }
}

// ---- the entrance

void InfosManager::GirlsEnter(bool firstJam) {
    MatchManager* mm = MM();
    MatchPages* pages = Pages();
    if (!mm || !pages) return;
    Engine::Ref<InfosManager> self(this);
    // The flag alone is not enough: at match number 2 the first jam passes true here and still
    // gets no line-up.
    if (firstJam && mm->MatchNumber < 2) {
        // A delay of zero hands the work to the scheduler instead of doing it inside this call.
        // The line-up shown here is taken away, together with the advert, by the five-second call
        // below.
        Engine::Tweens()
            .DelayedCall(0,
                         [self] {
                             CoveringFeatures::CoveringOut();
                             if (MatchDirector* d = MatchDirector::I()) d->ToDefaultFar(true);
                             if (MatchPages* p = MatchPages::I()) p->ShowLineUp(true);
                         })
            .SetTarget(InstanceId());
        Engine::Tweens()
            .DelayedCall(5,
                         [] {
                             if (MatchPages* p = MatchPages::I()) {
                                 p->HideAdvert();
                                 p->ShowLineUp(false);
                             }
                         })
            .SetTarget(InstanceId());
    }
    // Holds the flow while the skaters enter and the jam is played; EndJam releases it.
    DisableAdvance = true;
    pages->ShowOk(false);
    if (SettingsManager* settings = SettingsManager::I()) settings->InhibitSettings = true;
    // The jam's preparation, the scoreboard and the parade are the simulation's; it calls back
    // (EnteredField) when the skaters stand on their start cells.
    mm->EnterField();
}

void InfosManager::EnteredField() {
    MatchManager* mm = MM();
    MatchPages* pages = Pages();
    if (!mm || !pages) return;
    Play("SINGLE_WHISTLE");
    CoveringFeatures::CoveringOut();
    Play("CROWD_CHEERING_OPENING");
    Crossfade("CROWD_1", true, 5);
    // The jam about to start is not completed yet, hence the one added: the first is announced as
    // number 1. The text is cleared a second later.
    pages->ShowJamDetails(MatchText::T("JAM_NUMBER", MatchText::Str(mm->NumberOfJamsCompleted + 1)), true);
    Engine::Tweens()
        .DelayedCall(1,
                     [] {
                         if (MatchPages* p = MatchPages::I()) p->ShowJamDetails("", false);
                     })
        .SetTarget(InstanceId());
    // The simulation starts the jam 5 s after the skaters landed; the settings come back with it.
    Engine::Tweens()
        .DelayedCall(5,
                     [] {
                         if (MatchPages* p = MatchPages::I()) p->ShowSettingsButton(true);
                         if (SettingsManager* settings = SettingsManager::I())
                             settings->InhibitSettings = false;
                     })
        .SetTarget(InstanceId());
}

void InfosManager::RecordMatch() {
    MatchRoot* root = MatchRoot::I();
    MatchManager* mm = MM();
    if (!root || !mm || !root->Sides()) return;
    const MatchSides& sides = *root->Sides();
    DramaturgTypes::MatchResult result;
    // With league records on both sides the result is entered through them. Otherwise the hook is
    // used, if one is set and both team services exist.
    if (sides.HomeRecord && sides.AwayRecord) {
        DramaturgTypes::MatchEnded(result, mm->Home.Score, mm->Away.Score, *sides.HomeRecord,
                                   *sides.AwayRecord);
    } else if (auto& ended = Hooks().MatchEnded) {
        if (TeamServices* home = TeamServices::Home(); home && TeamServices::Away())
            ended(result, mm->Home.Score, mm->Away.Score, *home, *TeamServices::Away());
    }
    // Filled in on every path, even when neither branch above ran, and before HomeResult reads the
    // result.
    result.HomeScore = mm->Home.Score;
    result.AwayScore = mm->Away.Score;
    LoqVar::MATCH_RESULT.Set(std::string(MatchResultTypeName(DramaturgTypes::HomeResult(result))));
    LoqVar::MATCH_NUMBER.Set(sides.HomeRecord ? sides.HomeRecord->MatchNumber : mm->MatchNumber);
    const MatchOutcome outcome = mm->Outcome();
    // The exhausted skater's id and name are written only for a match lost that way; in other
    // cases these variables are not touched.
    if (outcome.LostByExhaustion) {
        LoqVar::MATCH_RESULT_EXHAUSTED.Set(outcome.ExhaustedCharacterID);
        LoqVar::MATCH_RESULT_EXHAUSTED_NAME.Set(outcome.ExhaustedShortName);
    }
    // The coach's reputation, lowered by the bad orders of the match, goes back to the story.
    if (Dramaturg* d = Dramaturg::I(); d && !root->IsTraining)
        d->ReputationAsCoach() = outcome.ReputationAsCoach;
}

void InfosManager::LeaveArena() {
    left_ = true;
    CoveringFeatures::CoverHardIn();
    DisableAdvance = true;
    if (MatchPages* pages = Pages()) {
        pages->ShowOk(false);
        pages->ShowLeaving();
    }
    LoqVar::QUEST_INHIBIT_FEEDBACK.Set(true);
    MatchRoot* root = MatchRoot::I();
    // Training ends here: no next adversary is chosen and the quest and scene variables below stay
    // as they are.
    if (root && root->IsTraining) {
        if (TransitionManager* t = TransitionManager::I()) t->TransitionToIntro();
        return;
    }
    MatchLeague& league = MatchLeague::Current();
    // Done after RecordMatch has entered this match, so the choice is made from the updated
    // league.
    if (LeagueTeam* home = league.Home()) TeamStandings::ChooseNextAdversary(league, *home);
    if (LoqVar::QUEST_JUMP_POSTMATCH.Get()) {
        LoqVar::QUEST_NEXT_SCENE.Set("WORLD");
        LoqVar::QUEST_INHIBIT_FEEDBACK.Set(true);
        if (Dramaturg* d = Dramaturg::I()) {
            // Logged before the quest is dropped, while its details can still be read. NewQuest
            // then starts with no current quest.
            if (d->CurrentQuest)
                KX::Debugging::Qologger::Log("Dramaturg.I.CurrentQuest", d->CurrentQuest->DebugInfo());
            d->CurrentQuest = nullptr;
            d->NewQuest();
        }
    } else {
        LoqVar::QUEST_NEXT_SCENE.Set("THEATRE");
        LoqVar::THEATRE_LOCATION.Set(std::string(WorldLocationNameText(WorldLocationName::HOUSE_LIVING)));
    }
    if (TransitionManager* t = TransitionManager::I()) t->TransitionToRequired({});
    // The jump holds for one match. It is cleared only after it has been read above, so the next
    // match goes to the theatre unless the story sets it again.
    LoqVar::QUEST_JUMP_POSTMATCH.Set(false);
}

void InfosManager::DebugResult(int home, int away) {
#ifdef SKATEFABLE_PRODUCTION
    (void)home;
    (void)away;
#else
    // Development builds only: these change the league's records and the next save.
    MatchRoot* root = MatchRoot::I();
    // Both league records are needed, since the given score is entered through them; without them
    // nothing is changed.
    const MatchSides* sides = root ? root->Sides() : nullptr;
    if (!sides || !sides->HomeRecord || !sides->AwayRecord) return;
    DramaturgTypes::MatchResult result;
    DramaturgTypes::MatchEnded(result, home, away, *sides->HomeRecord, *sides->AwayRecord);
    MatchLeague& league = MatchLeague::Current();
    // Follows the same order as a played match: the result is entered first, then the next
    // adversary is chosen.
    TeamStandings::ChooseNextAdversary(league, *sides->HomeRecord);
    result.HomeScore = home;
    result.AwayScore = away;
    LoqVar::MATCH_RESULT.Set(std::string(MatchResultTypeName(DramaturgTypes::HomeResult(result))));
    LoqVar::MATCH_NUMBER.Set(sides->HomeRecord->MatchNumber);
    LoqVar::QUEST_INHIBIT_FEEDBACK.Set(true);
    LoqVar::QUEST_NEXT_SCENE.Set("THEATRE");
    LoqVar::THEATRE_LOCATION.Set(std::string(WorldLocationNameText(WorldLocationName::HOUSE_LIVING)));
    // Keeps the character's last visited place in step with the theatre location set above.
    if (NPC* vido = NPC::Vido()) vido->LatestVisited = WorldLocationName::HOUSE_LIVING;
    if (TransitionManager* t = TransitionManager::I()) t->TransitionToRequired({});
#endif
}

} // namespace SF
