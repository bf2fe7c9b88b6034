// What a bout needs from outside and what it gives back. The story and the house never reach the
// simulation: the match scene (or the bout program) fills a MatchSetup from them, and carries the
// MatchOutcome back to the story (results, story variables, the team records).
//
//   MatchSetup      seed, tuning values, the two teams, the story's facts for this match
//   MatchOutcome    scores per jam and in all, the loss by exhaustion, the coach's reputation,
//                   the cards played, each skater's counters
//   Card            the five power-up cards
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "match/sim/MatchParams.h"

namespace SF {

class TeamData;

enum class Card : std::uint8_t {
    SOFT_RIVALS = 0,
    INVINCIBLE_30 = 1,
    ENERGY_BONUS = 2,
    MAGIC_MILK = 3,
    FRIENDLY_REFEREE = 4
};
inline constexpr int kCards = 5;
// The card's id in the world state ("SOFT_RIVALS", ...).
const char* CardId(Card card);

struct MatchSetup {
    std::uint32_t MasterSeed = 0;
    MatchParams Params;
    // The rosters and records of the two sides; they must outlive the match.
    const TeamData* HomeTeam = nullptr;
    const TeamData* AwayTeam = nullptr;

    // ---- the story's facts for this match
    int MatchNumber = 1;        // the home team's MatchNumber (1 = its first match)
    int ReputationAsCoach = 50; // the coach's reputation; the match lowers it for bad orders
    int QuestMatchAI = 0;       // QUEST_MATCH_AI: 1 or more gives all five cards and a stronger opponent
    bool LowHighEnergyConsumption = false; // MATCH_LOW_HIGH_ENERGY_CONSUMPTION
    bool Training = false;
    std::array<bool, kCards> CardsOwned{}; // the coach holds them (the world's InPossessionOf)
    // Self-esteem of the story characters (-3..+3), by character id; absent: the roster's value.
    std::map<std::string, int> SelfEsteemByCharacter;

    // ---- switches
    // The computer coach also gives the home side's orders (the bout program, auto-play tests).
    bool HomeByComputer = false;
    // Pause the first running jam for the controls tutorial (the scene decides: a first match, or
    // the player asked to learn the controls again).
    bool ShowTutorial = false;
    // Build the reasoning texts and send the development log lines to the presentation.
    bool Debug = false;
};

struct SkaterOutcome {
    std::string Name;
    bool Home = false;
    int PointsScored = 0, PointsSuffered = 0, HitsGiven = 0, HitsReceived = 0;
    int SuccessfulActions = 0, FailedActions = 0;
    float Energy = 0, InitialEnergy = 0;
};

struct MatchOutcome {
    int HomeScore = 0;
    int AwayScore = 0;
    std::map<int, std::array<int, 2>> PartialScores; // jam index from 0 -> {home, away} jam points
    int JamsCompleted = 0;
    bool LostByExhaustion = false;
    bool ExhaustedWasHome = false;
    std::string ExhaustedCharacterID; // MATCH_RESULT_EXHAUSTED
    std::string ExhaustedShortName;   // MATCH_RESULT_EXHAUSTED_NAME
    int ReputationAsCoach = 0;
    std::array<bool, kCards> CardsUsed{}; // played in this match: gone from the coach for good
    std::vector<SkaterOutcome> Skaters;
};

} // namespace SF
