// The theatre's enumerations as the scripts name them in story variables (balloon types, camera
// moves, the staging's click receivers, the actors' expressions), their exact name parsers, and
// the pictures of each balloon type. They sit with the story because the story's full-screen
// message reads a balloon type too, and the theatre above it stages with all of them.
//
// A name is parsed exactly (case-sensitive); a number is no name. The Read* helpers turn a
// variable's text into a value the way the staging does: empty means the default, a text that
// names nothing is logged (the game logger, with who asked) and also means the default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "story/StoryTypes.h"

namespace SF {

// TheatreDialogueConfig.BalloonType: the look of a line's balloon (index into the balloon tables).
enum class BalloonType : int { DEFAULT = 0, THOUGHT = 1, SCREAM = 2, WHISPER = 3, YELL = 4 };
inline constexpr int kBalloonTypes = 5;

// TheatreDialogueConfig.TheatreCameraDirection: a camera move of the theatre.
enum class TheatreCameraDirection : int { PAN_2 = 0, SHAKE = 1, PAN_ZOOM = 2, BW = 3 };

// TheatreDialogueConfig.FocusedIndex: which balloon (speaker position + 1) or the choices may
// advance the staged dialogue.
enum class FocusedIndex : int {
    NONE = 0,
    ACTOR_1 = 1,
    ACTOR_2 = 2,
    ACTOR_3 = 3,
    ACTOR_4 = 4,
    ACTOR_5 = 5,
    ACTOR_6 = 6,
    CHOICES = 7
};

std::optional<BalloonType> ParseBalloonType(std::string_view name);
std::string_view BalloonTypeName(BalloonType type);
std::optional<TheatreCameraDirection> ParseTheatreCameraDirection(std::string_view name);
std::string_view TheatreCameraDirectionName(TheatreCameraDirection direction);
std::optional<ActorExpressionType> ParseActorExpressionType(std::string_view name);

// THEATRE_ACTOR_BALLOON_TYPE's text as a type: DEFAULT when empty or when it names no type (then
// logged under `who`).
BalloonType ReadBalloonType(std::string_view text, std::string_view who);

// The pictures of a balloon type. The stage's body is three pieces, so that it can grow with its
// text without stretching its outline: a cap on top, a band repeated down the middle, a cap below;
// the tail points down at the speaker. Widths match; the band tiles vertically. The full-screen
// message's balloon is one wide picture of a fixed size, with a tail pointing sideways.
struct BalloonLook {
    std::string top, band, bottom, tail;
    std::string wide, wideTail;
};
const BalloonLook& BalloonLookFor(BalloonType type);

// A UI string of the stage and its messages, with its "%%" values; the key itself (after a
// warning) when the strings are not ready, so a screen still says something.
template <class... Values> std::string StageText(const char* key, const Values&... values) {
    try {
        return BW::I18n::T(key, values...);
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("no UI string for ") + key + " (" + e.what() + ")");
        return key;
    }
}

} // namespace SF
