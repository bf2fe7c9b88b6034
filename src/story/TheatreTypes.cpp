// Name tables of the theatre's enumerations and the balloon pictures by type.
#include "story/TheatreTypes.h"

#include <array>
#include <cctype>
#include <utility>

#include "framework/debug/Qologger.h"

namespace SF {
namespace {

// Compares whole names in table order; no match gives an empty optional instead of a default, and
// leaves that choice to the caller.
template <class E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
    for (const auto& [v, n] : table)
        if (n == name) return v;
    return std::nullopt;
}

// A value that is not in the table gives an empty name.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [v, n] : table)
        if (v == value) return n;
    return {};
}

// A new type needs an entry here and a higher kBalloonTypes. If only the count grew, this would
// still compile, with the spare entry zeroed to DEFAULT and an empty name.
constexpr std::array<std::pair<BalloonType, std::string_view>, kBalloonTypes> kBalloons{{
    {BalloonType::DEFAULT, "DEFAULT"},
    {BalloonType::THOUGHT, "THOUGHT"},
    {BalloonType::SCREAM, "SCREAM"},
    {BalloonType::WHISPER, "WHISPER"},
    {BalloonType::YELL, "YELL"},
}};

constexpr std::array<std::pair<TheatreCameraDirection, std::string_view>, 4> kDirections{{
    {TheatreCameraDirection::PAN_2, "PAN_2"},
    {TheatreCameraDirection::SHAKE, "SHAKE"},
    {TheatreCameraDirection::PAN_ZOOM, "PAN_ZOOM"},
    {TheatreCameraDirection::BW, "BW"},
}};

// Holds values only; their names come from ActorExpressionTypeName. An expression left out of this
// list cannot be parsed, even if it has a name.
constexpr std::array<ActorExpressionType, 6> kExpressions{
    ActorExpressionType::DEFAULT,    ActorExpressionType::DEFAULT_TALKING, ActorExpressionType::INTENSE,
    ActorExpressionType::LIGHTEN_UP, ActorExpressionType::APPROVE,         ActorExpressionType::PERPLEX};

} // namespace

std::optional<BalloonType> ParseBalloonType(std::string_view name) {
    return ValueOf(kBalloons, name);
}

std::string_view BalloonTypeName(BalloonType type) {
    return NameOf(kBalloons, type);
}

std::optional<TheatreCameraDirection> ParseTheatreCameraDirection(std::string_view name) {
    return ValueOf(kDirections, name);
}

std::string_view TheatreCameraDirectionName(TheatreCameraDirection direction) {
    return NameOf(kDirections, direction);
}

std::optional<ActorExpressionType> ParseActorExpressionType(std::string_view name) {
    for (ActorExpressionType e : kExpressions)
        if (ActorExpressionTypeName(e) == name) return e;
    return std::nullopt;
}

BalloonType ReadBalloonType(std::string_view text, std::string_view who) {
    // Handled before parsing so that an unset variable gives the default without a log line.
    if (text.empty()) return BalloonType::DEFAULT;
    if (const auto type = ParseBalloonType(text)) return *type;
    KX::Debugging::Qologger::Log(std::string(who),
                                 "THEATRE_ACTOR_BALLOON_TYPE \"" + std::string(text) +
                                     "\" names no balloon type (DEFAULT, THOUGHT, SCREAM, WHISPER, YELL); "
                                     "DEFAULT is used");
    return BalloonType::DEFAULT;
}

const BalloonLook& BalloonLookFor(BalloonType type) {
    // Built once, on the first call, and kept for the program's life, so the returned references
    // stay valid.
    static const std::array<BalloonLook, kBalloonTypes> looks = [] {
        std::array<BalloonLook, kBalloonTypes> out;
        for (const auto& [t, name] : kBalloons) {
            std::string lower;
            // The cast matters because std::tolower is undefined for negative values other than
            // EOF, and char may be signed.
            for (char c : name)
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string id = "theatre/balloon_" + lower;
            // Stored by the type's number, not by table position. SCREAM, number 2, gives
            // "theatre/balloon_scream" and from it names such as "theatre/balloon_scream_top".
            out[static_cast<std::size_t>(t)] = {id + "_top",  id + "_band", id + "_bottom",
                                                id + "_tail", id + "_wide", id + "_wide_tail"};
        }
        return out;
    }();
    // A negative number becomes a very large index in this conversion, so the single upper check
    // below sends it to entry 0, DEFAULT, too.
    const auto index = static_cast<std::size_t>(type);
    return looks[index < looks.size() ? index : 0];
}

} // namespace SF
