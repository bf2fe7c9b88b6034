// Recording and hashing the simulation's outward calls; the names of the call kinds.
#include "match/sim/EventLog.h"

#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "match/sim/MatchManager.h"

namespace SF {

// Names are found by position, so the table must follow the order of Fx exactly. They appear only
// in trace text; the hash takes the enumerator's number, so renaming an entry leaves hashes alone
// while reordering the enum changes them.
const char* ToString(Fx fx) {
    static constexpr const char* kNames[] = {"SetIdle",
                                             "Exhausted",
                                             "EnterTrackState",
                                             "ExitTrackState",
                                             "FlashCharacter",
                                             "FlashGreenCharacter",
                                             "FailedAction",
                                             "Falling",
                                             "Flying",
                                             "OvercomeStun",
                                             "StillStunned",
                                             "BounceOrStunEffect",
                                             "Dodge",
                                             "HittingPrepare",
                                             "HittingPrepareEnd",
                                             "Hitting",
                                             "Highlight",
                                             "TwistLeft",
                                             "TwistRight",
                                             "SideSkate",
                                             "Skate",
                                             "SetReady",
                                             "StopFxs",
                                             "JammerJamSetup",
                                             "JammerScored",
                                             "JumpLeft",
                                             "JumpRight",
                                             "JammerGuard",
                                             "PrepareJammerSpeeding",
                                             "JammerSpeeding",
                                             "GoSkatingOrSideSkating",
                                             "JammerUpdateState",
                                             "JammerStun",
                                             "JammerExit",
                                             "JammerSpin",
                                             "BlockerJamSetup",
                                             "DefaultToSkating",
                                             "BlockerStunEffect",
                                             "Reenter",
                                             "CompleteReenter",
                                             "NoLongerExhausted",
                                             "BlockerExit",
                                             "BombEffect",
                                             "WallEffect",
                                             "FoundMate",
                                             "LookAround",
                                             "RefereeJamSetup",
                                             "RefereeDefault",
                                             "RefereeSkate",
                                             "RefereePoint",
                                             "RefereeIsFriendly",
                                             "Bounce",
                                             "FocusOnBlocker",
                                             "PauseState",
                                             "RestoreState",
                                             "RestoreParticles",
                                             "ScaredJump",
                                             "OutOfTrackVfx",
                                             "StopMessageParticles",
                                             "Greeting"};
    // This catches an entry added on one side only. Two swapped names have the same count and
    // still compile.
    static_assert(std::size(kNames) == static_cast<std::size_t>(Fx::Count));
    const auto i = static_cast<std::size_t>(fx);
    // The cast turns a negative value into a huge index, so one comparison covers both ends of the
    // range.
    return i < std::size(kNames) ? kNames[i] : "?";
}

// Same scheme as the Fx table: position is the key, and the order must match Commentary.
const char* ToString(Commentary c) {
    static constexpr const char* kNames[] = {"BAD_COACHING",
                                             "LOST_BY_EXHAUSTION",
                                             "FIRST_LAPPED",
                                             "SCORED_FIRST_POINT_AND_AHEAD",
                                             "LARGE_ADVANTAGE",
                                             "LARGE_DISADVANTAGE",
                                             "ONE_MINUTE_TO_GO_OVERVIEW",
                                             "ENERGY_BONUS",
                                             "FRIENDLY_REFEREE",
                                             "INVINCIBLE_30",
                                             "SOFT_RIVALS",
                                             "MAGIC_MILK",
                                             "END_MAGIC_MILK"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(Commentary::Count));
    const auto i = static_cast<std::size_t>(c);
    return i < std::size(kNames) ? kNames[i] : "?";
}

// Feeds eight bytes, lowest first, whatever the size of the original value. Taking them by
// shifting and not from memory makes the result independent of the machine's byte order. For
// 0x0102 the bytes are 02, 01 and six zeros; the zeros count too, because each still multiplies
// the hash.
void EventLog::Mix(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        hash_ ^= (v >> (8 * i)) & 0xFF;
        // Unsigned overflow wraps modulo 2^64, which the hash relies on.
        hash_ *= 1099511628211ull;
    }
}

