// The jam: its data (state, clocks, tick number, cell occupancy, this tick's performances, the
// penalty box and the power-up cards' flags) and its rules (match and jam set-up, the jam start
// and end, the loss by exhaustion, the penalty box with re-entry behind the pack, the scatter
// after a bomb, and the settling of conflicting attacks followed by the staggered performances).
//
// The jam clock is whole microseconds of virtual time; the float view is what the scoreboard shows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/Hooks.h"
#include "engine/Time.h"
#include "match/sim/AIT.h"
#include "match/sim/TPM.h"

namespace SF {

class MatchManager;
class SlidingEntity;
class Blocker;
class Team;

class JamStateAtTickSupport {
  public:
    // One enumeration for the shell (which pauses a jam from the settings) and the simulation.
    using JamState = MatchManagerServices::JamState;

    std::array<Blocker*, 8> AllBlockers{}; // home blockers, then away blockers
    std::vector<Blocker*> blockersInPack;
    SlidingEntity* currentInBox = nullptr;
    bool SomeoneGoingOrSittingInBox = false;
    int LastSentToBoxAtTick = 0;
    // A skater pushed off the track on that side is on her way back. Each flag remembers who set
    // it, so only her completed re-entry clears it.
    bool SomeoneGoingOutInternal = false;
    bool SomeoneGoingOutExternal = false;
    SlidingEntity* GoingOutInternalBy = nullptr;
    SlidingEntity* GoingOutExternalBy = nullptr;
    bool RefereeBecameFriendlyAtTick = false; // a flag despite its name
    bool UsingMagicMilk = false;
    bool SoftRivals = false;
    int Invincible30 = 0;
    bool ShownStopEnabled = false;
    MatchManager* MM = nullptr;
    std::vector<AIT::InhabitedCell> occupiedSlots;
    std::vector<AIT::Performable> performances;
    Engine::Micros JamClockMicros = 0; // RemaingSecondsOfJamInFieldPlay
    float RemaingSecondsOfJamPreparing = 0;
    JamState savedState = JamState::UNDEFINED;
    JamState State = JamState::UNDEFINED;
    int TICK_NUMBER = 0;
    int StartedAtTick = 0; // TICK_NUMBER when the jam started running (the controls tutorial counts from it)
    bool ShownSplitJammer = false;
    // What the coach's after-jam advice reads of the orders' outcomes (reset when the jam is
    // prepared): side jumps made in the fight zone or the pack, side jumps wasted or refused, hits
    // the home jammer took, and whether the jam was called off early.
    struct FeedbackCounts {
        int JumpUsedInBlock = 0;
        int JumpUsedWrongly = 0;
        int HitsReceivedNotInGuard = 0;
        bool EarlyEndUsed = false;
    };
    FeedbackCounts Feedback;

    float RemaingSecondsOfJamInFieldPlay() const {
        return static_cast<float>(Engine::MicrosToSeconds(JamClockMicros));
    }
};

class JamStateAtTick : public JamStateAtTickSupport {
  public:
    void MatchStartSetup(MatchManager& mm);
    void JamSetup();
    void PrepareJam();
    void StartJam();
    void StartTick();
    void UpdateScores();
    void AddPerformable(AIT::Performable p) { performances.push_back(std::move(p)); }

    // ---- occupancy
    // Moves the occupant's one entry to the cell; referees claim nothing.
    void OccupySlot(int row, int slot, SlidingEntity* occupant);
    // The mover leaves the cell: only her own entry goes, so a skater sharing the cell keeps hers.
    void FreeWasOccupiedSlot(int row, int slot, const SlidingEntity* mover);
    // The first figure (referees included) recorded on the cell and on the track.
    SlidingEntity* SlotInhabitant(int row, int slot) const;
    SlidingEntity* SlotInhabitant(RS rs) const { return SlotInhabitant(rs.Row, rs.Slot); }
    bool IsSlotFreeFromEnemies(int row, int slot, const Team& interested) const;

    // ---- pause, end
    // Several parts of the scene may hold the jam paused at once (the settings, the strategy
    // screen, the controls tutorial, the in-match settings): each pause names its holder, and
    // the jam runs again only when the last holder lets go. A second pause by the same holder
    // changes nothing, and so does a release by a holder that holds nothing.
    enum class PauseBy : std::uint8_t { Any = 0, Settings, Strategy, Tutorial, MatchSettings, Count };
    void PauseState(PauseBy by = PauseBy::Any);
    void RestoreState(PauseBy by = PauseBy::Any);
    bool PausedBy(PauseBy by) const { return State == JamState::PAUSED && (pauseHolders_ & Bit(by)) != 0; }
    void End();
    void EndTheJam(bool callPanel);
    void EndByExhaustion(SlidingEntity& which);
    float JamCompletedPerc() const;
    // "JAM_" + the jam's number from 1.
    std::string_view JamMusic() const;

    // ---- per tick, in this order
    void MoveThoseOutsideOfMatch();
    void MoveThoseBombStunned();
    void DecideConflictsAndThenPerform();

    void SendHerToBox(SlidingEntity* se);
    SlidingEntity& Battle(SlidingEntity& first, BW::TT::FinNum d1, SlidingEntity& second, BW::TT::FinNum d2);
    // A random free slot of a row, tried first in min..max; bounded: 0 when the row is full.
    int RandomFreeSlot(int row, int min, int max);
    // A random free cell in the rows; bounded: (-1, -1) when none is found.
    RS RandomFreeRowAndSlot(int rowFirst, int rowLast);

  private:
    static unsigned Bit(PauseBy by) { return 1u << static_cast<unsigned>(by); }
    unsigned pauseHolders_ = 0;
    void MoveBackOrBoxAndReenter(SlidingEntity& se, int lastRowBehind);
    void CompleteReenter(SlidingEntity& se);
    // The performances of this tick, once settled and shuffled; the staggered calls read them.
    std::vector<AIT::Performable> toPerform_;
};

} // namespace SF
