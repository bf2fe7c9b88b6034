// The story's enumerations and their names, on top of the records the game file keeps
// (app/GameRecords.h): quest states and task types, the match state the scripts ask for, love
// states, evolution phases, lock states and the 39 place names.
//
// Scripts pass enumeration values as their names. A name is parsed exactly (case-sensitive) and
// only as a name: a number in the text is refused, never turned into a value outside the list.
//
// Sections: errors | enumerations | names.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/save/GameRecords.h"
#include "engine/Strings.h"

namespace SF {

// ---- errors

// Broken story content or a broken contract of the story's types ("No NPC for DERA").
class StoryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// ---- enumerations

namespace DramaturgTypes {
// Values of QUEST_MATCH_STATE.
enum class QuestMatchState : int { NONE = 0, DIRECT = 1, INDIRECT = 2 };
// Development task stepping.
enum class NextByHandDebug : int { AUTO = 0, PAUSED = 1, ONCE = 2 };
// The home side's result of a match.
enum class MatchResultType : int { DRAW = 0, WON = 1, LOST = 2 };
} // namespace DramaturgTypes

// The codes of TASK_TYPE.
enum class QuestTaskType : int {
    NONE = -1,
    WORLD_MOVES = 0,
    THEATRE_DIALOGUE = 1,
    WORLD_FREE = 2,
    CUT_SCENE = 3,
    QUEST_COMPLETED = 4
};

// What CMD asks a quest's logic dialogue, written as the names.
enum class WorldFlowRequest : int {
    COMPUTE_RUNNABLE_AND_PRIORITY = 0,
    COMPUTE_WORLD_SETUP = 1,
    SET_TASK_AND_PARAMS = 2
};

// Values of LOCATION_LOCK_STATE.
enum class LocationLockState : int { LOCKED = 0, UNLOCKED_CLOSED = 1, OPEN = 2, HIDDEN = 3 };

// TheatreDialogueConfig.ActorExpressionType: a character's face on the stage (also the integer
// "State" of a theatre actor's animation).
enum class ActorExpressionType : int {
    DEFAULT = 0,
    DEFAULT_TALKING = 1,
    INTENSE = 2,
    LIGHTEN_UP = 3,
    APPROVE = 4,
    PERPLEX = 5
};

using LoveRelationship = Relationship::LoveRelationship;
using ChangeType = Relationship::MentalStateChangeLog::ChangeType;

// ---- names

std::string_view WorldFlowRequestName(WorldFlowRequest request);
std::string_view EvolutionPhaseName(EvolutionPhase phase);
std::string_view OpportunityKindName(OpportuniyHitEvent kind);
std::string_view MatchResultTypeName(DramaturgTypes::MatchResultType result);
std::string_view ActorExpressionTypeName(ActorExpressionType expression);

std::optional<LoveRelationship> ParseLoveRelationship(std::string_view name);
std::string_view LoveRelationshipName(LoveRelationship love);

std::optional<WorldLocationName> ParseWorldLocationName(std::string_view name);
std::string_view WorldLocationNameText(WorldLocationName location);

std::optional<DramaturgTypes::QuestMatchState> ParseQuestMatchState(std::string_view name);

// A lock state from its number, only when it is one of the four.
std::optional<LocationLockState> LockStateFromInt(int value);

// Names compared without regard to case (ids, actors, scenes).
using Engine::Strings::EqualsIgnoreCase;
using Engine::Strings::Upper;

} // namespace SF
