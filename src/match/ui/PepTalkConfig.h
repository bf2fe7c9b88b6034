// The pep talk's phrase table and its scoring, apart from the panel that shows them
// (PepTalkManager). A talk is three phrases, one per column (direction, empathy, meaning); it is
// judged by
//
//   W  the world term: each condition a phrase lists adds 1 when the match is in that situation,
//      -1 when it is not (ComputeWorldStateCompatibilityFor);
//   X  the pair term: how the three phrases' tags go together (ComputeScoreFor, below);
//   R  the repeats: how often the three phrases were picked before;
//
// and T = W + X - R is good from 2 up, bad from -2 down, so-so between.
//
// The pair term: for each ordered pair (focused, with) of the chosen phrases, +1 for every tag
// both call compatible and -1 for every tag focused calls incompatible that with calls
// compatible; X is the sum over the six pairs. So a tag the three phrases share weighs +6, and a
// clash seen from both sides weighs -2. (Clashes alone, counted from each side and set against
// each other, cancel out over the six pairs: the shared tags are what make a talk hang together.)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ConfigAssets.h"

namespace SF {

class MatchManager;

class PepTalkConfig {
  public:
    enum class PepType : std::uint8_t { DIRECTION = 0, EMPATHY = 1, MEANING = 2 };
    enum class PepTags : std::uint8_t {
        UNDEFINED = 0,
        INTRINSIC = 1,
        EXTRINSIC = 2,
        SAVE_ENERGY = 3,
        BURN_ENERGY = 4,
        MORE_THAN_WINNING = 5,
        ONLY_WINNING = 6,
        FLOWING = 7
    };
    enum class PepConditions : std::uint8_t {
        UNDEFINED = 0,
        AREWINNING = 1,
        ARELOSING = 2,
        BURNEDENERGY = 3,
        SAVEDENERGY = 4,
        GOODRANKING = 5,
        BADRANKING = 6
    };
    enum class Outcome : std::uint8_t { GOOD, SOSO, BAD };

    struct PepTalkEntry {
        std::string ID; // the UI string key of the phrase
        PepType Type = PepType::DIRECTION;
        std::vector<PepTags> Compatible, Incompatible;
        std::vector<PepConditions> Conditions;
        int NumberOfTimesPicked = 0; // picks since the panel was made
    };

    // What the world term reads of the match.
    struct World {
        int Home = 0, Away = 0; // the match scores
        int EnergyBalance = 0;  // S: the home skaters' DeltaMatch summed; > 0 when under budget
        float Ranking = 0;      // r: the home team's prestige / its match number
        // From the simulation: S at the match's completed fraction (logged under "saving energy").
        static World Of(const MatchManager& mm);
    };

    // The table, by the order of the file (config/pep_talk.json).
    std::vector<PepTalkEntry> Entries;
    int GoodTalkBonus = 100;     // energy each home skater gains from a good talk (and the text says)
    int BadTalkMalus = 100;      // energy each loses from a bad one
    std::string ReactionGenText; // the title of the team's reaction script
    static constexpr int kButtonsPerColumn = 9;

    // The i-th phrase of a column in table order; null past the column's end.
    PepTalkEntry* Phrase(PepType type, int i);
    int PhrasesOf(PepType type) const;

    static int ComputeWorldStateCompatibilityFor(const PepTalkEntry& phrase, const World& world);
    static int ComputeScoreFor(const PepTalkEntry& focused, const PepTalkEntry& with);
    static int PairTerm(const std::array<const PepTalkEntry*, 3>& talk);
    static Outcome OutcomeOf(int total);
    static std::string_view CommandOf(Outcome outcome); // "GOOD_PEP", "SOSO_PEP", "BAD_PEP"

    static std::optional<PepTags> TagNamed(std::string_view name);
    static std::optional<PepConditions> ConditionNamed(std::string_view name);
    static std::optional<PepType> TypeNamed(std::string_view name);
};

void ReadConfig(const Engine::ConfigReader& r, PepTalkConfig::PepTalkEntry& out);
// Throws Engine::ConfigError for an unknown name or a column with more phrases than buttons.
void ReadConfig(const Engine::ConfigReader& r, PepTalkConfig& out);

} // namespace SF