// The exact bit pattern is hashed, not a rounded value: 0.0 and -0.0 give different hashes, and so
// does a difference in the last bit of a duration. The cast to 64 bits selects the integer
// overload.
void EventLog::Mix(float v) {
    Mix(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
}

void EventLog::Mix(std::string_view s) {
    // The length goes first so that neighbouring strings keep their boundary: "ab" then "c" would
    // otherwise feed the same bytes as "a" then "bc".
    Mix(static_cast<std::uint64_t>(s.size()));
    // Reading as unsigned char keeps bytes above 127 from being sign-extended before the XOR.
    for (unsigned char c : s) {
        hash_ ^= c;
        hash_ *= 1099511628211ull;
    }
}

// Recording methods call this before mixing their arguments, so each record starts with its kind
// and frame. The same arguments under another kind or in another frame therefore hash differently.
// Before Attach the frame counts as 0.
void EventLog::Begin(Call c) {
    ++events_;
    // The kind is used directly as an index, so it has to be a real call kind, below Call::Count.
    ++counts_[static_cast<std::size_t>(c)];
    Mix(static_cast<std::uint64_t>(c));
    Mix(static_cast<std::uint64_t>(mm_ ? mm_->Frame() : 0));
}

// Writes text only and touches neither hash nor counters. The frame is right-aligned to seven
// columns, so frame 42 gets five leading spaces. Callers test trace_ first, which spares them the
// formatting and the allocation when tracing is off.
void EventLog::Line(std::string text) {
    lines_.push_back(fmt::format("{:>7} {}", mm_ ? mm_->Frame() : 0, text));
}

void EventLog::Effect(Fx fx, int who, float arg, bool flag) {
    Begin(Call::Effect);
    // A second tally per effect, next to the one Begin keeps for all Effect calls together.
    ++fxCounts_[static_cast<std::size_t>(fx)];
    // The comma operator runs these left to right, so the field order is fixed. That order is part
    // of the hashed form: swapping two fields changes every hash that includes an effect. A
    // negative id is sign-extended to 64 bits, which is the same on each run.
    Mix(static_cast<std::uint64_t>(fx)), Mix(static_cast<std::uint64_t>(who)), Mix(arg),
        Mix(static_cast<std::uint64_t>(flag));
    if (trace_) Line(fmt::format("Effect {} {} {} {}", ToString(fx), who, arg, flag));
}

// The cell enters the hash through RS::Hash, so changing that function changes bout hashes as
// well. The easing is hashed but not printed: two runs can show equal Move lines and still differ
// in hash.
void EventLog::Move(int who, RS cell, float seconds, Engine::Ease ease) {
    Begin(Call::Move);
    Mix(static_cast<std::uint64_t>(who)), Mix(static_cast<std::uint64_t>(cell.Hash())), Mix(seconds),
        Mix(static_cast<std::uint64_t>(ease));
    if (trace_) Line(fmt::format("Move {} R{} S{} {}", who, cell.Row, cell.Slot, seconds));
}

// The lane is hashed as 0 or 1 and printed as a word. As in Move, the easing is only in the hash.
void EventLog::MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease) {
    Begin(Call::MoveOutside);
    Mix(static_cast<std::uint64_t>(who)), Mix(static_cast<std::uint64_t>(row)),
        Mix(static_cast<std::uint64_t>(innerLane)), Mix(seconds), Mix(static_cast<std::uint64_t>(ease));
    if (trace_)
        Line(fmt::format("MoveOutside {} R{} {} {}", who, row, innerLane ? "inner" : "outer", seconds));
}

void EventLog::MoveToRefereeLane(int who, int row, float seconds) {
    Begin(Call::MoveToRefereeLane);
    Mix(static_cast<std::uint64_t>(who)), Mix(static_cast<std::uint64_t>(row)), Mix(seconds);
    if (trace_) Line(fmt::format("RefereeLane {} R{} {}", who, row, seconds));
}

void EventLog::Turn(int who, RS cell, float seconds) {
    Begin(Call::Turn);
    Mix(static_cast<std::uint64_t>(who)), Mix(static_cast<std::uint64_t>(cell.Hash())), Mix(seconds);
    if (trace_) Line(fmt::format("Turn {} R{} S{} {}", who, cell.Row, cell.Slot, seconds));
}

// isKey is hashed but left out of the trace line. The text is hashed as passed in, so a change of
// wording changes the hash.
void EventLog::SpecialMessage(int who, std::string_view text, bool isKey, float seconds) {
    Begin(Call::SpecialMessage);
    Mix(static_cast<std::uint64_t>(who)), Mix(text), Mix(static_cast<std::uint64_t>(isKey)), Mix(seconds);
    if (trace_) Line(fmt::format("SpecialMessage {} {} {}", who, text, seconds));
}

