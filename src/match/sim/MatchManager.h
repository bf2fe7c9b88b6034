// The match simulation: a bout of roller derby played tick by tick on the 85 x 5 track grid. It
// is a plain object you create and step, headless or inside the match scene:
//
//     MatchManager match(setup, presentation);   // presentation: an EventLog, or the scene's
//     BoutDriver driver(match);                   // or the match-day flow of the scene
//     while (!driver.Finished()) { driver.Step(); match.Step(kFrame); }
//     MatchOutcome result = match.Outcome();
//
// It owns its clock, its scheduler (the staggered performances, the move and rotation timers,
// the jam sequencing's delays) and its random streams; the match scene owns one MatchManager and
// steps it from its update, the bout program owns one without any scene.
//
// Time. Step(dt) adds dt (whole microseconds) to the simulation's virtual clock. The statistics
// clock and the tick gate count accumulated virtual time while a jam runs (state RUNNING_DELEGATE_
// TO_JAM, jam PREPARE or RUNNING_NORMAL): every 200,000 us the jam clock falls by exactly 0.2 s
// and the scoreboard's statistics run (which end the jam at 0); every TICK_TIME (in us) a tick
// runs, at most one per Step, the remainder carried over. Both are due at once on the first
// running frame of a jam, and a pause stops both counts. So a jam of N seconds is N seconds of
// virtual time and its tick count is N / TICK_TIME whatever the frame step: the frame step only
// decides within which frame a due tick falls. The reference frame step is 1/60 s (16,667 us).
//
// Inside one Step, in this order: the orders submitted since the last Step; the clock; the
// statistics clock; the tick; the scheduler (the performances of a tick run from it, staggered,
// after the tick itself).
//
//   set-up      constructor (the first-frame set-up of the match)
//   time        Step, Submit, the tick (MatchManager.cpp)
//   flow        JamSetup, EnterField, JamOver, parade (MatchDay.cpp)
//   queries     teams, figures, outcome
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "match/sim/JamState.h"
#include "match/sim/MatchParams.h"
#include "match/sim/MatchPresentation.h"
#include "match/sim/MatchSetup.h"
#include "match/sim/Orders.h"
#include "match/sim/SimRandom.h"
#include "match/sim/SlidingEntity.h"
#include "match/sim/Team.h"

namespace SF {

class Parade;

class MatchManager {
  public:
    enum class MatchState : std::uint8_t {
        TO_BE_SETUPPED = 0,
        PAUSED_DELEGATE_TO_INFOS = 1,
        RUNNING_DELEGATE_TO_JAM = 2
    };
    static constexpr Engine::Micros kStatsStepMicros = 200'000;
    static constexpr Engine::Micros kReferenceFrame = 16'667;

    // Throws std::invalid_argument with a message saying what to fix when a side lacks a jammer
    // or a blocker role, or a name repeats.
    MatchManager(const MatchSetup& setup, MatchPresentation& presentation);
    ~MatchManager();
    MatchManager(const MatchManager&) = delete;
    MatchManager& operator=(const MatchManager&) = delete;

    // ---- time
    void Step(Engine::Micros dt);
    void Submit(const Order& order) { pendingOrders_.push_back(order); }
    const std::vector<LoggedOrder>& OrderLog() const { return orderLog_; }
    std::int64_t Frame() const { return frame_; }
    Engine::Micros Now() const { return clock_.Unscaled(); }
    Engine::Scheduler& Timers() { return timers_; }
    // A delayed call on the simulation's scheduler (fn's captures should stay small: two pointers).
    void After(float seconds, std::function<void()> fn, std::string_view id = {});
    // Runs one tick now, whatever the gate (tests).
    void Tick();

    // ---- match-day flow (the simulation's side of the match-day steps and the entrance parade)
    void JamSetup();        // before each jam ("SHOW_GIRLS_STATE")
    void EnterField();      // the skaters enter; the jam starts 5 s after they land
    void JamOver();         // the flow takes over again ("JAM_OVER")
    bool MatchOver() const; // all jams played, or lost by exhaustion
    const Parade* TheParade() const { return parade_.get(); }

