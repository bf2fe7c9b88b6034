// See JamFeedback.h.
#include "match/ui/JamFeedback.h"

#include <exception>

#include <fmt/format.h>

#include "app/save/PersistenceManager.h"
#include "app/settings/SettingsConfig.h"
#include "engine/ConfigAssets.h"
#include "engine/Log.h"
#include "match/sim/MatchManager.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchPages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"

namespace SF {

// Judges how the team played a jam on six points and shows the verdicts on a card. SetupAtJamStart
// clears the counters and notes the stock held, CountRefresh, CountEnergyChange and
// EarlyEndAvailable add to them while the jam runs, and Show has PrintFeedback complete a copy
// through AtJamEnd, pass it to Diagnose and fill the rows. Start has to load the thresholds before
// the verdicts can follow the configuration. With a flow present, closing the card means advancing
// that flow, whose callback hides it.
void ReadConfig(const Engine::ConfigReader& r, JamFeedbackThresholds& out) {
    r.Field("MinPercOfFormationDoneIsGood", out.MinPercOfFormationDoneIsGood);
    r.Field("HowManyEnergyChangesAreGoodBlockers", out.HowManyEnergyChangesAreGoodBlockers);
    r.Field("HowManyEnergyChangesAreGoodJammers", out.HowManyEnergyChangesAreGoodJammers);
    r.Field("MinPercOfRunningDoneIsGood", out.MinPercOfRunningDoneIsGood);
    r.Field("HowManyHitsReceivedMaximum", out.HowManyHitsReceivedMaximum);
    r.Field("HowManyGoodJumpsMinimum", out.HowManyGoodJumpsMinimum);
    r.Field("HowManyBadJumpsMaximum", out.HowManyBadJumpsMaximum);
}

namespace {

// Returned by reference so that Awake and OnDestroy can replace what it holds.
Engine::Ref<JamFeedbackManager>& Instance() {
    static Engine::Ref<JamFeedbackManager> instance;
    return instance;
}

// Only the total is kept: the start and end can be compared, but not which card was spent.
int CardsHeld() {
    return MatchControlsConfig::HasInvincible30() + MatchControlsConfig::HasEnergyBonus() +
           MatchControlsConfig::HasFriendlyReferee() + MatchControlsConfig::HasMagicMilk() +
           MatchControlsConfig::HasSoftRivals();
}

// A missing label is skipped, and a label that already shows this text is not set again.
void SetText(const Engine::Ref<Engine::WorldText>& t, const std::string& text) {
    if (Engine::WorldText* w = t.Get(); w && w->text() != text) w->SetText(text);
}

} // namespace

// ---- the rules

std::array<bool, 6> JamFeedback::Diagnose(const JamFeedbackCounters& c, const JamFeedbackThresholds& t) {
    using D = JamFeedbackCounters::Diagnosis;
    std::array<bool, 6> good{};
    // Both sides must reach their own minimum: with the defaults of 1 and 1, three changes for the
    // blockers and none for the jammer still read "improve".
    good[0] = c.NumberOfEnergyChangesBlockers >= t.HowManyEnergyChangesAreGoodBlockers &&
              c.NumberOfEnergyChangesJammer >= t.HowManyEnergyChangesAreGoodJammers;
    // The share of the refreshes in which the speed-up was offered and left unused.
    good[1] = c.RunningPossibleTicks > 0 && static_cast<float>(c.RunningAvailableNotUsedTicks) /
                                                    static_cast<float>(c.RunningPossibleTicks) <
                                                t.MinPercOfRunningDoneIsGood;
    // The test for zero comes first, so the division is not reached without a chance. With the
    // default 0.3, 4 refreshes of 10 in formation pass and 2 of 10 do not.
    good[2] = c.EnemyJammerPassedFormationAttemptPossible > 0 &&
              static_cast<float>(c.EnemyJammerPassedBlockerInFormationTicks) /
                      static_cast<float>(c.EnemyJammerPassedFormationAttemptPossible) >=
                  t.MinPercOfFormationDoneIsGood;
    // Idle means that some were held at the start and the stock did not go down: 2 then 2 is idle,
    // 2 then 1 is not, and a start of 0 cannot be.
    const bool bombsIdle = c.BombsAvailableAtStart > 0 && c.BombsAvailableAtEnd >= c.BombsAvailableAtStart;
    const bool cardsIdle = c.CardsAvailableAtStart > 0 && c.CardsAvailableAtEnd >= c.CardsAvailableAtStart;
    // Spending a bomb does not make up for untouched cards, nor the reverse. A team that began
    // with neither gets a good job.
    good[3] = !bombsIdle && !cardsIdle;
    // The three limits are inclusive and must hold together. With the defaults, one wrong jump,
    // one jump in block and three hits pass; a fourth hit fails.
    good[4] = static_cast<float>(c.JumpUsedWrongly) <= t.HowManyBadJumpsMaximum &&
              static_cast<float>(c.JumpUsedInBlock) >= t.HowManyGoodJumpsMinimum &&
              static_cast<float>(c.HitsReceivedNotInGuard) <= t.HowManyHitsReceivedMaximum;
    good[5] = c.WinningJamNoEarlyEndDone == D::USED;
    return good;
}

JamFeedbackThresholds JamFeedback::LoadThresholds() {
    try {
        return Engine::LoadConfig<JamFeedbackThresholds>("jam_feedback");
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("jam feedback: ") + e.what() + "; the built-in thresholds are used");
        // A fresh set goes back, so values read before the failure are not mixed with the
        // defaults.
        return {};
    }
}

