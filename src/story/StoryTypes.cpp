// Name tables of the story's enumerations. Each table lists the members in value order next to
// their values, so that a gap in the values (the love states) cannot shift a name.
#include "story/StoryTypes.h"

#include <array>
#include <utility>

namespace SF {
namespace {

// Searches by value instead of indexing, and gives an empty view for a value the table does not
// list. The views point at string literals, so callers may keep them for the life of the program.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return {};
}

// The inverse of NameOf. The whole text must match, case included: "POSSIBLE" is found, while
// "possible", "POSSIBLE " and "3" give nullopt.
template <class E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
    for (const auto& [v, n] : table)
        if (n == name) return v;
    return std::nullopt;
}

// The row count is written out in each table and must change with the rows. Too many rows do not
// compile, but too few compile and leave trailing entries with an empty name, which ValueOf could
// match.
constexpr std::array<std::pair<WorldFlowRequest, std::string_view>, 3> kRequests{{
    {WorldFlowRequest::COMPUTE_RUNNABLE_AND_PRIORITY, "COMPUTE_RUNNABLE_AND_PRIORITY"},
    {WorldFlowRequest::COMPUTE_WORLD_SETUP, "COMPUTE_WORLD_SETUP"},
    {WorldFlowRequest::SET_TASK_AND_PARAMS, "SET_TASK_AND_PARAMS"},
}};

// UNDEFINED is a listed phase with a name of its own, so an empty result from EvolutionPhaseName
// means a value outside the table, not an undefined phase.
constexpr std::array<std::pair<EvolutionPhase, std::string_view>, 4> kPhases{{
    {EvolutionPhase::UNDEFINED, "UNDEFINED"},
    {EvolutionPhase::INVOLUTION, "INVOLUTION"},
    {EvolutionPhase::EVOLUTION_PERSONAL, "EVOLUTION_PERSONAL"},
    {EvolutionPhase::EVOLUTION_SOCIAL, "EVOLUTION_SOCIAL"},
}};

// StoryOutcomeManager::Results appends "_GOT" to these names to form its translation keys, for
// example "MATCH_RESULTS_GOT". Renaming an entry therefore changes the text that the ending asks
// for, not just the log output.
constexpr std::array<std::pair<OpportuniyHitEvent, std::string_view>, 5> kKinds{{
    {OpportuniyHitEvent::GIRL_RELATIONSHIP, "GIRL_RELATIONSHIP"},
    {OpportuniyHitEvent::MATCH_RESULTS, "MATCH_RESULTS"},
    {OpportuniyHitEvent::MATCH_MANAGEMENT, "MATCH_MANAGEMENT"},
    {OpportuniyHitEvent::QUEST_COMPLETION, "QUEST_COMPLETION"},
    {OpportuniyHitEvent::PERSONAL_EVOLUTION, "PERSONAL_EVOLUTION"},
}};

constexpr std::array<std::pair<DramaturgTypes::MatchResultType, std::string_view>, 3> kResults{{
    {DramaturgTypes::MatchResultType::DRAW, "DRAW"},
    {DramaturgTypes::MatchResultType::WON, "WON"},
    {DramaturgTypes::MatchResultType::LOST, "LOST"},
}};

constexpr std::array<std::pair<ActorExpressionType, std::string_view>, 6> kExpressions{{
    {ActorExpressionType::DEFAULT, "DEFAULT"},
    {ActorExpressionType::DEFAULT_TALKING, "DEFAULT_TALKING"},
    {ActorExpressionType::INTENSE, "INTENSE"},
    {ActorExpressionType::LIGHTEN_UP, "LIGHTEN_UP"},
    {ActorExpressionType::APPROVE, "APPROVE"},
    {ActorExpressionType::PERPLEX, "PERPLEX"},
}};

// Used in both directions. Each name and each state appears once, so a state turned into its name
// and parsed again comes back unchanged; a duplicate name would make the later row unreachable
// when parsing.
constexpr std::array<std::pair<LoveRelationship, std::string_view>, 6> kLoves{{
    {LoveRelationship::PAST_LOVER_BROKEN, "PAST_LOVER_BROKEN"},
    {LoveRelationship::PAST_LOVER_OK, "PAST_LOVER_OK"},
    {LoveRelationship::IMPOSSIBLE, "IMPOSSIBLE"},
    {LoveRelationship::POSSIBLE, "POSSIBLE"},
    {LoveRelationship::ROMANTIC_INTEREST, "ROMANTIC_INTEREST"},
    {LoveRelationship::LOVER, "LOVER"},
}};

// Read by ParseQuestMatchState alone, so these spellings are what a script has to write.
constexpr std::array<std::pair<DramaturgTypes::QuestMatchState, std::string_view>, 3> kMatchStates{{
    {DramaturgTypes::QuestMatchState::NONE, "NONE"},
    {DramaturgTypes::QuestMatchState::DIRECT, "DIRECT"},
    {DramaturgTypes::QuestMatchState::INDIRECT, "INDIRECT"},
}};