    // ---- rules the Parts share
    int TotalJamTime() const; // seconds
    float MatchCompletedPerc() const;
    float MatchCompletedPerc(int thisJamElapsed) const;
    void DeterminePeriod();
    void DecreaseCoachReputation();
    Referee* GetLeadReferee();
    MatchOutcome Outcome() const;

    // ---- random streams and the way out
    Dice& Rolls() { return *Streams.Rolls; }
    Dice& Shuffles() { return *Streams.Shuffles; }
    Dice& Looks() { return *Streams.Looks; }
    // The presentation, with the engine's streams handed back to the globals for the call.
    struct CallOut {
        explicit CallOut(MatchPresentation& p)
            : p_(p), engine_(Engine::Random::Stream::Engine, nullptr),
              shuffle_(Engine::Random::Stream::Shuffle, nullptr) {}
        MatchPresentation* operator->() { return &p_; }

      private:
        MatchPresentation& p_;
        Engine::Random::StreamLoan engine_, shuffle_;
    };
    CallOut Out() { return CallOut(*presentation_); }
    bool Debugging() const { return debug_; }
    void DebugLog(std::string_view theme, std::string_view sender, std::string_view text);

    // ---- state (the Parts' fields)
    MatchParams Params;
    SimStreams Streams;
    Team Home, Away;
    std::vector<Referee> Referees;
    JamStateAtTick Jam;
    std::map<int, std::array<int, 2>> PartialScores;
    MatchState State = MatchState::TO_BE_SETUPPED;
    int MatchPeriod = -1;
    bool IsTraining = false, IsFirstMatch = false;
    bool ShowTutorial = false, ShowExhaustionTutorial = false;
    bool DidAutoplaylastJam = false;
    // Development builds: ticks and the statistics clock run only by single authorised steps.
    bool TickByHand = false, OneTickAuthorized = false;
    int NumberOfJamsCompleted = 0;
    bool LostByExhaustion = false;
    SlidingEntity* ExhaustedSkater = nullptr;
    int lastDecreasedOn = 0;
    int ReputationAsCoach = 50;
    int ReputationAsCoachAtLatestCheck = 50;
    int QuestMatchAI = 0;
    int MatchNumber = 1;
    bool LowHighEnergyConsumption = false;
    bool HomeByComputer = false;
    std::array<bool, kCards> CardsOwned{}, CardsUsed{};
    SlidingEntity* LeadShown = nullptr; // the jammer in the scoreboard's lead box

    // ---- figures
    // Home blockers, home jammer, away blockers, away jammer (AllTeamInPlay's order).
    const std::array<SlidingEntity*, 10>& AllTeamInPlay() const { return inPlay_; }
    SlidingEntity* ById(int id);
    int FigureCount() const { return 10 + static_cast<int>(Referees.size()); }

  private:
    void ManagerUpdate();
    void ApplyOrders();
    void UpdateSymbols();

    MatchPresentation* presentation_;
    Engine::Clock clock_;
    Engine::Scheduler timers_;
    std::array<Jammer, 2> jammers_;
    std::array<Blocker, 8> blockers_;
    std::array<SlidingEntity*, 10> inPlay_{};
    std::unique_ptr<Parade> parade_;
    std::vector<Order> pendingOrders_;
    std::vector<LoggedOrder> orderLog_;
    std::int64_t frame_ = 0;
    Engine::Micros statsAccrued_ = 0, tickAccrued_ = 0;
    bool debug_ = false;
    friend class Parade;
};

// The headless match-day flow: sets each jam up, sends the skaters in, waits for the jam to end,
// pauses as the between-jam pages would, and stops when the match is over.
class BoutDriver {
  public:
    explicit BoutDriver(MatchManager& mm, float secondsBetweenJams = 3.0f)
        : mm_(mm), between_(secondsBetweenJams) {}
    // Before each MatchManager::Step.
    void Step();
    bool Finished() const { return finished_; }

  private:
    MatchManager& mm_;
    float between_;
    enum class Phase { SetUp, Playing, Between } phase_ = Phase::SetUp;
    Engine::Micros waitUntil_ = 0;
    bool finished_ = false;
};

} // namespace SF
