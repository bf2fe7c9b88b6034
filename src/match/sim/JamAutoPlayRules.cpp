// See JamAutoPlayRules.h.
#include "match/sim/JamAutoPlayRules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "match/sim/MatchManager.h"

namespace SF {

// The checks run after all fields are read, so they also cover defaults already in out. HOME_MIN
// needs no check, because StartAutoPlay raises the final maximum to at least 1.
void ReadConfig(const Engine::ConfigReader& r, AutoPlayTunables& out) {
    r.Optional("LAP_ITERATIONS", out.LAP_ITERATIONS);
    r.Optional("AWAY_MAX", out.AWAY_MAX);
    r.Optional("HOME_MIN", out.HOME_MIN);
    r.Optional("HOME_LOWSKILL", out.HOME_LOWSKILL);
    r.Optional("HOME_HIGHENERGY", out.HOME_HIGHENERGY);
    r.Optional("HOME_SUPERHIGHENERGY", out.HOME_SUPERHIGHENERGY);
    r.Optional("HOME_MORALE", out.HOME_MORALE);
    r.Optional("DELTA_DRAW", out.DELTA_DRAW);
    if (out.LAP_ITERATIONS < 0) r.Fail("LAP_ITERATIONS", "must be 0 or more");
    if (out.AWAY_MAX < 1) r.Fail("AWAY_MAX", "must be 1 or more (the away roll is drawn below it)");
}

// Draws one loss per home skater in team order, then one coin. Adding or reordering draws shifts
// all later rolls of the match. The team may not have more skaters than highMorale has entries.
AutoPlayStart StartAutoPlay(MatchManager& mm, const AutoPlayTunables& t,
                            const std::array<bool, 5>& highMorale,
                            const std::function<void(const std::string&)>& log) {
    auto say = [&](const std::string& line) {
        if (log) log(line);
    };
    Dice& dice = mm.Rolls();
    int homeMax = t.HOME_MIN;
    // Early in the match the balance is read against a third of it, later against two thirds.
    const float f = mm.NumberOfJamsCompleted == 1 ? 0.33f : 0.66f;
    const auto& team = mm.Home.GetAllTeam();
    for (std::size_t k = 0; k < team.size(); ++k) {
        SlidingEntity& s = *team[k];
        const int d = s.DeltaMatch(f);
        const float b = s.InitialEnergy / static_cast<float>(mm.Params.TOT_JAMS_IN_MATCH);
        if (d >= 0) {
            // With b = 20, a balance of 1 is 0.05 of a jam's share and counts as little; 3 is 0.15
            // and counts as large. The zero test avoids a division by 0 and sends that case to the
            // large bonus.
            const bool little = b != 0 && std::fabs(static_cast<float>(d) / b) < 0.1f;
            homeMax += little ? t.HOME_HIGHENERGY : t.HOME_SUPERHIGHENERGY;
            say(s.Name + (little ? " little energy bonus" : " large energy bonus"));
        } else {
            say(s.Name + " losing energy no bonus");
        }
        // The jam is not skated, but it is paid for; no floor: energy may go below 0.
        const float loss = b * dice.Range(0.9f, 1.1f);
        // With b = 20 the loss lies between about 18 and 22.
        s.Energy -= loss;
        say(fmt::format("{0} energy loss {1}", s.Name, loss));
        if (highMorale[k]) {
            homeMax += t.HOME_MORALE;
            say(s.Name + " self esteem bonus");
        }
    }
    // A maximum of 15 against a smartness of 12 becomes 13, and 16 with the home side ahead.
    homeMax = homeMax - mm.Params.AI_SMARTNESS + 10;
    if (mm.Home.Score > mm.Away.Score) homeMax += 3;
    AutoPlayStart out;
    out.LostCards = dice.Coin();
    if (out.LostCards) {
        mm.CardsOwned.fill(false);
        say("Lost all cards");
    }
    if (mm.MatchNumber <= 2) {
        // With the default of 3, the second match adds 3 and the first adds 6.
        homeMax += mm.MatchNumber == 2 ? t.HOME_LOWSKILL : 2 * t.HOME_LOWSKILL;
        say("Bonus inexperienced");
    }
    // A smart rival could push the range below one value; the home side still rolls (a 0).
    out.HomeMax = std::max(1, homeMax);
    say(fmt::format("max for home: {0}", out.HomeMax));
    return out;
}

// The away side rolls first. A lap takes two draws, or three when the rolls are close and the coin
// decides.
AutoPlayLap RollLap(Dice& dice, const AutoPlayTunables& t, int homeMax) {
    AutoPlayLap lap;
    lap.Away = dice.Range(0, t.AWAY_MAX);
    lap.Home = dice.Range(0, std::max(1, homeMax));
    using O = AutoPlayLap::Outcome;
    // With DELTA_DRAW 7, rolls of 20 and 14 go to the coin, while 20 and 13 go to the higher roll.
    if (std::abs(lap.Away - lap.Home) < t.DELTA_DRAW)
        lap.Result = dice.Coin() ? O::BothScore : O::NoneScores;
    else
        lap.Result = lap.Home < lap.Away ? O::AwayScores : O::HomeScores;
    return lap;
}

// Points are added to the match scores but replace the jammers' jam points. Both are written
// before EndTheJam, so the jam ends with its result in place. A second call would add the points
// again.
void ApplyAutoPlayResult(MatchManager& mm, int homePoints, int awayPoints) {
    mm.Home.Score += homePoints;
    mm.Away.Score += awayPoints;
    mm.Home.TheJammer->JamPointsScored = homePoints;
    mm.Away.TheJammer->JamPointsScored = awayPoints;
    mm.Jam.EndTheJam(false);
}

} // namespace SF
