// The match simulation's root: the set-up of a match, the virtual clock and its two gates (the
// statistics clock and the tick), the tick itself in its fixed order, and the rules the Parts
// share (periods, the coach's reputation malus, the outcome).
#include "match/sim/MatchManager.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/Log.h"
#include "match/sim/Pack.h"
#include "match/sim/Parade.h"
#include "match/sim/TeamData.h"

namespace SF {

namespace {

// While the simulation runs, the engine's stream and the toolkit's shuffle stream are its own.
struct StreamScope {
    // Takes both loans for the lifetime of the scope. CallOut undoes them for the length of one
    // presentation call, so the presentation's draws do not advance the match's streams.
    explicit StreamScope(MatchManager& mm)
        : engine(Engine::Random::Stream::Engine, &mm.Streams.RollStream.Rng()),
          shuffle(Engine::Random::Stream::Shuffle, &mm.Streams.ShuffleStream.Rng()) {}
    Engine::Random::StreamLoan engine, shuffle;
};

// FNV-1a over the bytes. Passing an earlier result as h chains strings, so the order counts:
// swapping the home and away teams gives another hash.
std::uint32_t Fnv(std::string_view s, std::uint32_t h = 2166136261u) {
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

using Position = SkaterConfig::Position;

// Checks a roster and returns its skaters by position: the jammer, then PIVOT, FIRST, SECOND, THIRD.
std::array<const SkaterConfig*, 5> Roster(const TeamData& team, const char* side) {
    std::array<const SkaterConfig*, 5> byRole{};
    for (const SkaterConfig& s : team.Skaters) {
        // The role is used directly as the index, so the jammer's enumerator must be 0 and the
        // blockers' 1 to 4, in the order the constructor expects.
        const auto i = static_cast<std::size_t>(s.Role);
        if (byRole[i])
            throw std::invalid_argument(
                std::string("match set-up: the ") + side + " team \"" + team.TeamID +
                "\" has two skaters in one position; it needs exactly one JAMMER, PIVOT, "
                "FIRST, SECOND and THIRD");
        byRole[i] = &s;
    }
    // Reached only when no position is doubled, so an empty place here really means a missing
    // skater.
    for (const SkaterConfig* s : byRole)
        if (!s)
            throw std::invalid_argument(
                std::string("match set-up: the ") + side + " team \"" + team.TeamID +
                "\" lacks a position; it needs exactly one JAMMER, PIVOT, FIRST, SECOND and THIRD");
    return byRole;
}

void Fill(SlidingEntity& e, const SkaterConfig& c, int id, Team& team, MatchManager& mm,
          const std::map<std::string, int>& selfEsteem) {
    e.Id = id;
    e.Name = c.Name;
    e.Nickname = c.Nickname;
    e.TheTeam = &team;
    e.MM = &mm;
    e.HasCharacter = !c.CharacterID.empty();
    e.CharacterID = c.CharacterID;
    e.ShortName = c.ShortName;
    e.Nick = c.Nick;
    e.SelfEsteem = c.SelfEsteem;
    // The self-esteem handed in for a character replaces the roster's value; skaters without a
    // character, or not in the map, keep the one from their configuration.
    if (auto it = selfEsteem.find(c.CharacterID); e.HasCharacter && it != selfEsteem.end())
        e.SelfEsteem = it->second;
}

} // namespace

MatchManager::MatchManager(const MatchSetup& setup, MatchPresentation& presentation)
    : Params(setup.Params), presentation_(&presentation) {
    if (!setup.HomeTeam || !setup.AwayTeam)
        throw std::invalid_argument("match set-up: both teams are needed");
    const auto home = Roster(*setup.HomeTeam, "home");
    const auto away = Roster(*setup.AwayTeam, "away");
    // The referee's name is entered first, so a skater using it is refused like any other
    // duplicate.
    std::set<std::string> names{"REFEREE_LEAD"};
    for (const auto& roster : {home, away})
        for (const SkaterConfig* s : roster)
            if (s->Name.empty() || !names.insert(s->Name).second)
                throw std::invalid_argument(
                    "match set-up: skater name \"" + s->Name +
                    "\" is empty or used twice; every figure of a match needs its own name");

    // The seed mixes both team IDs and the match number, so the same set-up replays the same bout
    // while another match number gives other rolls. The cast to unsigned makes the product wrap
    // instead of overflowing.
    Streams.Seed(setup.MasterSeed, Fnv(setup.AwayTeam->TeamID, Fnv(setup.HomeTeam->TeamID)) ^
                                       static_cast<std::uint32_t>(setup.MatchNumber) * 2654435761u);
    // Opened once the streams are seeded, so whatever the rest of the set-up draws already comes
    // from them.
    StreamScope scope(*this);
    timers_.Reserve(512);
    pendingOrders_.reserve(16);
    orderLog_.reserve(256);
    debug_ = setup.Debug;
    MatchNumber = setup.MatchNumber;
    ReputationAsCoach = setup.ReputationAsCoach;
    QuestMatchAI = setup.QuestMatchAI;
    LowHighEnergyConsumption = setup.LowHighEnergyConsumption;
    HomeByComputer = setup.HomeByComputer;
    IsTraining = setup.Training;

    // Figures: home blockers 0..3, home jammer 4, away blockers 5..8, away jammer 9, referees 10...
    auto side = [&](Team& team, const std::array<const SkaterConfig*, 5>& roster, int base, Jammer& jammer,
                    std::size_t firstBlocker) {
        std::array<Blocker*, 4> blockers{};
        for (std::size_t k = 0; k < 4; ++k) {
            Blocker& b = blockers_[firstBlocker + k];
            // Roster place 0 is the jammer, hence k + 1. The cast below relies on Blocker::Role
            // listing the blockers in the same order as the roster: k = 0 is the pivot in both.
            Fill(b, *roster[k + 1], base + static_cast<int>(k), team, *this, setup.SelfEsteemByCharacter);
            b.MyRole = static_cast<Blocker::Role>(k);
            blockers[k] = &b;
            inPlay_[static_cast<std::size_t>(base) + k] = &b;
        }
        Fill(jammer, *roster[0], base + 4, team, *this, setup.SelfEsteemByCharacter);
        inPlay_[static_cast<std::size_t>(base) + 4] = &jammer;
        team.Start(*this, &team == &Home, jammer, blockers);
    };
    side(Home, home, 0, jammers_[0], 0);
    side(Away, away, 5, jammers_[1], 4);
    Home.Data = setup.HomeTeam;
    Away.Data = setup.AwayTeam;
    // The cross links need both sides started, so they cannot be made inside the lambda.
    Home.EnemyJammer = Away.TheJammer;
    Away.EnemyJammer = Home.TheJammer;
    jammers_[0].AllEnemyBlockers = Away.Blockers;
    jammers_[1].AllEnemyBlockers = Home.Blockers;
    // GetLeadReferee, ById and the parade hand out or keep pointers into this vector. Adding
    // referees beyond the reserved one could move them and leave those pointers dangling.
    Referees.reserve(1);
    Referee& lead = Referees.emplace_back();
    lead.Id = 10;
    lead.Name = "REFEREE_LEAD";
    lead.MM = this;
    lead.TheRole = Referee::Role::FOLLOW_LEAD;

    Jam.MatchStartSetup(*this);
    for (SlidingEntity* e : inPlay_)
        e->SlidingSetup();
    for (Referee& r : Referees)
        r.SlidingSetup();
    parade_ = std::make_unique<Parade>(*this);

    // The first-frame set-up of the match.
    IsFirstMatch = MatchNumber < 2;
    ShowTutorial = setup.ShowTutorial;
    ShowExhaustionTutorial = ShowTutorial && IsFirstMatch;
    CardsOwned = setup.CardsOwned;
    // From quest level 1 on, every card counts as owned, whatever the set-up says.
    if (QuestMatchAI >= 1) CardsOwned.fill(true);
    LostByExhaustion = false;
    State = MatchState::PAUSED_DELEGATE_TO_INFOS;
    NumberOfJamsCompleted = 0;
    ReputationAsCoachAtLatestCheck = ReputationAsCoach;
    PartialScores.clear();
    // Needs MatchNumber and IsTraining, both set above, and in training takes one roll.
    DeterminePeriod();
}

// Defined here because the header only declares Parade, and the unique_ptr needs the complete type
// to delete it.
MatchManager::~MatchManager() = default;

// ---- time

// Timers run inside Step (the scheduler's pass), so they draw from the simulation's streams.
void MatchManager::After(float seconds, std::function<void()> fn, std::string_view id) {
    timers_.DelayedCall(seconds, std::move(fn), id);
}

void MatchManager::Step(Engine::Micros dt) {
    // Covers orders, tick and timers alike, so delayed calls draw from the match's streams as
    // well.
    StreamScope scope(*this);
    ApplyOrders();
    clock_.Advance(dt);
    ManagerUpdate();
    timers_.Update(clock_);
    // Counted last, so orders applied in the very first Step are logged under frame 0.
    ++frame_;
}

void MatchManager::ApplyOrders() {
    if (pendingOrders_.empty()) return;
    // Orders submitted while these run wait for the next frame.
    std::vector<Order> now;
    // The swap empties the queue first, so an order that submits another cannot disturb the loop
    // below.
    now.swap(pendingOrders_);
    for (const Order& o : now) {
        orderLog_.push_back({frame_, o});
        Orders::Apply(*this, o);
    }
}

void MatchManager::ManagerUpdate() {
    using JS = JamStateAtTick::JamState;
    const Engine::Micros dt = clock_.UnscaledDelta();
    const bool running = State == MatchState::RUNNING_DELEGATE_TO_JAM &&
                         (Jam.State == JS::PREPARE || Jam.State == JS::RUNNING_NORMAL);
    if (!running) return;
    bool byHand = false;
#ifndef SKATEFABLE_PRODUCTION
    byHand = TickByHand;
#endif
    if (!byHand) statsAccrued_ += dt;
    tickAccrued_ += dt;
    // A hand tick waits for its authorisation, not for a backlog of ticks.
    if (byHand) tickAccrued_ = std::min(tickAccrued_, Params.TickMicros());
    if (statsAccrued_ >= kStatsStepMicros) {
        // The remainder carries over: at 16,667 us a frame the first running frame leaves 16,667,
        // and the next step falls on the twelfth, at 200,004, leaving 4. The cap keeps at most one
        // step in hand, so after a one-second frame a single extra step follows and the rest is
        // dropped.
        statsAccrued_ = std::min(statsAccrued_ - kStatsStepMicros, kStatsStepMicros);
        const Engine::Micros before = Jam.JamClockMicros;
        // The clock falls during PREPARE as well, but only a jam in RUNNING_NORMAL can be ended by
        // it.
        Jam.JamClockMicros -= kStatsStepMicros;
        // The scoreboard's statistics: where a jam ends when its clock runs out.
        if (Jam.JamClockMicros <= 0 && Jam.State == JS::RUNNING_NORMAL) {
            Jam.End();
        } else {
            // Comparing the values before and after catches the crossing exactly once, as from
            // 60.2 s to 60.0 s. A clock that starts at 60 s or less never announces it.
            if (Jam.State == JS::RUNNING_NORMAL && before > 60 * Engine::kMicrosPerSecond &&
                Jam.JamClockMicros <= 60 * Engine::kMicrosPerSecond)
                Out()->Enqueue(Commentary::ONE_MINUTE_TO_GO_OVERVIEW, -1, 0, 0);
            Out()->UpdateStats();
        }
    }
    // A jam the statistics step just ended gets no tick: it would count passes after the jam's
    // points were written down, and the score would no longer be the sum of the jams.
    if (Jam.State != JS::PREPARE && Jam.State != JS::RUNNING_NORMAL) return;
    const Engine::Micros tick = Params.TickMicros();
    // By hand, a due tick also needs an authorisation, which is used up below, so each one buys a
    // single tick.
    if (tickAccrued_ >= tick && (!byHand || OneTickAuthorized)) {
        tickAccrued_ = std::min(tickAccrued_ - tick, tick);
        OneTickAuthorized = false;
        Tick();
    }
}

void MatchManager::Tick() {
    using JS = JamStateAtTick::JamState;
    // Step already holds a scope, but Tick can also be called directly and must then draw from the
    // same streams.
    StreamScope scope(*this);
    Out()->CheckMessage();
    Jam.StartTick();
    // From six ticks into the jam the tutorial takes over: the tick stops here, before scores,
    // positions or decisions.
    if (ShowTutorial && Jam.State == JS::RUNNING_NORMAL && Jam.TICK_NUMBER - Jam.StartedAtTick >= 6) {
        Out()->Camera(CameraCall::TurnOffSpot, -1, 4);
        Jam.PauseState(JamStateAtTick::PauseBy::Tutorial);
        Out()->StartTutorial();
        return;
    }
    Jam.UpdateScores();
    UpdateSymbols();
    Out()->TickDone(Jam.TICK_NUMBER);
    Jam.RemaingSecondsOfJamPreparing -= Params.TICK_TIME;
    Home.TheJammer->UpdateGridPositionAndOccupy();
    Away.TheJammer->UpdateGridPositionAndOccupy();
    for (Blocker* b : Jam.AllBlockers)
        b->UpdateGridPositionAndOccupy();
    // Comes after all ten skaters have refreshed their cells for this tick.
    JamHelper::UpdateBlockersInPack(Jam);
    Out()->Effect(Fx::Bounce, -1, 0, false);
    // Tossed before the state check, so PREPARE ticks use up a roll too. Moving it below the
    // return would change every later roll of the match.
    const bool homeFirst = Rolls().Coin();
    if (Jam.State != JS::RUNNING_NORMAL) return;
    for (Referee& r : Referees)
        r.CreatePerformance();
    // Both teams clear and suggest before anyone decides, so neither side's preparation follows
    // the other's first decision.
    Home.ClearMovedAndCreateSuggestions();
    Away.ClearMovedAndCreateSuggestions();
    // Five passes for the five skaters of a side, the teams taking turns: after heads the calls
    // run home, away, home, away, ten in all. Conflicts are settled only after the last of them.
    for (int pass = 0; pass < 5; ++pass) {
        (homeFirst ? Home : Away).DecideAndOverrideOne();
        (homeFirst ? Away : Home).DecideAndOverrideOne();
    }
    Jam.MoveThoseOutsideOfMatch();
    Jam.MoveThoseBombStunned();
    Jam.DecideConflictsAndThenPerform();
}

void MatchManager::UpdateSymbols() {
    Jammer& home = *Home.TheJammer;
    Jammer& away = *Away.TheJammer;
    // Home counts as leading unless away is strictly reported ahead. The lead box changes only
    // when the leader is scoring and not already shown, so the referee points once per change and
    // the last leader stays up meanwhile.
    Jammer& leading = away.IsAheadOf(home) ? away : home;
    if (leading.IsScoring() && LeadShown != &leading) {
        LeadShown = &leading;
        if (Referee* r = GetLeadReferee()) r->PointToLead();
    }
    Out()->UpdateSymbols(LeadShown ? LeadShown->Id : -1);
}

// ---- shared rules

int MatchManager::TotalJamTime() const {
#ifndef SKATEFABLE_PRODUCTION
    if (Params.JamFiveSecs) return Params.JAM_DURATION_MINUTES * 5;
#endif
    return Params.JAM_DURATION_MINUTES * 60;
}

float MatchManager::MatchCompletedPerc(int thisJamElapsed) const {
    // With 2-minute jams, 10 in the match, 3 completed and 30 s played, this gives (30 + 360) /
    // 1200 = 0.325. ReadConfig refuses zero for both factors of the divisor.
    const int jam = Params.JAM_DURATION_MINUTES * 60;
    return static_cast<float>(thisJamElapsed + jam * NumberOfJamsCompleted) /
           static_cast<float>(jam * Params.TOT_JAMS_IN_MATCH);
}

float MatchManager::MatchCompletedPerc() const {
    const int elapsed = static_cast<int>(static_cast<float>(Params.JAM_DURATION_MINUTES * 60) -
                                         Jam.RemaingSecondsOfJamInFieldPlay());
    return MatchCompletedPerc(elapsed);
}

void MatchManager::DeterminePeriod() {
    // A period already set is kept, so the choice is made once. Otherwise it cycles with the match
    // number: 1, 2, 3 give 1, 2, 3 and 4 gives 1 again. Adding 3 before the second remainder keeps
    // match 0 in range, at 3.
    if (MatchPeriod > 0) return;
    if (IsTraining)
        MatchPeriod = Rolls().Range(1, 4);
    else
        MatchPeriod = ((MatchNumber - 1) % 3 + 3) % 3 + 1;
}

void MatchManager::DecreaseCoachReputation() {
    // With a sleep of 5, a loss on tick 10 blocks further ones until tick 16. As JamSetup resets
    // the mark to 0, the opening ticks of a jam are spared too.
    if (Jam.TICK_NUMBER - lastDecreasedOn <= Params.DELTA_REPUTATION_MALUS_SLEEP) return;
    lastDecreasedOn = Jam.TICK_NUMBER;
    --ReputationAsCoach;
    // Measured from the last remark, not the last loss: with a malus of 3 and a check value of 50,
    // the commentary comes when the reputation reaches 46, and 46 becomes the new mark.
    if (ReputationAsCoachAtLatestCheck - ReputationAsCoach > Params.DELTA_REPUTATION_MALUS) {
        ReputationAsCoachAtLatestCheck = ReputationAsCoach;
        Out()->Enqueue(Commentary::BAD_COACHING, -1, 0, -100);
    }
}

Referee* MatchManager::GetLeadReferee() {
    for (Referee& r : Referees)
        if (r.TheRole == Referee::Role::FOLLOW_LEAD) return &r;
    return nullptr;
}

SlidingEntity* MatchManager::ById(int id) {
    // Ids 0 to 9 index the skaters and 10 onward the referees; anything else, such as the -1 used
    // for nobody, gives null.
    if (id >= 0 && id < 10) return inPlay_[static_cast<std::size_t>(id)];
    if (id >= 10 && id < FigureCount()) return &Referees[static_cast<std::size_t>(id - 10)];
    return nullptr;
}

void MatchManager::DebugLog(std::string_view theme, std::string_view sender, std::string_view text) {
    if (debug_) Out()->Debug(theme, sender, text);
}

MatchOutcome MatchManager::Outcome() const {
    MatchOutcome o;
    o.HomeScore = Home.Score;
    o.AwayScore = Away.Score;
    o.PartialScores = PartialScores;
    o.JamsCompleted = NumberOfJamsCompleted;
    o.LostByExhaustion = LostByExhaustion;
    // Without an exhausted skater these fields keep their defaults, so readers should look at
    // LostByExhaustion first.
    if (ExhaustedSkater) {
        o.ExhaustedWasHome = ExhaustedSkater->IsHome();
        o.ExhaustedCharacterID = ExhaustedSkater->CharacterID;
        o.ExhaustedShortName = ExhaustedSkater->ShortName;
    }
    o.ReputationAsCoach = ReputationAsCoach;
    o.CardsUsed = CardsUsed;
    for (const SlidingEntity* e : inPlay_)
        o.Skaters.push_back({e->Name, e->IsHome(), e->PointsScored, e->PointsSuffered, e->HitsGiven,
                             e->HitsReceived, e->SuccessfulActions, e->FailedActions, e->Energy,
                             e->InitialEnergy});
    return o;
}

} // namespace SF
