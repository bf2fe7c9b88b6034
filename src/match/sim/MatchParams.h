// The match tuning values, read from the configuration asset "match_params". A run-scoped copy:
// the simulation writes TICK_TIME and AI_SMARTNESS while it plays, and never back to the file.
#pragma once

#include <string>

#include "engine/ConfigAssets.h"
#include "engine/Ease.h"
#include "engine/Time.h"

namespace SF {

struct MatchParams {
    int TOT_JAMS_IN_MATCH = 3;
    int BOMBS_AVAILABLE_START_JAM_MIN = 0;
    int BOMBS_AVAILABLE_START_JAM_MAX = 1;
    int JAM_DURATION_MINUTES = 2;
    bool JamFiveSecs = false; // development builds only: a jam minute lasts 5 s
    int ForceMatchPeriod = 0; // editor override; unused here (no editor)
    float TICK_TIME = 0.5f;   // written at every jam set-up from TICK_TIME_CONFIG
    float TICK_TIME_DEBUG = 1.0f;
    float TICK_TIME_CONFIG = 0.5f;
    float TICK_TIME_PERC_USED_FOR_MOV = 0.8f;
    Engine::Ease MOVEMENT_EASE = Engine::Ease::Linear;
    int SITTING_PENALTY_DURATION_IN_TICKS = 15;
    float REFEREE_FOUL_SHARPNESS = 0.3f;
    int REFEREE_FOUL_NEEDED_THRESHOLD = 40;
    int SPECIAL_SIDE_JUMP_TICKS = 6;
    int SPECIAL_WALL_MAX = 25;
    int SPECIAL_WALL_ACHIEVED_CUTOFF = 15;
    int SPECIAL_SCATTER_MAX = 10;
    int SPECIAL_BEHIND_DURATION = 12;
    int SPECIAL_WALL_MIN_INTERVAL = 0; // declared, read by nothing
    int SPECIAL_OPEN_UP_MAX = 0;
    int SPECIAL_OPEN_UP_MIN_INTERVAL = 0;
    int MAX_SPEEDING_TURNS = 6;
    int MAX_DISTANCE_LAST_RUN = 10;
    int TICKS_RECOVERED_BY_RESTING = 10;
    int TICK_RESTING_TIME = 8;
    float ENERGY_JAMMER_BUNUS_PERC = 0.2f;
    float ENERGY_PIVOT_BUNUS_PERC = 0.1f;
    float ENERGY_BLOCKER_BUNUS_PERC = 0.0f;
    float ENERGY_LOSS_AT_TICK_LOW = 0.0f;
    float ENERGY_LOSS_AT_TICK_MEDIUM = 0.1f;
    float ENERGY_LOSS_AT_TICK_HIGH = 0.5f;
    int DodgeCost = 10;
    int JumpCost = 15;
    int HitCost = 2;
    int SpeedCost = 20;
    int AI_INITIATIVE_MIN_TICK = 30;
    int AI_INITIATIVE_MAX_TICK = 60;
    int AI_SMARTNESS = 3; // written by the computer coach every tick
    int AI_SMARTNESS_START = 3;
    int DELTA_REPUTATION_MALUS = 3;
    int DELTA_REPUTATION_MALUS_SLEEP = 20;
    int SPIN_EVERY = 8;

    // TICK_TIME as whole microseconds of virtual time (what the tick gate counts).
    Engine::Micros TickMicros() const;
};

void ReadConfig(const Engine::ConfigReader& r, MatchParams& out);

// "Linear", "InOutSine", ...: the names of Engine::Ease; false for an unknown name.
bool ParseEase(const std::string& name, Engine::Ease& out);

} // namespace SF