// ---- the component

JamFeedbackManager* JamFeedbackManager::I() {
    return Instance().Get();
}

// Can be called with no card in the scene and then answers false. With 10 jams in the match, 9
// completed passes and 10 does not.
bool JamFeedbackManager::Offered(const MatchManager& mm) {
    const JamFeedbackManager* f = I();
    return f && !f->DoNotShowThis && mm.NumberOfJamsCompleted < mm.Params.TOT_JAMS_IN_MATCH &&
           !mm.LostByExhaustion && !mm.DidAutoplaylastJam;
}

// The first component to wake keeps the place; a later one destroys its own game object and
// returns before touching the shared reference.
void JamFeedbackManager::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("JamFeedbackManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
}

void JamFeedbackManager::Start() {
    // Offered reads this copy and not the setting, so a change of the choice has to reach both.
    DoNotShowThis = SettingsConfig::Statics().DoNotShowJamFeedback;
    Thresholds = JamFeedback::LoadThresholds();
#ifdef SKATEFABLE_PRODUCTION
    DoDebug = false;
#endif
}

void JamFeedbackManager::OnDestroy() {
    // A duplicate being destroyed fails this test and leaves the registered component in place.
    if (Instance().Get() == this) Instance() = {};
}

void JamFeedbackManager::SetupAtJamStart(const MatchManager& mm) {
    // The reset must come before the two stock readings, or it would wipe them.
    Counters = {};
    Counters.BombsAvailableAtStart = mm.Home.BombsAvailable;
    Counters.CardsAvailableAtStart = CardsHeld();
}

void JamFeedbackManager::CountRefresh(const MatchManager& mm, bool speedUpOffered) {
    // The home jammer must exist by the first refresh, as the pointer is not tested. A missing
    // enemy jammer is allowed and counts as outside the fight zone.
    const Jammer& j = *mm.Home.TheJammer;
    const bool enemyIn = mm.Home.EnemyJammer && mm.Home.EnemyJammer->IsInFightZone();
    if (!j.IsInFightZone() && !enemyIn) {
        ++Counters.EnemyJammerPassedFormationAttemptPossible;
        // Counted only inside the branch that raises the divisor, which keeps the share between 0
        // and 1.
        if (mm.Home.CurrentSpecialState != Team::SpecialState::NONE)
            ++Counters.EnemyJammerPassedBlockerInFormationTicks;
    }
    // The enemy jammer plays no part here: with ours outside the zone and the enemy inside, this
    // pair counts and the formation pair does not.
    if (!j.IsInFightZone()) {
        ++Counters.RunningPossibleTicks;
        if (speedUpOffered) ++Counters.RunningAvailableNotUsedTicks;
    }
}

void JamFeedbackManager::CountEnergyChange(bool jammer) {
    ++(jammer ? Counters.NumberOfEnergyChangesJammer : Counters.NumberOfEnergyChangesBlockers);
}

void JamFeedbackManager::EarlyEndAvailable() {
    // Repeated calls change nothing, and a state already past NOT_AVAILABLE is not set back.
    if (Counters.WinningJamNoEarlyEndDone == JamFeedbackCounters::Diagnosis::NOT_AVAILABLE)
        Counters.WinningJamNoEarlyEndDone = JamFeedbackCounters::Diagnosis::AVAILABLE_NOT_USED;
}

JamFeedbackCounters JamFeedbackManager::AtJamEnd(const MatchManager& mm) const {
    // Works on a copy, so asking for the result leaves the running counters as they were.
    JamFeedbackCounters c = Counters;
    c.BombsAvailableAtEnd = mm.Home.BombsAvailable;
    c.CardsAvailableAtEnd = CardsHeld();
    const auto& sim = mm.Jam.Feedback;
    c.JumpUsedInBlock = sim.JumpUsedInBlock;
    c.JumpUsedWrongly = sim.JumpUsedWrongly;
    c.HitsReceivedNotInGuard = sim.HitsReceivedNotInGuard;
    // Replaces whatever state the jam left, even if EarlyEndAvailable was not called.
    if (sim.EarlyEndUsed) c.WinningJamNoEarlyEndDone = JamFeedbackCounters::Diagnosis::USED;
    return c;
}