// Both strings carry their length into the hash, so an empty param still leaves a mark and cannot
// be confused with a longer key.
void EventLog::GlobalMessage(std::string_view key, std::string_view param, bool clearBefore) {
    Begin(Call::GlobalMessage);
    Mix(key), Mix(param), Mix(static_cast<std::uint64_t>(clearBefore));
    if (trace_) Line(fmt::format("GlobalMessage {} {} {}", key, param, clearBefore));
}

// The type is hashed by number and printed by name, so the order of Commentary matters to the hash
// just as that of Fx does.
void EventLog::Enqueue(Commentary type, int about, float delaySeconds, float energyBonus) {
    Begin(Call::Enqueue);
    Mix(static_cast<std::uint64_t>(type)), Mix(static_cast<std::uint64_t>(about)), Mix(delaySeconds),
        Mix(energyBonus);
    if (trace_) Line(fmt::format("Enqueue {} {} {} {}", ToString(type), about, delaySeconds, energyBonus));
}

// With no arguments, the record is only the kind and the frame. There is no trace line either,
// here or in some of the methods below, so Events() can be larger than the number of trace lines.
void EventLog::CheckMessage() {
    Begin(Call::CheckMessage);
}
void EventLog::UpdateStats() {
    Begin(Call::UpdateStats);
}

// Recorded in the hash and counts only; a difference in the lead jammer shows up as a changed hash
// without a line in the trace.
void EventLog::UpdateSymbols(int leadJammer) {
    Begin(Call::UpdateSymbols);
    Mix(static_cast<std::uint64_t>(leadJammer));
}

void EventLog::UpdateInBox(int who, bool isAway) {
    Begin(Call::UpdateInBox);
    Mix(static_cast<std::uint64_t>(who)), Mix(static_cast<std::uint64_t>(isAway));
    if (trace_) Line(fmt::format("UpdateInBox {} {}", who, isAway));
}

void EventLog::ShowScoreboard(bool shown) {
    Begin(Call::ShowScoreboard);
    Mix(static_cast<std::uint64_t>(shown));
}

// Camera calls are part of the record, so a change that only moves the camera still gives the bout
// another hash.
void EventLog::Camera(CameraCall call, int who, float seconds) {
    Begin(Call::Camera);
    Mix(static_cast<std::uint64_t>(call)), Mix(static_cast<std::uint64_t>(who)), Mix(seconds);
}

void EventLog::Lights(int jammer, bool dim) {
    Begin(Call::Lights);
    Mix(static_cast<std::uint64_t>(jammer)), Mix(static_cast<std::uint64_t>(dim));
}

void EventLog::Audio(AudioCall call, std::string_view id, float pitch) {
    Begin(Call::Audio);
    // The id is hashed with its length between two fixed-width fields. The trace prints the call
    // kind as its number.
    Mix(static_cast<std::uint64_t>(call)), Mix(id), Mix(pitch);
    if (trace_) Line(fmt::format("Audio {} {} {}", static_cast<int>(call), id, pitch));
}

void EventLog::FlashButton(ControlButton button) {
    Begin(Call::FlashButton);
    Mix(static_cast<std::uint64_t>(button));
}

void EventLog::Vibrate(float seconds) {
    Begin(Call::Vibrate);
    Mix(seconds);
}

void EventLog::ShowControls(bool shown) {
    Begin(Call::ShowControls);
    Mix(static_cast<std::uint64_t>(shown));
}

// The tick is hashed beside the frame that Begin adds, so the same tick finishing one frame later
// changes the hash.
void EventLog::TickDone(int tick) {
    Begin(Call::TickDone);
    Mix(static_cast<std::uint64_t>(tick));
    if (trace_) Line(fmt::format("Tick {}", tick));
}

void EventLog::EndJam() {
    Begin(Call::EndJam);
    if (trace_) Line("EndJam");
}

void EventLog::EnteredField() {
    Begin(Call::EnteredField);
    if (trace_) Line("EnteredField");
}

void EventLog::StartTutorial() {
    Begin(Call::StartTutorial);
    if (trace_) Line("StartTutorial");
}

// Begin is not called here, so Events() and the count for Call::Debug do not move either.
void EventLog::Debug(std::string_view theme, std::string_view sender, std::string_view text) {
    // Development lines are not part of the bout's record: switching them on must not change the hash.
    if (trace_) Line(fmt::format("Debug [{}] {}: {}", theme, sender, text));
}

} // namespace SF
