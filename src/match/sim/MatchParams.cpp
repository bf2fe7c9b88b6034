// Reading the match tuning values; every field is required so a missing value is a clear error.
#include "match/sim/MatchParams.h"

#include <array>
#include <utility>

namespace SF {

namespace {
// The count in the type must match the rows. Too many rows fail to compile; too few would leave
// null names at the end, which ParseEase must not compare with a string.
constexpr std::array<std::pair<const char*, Engine::Ease>, 15> kEases{{
    {"Linear", Engine::Ease::Linear},
    {"InQuad", Engine::Ease::InQuad},
    {"OutQuad", Engine::Ease::OutQuad},
    {"InOutQuad", Engine::Ease::InOutQuad},
    {"InCubic", Engine::Ease::InCubic},
    {"OutCubic", Engine::Ease::OutCubic},
    {"InSine", Engine::Ease::InSine},
    {"OutSine", Engine::Ease::OutSine},
    {"InOutSine", Engine::Ease::InOutSine},
    {"InBack", Engine::Ease::InBack},
    {"OutBack", Engine::Ease::OutBack},
    {"InOutBack", Engine::Ease::InOutBack},
    {"InElastic", Engine::Ease::InElastic},
    {"OutElastic", Engine::Ease::OutElastic},
    {"InOutElastic", Engine::Ease::InOutElastic},
}};
} // namespace

// The name must match exactly, capitals included. On failure out keeps its former value, so the
// result has to be checked.
bool ParseEase(const std::string& name, Engine::Ease& out) {
    for (const auto& [n, e] : kEases)
        if (name == n) {
            out = e;
            return true;
        }
    return false;
}

Engine::Micros MatchParams::TickMicros() const {
    // TICK_TIME is in seconds: 0.5 gives 500,000 us, while 0.0004 would give 400 and is raised to
    // 1000. The tick gate relies on a result above zero.
    const Engine::Micros m = Engine::SecondsToMicros(TICK_TIME);
    return m < 1000 ? 1000 : m; // a tick shorter than a millisecond is a broken asset, not a busy loop
}

// Writes straight into out while reading, and the range checks come last, so after a ConfigError
// out may be partly filled and should be thrown away.
void ReadConfig(const Engine::ConfigReader& r, MatchParams& out) {
    r.Field("TOT_JAMS_IN_MATCH", out.TOT_JAMS_IN_MATCH);
    r.Field("BOMBS_AVAILABLE_START_JAM_MIN", out.BOMBS_AVAILABLE_START_JAM_MIN);
    r.Field("BOMBS_AVAILABLE_START_JAM_MAX", out.BOMBS_AVAILABLE_START_JAM_MAX);
    r.Field("JAM_DURATION_MINUTES", out.JAM_DURATION_MINUTES);
    r.Optional("JamFiveSecs", out.JamFiveSecs);
    r.Optional("ForceMatchPeriod", out.ForceMatchPeriod);
    r.Field("TICK_TIME_DEBUG", out.TICK_TIME_DEBUG);
    r.Field("TICK_TIME_CONFIG", out.TICK_TIME_CONFIG);
    // The simulation runs on TICK_TIME, which is not a field of its own but starts as the
    // configured value; TICK_TIME_DEBUG is only read here. The copy has to follow the read above
    // it.
    out.TICK_TIME = out.TICK_TIME_CONFIG;
    r.Field("TICK_TIME_PERC_USED_FOR_MOV", out.TICK_TIME_PERC_USED_FOR_MOV);
    // Read as text first, so that an unknown name can be quoted in the error along with the file.
    const std::string ease = r.Field<std::string>("MOVEMENT_EASE");
    if (!ParseEase(ease, out.MOVEMENT_EASE))
        throw Engine::ConfigError(r.File() + ": field 'MOVEMENT_EASE' names no ease (\"" + ease +
                                  "\"); use one of Linear, InOutSine, OutQuad, ...");
    r.Field("SITTING_PENALTY_DURATION_IN_TICKS", out.SITTING_PENALTY_DURATION_IN_TICKS);
    r.Field("REFEREE_FOUL_SHARPNESS", out.REFEREE_FOUL_SHARPNESS);
    r.Field("REFEREE_FOUL_NEEDED_THRESHOLD", out.REFEREE_FOUL_NEEDED_THRESHOLD);
    r.Field("SPECIAL_SIDE_JUMP_TICKS", out.SPECIAL_SIDE_JUMP_TICKS);
    r.Field("SPECIAL_WALL_MAX", out.SPECIAL_WALL_MAX);
    r.Field("SPECIAL_WALL_ACHIEVED_CUTOFF", out.SPECIAL_WALL_ACHIEVED_CUTOFF);
    r.Field("SPECIAL_SCATTER_MAX", out.SPECIAL_SCATTER_MAX);
    r.Field("SPECIAL_BEHIND_DURATION", out.SPECIAL_BEHIND_DURATION);
    r.Optional("SPECIAL_WALL_MIN_INTERVAL", out.SPECIAL_WALL_MIN_INTERVAL);
    r.Optional("SPECIAL_OPEN_UP_MAX", out.SPECIAL_OPEN_UP_MAX);
    r.Optional("SPECIAL_OPEN_UP_MIN_INTERVAL", out.SPECIAL_OPEN_UP_MIN_INTERVAL);
    r.Field("MAX_SPEEDING_TURNS", out.MAX_SPEEDING_TURNS);
    r.Field("MAX_DISTANCE_LAST_RUN", out.MAX_DISTANCE_LAST_RUN);
    r.Field("TICKS_RECOVERED_BY_RESTING", out.TICKS_RECOVERED_BY_RESTING);
    r.Field("TICK_RESTING_TIME", out.TICK_RESTING_TIME);
    r.Field("ENERGY_JAMMER_BUNUS_PERC", out.ENERGY_JAMMER_BUNUS_PERC);
    r.Field("ENERGY_PIVOT_BUNUS_PERC", out.ENERGY_PIVOT_BUNUS_PERC);
    r.Field("ENERGY_BLOCKER_BUNUS_PERC", out.ENERGY_BLOCKER_BUNUS_PERC);
    r.Field("ENERGY_LOSS_AT_TICK_LOW", out.ENERGY_LOSS_AT_TICK_LOW);
    r.Field("ENERGY_LOSS_AT_TICK_MEDIUM", out.ENERGY_LOSS_AT_TICK_MEDIUM);
    r.Field("ENERGY_LOSS_AT_TICK_HIGH", out.ENERGY_LOSS_AT_TICK_HIGH);
    r.Field("DodgeCost", out.DodgeCost);
    r.Field("JumpCost", out.JumpCost);
    r.Field("HitCost", out.HitCost);
    r.Field("SpeedCost", out.SpeedCost);
    r.Field("AI_INITIATIVE_MIN_TICK", out.AI_INITIATIVE_MIN_TICK);
    r.Field("AI_INITIATIVE_MAX_TICK", out.AI_INITIATIVE_MAX_TICK);
    r.Field("AI_SMARTNESS_START", out.AI_SMARTNESS_START);
    // The working value starts at the configured one, which itself stays unchanged for reference.
    out.AI_SMARTNESS = out.AI_SMARTNESS_START;
    r.Field("DELTA_REPUTATION_MALUS", out.DELTA_REPUTATION_MALUS);
    r.Field("DELTA_REPUTATION_MALUS_SLEEP", out.DELTA_REPUTATION_MALUS_SLEEP);
    r.Field("SPIN_EVERY", out.SPIN_EVERY);
    // Written as !(v > 0) so that NaN is refused together with zero and negative numbers; v <= 0
    // would let NaN through.
    auto positive = [&](const char* name, double v) {
        if (!(v > 0)) throw Engine::ConfigError(r.File() + ": field '" + name + "' must be above 0");
    };
    // With zero jams BoutDriver would finish before the first one, and zero jams or minutes would
    // make MatchCompletedPerc divide by zero.
    positive("TOT_JAMS_IN_MATCH", out.TOT_JAMS_IN_MATCH);
    positive("JAM_DURATION_MINUTES", out.JAM_DURATION_MINUTES);
    positive("TICK_TIME_CONFIG", out.TICK_TIME_CONFIG);
    // Equal bounds are accepted and fix the number: 2 and 2 pass, a minimum of 3 with a maximum of
    // 2 does not.
    if (out.BOMBS_AVAILABLE_START_JAM_MAX < out.BOMBS_AVAILABLE_START_JAM_MIN)
        throw Engine::ConfigError(r.File() +
                                  ": BOMBS_AVAILABLE_START_JAM_MAX is below BOMBS_AVAILABLE_START_JAM_MIN");
}

} // namespace SF