// ---- the card

void JamFeedbackManager::PrintFeedback() {
    SetText(Title, MatchText::T("JAM_FEEDBACK_TITLE"));
    SetText(ShrinkSuggest, MatchText::T("JAM_FEEDBACK_SHRINK"));
    SetText(ForgetThis, MatchText::T("JAM_FFEDBACK_FORGET"));
    SetText(CloseLabel, MatchText::T("MATCH_OK"));
    MatchManager* mm = MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
    // Without a match the running counters are judged as they stand, with no end readings added.
    const JamFeedbackCounters c = mm ? AtJamEnd(*mm) : Counters;
    verdicts_ = JamFeedback::Diagnose(c, Thresholds);
    // One index ties the title key, the verdict and the row together, so their orders must change
    // together.
    for (std::size_t k = 0; k < Rows.size(); ++k) {
        const std::string key = JamFeedback::kTitles[k];
        SetText(Rows[k].Title, MatchText::T(key));
        // A good job's card takes a green tint (the panel's shade towards the palette's green).
        if (Engine::SpriteRenderer* card = Rows[k].Card.Get())
            card->color = verdicts_[k] ? MatchStyle::Hex(0xCFE2B8) : MatchStyle::PanelShade;
        // Each title key needs two more texts: "USE_EARLY_END" leads to "USE_EARLY_END_GOODJOB" or
        // "USE_EARLY_END_IMPROVE".
        SetText(Rows[k].Description, MatchText::T(key + (verdicts_[k] ? "_GOODJOB" : "_IMPROVE")));
        if (Engine::SpriteRenderer* mark = Rows[k].Result.Get()) mark->SetEnabled(verdicts_[k]);
    }
#ifndef SKATEFABLE_PRODUCTION
    if (DoDebug) {
        const auto ratio = [](int a, int b) {
            return b > 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.0f;
        };
        Engine::Log::Info(fmt::format(
            "jam feedback: NumberOfEnergyChangesBlockers {} NumberOfEnergyChangesJammer {} percRunDone {} "
            "percFormationDone {} bombsAvailableAtJamEnd {} cardsAvailableAtJamEnd {} JumpUsedInBlock {} "
            "JumpUsedWrongly {} HitsReceivedNotInGuard {} WinningJamNoEarlyEndDone {}",
            c.NumberOfEnergyChangesBlockers, c.NumberOfEnergyChangesJammer,
            ratio(c.RunningAvailableNotUsedTicks, c.RunningPossibleTicks),
            ratio(c.EnemyJammerPassedBlockerInFormationTicks, c.EnemyJammerPassedFormationAttemptPossible),
            c.BombsAvailableAtEnd, c.CardsAvailableAtEnd, c.JumpUsedInBlock, c.JumpUsedWrongly,
            c.HitsReceivedNotInGuard, static_cast<int>(c.WinningJamNoEarlyEndDone)));
    }
#endif
}

void JamFeedbackManager::Show(InfosManager& flow) {
    // Filled before it is activated, so the card does not appear with the previous jam's verdicts.
    PrintFeedback();
    // The card closes by its own buttons: the flow's OK would leave it over the next page.
    if (MatchPages* pages = MatchPages::I()) pages->ShowOk(false);
    if (Engine::GameObject* card = Card.Get()) card->SetActive(true);
    Engine::Ref<Engine::GameObject> card = Card;
    // The callback holds its own reference to the card instead of this component, and tests it
    // again when it runs.
    flow.CallbackOnClose = [card] {
        if (Engine::GameObject* o = card.Get()) o->SetActive(false);
    };
}

bool JamFeedbackManager::Shown() const {
    const Engine::GameObject* card = Card.Get();
    return card && card->activeSelf();
}

void JamFeedbackManager::CloseFeedback() {
    // The flow's advance closes the card; an advance refused now leaves it up to be pressed again.
    if (InfosManager* flow = InfosManager::I()) {
        flow->AdvanceStep();
        return;
    }
    // With no flow there is nobody to run the callback set in Show, so the card is hidden
    // directly.
    if (Engine::GameObject* card = Card.Get()) card->SetActive(false);
}

void JamFeedbackManager::NeverAgainFeedback() {
    DoNotShowThis = true;
    SettingsConfig::Statics().DoNotShowJamFeedback = true;
    // The setting must be changed before this call, or the old choice would be saved. Without a
    // manager the choice still holds in memory.
    if (PersistenceManager* saves = PersistenceManager::I()) saves->PersistSettings();
    CloseFeedback();
}

} // namespace SF
