// The simulation's side of an auto-played jam: instead of being skated, the jam is decided by
// laps of dice between the two sides. The presentation (AutoPlayManager) shows the laps; these
// functions hold every write to the bout and every draw, all from the match's roll stream, so an
// auto-played jam is the same headless and in a window.
//
//   AutoPlayTunables   the knobs (config/jam_autoplay.json)
//   StartAutoPlay      the home side's best roll (energy balance, morale, the rival's smartness,
//                      the lead, inexperience), a jam's energy paid by every home skater, the coin
//                      that decides whether the coach's cards are lost
//   RollLap            one lap
//   ApplyAutoPlayResult the laps' points on the scoreboard and the jam counted as played
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ConfigAssets.h"

namespace SF {

class Dice;
class MatchManager;

struct AutoPlayTunables {
    int LAP_ITERATIONS = 8;
    int AWAY_MAX = 30; // the away roll is drawn from 0 .. AWAY_MAX - 1
    int HOME_MIN = 10; // the home maximum before its bonuses
    int HOME_LOWSKILL = 3;
    int HOME_HIGHENERGY = 1;
    int HOME_SUPERHIGHENERGY = 2;
    int HOME_MORALE = 2;
    int DELTA_DRAW = 7; // rolls closer than this make a drawn lap
};
// Absent fields keep their defaults; a lap count below 0 or a range below 1 is refused.
void ReadConfig(const Engine::ConfigReader& r, AutoPlayTunables& out);

struct AutoPlayStart {
    int HomeMax = 1;        // the home roll is drawn from 0 .. HomeMax - 1; never below 1
    bool LostCards = false; // the coin said the coach loses every card
};

// `highMorale[k]`: the k-th skater of Home.GetAllTeam() has a self-esteem of Two or more.
// `log`, when set, gets the reasons of the home maximum one line at a time.
AutoPlayStart StartAutoPlay(MatchManager& mm, const AutoPlayTunables& t,
                            const std::array<bool, 5>& highMorale,
                            const std::function<void(const std::string&)>& log = {});

struct AutoPlayLap {
    enum class Outcome : std::uint8_t { BothScore, NoneScores, AwayScores, HomeScores };
    int Home = 0, Away = 0; // the rolls
    Outcome Result = Outcome::NoneScores;
    int HomePoints() const { return Result == Outcome::BothScore || Result == Outcome::HomeScores ? 4 : 0; }
    int AwayPoints() const { return Result == Outcome::BothScore || Result == Outcome::AwayScores ? 4 : 0; }
};
AutoPlayLap RollLap(Dice& dice, const AutoPlayTunables& t, int homeMax);

// The laps' points join the match scores and stand as the jammers' jam points; the jam ends
// without the between-jam panel (it is stored as a played jam).
void ApplyAutoPlayResult(MatchManager& mm, int homePoints, int awayPoints);

} // namespace SF
