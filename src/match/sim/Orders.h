// The player's orders, as values. The controls (or a replay) submit them; the simulation applies
// each at the start of the next frame it steps, and logs it with that frame's index, so that the
// master seed, the frame step and the order log replay a bout exactly.
//
// What an order does to the bout is here (the jammer's orders, the team's orders, the cards, the
// energy levels); how the controls show it is the presentation's.
#pragma once

#include <cstdint>
#include <vector>

namespace SF {

class MatchManager;
class Team;

struct Order {
    enum class Kind : std::uint8_t {
        SpeedUp,  // the home jammer speeds up
        Dodge,    // the home jammer guards
        SideJump, // the home jammer side-jumps
        Hit,      // the home jammer looks for someone to hit (three tries)
        EndJam,   // call the jam off (the controls check CanEndJam first)
        Bomb,     // a home bomb
        Wall,
        Scatter,
        GetBehind,
        OpenUp,       // the home blockers' manoeuvres
        PlayCard,     // value: a Card
        EnergyUsage,  // who: a home skater's id; value: LOW 0, MEDIUM 1, HIGH 2
        EnergyBonus,  // who: a skater's id, or -1 for the whole home team; value: the amount
        Pause,        // value: who holds the pause (JamStateAtTick::PauseBy)
        Resume,       // value: the holder that lets go
        TutorialDone, // the controls tutorial finished: the jam goes on
        TutorialShow, // value: a TutorialShow, shown on the home jammer while the jam is paused
        // Development builds only (refused in a player's build):
        TickByHand, // value: 1 ticks run only one by one (OneTick), 0 they run by the clock again
        OneTick,    // one tick may run
        SlowDown,   // TICK_TIME switches between TICK_TIME_CONFIG and TICK_TIME_DEBUG
        ModifyAI,   // value: added to AI_SMARTNESS
        DebugAI,    // value: 1 the teams and every figure write their reasoning texts, 0 they stop
    };
    // What the controls tutorial shows on the home jammer (each with its simulation writes: the
    // hit spends the hit's energy).
    enum class TutorialShow : std::uint8_t { ResetPose, Hit, Guard, PrepareSpeeding, Speeding, Jump };
    Kind kind = Kind::SpeedUp;
    int who = -1;
    int value = 0;
    friend bool operator==(const Order&, const Order&) = default;
};

struct LoggedOrder {
    std::int64_t frame = 0; // the simulation frame at whose start it was applied
    Order order;
    friend bool operator==(const LoggedOrder&, const LoggedOrder&) = default;
};

namespace Orders {
// Applies one order now (the simulation calls it; tests may too).
void Apply(MatchManager& mm, const Order& order);
// The bomb: stuns the bomber's blockers in game for 10 ticks and the bombed side's for 20, and
// marks the bombed side. Shared by the player's bomb and the computer coach's.
void DoBomb(MatchManager& mm, Team& bomber, Team& bombed);
} // namespace Orders

} // namespace SF
