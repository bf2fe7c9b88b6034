// See JamAutoPlay.h.
//
//   life cycle   Awake (the tunables), Start
//   the start    Autoplay
//   the laps     AutoPlayUpdateScores, FocusStar
//   the result   Result
#include "match/ui/JamAutoPlay.h"

#include <cstdlib>
#include <exception>

#include "app/audio/SFAudioManager.h"
#include "engine/ConfigAssets.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/debug/Qologger.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamData.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchPages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/StoryRun.h"
#include "world/SceneSingleton.h"

namespace SF {

namespace {

namespace S = MatchStyle;

// Plays one jam without the simulation by booking the whole show up front: Autoplay resets the
// panel, settles the start through StartAutoPlay and schedules a timer for each lap plus one for
// the result. Each lap rolls its outcome only when its timer fires, adds to the running jam score
// and advances `iteration`, so laps must run in order. Result hands the sums to
// ApplyAutoPlayResult and gives control back to the match-day flow, which Autoplay had blocked
// through DisableAdvance. Timers and the close callback resolve weak references when they run,
// because the scene may be gone by then.
Engine::Ref<AutoPlayManager>& Instance() {
    static Engine::Ref<AutoPlayManager> instance;
    return instance;
}

MatchManager* MM() {
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

void Shown(const Engine::Ref<Engine::GameObject>& o, bool shown) {
    // The object's own flag is compared, not its visibility in the hierarchy, so a child can be
    // prepared while its parent is still hidden. An unset reference is ignored.
    if (Engine::GameObject* g = o.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

void Write(const Engine::Ref<Engine::WorldText>& label, const std::string& text) {
    if (Engine::WorldText* t = label.Get()) t->SetText(text);
}

std::string NameOf(const Team& t) {
    return t.Data ? t.Data->Name : "";
}

void Type(const Engine::Ref<Engine::WorldText>& label, const std::string& text) {
    MatchText::TypeSlow(label.Get(), text);
}

// A score counted up one point at a time, `perPoint` seconds each.
void RollUp(const Engine::Ref<Engine::WorldText>& label, int from, int to, float perPoint,
            Engine::ObjectId owner) {
    // The starting value is written at once and each further point gets its own timer. From 3 to 6
    // at 0.2 s per point, the label reads 3 now, then 4, 5 and 6 after 0.2, 0.4 and 0.6 s. With
    // equal values no timer is made.
    Write(label, MatchText::Str(from));
    for (int v = from + 1; v <= to; ++v)
        Engine::Tweens()
            .DelayedCall(perPoint * static_cast<float>(v - from),
                         [label, v] {
                             if (Engine::WorldText* t = label.Get()) t->SetText(MatchText::Str(v));
                         })
            .SetTarget(owner);
}

// The skater's mind is the story's; a side without a story (a test's) reads the simulation's copy.
bool HighMorale(const SlidingEntity& s) {
    // An empty CharacterID skips the lookup, and a name the story does not know falls through to
    // the simulation's copy. Both sources use the same threshold, so 2 counts as high and 1 does
    // not.
    if (NPC* npc = s.CharacterID.empty() ? nullptr : NPC::FindNPCFromName(s.CharacterID, true))
        return static_cast<int>(npc->Mind.SelfEsteem) >= 2;
    return s.SelfEsteem >= 2;
}

} // namespace

AutoPlayManager* AutoPlayManager::I() {
    return Instance().Get();
}

// ---- life cycle

void AutoPlayManager::Awake() {
    if (!ClaimSceneSingleton(Instance(), this, "AutoPlayManager")) {
        // Start reads this flag to leave the panel alone when another manager already holds the
        // scene's place.
        duplicate_ = true;
        return;
    }
    WhichLastMatchAutoplayed = 0;
    try {
        Tunables = Engine::LoadConfig<AutoPlayTunables>("jam_autoplay");
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("jam auto-play: ") + e.what() + "; the default tunables are used");
        // Tunables is put back to its defaults as a whole, so a failed load leaves no mix of read
        // and default values.
        Tunables = {};
    }
}

void AutoPlayManager::Start() {
    if (duplicate_) return;
    Shown(AutoPlayPanel, false);
}

void AutoPlayManager::OnDestroy() {
    // A duplicate that is destroyed must not clear the reference to the manager that won the
    // claim.
    if (Instance().Get() == this) Instance() = {};
}

// Runs fn after the delay only if this manager still exists. The lap and result callbacks capture
// a bare `this` and depend on that check.
void AutoPlayManager::Later(float seconds, std::function<void()> fn) {
    Engine::Ref<AutoPlayManager> self(this);
    Engine::Tweens()
        .DelayedCall(seconds,
                     [self, fn = std::move(fn)] {
                         if (self.Get()) fn();
                     })
        .SetTarget(InstanceId());
}

// ---- the start

void AutoPlayManager::LoseCards() {
    StoryRun* run = StoryRun::Current();
    NPC* vido = NPC::Vido();
    if (!run || !vido) return;
    // Only cards held by Vido at this moment are affected; they stay in the run's object list but
    // belong to nobody. Without a story run or Vido there is nothing to lose.
    for (const auto& object : run->Objects)
        if (object && object->Asset().IsCard && object->GetInPossessionOf() == vido)
            object->SetInPossessionOf(nullptr);
}

void AutoPlayManager::Autoplay(InfosManager& flow) {
    MatchManager* mm = MM();
    if (!mm) return;
    mm->DidAutoplaylastJam = true;
    running_ = true;
    laps_.clear();

    // The panel: the jam's teams, every star empty, the scores at 0.
    Shown(Feedback, false);
    // The close callback set in Result hides this panel and the totals, so a later auto-play has
    // to switch both on again.
    Shown(JamAutoplayPanel, true);
    Shown(Totals, true);
    Shown(TotalsTitle, false);
    Write(TotalsTitleText, MatchText::T("TOTALS"));
    if (Engine::SpriteRenderer* coach = Coach.Get()) coach->sprite = VidoBefore;
    Later(1, [] { SFAudioManager::Play("AUTOPLAYWHEEL", true); });
    Write(AutoplayExplain, "");
    for (const Star& s : Stars) {
        Shown(s.Single, false);
        Shown(s.Double, false);
        Shown(s.Empty, true);
    }
    // The laps add to these sums, so points left from an earlier auto-play would be counted again.
    HomeAutoScoreInMatch = AwayAutoScoreInMatch = 0;
    flow.DisableAdvance = true;
    flow.DidAutoplay = true;
    // The coming jam's number: with one jam completed this is 2, the value for which Result shows
    // a good or bad face.
    WhichLastMatchAutoplayed = mm->NumberOfJamsCompleted + 1;
    Write(AutoPlayJamTitle, MatchText::T("AUTOPLAY_JAM_TITLE", WhichLastMatchAutoplayed));
    Write(AutoPlayHomeTeam, NameOf(mm->Home));
    Write(AutoPlayAwayTeam, NameOf(mm->Away));
    Write(AutoPlayHomeTeamScore, "0");
    Write(AutoPlayAwayTeamScore, "0");
    // The totals before the jam are kept because Result changes the match scores and then counts
    // the labels up from these values.
    matchHomeBefore_ = mm->Home.Score;
    matchAwayBefore_ = mm->Away.Score;
    Write(AutoPlayHomeTeamTotalScore, MatchText::Str(matchHomeBefore_));
    Write(AutoPlayAwayTeamTotalScore, MatchText::Str(matchAwayBefore_));
    // The layout sets only the first of these references; an unset one is skipped.
    for (const auto& symbol : {AutoPlayAwayTeamSymbol, AutoPlayAwayTeamSymbolInCircle})
        if (Engine::SpriteRenderer* s = symbol.Get()) s->color = S::Away;
    Write(AutoPlayJamFeedback, "");
    Shown(AutoPlayPanel, true);
    Engine::Ref<Engine::WorldText> explain = AutoplayExplain;
    Later(0.2f, [explain] { Type(explain, MatchText::T("AUTOPLAY_EXPLAIN")); });

    // The bout's side: the home maximum, the energy paid, the coin for the cards.
    std::array<bool, 5> morale{};
    // The flags follow the order of GetAllTeam, and the array has room for five skaters, so the
    // team must not be larger. Places without a skater stay false.
    const auto& team = mm->Home.GetAllTeam();
    for (std::size_t k = 0; k < team.size(); ++k)
        morale[k] = HighMorale(*team[k]);
    std::function<void(const std::string&)> log;
    if (flow.DebugAutoplay)
        log = [](const std::string& line) { KX::Debugging::Qologger::Log("AUTOPLAY", line); };
    start_ = StartAutoPlay(*mm, Tunables, morale, log);
    if (start_.LostCards) LoseCards();

    // Must be 1 before the first lap fires, since it picks the star to fill.
    iteration = 1;
    const int homeMax = start_.HomeMax;
    // All laps share the home maximum fixed at the start. With 8 iterations they come at 5, 7, and
    // so on up to 19 s, and the result at 22 s.
    for (int i = 1; i <= Tunables.LAP_ITERATIONS; ++i)
        Later(LapAt(i), [this, homeMax] { AutoPlayUpdateScores(homeMax); });
    Later(ResultAt(), [this] { Result(); });
    Shown(FeedbackGood, false);
    Shown(FeedbackBad, false);
}

// ---- the laps

void AutoPlayManager::FocusStar(int lap, Engine::Color colour, bool single) {
    // Laps count from 1 and stars from 0. The layout builds eight stars, so a ninth lap would
    // still score but mark none.
    if (lap < 1 || lap > static_cast<int>(Stars.size())) return;
    const Star& s = Stars[static_cast<std::size_t>(lap - 1)];
    Shown(s.Empty, false);
    Shown(single ? s.Single : s.Double, true);
    // For a double only the front star is recoloured; the one behind keeps the home colour from
    // the layout.
    if (Engine::SpriteRenderer* r = (single ? s.SingleSprite : s.DoubleSprite).Get()) r->color = colour;
}

void AutoPlayManager::AutoPlayUpdateScores(int homeMax) {
    MatchManager* mm = MM();
    if (!mm) return;
    const AutoPlayLap lap = RollLap(mm->Rolls(), Tunables, homeMax);
    laps_.push_back(lap);
    InfosManager* flow = InfosManager::I();
    if (flow && flow->DebugAutoplay)
        KX::Debugging::Qologger::Log("AUTOPLAY", "Result: home " + MatchText::Str(lap.Home) + " away " +
                                                     MatchText::Str(lap.Away));
    // The sums before this lap are where the count-up starts, and comparing with them tells which
    // side's label has to move.
    const int homeBefore = HomeAutoScoreInMatch, awayBefore = AwayAutoScoreInMatch;
    HomeAutoScoreInMatch += lap.HomePoints();
    AwayAutoScoreInMatch += lap.AwayPoints();
    // These defaults are the text and face of a lap without points, which is why the NoneScores
    // case sets only its star.
    const char* key = "AUTOPLAY_NONE_SCORES";
    std::string face = VidoNoneScore;
    using O = AutoPlayLap::Outcome;
    switch (lap.Result) {
    case O::BothScore:
        FocusStar(iteration, S::Away, false);
        key = "AUTOPLAY_BOTH_SCORE";
        face = VidoBothScore;
        break;
    case O::NoneScores:
        FocusStar(iteration, S::Gray, true); // the drawn lap's colour
        break;
    case O::AwayScores:
        FocusStar(iteration, S::Away, true);
        key = "AUTOPLAY_AWAY_SCORES";
        face = VidoSad;
        break;
    case O::HomeScores:
        FocusStar(iteration, S::Home, true);
        key = "AUTOPLAY_HOME_SCORES";
        face = VidoHappy;
        break;
    }
    if (iteration >= 1 && iteration <= static_cast<int>(Stars.size())) {
        const Star& s = Stars[static_cast<std::size_t>(iteration - 1)];
        if (Engine::GameObject* o = (lap.Result == O::BothScore ? s.Double : s.Single).Get()) {
            o->transform().localScale = {1.3f, 1.3f, 1};
            Engine::Ref<Engine::GameObject> star(o);
            Later(0.15f, [star] {
                if (Engine::GameObject* g = star.Get()) g->transform().localScale = {1, 1, 1};
            });
        }
    }
    SFAudioManager::Play("SCORE2", false);
    Type(AutoplayExplain, MatchText::T(key));
    if (Engine::SpriteRenderer* coach = Coach.Get()) coach->sprite = face;
    Engine::Ref<Engine::SpriteRenderer> coach(Coach);
    const std::string waiting = VidoWaiting;
    // Laps are 2 s apart, so the waiting face returns 0.2 s before the next reaction. A delay
    // longer than 2 s would overwrite that reaction.
    Later(1.8f, [coach, waiting] {
        if (Engine::SpriteRenderer* c = coach.Get()) c->sprite = waiting;
    });
    if (HomeAutoScoreInMatch != homeBefore)
        RollUp(AutoPlayHomeTeamScore, homeBefore, HomeAutoScoreInMatch, 0.2f, InstanceId());
    if (AwayAutoScoreInMatch != awayBefore)
        RollUp(AutoPlayAwayTeamScore, awayBefore, AwayAutoScoreInMatch, 0.2f, InstanceId());
    ++iteration;
}

// ---- the result

void AutoPlayManager::Result() {
    MatchManager* mm = MM();
    InfosManager* flow = InfosManager::I();
    if (!mm) return;
    Shown(TotalsTitle, true);
    Write(AutoPlayJamFeedback, "");
    if (WhichLastMatchAutoplayed == 2) {
        // The verdict compares this jam's points, not the match totals, and a draw counts as good:
        // 7:7 shows the happy face.
        const bool bad = HomeAutoScoreInMatch < AwayAutoScoreInMatch;
        Shown(FeedbackBad, bad);
        Shown(FeedbackGood, !bad);
    } else {
        Shown(FeedbackBad, false);
        Shown(FeedbackGood, false);
    }
    Shown(Feedback, true);
    Shown(JamAutoplayPanel, false);
    SFAudioManager::Stop("AUTOPLAYWHEEL");
    const int home = HomeAutoScoreInMatch, away = AwayAutoScoreInMatch;
    Engine::Ref<Engine::WorldText> feedback = AutoPlayJamFeedback;
    Later(1, [feedback, home, away] {
        // Not when the player went on meanwhile (the panel is closed).
        if (Engine::WorldText* t = feedback.Get(); t && t->gameObject().activeInHierarchy())
            Type(feedback, MatchText::T("AUTOPLAY_FEEDBACK", home, away));
    });
    // The scores must be applied before the two count-ups below, which read the new match totals
    // as their targets. A rise from 30 to 36 then takes 0.6 s.
    ApplyAutoPlayResult(*mm, home, away);
    RollUp(AutoPlayHomeTeamTotalScore, matchHomeBefore_, mm->Home.Score, 0.1f, InstanceId());
    RollUp(AutoPlayAwayTeamTotalScore, matchAwayBefore_, mm->Away.Score, 0.1f, InstanceId());
    running_ = false;
    // Without a flow the result still counts, but there is no advance to release and no close to
    // set.
    if (!flow) return;
    flow->DisableAdvance = false;
    Engine::Ref<AutoPlayManager> self(this);
    // The flow runs this when the page is closed. It holds a weak reference because the manager
    // may be destroyed before then.
    flow->CallbackOnClose = [self] {
        if (AutoPlayManager* a = self.Get()) {
            Shown(a->Totals, false);
            Shown(a->Feedback, false);
            Shown(a->JamAutoplayPanel, false);
            Shown(a->AutoPlayPanel, false);
        }
    };
    // The button comes last, once the scores are applied, advancing is allowed again and the close
    // is in place, so a press at once finds everything ready.
    if (MatchPages* pages = MatchPages::I()) pages->ShowOk(true);
}

} // namespace SF
