// The records the game file stores, and the enumerations inside them. The story, the world and
// the match own the live objects; these are the plain values their Persistable side hands over
// and takes back, with the layout the game file keeps.
//
//   enumerations   story phases and scene focus, mind and relationship kinds, score kinds,
//                  locations (stored by value; a value outside the list fails the read)
//   records        MatchResult, SFAchievement, News, Relationship (with its change log),
//                  InventoryChangingData, NPCChangingData, TeamChangingData
//   JSON           to_json / from_json for the save service; from_json checks every enum
//
// Upper layers alias these where their own class names hold them (NPC::NPCChangingData,
// WorldLocation::WorldLocationName, MentalState::EvolutionPhase, ...).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/memory/Memory.h"
#include "framework/toolkit/TTRandom.h"

namespace SF {

using BW::TT::RelativeFinNum;

// ---- enumerations

namespace DramaturgTypes {

// Chapter numbers are these values; only START to HYMN get snapshots.
enum class StoryPhasePush : int {
    START = 0,
    TOWARDS_FIRST_MATCH = 1,
    PRETTY_BOY_STORY = 2,
    STOLEN_SKATES = 3,
    PRETTYBOY_JAIL = 4,
    DOPPELGANGER = 5,
    TRAITORS = 6,
    BETTING = 7,
    DUVODOS = 8,
    HYMN = 9,
    CRISIS = 10,
    END = 11,
};

enum class FocusedScene : int { INTRO = 0, WORLD = 1, THEATRE = 2, MATCH = 3, CUTSCENES = 4 };

enum class SFAchievementType : int { FILLER = 0, QUEST = 1, MATCH = 2, SPECIAL = 3 };

// One match, constructed empty.
struct MatchResult {
    std::string Home;
    int HomeScore = 0;
    std::string Away;
    int AwayScore = 0;
    friend bool operator==(const MatchResult&, const MatchResult&) = default;
};

struct SFAchievement {
    std::string Description;
    std::string Plot;
    std::string Image;
    int Hits = 0;
    int Opportunities = 0;
    SFAchievementType Type = SFAchievementType::FILLER;
    friend bool operator==(const SFAchievement&, const SFAchievement&) = default;
};

// The exact member name ("HYMN"), or nothing; "INTRO" (the text before the first phase) is none.
std::optional<StoryPhasePush> ParseStoryPhase(std::string_view name);
std::string_view StoryPhaseName(StoryPhasePush phase);

} // namespace DramaturgTypes

enum class EvolutionPhase : int {
    UNDEFINED = 0,
    INVOLUTION = 1,
    EVOLUTION_PERSONAL = 2,
    EVOLUTION_SOCIAL = 3
};

enum class OpportuniyHitEvent : int {
    GIRL_RELATIONSHIP = 0,
    MATCH_RESULTS = 1,
    MATCH_MANAGEMENT = 2,
    QUEST_COMPLETION = 3,
    PERSONAL_EVOLUTION = 4,
};

enum class WorldLocationName : int {
    NONE = 0,
    HOUSE_OUTSIDE = 1,
    HOUSE_GROUND = 2,
    HOUSE_KITCHEN = 3,
    HOUSE_KITCHEN_GARDEN = 4,
    HOUSE_LIVING = 5,
    HOUSE_BASEMENT_CORRIDOR = 6,
    HOUSE_BASEMENT = 7,
    HOUSE_BASEMENT_CELLAR = 8,
    HOUSE_LAUNDRY = 9,
    HOUSE_DUVODO_FIRE = 10,
    HOUSE_DUVODO = 11,
    HOUSE_FIRST_FLOOR_CORRIDOR = 12,
    HOUSE_VIDO = 13,
    HOUSE_VIDO_BALCONY = 14,
    HOUSE_ZIDEVIZE_FIRE = 15,
    HOUSE_ZIDEVIZE = 16,
    HOUSE_SECOND_FLOOR_CORRIDOR = 17,
    HOUSE_ZAREZU = 18,
    HOUSE_ZAREZU_BALCONY = 19,
    HOUSE_ZAZE_FIRE = 20,
    HOUSE_ZAZE = 21,
    HOUSE_THIRD_FLOOR_CORRIDOR = 22,
    HOUSE_DERA = 23,
    HOUSE_DERA_BALCONY = 24,
    HOUSE_ATTIC = 25,
    HOUSE_ON_TOP_ROOF = 26,
    TOWN_PASSING = 27,
    COLISEUM_OUTSIDE_POLICE = 28,
    COLISEUM_POLICE = 29,
    COLISEUM_ENTRANCE = 30,
    COLISEUM_DRESSING_HOME = 31,
    COLISEUM_DRESSING_AWAY = 32,
    COLISEUM_MAKE_UP = 33,
    COLISEUM_CORRIDOR = 34,
    COLISEUM_TO_STANDS = 35,
    COLISEUM_ARENA = 36,
    MINISTRY_OUTSIDE = 37,
    NEIGHBOR_OUTSIDE = 38,
};

// ---- records

struct Relationship {
    // Values with gaps on purpose: the stored ints are these.
    enum class LoveRelationship : int {
        PAST_LOVER_BROKEN = -3,
        PAST_LOVER_OK = -1,
        IMPOSSIBLE = 0,
        POSSIBLE = 1,
        ROMANTIC_INTEREST = 2,
        LOVER = 3,
    };
    struct MentalStateChangeLog {
        enum class ChangeType : int { RELATIONSHIP = 0, SELF_ESTEEM = 1, LOVE = 2 };
        std::string Comment;
        RelativeFinNum Quality = RelativeFinNum::Zero;
        float SelfEsteemDelta = 0;
        ChangeType Type = ChangeType::RELATIONSHIP;
        std::string WithID;
        friend bool operator==(const MentalStateChangeLog&, const MentalStateChangeLog&) = default;
    };