using L = WorldLocationName;
// Several names are the beginning of others, such as HOUSE_DUVODO and HOUSE_DUVODO_FIRE. Whole
// names are compared, so the order of the rows does not decide which place is found. A new place
// needs a row here as well as an enumerator, or it can be neither parsed nor named.
constexpr std::array<std::pair<L, std::string_view>, 39> kLocations{{
    {L::NONE, "NONE"},
    {L::HOUSE_OUTSIDE, "HOUSE_OUTSIDE"},
    {L::HOUSE_GROUND, "HOUSE_GROUND"},
    {L::HOUSE_KITCHEN, "HOUSE_KITCHEN"},
    {L::HOUSE_KITCHEN_GARDEN, "HOUSE_KITCHEN_GARDEN"},
    {L::HOUSE_LIVING, "HOUSE_LIVING"},
    {L::HOUSE_BASEMENT_CORRIDOR, "HOUSE_BASEMENT_CORRIDOR"},
    {L::HOUSE_BASEMENT, "HOUSE_BASEMENT"},
    {L::HOUSE_BASEMENT_CELLAR, "HOUSE_BASEMENT_CELLAR"},
    {L::HOUSE_LAUNDRY, "HOUSE_LAUNDRY"},
    {L::HOUSE_DUVODO_FIRE, "HOUSE_DUVODO_FIRE"},
    {L::HOUSE_DUVODO, "HOUSE_DUVODO"},
    {L::HOUSE_FIRST_FLOOR_CORRIDOR, "HOUSE_FIRST_FLOOR_CORRIDOR"},
    {L::HOUSE_VIDO, "HOUSE_VIDO"},
    {L::HOUSE_VIDO_BALCONY, "HOUSE_VIDO_BALCONY"},
    {L::HOUSE_ZIDEVIZE_FIRE, "HOUSE_ZIDEVIZE_FIRE"},
    {L::HOUSE_ZIDEVIZE, "HOUSE_ZIDEVIZE"},
    {L::HOUSE_SECOND_FLOOR_CORRIDOR, "HOUSE_SECOND_FLOOR_CORRIDOR"},
    {L::HOUSE_ZAREZU, "HOUSE_ZAREZU"},
    {L::HOUSE_ZAREZU_BALCONY, "HOUSE_ZAREZU_BALCONY"},
    {L::HOUSE_ZAZE_FIRE, "HOUSE_ZAZE_FIRE"},
    {L::HOUSE_ZAZE, "HOUSE_ZAZE"},
    {L::HOUSE_THIRD_FLOOR_CORRIDOR, "HOUSE_THIRD_FLOOR_CORRIDOR"},
    {L::HOUSE_DERA, "HOUSE_DERA"},
    {L::HOUSE_DERA_BALCONY, "HOUSE_DERA_BALCONY"},
    {L::HOUSE_ATTIC, "HOUSE_ATTIC"},
    {L::HOUSE_ON_TOP_ROOF, "HOUSE_ON_TOP_ROOF"},
    {L::TOWN_PASSING, "TOWN_PASSING"},
    {L::COLISEUM_OUTSIDE_POLICE, "COLISEUM_OUTSIDE_POLICE"},
    {L::COLISEUM_POLICE, "COLISEUM_POLICE"},
    {L::COLISEUM_ENTRANCE, "COLISEUM_ENTRANCE"},
    {L::COLISEUM_DRESSING_HOME, "COLISEUM_DRESSING_HOME"},
    {L::COLISEUM_DRESSING_AWAY, "COLISEUM_DRESSING_AWAY"},
    {L::COLISEUM_MAKE_UP, "COLISEUM_MAKE_UP"},
    {L::COLISEUM_CORRIDOR, "COLISEUM_CORRIDOR"},
    {L::COLISEUM_TO_STANDS, "COLISEUM_TO_STANDS"},
    {L::COLISEUM_ARENA, "COLISEUM_ARENA"},
    {L::MINISTRY_OUTSIDE, "MINISTRY_OUTSIDE"},
    {L::NEIGHBOR_OUTSIDE, "NEIGHBOR_OUTSIDE"},
}};

} // namespace

std::string_view WorldFlowRequestName(WorldFlowRequest request) {
    return NameOf(kRequests, request);
}
std::string_view EvolutionPhaseName(EvolutionPhase phase) {
    return NameOf(kPhases, phase);
}
// Returns a view, so a caller that wants to append to the name has to build a std::string from it
// first, as Results does.
std::string_view OpportunityKindName(OpportuniyHitEvent kind) {
    return NameOf(kKinds, kind);
}
std::string_view MatchResultTypeName(DramaturgTypes::MatchResultType result) {
    return NameOf(kResults, result);
}

std::string_view ActorExpressionTypeName(ActorExpressionType expression) {
    return NameOf(kExpressions, expression);
}

std::optional<LoveRelationship> ParseLoveRelationship(std::string_view name) {
    return ValueOf(kLoves, name);
}
std::string_view LoveRelationshipName(LoveRelationship love) {
    return NameOf(kLoves, love);
}

// "NONE" is a valid name and gives an optional that holds NONE, whereas an unknown name gives an
// empty optional. Callers must test the optional itself to tell a deliberate "no place" from a
// misspelt one.
std::optional<WorldLocationName> ParseWorldLocationName(std::string_view name) {
    return ValueOf(kLocations, name);
}
std::string_view WorldLocationNameText(WorldLocationName location) {
    return NameOf(kLocations, location);
}

// As with places, the text "NONE" parses successfully to the NONE state; nullopt is kept for text
// that names no state.
std::optional<DramaturgTypes::QuestMatchState> ParseQuestMatchState(std::string_view name) {
    return ValueOf(kMatchStates, name);
}

// The range is checked before the cast because an enum class over int accepts any int without
// complaint: 3 becomes HIDDEN, while -1 and 4 give nullopt. The upper bound is a literal, so it
// has to grow with LocationLockState, and the check works only while the values stay contiguous
// from 0.
std::optional<LocationLockState> LockStateFromInt(int value) {
    if (value < 0 || value > 3) return std::nullopt;
    return static_cast<LocationLockState>(value);
}

} // namespace SF
