// The simulation's side of the match day: each jam's set-up, the skaters' entrance (the parade
// and its start cells), the jam's preparation and start, the end of the jam, and the headless
// flow that plays a whole bout through them.
#include <utility>

#include "match/sim/Effects.h"
#include "match/sim/MatchManager.h"
#include "match/sim/Parade.h"

namespace SF {

// ---- the match-day steps

void MatchManager::JamSetup() {
    // BoutDriver calls this outside MatchManager::Step, where no stream scope is open, so the
    // match lends its own generators here. The loans end with the function.
    Engine::Random::StreamLoan engine(Engine::Random::Stream::Engine, &Streams.RollStream.Rng());
    Engine::Random::StreamLoan shuffle(Engine::Random::Stream::Shuffle, &Streams.ShuffleStream.Rng());
    Jam.JamSetup();
    // The malus sleep counts ticks, which start again with the jam.
    lastDecreasedOn = 0;
    // Both gates are due on the jam's first running frame.
    statsAccrued_ = kStatsStepMicros;
    // A full tick is already accrued, so the first running frame passes the gate in ManagerUpdate
    // whatever its length.
    tickAccrued_ = Params.TickMicros();
}

void MatchManager::EnterField() {
    Engine::Random::StreamLoan engine(Engine::Random::Stream::Engine, &Streams.RollStream.Rng());
    Engine::Random::StreamLoan shuffle(Engine::Random::Stream::Shuffle, &Streams.ShuffleStream.Rng());
    DidAutoplaylastJam = false;
    Jam.PrepareJam();
    Out()->ShowScoreboard(true);
    // Only the parade's timers move things until the skaters land: State is still not
    // RUNNING_DELEGATE_TO_JAM, so ManagerUpdate counts neither statistics nor ticks.
    parade_->Enter([this] {
        State = MatchState::RUNNING_DELEGATE_TO_JAM;
        Out()->EnteredField();
        // The gates also need the jam in PREPARE, so ticks begin 1 s after landing and the jam
        // itself starts 4 s later, 5 s in all.
        After(1, [this] {
            Jam.State = JamStateAtTick::JamState::PREPARE;
            After(4, [this] {
                Jam.StartJam();
                Out()->ShowControls(true);
            });
        });
    });
}

void MatchManager::JamOver() {
    State = MatchState::PAUSED_DELEGATE_TO_INFOS;
    Out()->ShowScoreboard(false);
    Out()->ShowControls(false);
}

bool MatchManager::MatchOver() const {
    return LostByExhaustion || NumberOfJamsCompleted >= Params.TOT_JAMS_IN_MATCH;
}

// One phase change per call, apart from the end of the pause. The end of the match is noticed only
// in SetUp, so the last jam is followed by its pause too.
void BoutDriver::Step() {
    using JS = JamStateAtTick::JamState;
    switch (phase_) {
    case Phase::SetUp:
        if (mm_.MatchOver()) {
            finished_ = true;
            return;
        }
        mm_.JamSetup();
        mm_.EnterField();
        phase_ = Phase::Playing;
        return;
    case Phase::Playing:
        if (mm_.Jam.State != JS::ENDED) return;
        mm_.JamOver();
        // The pause is measured on the simulation's clock: with the default 3 s it ends at the
        // first call where Now() has grown by 3,000,000 us.
        waitUntil_ = mm_.Now() + Engine::SecondsToMicros(between_);
        phase_ = Phase::Between;
        return;
    case Phase::Between:
        if (mm_.Now() < waitUntil_) return;
        phase_ = Phase::SetUp;
        // Sets the next jam up in the same frame. The recursion goes one level deep, because the
        // SetUp branch returns on both paths.
        Step();
        return;
    }
}

// ---- the parade

void Parade::Enter(std::function<void()> callback) {
    MatchManager& mm = mm_;
    Dice& dice = mm.Rolls();
    Team& H = mm.Home;
    Team& A = mm.Away;
    // Start cells.
    const int c = dice.Range(0, 3);
    // Drawn even when c is not 0 and d goes unused, so each entrance takes the same number of
    // rolls here; moving it into the branch would shift the later ones.
    const int d = dice.Range(0, 2);
    const bool homePivotLeft = dice.Coin();
    const RS homeP = homePivotLeft ? RS{4, 2} : RS{4, 4};
    const RS awayP = homePivotLeft ? RS{4, 4} : RS{4, 2};
    static constexpr std::array<RS, 3> kSetA{RS{2, 2}, RS{2, 4}, RS{3, 3}};
    static constexpr std::array<RS, 3> kSetB{RS{2, 3}, RS{3, 2}, RS{3, 4}};
    static constexpr std::array<RS, 3> kSetC{RS{3, 2}, RS{3, 4}, RS{4, 3}};
    std::array<RS, 3> homeSet = kSetA, awaySet = kSetA;
    // One side always keeps kSetA, which shares no cell with kSetB or kSetC. Those two overlap at
    // {3, 2} and {3, 4}, so they must not meet.
    if (c == 0)
        awaySet = d == 1 ? kSetC : kSetB;
    else
        homeSet = c == 1 ? kSetB : kSetC;
    const RS homeJ{dice.Range(83, 85), dice.Range(2, 5)};
    const int awayRow = dice.Range(83, 85);
    int awaySlot = 0;
    // The away jammer takes one of the two slots the home jammer left, so they never share a cell
    // even on the same row. Home in slot 3 gives away 2 or 4.
    switch (homeJ.Slot) {
    case 2:
        awaySlot = dice.Coin() ? 3 : 4;
        break;
    case 3:
        awaySlot = dice.Coin() ? 2 : 4;
        break;
    default:
        awaySlot = dice.Coin() ? 2 : 3;
        break;
    }
    const RS awayJ{awayRow, awaySlot};

    callbackOnEntered_ = std::move(callback);
    running_ = true;
    // True from the second jam or the second match on: the skaters then stop when they first reach
    // their targets. In the very first jam they pass them once and skate another lap.
    const bool firstLoop = mm.NumberOfJamsCompleted >= 1 || mm.MatchNumber > 1;
    count_ = 0;
    auto add = [&](SlidingEntity* a, RS target, bool landed = false) {
        destinations_[count_++] = {a, target, firstLoop, landed, false};
    };
    add(&H.GetPivot(), homeP);
    add(&A.GetPivot(), awayP);
    add(&H.GetThird(), homeSet[2]);
    add(&A.GetThird(), awaySet[2]);
    add(&H.GetSecond(), homeSet[1]);
    add(&A.GetSecond(), awaySet[1]);
    add(&H.GetFirst(), homeSet[0]);
    add(&A.GetFirst(), awaySet[0], true);
    add(H.TheJammer, homeJ);
    add(A.TheJammer, awayJ);
    Referee* lead = mm.GetLeadReferee();
    if (lead) add(lead, {80, 3});

    // Everybody on the start stretch at once; an away skater whose target row lies ahead of the
    // home one's starts ahead of her.
    auto put = [&](SlidingEntity& s, int row, RS target, std::function<void()> done = nullptr) {
        // Each figure starts in her target's slot. OneStepForward changes only the row, so with
        // another slot she would never match her target and would circle on.
        s.AccruedSpeed = 0;
        s.MoveTo({row, target.Slot}, true, 0.01f, std::move(done), true);
    };
    put(H.GetPivot(), 84, homeP);
    put(A.GetPivot(), 84, awayP);
    put(H.GetThird(), 80, homeSet[2]);
    // With home on kSetA and away on kSetC the third blockers aim for rows 3 and 4, so away starts
    // at 82, ahead of home's 80. On equal rows she starts at 78.
    put(A.GetThird(), awaySet[2].Row > homeSet[2].Row ? 82 : 78, awaySet[2]);
    put(H.GetSecond(), 74, homeSet[1]);
    put(A.GetSecond(), awaySet[1].Row > homeSet[1].Row ? 76 : 72, awaySet[1]);
    put(H.GetFirst(), 68, homeSet[0]);
    put(A.GetFirst(), awaySet[0].Row > homeSet[0].Row ? 70 : 66, awaySet[0]);
    put(*H.TheJammer, 63, homeJ);
    // Only one figure carries the completion call. MoveGroup starts a chain for everybody, so a
    // second call would double every chain.
    put(*A.TheJammer, 63, awayJ, [this] { MoveGroup(); });
    if (lead) {
        Effects::Show(*lead, Fx::RefereeSkate);
        put(*lead, 60, {80, 3});
    }
}

void Parade::MoveGroup() {
    for (std::size_t i = 0; i < count_; ++i)
        OneStepForward(i);
}

// Each athlete runs her own chain: a finished move calls this again with the same index, until she
// lands and returns without a new move.
void Parade::OneStepForward(std::size_t i) {
    CirclingAthlete& c = destinations_[i];
    SlidingEntity& a = *c.a;
    MatchManager& mm = mm_;
    if (a.CurrentPosition == c.target) {
        if (c.CompleteFirstLoop) {
            c.landed = true;
            if (a.IsBlocker()) a.TurnTowardsIntention(AIT::Direction::BACKWARDS, 1);
            if (a.IsReferee()) {
                auto& r = static_cast<Referee&>(a);
                r.MoveToInsideLane2(4, 3, [&r] {
                    r.MM->Out()->Turn(r.Id, {4, 3}, r.MM->Params.TICK_TIME / 3);
                });
            }
            Effects::Show(a, Fx::SetReady, mm.Looks().Range(0.0f, 1.0f));
            if (c.CallbackOnLanded && callbackOnEntered_) {
                running_ = false;
                callbackOnEntered_();
            }
            return;
        }
        c.CompleteFirstLoop = true;
    }
    const int n = TPM::GetNextRowOrder(a.CurrentPosition.Row);
    float step = 0.3f;
    // The last approach is slower: with the lap complete, a step onto row 84 or 0 takes 0.6, while
    // one onto row 3 is back to 0.3.
    if ((n >= 76 || n < 3) && c.CompleteFirstLoop) {
        step = 0.6f;
        Effects::Show(a, Fx::SideSkate);
    } else {
        Effects::Show(a, Fx::Skate);
        if (n >= 11 && n <= 64 && mm.Looks().Range(0, 5) == 0) Effects::Show(a, Fx::Greeting);
    }
    a.AccruedSpeed = 0;
    a.MoveTo({n, a.CurrentPosition.Slot}, true, step, [this, i] { OneStepForward(i); });
}

} // namespace SF
