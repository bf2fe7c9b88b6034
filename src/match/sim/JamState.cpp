// The jam's rules: set-up, start, pause, end and the loss by exhaustion; the cell occupancy; the
// penalty box and the way back onto the track; the bomb's scatter; the settling of conflicting
// attacks and the staggered performances.
#include "match/sim/JamState.h"

#include <algorithm>

#include "match/sim/Effects.h"
#include "match/sim/MatchManager.h"
#include "match/sim/Pack.h"
#include "match/sim/SlidingEntityAI.h"

namespace SF {

using InMatchState = SlidingEntityState::InMatchState;

// Moves the jam from set-up through running and paused states to its end, and settles what the
// skaters do in each tick. MatchStartSetup must come first, since it stores the MM pointer that
// the later steps dereference without a check. In a tick, StartTick empties the performances,
// AddPerformable collects new ones, and DecideConflictsAndThenPerform removes the losers and
// schedules the rest from its own copy. Skaters off the track are driven by StateInMatch, with
// currentInBox and the going-out flags shared between them. Stamps such as LastSentToBoxAtTick are
// read against TICK_NUMBER, so they have to restart together with it.
void JamStateAtTick::MatchStartSetup(MatchManager& mm) {
    MM = &mm;
    TICK_NUMBER = 0;
    occupiedSlots.clear();
    occupiedSlots.reserve(16);
    blockersInPack.clear();
    blockersInPack.reserve(8);
    performances.clear();
    performances.reserve(16);
    toPerform_.reserve(16);
    for (std::size_t i = 0; i < 4; ++i) {
        AllBlockers[i] = mm.Home.Blockers[i];
        AllBlockers[i + 4] = mm.Away.Blockers[i];
    }
}

void JamStateAtTick::JamSetup() {
    for (SlidingEntity* e : MM->AllTeamInPlay())
        e->JamSetup();
    for (Referee& r : MM->Referees)
        r.JamSetup();
    TICK_NUMBER = 0;
    MM->Params.TICK_TIME = MM->Params.TICK_TIME_CONFIG;
    MM->Params.AI_SMARTNESS = MM->Params.AI_SMARTNESS_START;
    State = JamState::ENTER;
    // Range leaves out its upper bound, hence the + 1: with a minimum of 2 and a maximum of 4 the
    // call is Range(2, 5) and gives 2, 3 or 4. Each side rolls on its own.
    MM->Home.BombsAvailable = MM->Rolls().Range(MM->Params.BOMBS_AVAILABLE_START_JAM_MIN,
                                                MM->Params.BOMBS_AVAILABLE_START_JAM_MAX + 1);
    MM->Away.BombsAvailable = MM->Rolls().Range(MM->Params.BOMBS_AVAILABLE_START_JAM_MIN,
                                                MM->Params.BOMBS_AVAILABLE_START_JAM_MAX + 1);
}

void JamStateAtTick::PrepareJam() {
    MM->Home.JamSetup();
    MM->Away.JamSetup();
    ShownSplitJammer = SomeoneGoingOrSittingInBox = RefereeBecameFriendlyAtTick = UsingMagicMilk =
        SoftRivals = false;
    ShownStopEnabled = false;
    Invincible30 = 0;
    Feedback = {};
    // Cleared directly and not through SendHerToBox, which would set the last jam's sitter to
    // RE_ENTERING and make her fall.
    currentInBox = nullptr;
    // Every jam starts as the first one did: no foul call counted yet, nobody leaving the track
    // (every skater is back in free movement after her jam set-up).
    LastSentToBoxAtTick = 0;
    SomeoneGoingOutInternal = SomeoneGoingOutExternal = false;
    GoingOutInternalBy = GoingOutExternalBy = nullptr;
    MM->Out()->UpdateInBox(-1, false);
}

void JamStateAtTick::StartJam() {
    // The state first: a sound the catalogue lacks must never leave the jam in its preparation.
    JamClockMicros = static_cast<Engine::Micros>(MM->TotalJamTime()) * Engine::kMicrosPerSecond;
    // Writing State here would set the jam running while pauseHolders_ still names a holder, and
    // RestoreState would then return early. Changing savedState lets the last release land in the
    // running state instead of the countdown.
    if (State == JamState::PAUSED)
        savedState = JamState::RUNNING_NORMAL; // a pause during the countdown holds
    else
        State = JamState::RUNNING_NORMAL;
    MM->Home.AIState =
        MM->HomeByComputer ? Team::TeamAIState::TACTIC_RUNNING_AI : Team::TeamAIState::TACTIC_RUNNING_PLAYER;
    MM->Away.AIState = Team::TeamAIState::TACTIC_RUNNING_AI;
    StartedAtTick = TICK_NUMBER;
    MM->Out()->Audio(AudioCall::PlayLooped, JamMusic(), 1);
    MM->Out()->Audio(AudioCall::StopClip, "END_JAM_1", 1);
    MM->Out()->Audio(AudioCall::Play, "HAA", 1);
}

std::string_view JamStateAtTick::JamMusic() const {
    static constexpr std::string_view kJamMusic[] = {"JAM_1", "JAM_2", "JAM_3", "JAM_4", "JAM_5",
                                                     "JAM_6", "JAM_7", "JAM_8", "JAM_9"};
    // The clamp keeps the index in the table: no jam completed gives JAM_1, and 12 completed gives
    // 13, cut to 9, so JAM_9. EndTheJam raises the count, so after it this already names the next
    // jam's clip.
    return kJamMusic[static_cast<std::size_t>(std::clamp(MM->NumberOfJamsCompleted + 1, 1, 9) - 1)];
}

void JamStateAtTick::StartTick() {
    ++TICK_NUMBER;
    // Only the collecting list is emptied. toPerform_ stays, because the delayed calls still index
    // into it.
    performances.clear();
}

void JamStateAtTick::UpdateScores() {
    MM->Home.TheJammer->CheckScoredPointThisTick();
    MM->Away.TheJammer->CheckScoredPointThisTick();
}

// ---- occupancy

void JamStateAtTick::OccupySlot(int row, int slot, SlidingEntity* occupant) {
    // Erasing by inhabitant and not by cell keeps one entry per skater, while two skaters may
    // still list the same cell. It runs before the early return, so a null occupant adds nothing.
    std::erase_if(occupiedSlots,
                  [occupant](const AIT::InhabitedCell& c) { return c.Inhabitant == occupant; });
    if (!occupant || occupant->IsReferee()) return;
    occupiedSlots.push_back({row, slot, occupant});
}

void JamStateAtTick::FreeWasOccupiedSlot(int row, int slot, const SlidingEntity* mover) {
    // Row, slot and mover must all match. If OccupySlot has already moved her entry to a new cell,
    // freeing the old one finds nothing and leaves the new claim in place.
    std::erase_if(occupiedSlots, [&](const AIT::InhabitedCell& c) {
        return c.Row == row && c.Slot == slot && c.Inhabitant == mover;
    });
}

SlidingEntity* JamStateAtTick::SlotInhabitant(int row, int slot) const {
    // Reads the figures' own positions, not occupiedSlots, so it can find referees, who have no
    // entry there. Skaters are searched first and win over a referee on the same cell.
    for (SlidingEntity* e : MM->AllTeamInPlay())
        if (e->CurrentPosition == RS{row, slot} && !e->OutOfTrackOrTransient()) return e;
    for (Referee& r : MM->Referees)
        if (r.CurrentPosition == RS{row, slot} && !r.OutOfTrackOrTransient()) return &r;
    return nullptr;
}

bool JamStateAtTick::IsSlotFreeFromEnemies(int row, int slot, const Team& interested) const {
    // Works from the claims in occupiedSlots, so a referee does not block the cell and neither
    // does a skater of the interested team. A claim whose owner is off the track is ignored.
    for (const AIT::InhabitedCell& c : occupiedSlots)
        if (c.Row == row && c.Slot == slot && c.Inhabitant && !c.Inhabitant->OutOfTrackOrTransient() &&
            c.Inhabitant->TheTeam != &interested)
            return false;
    return true;
}

// ---- pause and end

void JamStateAtTick::PauseState(PauseBy by) {
    // A further holder only adds its bit. Running the rest again would save PAUSED as savedState,
    // and the last release would then restore a paused jam.
    if (State == JamState::PAUSED) {
        pauseHolders_ |= Bit(by);
        return;
    }
    pauseHolders_ = Bit(by);
    savedState = State;
    State = JamState::PAUSED;
    for (SlidingEntity* e : MM->AllTeamInPlay())
        Effects::PauseState(*e);
    for (Referee& r : MM->Referees)
        Effects::PauseState(r);
    MM->Out()->Audio(AudioCall::PauseClip, JamMusic(), 1);
}

void JamStateAtTick::RestoreState(PauseBy by) {
    // Any is a holder like the others, with its own bit, and not a wildcard: releasing it does not
    // free a pause held by Settings.
    if (State != JamState::PAUSED || (pauseHolders_ & Bit(by)) == 0) return;
    // Settings holds bit 2 and Strategy bit 4, together 6. Releasing Settings leaves 4, so the jam
    // stays paused until Strategy lets go as well.
    pauseHolders_ &= ~Bit(by);
    if (pauseHolders_ != 0) return; // another holder keeps it paused
    State = savedState;
    for (SlidingEntity* e : MM->AllTeamInPlay())
        Effects::RestoreState(*e);
    for (Referee& r : MM->Referees)
        Effects::RestoreState(r);
    MM->Out()->Audio(AudioCall::ResumeClip, JamMusic(), 1);
    MM->Out()->Effect(Fx::RestoreParticles, -1, 0, false);
}

void JamStateAtTick::End() {
    // EndTheJam has no such guard of its own: a second run would store another pair of partial
    // scores and count one more jam.
    if (State == JamState::ENDED) return;
    EndTheJam(true);
}

void JamStateAtTick::EndTheJam(bool callPanel) {
    MM->Out()->Camera(CameraCall::TurnOffSpot, -1, 4);
    State = JamState::ENDED;
    // Stored before the count goes up, so the first jam's points land at index 0.
    MM->PartialScores[MM->NumberOfJamsCompleted] = {MM->Home.TheJammer->JamPointsScored,
                                                    MM->Away.TheJammer->JamPointsScored};
    ++MM->NumberOfJamsCompleted;
    // With callPanel false the jam is closed and counted in the same way, but the shell is not
    // told through EndJam.
    if (callPanel) MM->Out()->EndJam();
}

void JamStateAtTick::EndByExhaustion(SlidingEntity& which) {
    // Exhaustion counts only while the jam runs. Once the first case has set ENDED, a second one
    // in the same tick cannot turn the result round.
    if (State != JamState::RUNNING_NORMAL) return;
    // The exhausted skater's side loses the bout.
    const bool home = which.IsHome();
    // The bout score is replaced, not adjusted: an exhausted home skater makes it 0 to 66. The
    // partial scores written by EndTheJam still hold the points the jammers made in this jam.
    MM->Home.Score = home ? 0 : 66;
    MM->Away.Score = home ? 66 : 0;
    MM->LostByExhaustion = true;
    MM->ExhaustedSkater = &which;
    EndTheJam(true);
    MM->Out()->Enqueue(Commentary::LOST_BY_EXHAUSTION, which.Id, 0, 0);
    MM->Out()->CheckMessage();
}

float JamStateAtTick::JamCompletedPerc() const {
    // A fraction, not a percentage: 30 seconds left of 120 give 0.75.
    return 1 - RemaingSecondsOfJamInFieldPlay() / static_cast<float>(MM->TotalJamTime());
}

// ---- the penalty box and the way back

void JamStateAtTick::MoveThoseOutsideOfMatch() {
    // Finds the rearmost blocker of either team who is in the game and in the pack. The limit is
    // the row behind her, or TOTAL_ROWS when there is no such blocker, and it is worked out once
    // so that all skaters are measured against the same row.
    const Blocker* rear = nullptr;
    for (const Blocker* b : AllBlockers)
        if (b->IsInGameAndPack() &&
            (!rear || TPM::IsBefore(b->CurrentPosition.Row, rear->CurrentPosition.Row)))
            rear = b;
    const int lastRowBehind = rear ? TPM::GetPreviousRowOrder(rear->CurrentPosition.Row) : TPM::TOTAL_ROWS;
    MoveBackOrBoxAndReenter(*MM->Home.TheJammer, lastRowBehind);
    MoveBackOrBoxAndReenter(*MM->Away.TheJammer, lastRowBehind);
    for (Blocker* b : AllBlockers)
        MoveBackOrBoxAndReenter(*b, lastRowBehind);
}

void JamStateAtTick::MoveBackOrBoxAndReenter(SlidingEntity& se, int lastRowBehind) {
    // Taken before any step back in this call. With the rear blocker at row 20 and the limit at
    // 19, a skater at row 22 drops one row per call until IsBefore puts her behind 19.
    const bool behind = TPM::IsBefore(se.CurrentPosition.Row, lastRowBehind);
    switch (se.StateInMatch) {
    case InMatchState::FREE_MOVEMENT:
        return;
    case InMatchState::WAITING_IN_BOX:
        // The comparison is strict: sent at tick 100 with a duration of 10, she is released at
        // tick 111. Passing nullptr empties the box, and it is SendHerToBox that turns the sitter
        // to RE_ENTERING.
        if (TICK_NUMBER - LastSentToBoxAtTick > MM->Params.SITTING_PENALTY_DURATION_IN_TICKS)
            SendHerToBox(nullptr);
        return;
    case InMatchState::GOING_TO_BOX:
        if (behind) {
            se.Fly([&se] {
                Effects::SetIdle(se);
                se.HidePlayer();
            });
            // Set at once, without waiting for the callback given to Fly, so that the next tick
            // does not start the flight again.
            se.StateInMatch = InMatchState::WAITING_IN_BOX;
            SendHerToBox(&se);
            return;
        }
        break;
    case InMatchState::RE_ENTERING:
        if (behind) {
            // One glide back onto the track at a time: it lasts longer than a tick, and a second
            // one would drop the first one's completion.
            if (se.ReenterPending && MM->Timers().IsTweening(se.MoveId)) return;
            // A pending re-entry with no tween left means the glide ended without its completion,
            // so it is started again here; otherwise she would wait off the track for good.
            Effects::Reenter(se);
            se.TurnTowardsIntention(AIT::Direction::FORWARD_INTERNAL, 1);
            // Set before MoveTo, so that a completion clearing the flag cannot be overwritten by
            // this line.
            se.ReenterPending = true;
            se.MoveTo(
                se.CurrentPosition, true, 2, [this, &se] { CompleteReenter(se); }, true);
            return;
        }
        break;
    }
    // Reached by skaters bound for the box or back to the track who are not yet behind the pack.
    // They keep their slot and slip back one row outside the track.
    se.TurnTowardsIntention(AIT::Direction::BACKWARDS, 1);
    se.CurrentPosition = {TPM::GetPreviousRowOrder(se.CurrentPosition.Row), se.CurrentPosition.Slot};
    se.MoveToOutside(se.CurrentPosition.Row, 1);
}

void JamStateAtTick::CompleteReenter(SlidingEntity& se) {
    se.ReenterPending = false;
    // The glide may finish after a new jam set-up has already put her back in free movement. Then
    // only the pending mark is cleared, and the flags and effects are left alone.
    if (se.StateInMatch != InMatchState::RE_ENTERING) return;
    if (GoingOutInternalBy == &se) SomeoneGoingOutInternal = false, GoingOutInternalBy = nullptr;
    if (GoingOutExternalBy == &se) SomeoneGoingOutExternal = false, GoingOutExternalBy = nullptr;
    se.StateInMatch = InMatchState::FREE_MOVEMENT;
    Effects::CompleteReenter(se);
}

void JamStateAtTick::SendHerToBox(SlidingEntity* se) {
    // Also covers emptying a box that is already empty, where nothing changes and no update is
    // sent.
    if (se == currentInBox) return;
    // The box holds one skater: a newcomer pushes the sitter out towards re-entry, even before her
    // time is up.
    if (currentInBox) {
        currentInBox->StateInMatch = InMatchState::RE_ENTERING;
        currentInBox->Fall();
    }
    currentInBox = se;
    // Cleared only when the box empties. When one skater replaces another, the flag stays as it
    // was.
    if (!se) SomeoneGoingOrSittingInBox = false;
    MM->Out()->UpdateInBox(se ? se->Id : -1, se && !se->IsHome());
}

// ---- the bomb's scatter

void JamStateAtTick::MoveThoseBombStunned() {
    Team& away = MM->Away;
    if (!away.Bombed) return;
    // Cleared before the moves, so one bomb scatters the team once.
    away.Bombed = false;
    for (Blocker* b : away.Blockers)
        for (int i = 0; i < b->CellsCount; ++i) {
            const AIT::DirectedCellState& c = b->CellsState[static_cast<std::size_t>(i)];
            // Each cell gets its own coin, and the first empty one that wins it is taken. With two
            // empty cells and a fair coin that is 1/2 for the first, 1/4 for the second and 1/4
            // that she stays. The coin is thrown before the cell is tested, so occupied cells use
            // up rolls too.
            if (!MM->Rolls().Coin()) continue;
            if (!c.Cell.Empty()) continue;
            b->MoveTo({c.Cell.LocationAndInhabitant.Row, c.Cell.LocationAndInhabitant.Slot}, false, 1,
                      nullptr);
            break;
        }
}

// ---- conflicts and performing

SlidingEntity& JamStateAtTick::Battle(SlidingEntity& first, BW::TT::FinNum d1, SlidingEntity& second,
                                      BW::TT::FinNum d2) {
    // Each side rolls between 0 and her energy less the difficulty and her stunned ticks: energy
    // 10, difficulty 2 and 3 stunned ticks give a roll up to 5. A tie goes to second, which is the
    // victim in the call below.
    Dice& dice = MM->Rolls();
    const float a = dice.Range(0.0f, first.Energy - static_cast<float>(d1) -
                                         static_cast<float>(first.RemainingStunnedTicks));
    const float b = dice.Range(0.0f, second.Energy - static_cast<float>(d2) -
                                         static_cast<float>(second.RemainingStunnedTicks));
    return a > b ? first : second;
}

void JamStateAtTick::DecideConflictsAndThenPerform() {
    // Pairs (attacker's performance, the victim's first performance), by the performers' ids so
    // that removals do not shift them.
    struct Pair {
        SlidingEntity* attacker;
        SlidingEntity* victim;
        BW::TT::FinNum d1, d2;
        bool bothSucceeded;
    };
    std::array<Pair, 16> pairs{};
    int n = 0;
    // All pairs are gathered before anything is removed. A victim with no performance of her own
    // makes no pair, so the attack on her stands uncontested.
    for (const AIT::Performable& p : performances) {
        SlidingEntity* v = p.Success.Victim;
        if (!v) continue;
        for (const AIT::Performable& q : performances)
            if (q.Success.Performer == v) {
                if (n < static_cast<int>(pairs.size()))
                    pairs[static_cast<std::size_t>(n++)] = {p.Success.Performer, v, p.Success.Difficulty,
                                                            q.Success.Difficulty, p.IsSuccess && q.IsSuccess};
                break;
            }
    }
    auto removeOf = [this](const SlidingEntity* performer) {
        auto it =
            std::find_if(performances.begin(), performances.end(),
                         [performer](const AIT::Performable& x) { return x.Success.Performer == performer; });
        if (it != performances.end()) performances.erase(it);
    };
    for (int i = 0; i < n; ++i) {
        const Pair& pr = pairs[static_cast<std::size_t>(i)];
        // If either performance has failed there is nothing to settle, and both stay in the list.
        if (!pr.bothSucceeded) continue;
        SlidingEntity& winner = Battle(*pr.attacker, pr.d1, *pr.victim, pr.d2);
        SlidingEntity& loser = &winner == pr.attacker ? *pr.victim : *pr.attacker;
        // A loser already taken out by an earlier pair has no entry left, and removeOf then does
        // nothing.
        removeOf(&loser);
        loser.AddFailedAction();
        if (MM->Debugging() && (pr.attacker->DebugAI || pr.victim->DebugAI))
            MM->DebugLog("AI", &loser == pr.victim ? "Removed VICTIM" : "Removed ATTACKER",
                         "A: " + pr.attacker->Name + " V: " + pr.victim->Name);
    }
    for (SlidingEntity* e : MM->AllTeamInPlay())
        e->InvolvedInPerformance = false;
    // Shuffled after the settling, so the order in which skaters were collected does not decide
    // who acts first.
    MM->Shuffles().Shuffle(std::span<AIT::Performable>(performances));
    // The delayed calls need a list that outlives performances, which StartTick clears.
    toPerform_.assign(performances.begin(), performances.end());
    // Each performance starts 2 % of a tick after the one before: with a TICK_TIME of 1 the third
    // starts at 0.04. The calls capture the index, not a pointer into the vector.
    const float stagger = MM->Params.TICK_TIME / 100 * 2;
    for (std::size_t i = 0; i < toPerform_.size(); ++i)
        MM->After(stagger * static_cast<float>(i), [this, i] { SlidingEntityAI::Perform(toPerform_[i]); });
    for (Blocker* b : AllBlockers) {
        if (!b->IsInGame()) continue;
        Jammer& ej = *b->TheTeam->EnemyJammer;
        // The jammer is in the fight zone of the blocker's side (the zone is measured from the
        // other side's centre, so ask it of her).
        if (ej.IsInFightZone())
            b->TurnTowardsIntention(ej.CurrentPosition);
        else
            b->TurnTowardsIntention(AIT::Direction::BACKWARDS, 1);
    }
}

int JamStateAtTick::RandomFreeSlot(int row, int min, int max) {
    // Only this first roll respects min and max; the retries take slots 1 to 5.
    int slot = MM->Rolls().Range(min, max + 1);
    for (int tries = 0; tries < 64 && !JamHelper::IsSlotFree(*this, row, slot); ++tries)
        slot = MM->Rolls().Range(1, 6);
    if (JamHelper::IsSlotFree(*this, row, slot)) return slot;
    // After 64 unlucky retries a sweep from slot 1 makes sure that a free slot, if there is one,
    // is found.
    for (int s = 1; s <= TPM::SLOTS; ++s)
        if (JamHelper::IsSlotFree(*this, row, s)) return s;
    return 0;
}

RS JamStateAtTick::RandomFreeRowAndSlot(int rowFirst, int rowLast) {
    // There is no final sweep as in RandomFreeSlot, so in nearly full rows the result can be
    // unplaced although a free cell exists.
    for (int tries = 0; tries < 256; ++tries) {
        const RS c{MM->Rolls().Range(rowFirst, rowLast + 1), MM->Rolls().Range(1, 6)};
        if (JamHelper::IsSlotFree(*this, c)) return c;
    }
    return {};
}

} // namespace SF
