// Referees skate beside the track: the lead referee follows the leading jammer once she has left
// the start area, and points at the lead jammer once per jam. They never claim a cell or act.
#include "match/sim/Effects.h"
#include "match/sim/MatchManager.h"

namespace SF {

void Referee::JamSetup() {
    pointingToLead = false;
    theyPassedStart = false;
    Effects::Show(*this, Fx::RefereeJamSetup);
}

void Referee::CreatePerformance() {
    Effects::Show(*this, Fx::RefereeDefault);
    if (TheRole != Role::FOLLOW_LEAD) return;
    const Jammer& home = *MM->Home.TheJammer;
    const Jammer& away = *MM->Away.TheJammer;
    const int row = (away.IsAheadOf(home) ? away : home).CurrentPosition.Row;
    if (!theyPassedStart) {
        if (row < 6 || row > 14) return;
        theyPassedStart = true;
    }
    MoveToInsideLane2(row, 1.1f, nullptr);
    Effects::Show(*this, Fx::RefereeSkate);
}

void Referee::MoveToInsideLane2(int row, float tickMultiplier, std::function<void()> callback) {
    if (row < 1 || row > TPM::TOTAL_ROWS) return;
    // The look: slot 3 of the row while pointing or following a team, else along the lane.
    const RS lookAt{row, 3};
    const float seconds = MM->Params.TICK_TIME * tickMultiplier;
    MM->Out()->Turn(Id, lookAt, MM->Params.TICK_TIME / 3);
    MM->Out()->MoveToRefereeLane(Id, row, seconds);
    MM->Timers().Kill(MoveId);
    MM->After(seconds, callback ? std::move(callback) : std::function<void()>([] {}), MoveId);
}

void Referee::PointToLead() {
    if (pointingToLead) return;
    pointingToLead = true;
    ShowSpecialMessage("HOME_LEAD", true, 4);
    Effects::Show(*this, Fx::RefereePoint);
}

} // namespace SF