    std::string WithID;
    RelativeFinNum RelationshipQuality = RelativeFinNum::Zero;
    LoveRelationship TypeLove = LoveRelationship::IMPOSSIBLE;
    BW::Memory RecentEncounters;
};

bool operator==(const Relationship& a, const Relationship& b);

struct News {
    std::string Content;
    bool Read = false;
    friend bool operator==(const News&, const News&) = default;
};

struct InventoryChangingData {
    std::optional<std::string> inPossessionOfId; // none: nobody owns it
    bool hidden = false;
    int latestSetInSlot = 0;
    bool exists = true;
    WorldLocationName currentLocation = WorldLocationName::NONE;
    friend bool operator==(const InventoryChangingData&, const InventoryChangingData&) = default;
};

// Lists are copies: a record handed to the save never aliases a character's live lists.
struct NPCChangingData {
    bool enabled = true;
    WorldLocationName latestVisited = WorldLocationName::NONE;
    RelativeFinNum selfEsteem = RelativeFinNum::Zero;
    EvolutionPhase phase = EvolutionPhase::UNDEFINED;
    std::vector<Relationship> relationships;
    std::vector<Relationship::MentalStateChangeLog> changeLogs;
    int questPlayed = 0;
    int questFailures = 0;
    friend bool operator==(const NPCChangingData&, const NPCChangingData&) = default;
};

struct TeamChangingData {
    int teamPrestigeLevel = 0;
    int matchNumber = 0;
    int pointsDelta = 0;
    std::vector<DramaturgTypes::MatchResult> playedWith;
    friend bool operator==(const TeamChangingData&, const TeamChangingData&) = default;
};

// ---- JSON (found by the save service through ADL)
//
// Reads throw on a missing field, a wrong type or an enum value outside its list, so that a
// restore fails before it touches the game.

namespace DramaturgTypes {
void to_json(nlohmann::json& j, const MatchResult& r);
void from_json(const nlohmann::json& j, MatchResult& r);
void to_json(nlohmann::json& j, const SFAchievement& r);
void from_json(const nlohmann::json& j, SFAchievement& r);
} // namespace DramaturgTypes

void to_json(nlohmann::json& j, const Relationship::MentalStateChangeLog& r);
void from_json(const nlohmann::json& j, Relationship::MentalStateChangeLog& r);
void to_json(nlohmann::json& j, const Relationship& r);
void from_json(const nlohmann::json& j, Relationship& r);
void to_json(nlohmann::json& j, const News& r);
void from_json(const nlohmann::json& j, News& r);
void to_json(nlohmann::json& j, const InventoryChangingData& r);
void from_json(const nlohmann::json& j, InventoryChangingData& r);
void to_json(nlohmann::json& j, const NPCChangingData& r);
void from_json(const nlohmann::json& j, NPCChangingData& r);
void to_json(nlohmann::json& j, const TeamChangingData& r);
void from_json(const nlohmann::json& j, TeamChangingData& r);

// Whether an int is one of the enumeration's values (the lists have gaps).
bool IsValidValue(RelativeFinNum, int value);
bool IsValidValue(EvolutionPhase, int value);
bool IsValidValue(OpportuniyHitEvent, int value);
bool IsValidValue(WorldLocationName, int value);
bool IsValidValue(Relationship::LoveRelationship, int value);
bool IsValidValue(Relationship::MentalStateChangeLog::ChangeType, int value);
bool IsValidValue(DramaturgTypes::SFAchievementType, int value);

} // namespace SF
