// Plays whole bouts of the league's configured teams for the determinism and soak tests.
#pragma once

#include <functional>
#include <memory>

#include "engine/ConfigAssets.h"
#include "match/sim/EventLog.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamData.h"

namespace SimTest {

struct Content {
    SF::League league = Engine::LoadConfig<SF::League>("match_teams");
    SF::MatchParams params = Engine::LoadConfig<SF::MatchParams>("match_params");
};

inline Content& TheContent() {
    static Content c;
    return c;
}

inline SF::MatchSetup BoutSetup(std::uint32_t seed, int away = 1) {
    SF::MatchSetup s;
    s.MasterSeed = seed;
    s.Params = TheContent().params;
    s.HomeTeam = &TheContent().league.Teams[0];
    s.AwayTeam = &TheContent().league.Teams[static_cast<std::size_t>(away)];
    s.MatchNumber = 2;
    s.HomeByComputer = true;
    return s;
}

// Plays a bout to its end. `everyFrame` runs before each frame's step (to submit orders), and
// `afterTick` after every frame in which a tick ran. Returns false when the bout did not end.
inline bool PlayBout(SF::MatchManager& mm, const std::function<void(SF::MatchManager&)>& everyFrame = {},
                     const std::function<void(SF::MatchManager&)>& afterTick = {}) {
    SF::BoutDriver driver(mm);
    int lastTick = -1;
    for (long f = 0; f < 60L * 60 * 30; ++f) {
        driver.Step();
        if (driver.Finished()) return true;
        if (everyFrame) everyFrame(mm);
        mm.Step(SF::MatchManager::kReferenceFrame);
        if (afterTick && mm.Jam.TICK_NUMBER != lastTick) {
            lastTick = mm.Jam.TICK_NUMBER;
            afterTick(mm);
        }
    }
    return false;
}

} // namespace SimTest
