// Seeded bouts with invariants checked after every tick: every skater on a valid cell (or off the
// track by a rule), the cell claims within the rule, energy within its bounds, scores that never
// fall, every jam ending. SKATEFABLE_SOAK_BOUTS sets how many (20 by default; the full soak is
// 10,000: SKATEFABLE_SOAK_BOUTS=10000 test_match_sim --gtest_filter=Soak*).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "BoutRunner.h"

namespace SimTest {
namespace {

using namespace SF;
using InMatchState = SlidingEntityState::InMatchState;

int SoakBouts() {
    const char* env = std::getenv("SKATEFABLE_SOAK_BOUTS");
    if (!env) return 20;
    const int n = std::atoi(env);
    return n > 0 ? n : 20;
}

struct Invariants {
    int homeScore = 0, awayScore = 0, failures = 0;
    std::string first;

    void Fail(const MatchManager& mm, const std::string& what) {
        if (failures++ == 0)
            first = "tick " + std::to_string(mm.Jam.TICK_NUMBER) + " jam " +
                    std::to_string(mm.NumberOfJamsCompleted) + ": " + what;
    }

    void Check(const MatchManager& mm) {
        std::map<int, int> perCell;
        for (const SlidingEntity* s : mm.AllTeamInPlay()) {
            if (!s->CurrentPosition.Placed()) Fail(mm, s->Name + " has no valid cell");
            if (s->RemainingStunnedTicks < 0 || s->RemainingExhaustedTicks < 0)
                Fail(mm, s->Name + " has negative countdowns");
            if (s->AccruedSpeed < 0 || s->AccruedSpeed > 3) Fail(mm, s->Name + " speed out of 0..3");
            const float top = std::max(s->InitialEnergy, 9999.0f) + 1000;
            if (!std::isfinite(s->Energy) || s->Energy > top || s->Energy < -500)
                Fail(mm, s->Name + " energy out of bounds");
            int claims = 0;
            for (const AIT::InhabitedCell& c : mm.Jam.occupiedSlots)
                if (c.Inhabitant == s) {
                    ++claims;
                    // Off the track a skater's old claim stays and counts for nothing.
                    if (s->StateInMatch == InMatchState::FREE_MOVEMENT &&
                        RS{c.Row, c.Slot} != s->CurrentPosition)
                        Fail(mm, s->Name + " claims a cell she is not on");
                }
            if (claims > 1) Fail(mm, s->Name + " claims two cells");
            if (s->StateInMatch == InMatchState::FREE_MOVEMENT) ++perCell[s->CurrentPosition.Hash()];
        }
        for (const AIT::InhabitedCell& c : mm.Jam.occupiedSlots)
            if (!c.Inhabitant || c.Inhabitant->IsReferee()) Fail(mm, "a referee or nobody claims a cell");
        // Two skaters share a cell only through a move allowed onto taken cells (a re-entry).
        for (const auto& [cell, n] : perCell)
            if (n > 2) Fail(mm, "three skaters in free movement on one cell");
        if (!mm.LostByExhaustion) {
            if (mm.Home.Score < homeScore || mm.Away.Score < awayScore) Fail(mm, "a score fell");
            homeScore = mm.Home.Score;
            awayScore = mm.Away.Score;
        }
    }
};

TEST(SoakTest, SeededBoutsKeepTheirInvariantsAfterEveryTick) {
    const int bouts = SoakBouts();
    int exhausted = 0, failedBouts = 0;
    for (int seed = 1; seed <= bouts; ++seed) {
        EventLog log;
        MatchManager mm(BoutSetup(static_cast<std::uint32_t>(seed), 1 + seed % 3), log);
        log.Attach(mm);
        Invariants inv;
        const bool ended = PlayBout(mm, {}, [&](MatchManager& m) { inv.Check(m); });
        if (!ended) inv.Fail(mm, "the bout did not end");
        if (!mm.LostByExhaustion && mm.NumberOfJamsCompleted != mm.Params.TOT_JAMS_IN_MATCH)
            inv.Fail(mm, "not every jam ended");
        if (!mm.LostByExhaustion) {
            int home = 0, away = 0;
            for (const auto& [jam, points] : mm.PartialScores)
                home += points[0], away += points[1];
            if (home != mm.Home.Score || away != mm.Away.Score)
                inv.Fail(mm, "the scores are not the sums of the jams' points");
        }
        exhausted += mm.LostByExhaustion ? 1 : 0;
        if (inv.failures) {
            ++failedBouts;
            ADD_FAILURE() << "seed " << seed << ": " << inv.failures << " broken invariants, first at "
                          << inv.first;
        }
    }
    std::printf("soak: %d bouts, %d broken, %d lost by exhaustion\n", bouts, failedBouts, exhausted);
}

} // namespace
} // namespace SimTest
