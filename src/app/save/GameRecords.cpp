/*
 * Turns the game file's records into JSON and back. Writing is plain: enumerations go out as their
 * integer values and lists as arrays. Reading trusts nothing: each from_json pulls its fields
 * through small typed readers, which find the member, check its type and range, and throw through
 * Bad with the field's name. Lists call from_json for each element and put the element's position
 * in front of its error. Fields are assigned one by one, so a record whose read threw may be half
 * filled and must be dropped.
 */
#include "app/save/GameRecords.h"

#include <cmath>

namespace SF {
namespace {

using nlohmann::json;

// The index is the StoryPhasePush value, so order and length must follow the enumeration: "HYMN"
// stands at index 9 because HYMN = 9. ParseStoryPhase and StoryPhaseName both rely on this.
constexpr std::array kPhaseNames = {"START",
                                    "TOWARDS_FIRST_MATCH",
                                    "PRETTY_BOY_STORY",
                                    "STOLEN_SKATES",
                                    "PRETTYBOY_JAIL",
                                    "DOPPELGANGER",
                                    "TRAITORS",
                                    "BETTING",
                                    "DUVODOS",
                                    "HYMN",
                                    "CRISIS",
                                    "END"};

// A save file is outside input: reads fail with a message naming the field, as the save
// service expects of a record (it turns nlohmann errors into "key: field ...").
[[noreturn]] void Bad(const std::string& what) {
    // Must stay a json::exception: List catches that type to add the element's position, and
    // another exception type would pass it by.
    throw json::other_error::create(501, what, nullptr);
}

// The result refers into j and is valid only while j lives.
const json& Member(const json& j, const char* name) {
    // Tested first because find() on a list or a number simply finds nothing, and the error would
    // then wrongly speak of a missing field.
    if (!j.is_object()) Bad(std::string("expected a record holding '") + name + "'");
    auto it = j.find(name);
    if (it == j.end()) Bad(std::string("field '") + name + "' is missing");
    return *it;
}

std::string String(const json& j, const char* name) {
    const json& v = Member(j, name);
    if (!v.is_string()) Bad(std::string("field '") + name + "' must be a string");
    return v.get<std::string>();
}

// Strict: 0 and 1 are refused, as are the strings "true" and "false".
bool Bool(const json& j, const char* name) {
    const json& v = Member(j, name);
    if (!v.is_boolean()) Bad(std::string("field '") + name + "' must be true or false");
    return v.get<bool>();
}

// A number written with a fraction is refused even when it is whole, such as 3.0, because the
// parser keeps it as a floating-point value.
int Int(const json& j, const char* name) {
    const json& v = Member(j, name);
    if (!v.is_number_integer()) Bad(std::string("field '") + name + "' must be a whole number");
    // Read wide first so that 3000000000 is reported as out of range; a direct conversion to int
    // would turn it into a wrong number without notice.
    const auto wide = v.get<long long>();
    if (wide < INT32_MIN || wide > INT32_MAX) Bad(std::string("field '") + name + "' is out of range");
    return static_cast<int>(wide);
}

// How many times something happened: never below zero.
int Count(const json& j, const char* name) {
    const int v = Int(j, name);
    if (v < 0) Bad(std::string("field '") + name + "' holds " + std::to_string(v) + ", a count below zero");
    return v;
}

// Accepts whole numbers as well, so a decay stored as 1 reads like 1.0.
float Float(const json& j, const char* name) {
    const json& v = Member(j, name);
    if (!v.is_number()) Bad(std::string("field '") + name + "' must be a number");
    const double d = v.get<double>();
    // The limit lies just under the largest float (about 3.4028e38), so the cast below stays in
    // range; 1e39 is a fine double but is refused here.
    if (!std::isfinite(d) || std::abs(d) > 3.4e38)
        Bad(std::string("field '") + name + "' is not a usable float");
    return static_cast<float>(d);
}

// E{} only selects the IsValidValue overload; its value is not used. The cast comes after the
// check, so no value outside the list enters a record: for LoveRelationship, -1 becomes
// PAST_LOVER_OK while -2 throws.
template <class E> E Enum(const json& j, const char* name) {
    const int v = Int(j, name);
    if (!IsValidValue(E{}, v))
        Bad(std::string("field '") + name + "' holds " + std::to_string(v) + ", not one of its values");
    return static_cast<E>(v);
}

// An empty list is valid and gives an empty vector. One bad element fails the whole list; nothing
// is skipped.
template <class T> std::vector<T> List(const json& j, const char* name) {
    const json& v = Member(j, name);
    if (!v.is_array()) Bad(std::string("field '") + name + "' must be a list");
    std::vector<T> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        try {
            out.push_back(v[i].get<T>());
        } catch (const json::exception& e) {
            // The library starts each message with a "[json.exception...] " tag. It is cut here
            // because Bad adds a new one, so nested errors keep a single tag: a third match
            // without "Home" ends as "playedWith[2]: field 'Home' is missing".
            std::string what = e.what();
            if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
            Bad(std::string(name) + "[" + std::to_string(i) + "]: " + what);
        }
    }
    return out;
}

// The writing counterpart of Enum: both sides use the number, so renaming an enumerator keeps old
// files readable but renumbering does not.
template <class E> int Value(E e) {
    return static_cast<int>(e);
}

} // namespace

bool IsValidValue(RelativeFinNum, int v) {
    return v >= -3 && v <= 3;
}
bool IsValidValue(EvolutionPhase, int v) {
    return v >= 0 && v <= 3;
}
bool IsValidValue(OpportuniyHitEvent, int v) {
    return v >= 0 && v <= 4;
}
// The upper bound is the last location, NEIGHBOR_OUTSIDE. A location added after it needs this
// bound raised, or files that hold it will fail to read.
bool IsValidValue(WorldLocationName, int v) {
    return v >= 0 && v <= 38;
}
// -2 is the gap between PAST_LOVER_BROKEN (-3) and PAST_LOVER_OK (-1), so a plain range test would
// let it in.
bool IsValidValue(Relationship::LoveRelationship, int v) {
    return v == -3 || (v >= -1 && v <= 3);
}
bool IsValidValue(Relationship::MentalStateChangeLog::ChangeType, int v) {
    return v >= 0 && v <= 2;
}
bool IsValidValue(DramaturgTypes::SFAchievementType, int v) {
    return v >= 0 && v <= 3;
}

namespace DramaturgTypes {

// Case counts: "HYMN" gives the phase with value 9, "hymn" gives nothing.
std::optional<StoryPhasePush> ParseStoryPhase(std::string_view name) {
    for (std::size_t i = 0; i < kPhaseNames.size(); ++i)
        if (name == kPhaseNames[i]) return static_cast<StoryPhasePush>(i);
    return std::nullopt;
}

std::string_view StoryPhaseName(StoryPhasePush phase) {
    // A negative value becomes a huge unsigned one, so the single comparison below catches both
    // ends and yields an empty view.
    const auto i = static_cast<std::size_t>(phase);
    return i < kPhaseNames.size() ? std::string_view(kPhaseNames[i]) : std::string_view{};
}

void to_json(json& j, const MatchResult& r) {
    j = json{{"Home", r.Home}, {"HomeScore", r.HomeScore}, {"Away", r.Away}, {"AwayScore", r.AwayScore}};
}
void from_json(const json& j, MatchResult& r) {
    r.Home = String(j, "Home");
    r.HomeScore = Int(j, "HomeScore");
    r.Away = String(j, "Away");
    r.AwayScore = Int(j, "AwayScore");
}

void to_json(json& j, const SFAchievement& r) {
    j = json{{"Description", r.Description},     {"Plot", r.Plot},       {"Image", r.Image}, {"Hits", r.Hits},
             {"Opportunities", r.Opportunities}, {"Type", Value(r.Type)}};
}
void from_json(const json& j, SFAchievement& r) {
    r.Description = String(j, "Description");
    r.Plot = String(j, "Plot");
    r.Image = String(j, "Image");
    r.Hits = Int(j, "Hits");
    r.Opportunities = Int(j, "Opportunities");
    r.Type = Enum<SFAchievementType>(j, "Type");
}

} // namespace DramaturgTypes

// Compares the memory by its decay and its episodes in order, with exact float equality. The
// defaulted comparison of NPCChangingData uses this for its relationships.
bool operator==(const Relationship& a, const Relationship& b) {
    return a.WithID == b.WithID && a.RelationshipQuality == b.RelationshipQuality &&
           a.TypeLove == b.TypeLove && a.RecentEncounters.decay == b.RecentEncounters.decay &&
           a.RecentEncounters.episodes == b.RecentEncounters.episodes;
}

void to_json(json& j, const Relationship::MentalStateChangeLog& r) {
    j = json{{"Comment", r.Comment},
             {"Quality", Value(r.Quality)},
             {"SelfEsteemDelta", r.SelfEsteemDelta},
             {"Type", Value(r.Type)},
             {"WithID", r.WithID}};
}
void from_json(const json& j, Relationship::MentalStateChangeLog& r) {
    r.Comment = String(j, "Comment");
    r.Quality = Enum<RelativeFinNum>(j, "Quality");
    r.SelfEsteemDelta = Float(j, "SelfEsteemDelta");
    r.Type = Enum<Relationship::MentalStateChangeLog::ChangeType>(j, "Type");
    r.WithID = String(j, "WithID");
}

// The memory's episodes are a list of [label, strength] pairs: their order is the memory's
// order, which a JSON object would not keep.
void to_json(json& j, const Relationship& r) {
    // Starts as an array so that a memory without episodes is written as [], not as null, which
    // from_json would refuse.
    json episodes = json::array();
    for (const auto& [label, strength] : r.RecentEncounters.episodes)
        episodes.push_back(json::array({label, strength}));
    j = json{
        {"WithID", r.WithID},
        {"RelationshipQuality", Value(r.RelationshipQuality)},
        {"TypeLove", Value(r.TypeLove)},
        {"RecentEncounters", json{{"decay", r.RecentEncounters.decay}, {"episodes", std::move(episodes)}}}};
}
void from_json(const json& j, Relationship& r) {
    r.WithID = String(j, "WithID");
    r.RelationshipQuality = Enum<RelativeFinNum>(j, "RelationshipQuality");
    r.TypeLove = Enum<Relationship::LoveRelationship>(j, "TypeLove");
    const json& memory = Member(j, "RecentEncounters");
    // A new memory replaces the one in r, so episodes r held before do not mix with the loaded
    // ones.
    r.RecentEncounters = BW::Memory(Float(memory, "decay"));
    const json& episodes = Member(memory, "episodes");
    if (!episodes.is_array()) Bad("field 'episodes' must be a list");
    for (const json& e : episodes) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_number())
            Bad("an episode of 'RecentEncounters' must be [label, strength]");
        const double strength = e[1].get<double>();
        // Zero is refused and 1 is allowed. The test is written as a negated "inside", so a NaN
        // fails it too.
        if (!(strength > 0 && strength <= 1))
            Bad("an episode strength of 'RecentEncounters' is outside (0, 1]");
        // Appends in file order, which restores the memory's order; repeated labels are not
        // merged.
        r.RecentEncounters.episodes.emplace_back(e[0].get<std::string>(), static_cast<float>(strength));
    }
}

void to_json(json& j, const News& r) {
    j = json{{"Content", r.Content}, {"Read", r.Read}};
}
void from_json(const json& j, News& r) {
    r.Content = String(j, "Content");
    r.Read = Bool(j, "Read");
}

void to_json(json& j, const InventoryChangingData& r) {
    // The key is written even without an owner, as null, because the read treats a missing key as
    // an error.
    j = json{{"inPossessionOfId", r.inPossessionOfId ? json(*r.inPossessionOfId) : json(nullptr)},
             {"hidden", r.hidden},
             {"latestSetInSlot", r.latestSetInSlot},
             {"exists", r.exists},
             {"currentLocation", Value(r.currentLocation)}};
}
void from_json(const json& j, InventoryChangingData& r) {
    // Three cases: null clears any owner r already had, a string sets it, anything else throws. An
    // empty string still counts as an owner, distinct from null.
    const json& owner = Member(j, "inPossessionOfId");
    if (owner.is_null())
        r.inPossessionOfId.reset();
    else if (owner.is_string())
        r.inPossessionOfId = owner.get<std::string>();
    else
        Bad("field 'inPossessionOfId' must be a string or null");
    r.hidden = Bool(j, "hidden");
    r.latestSetInSlot = Int(j, "latestSetInSlot");
    r.exists = Bool(j, "exists");
    r.currentLocation = Enum<WorldLocationName>(j, "currentLocation");
}

void to_json(json& j, const NPCChangingData& r) {
    j = json{{"enabled", r.enabled},
             {"latestVisited", Value(r.latestVisited)},
             {"selfEsteem", Value(r.selfEsteem)},
             {"phase", Value(r.phase)},
             {"relationships", r.relationships},
             {"changeLogs", r.changeLogs},
             {"questPlayed", r.questPlayed},
             {"questFailures", r.questFailures}};
}
// Errors inside the lists carry their position, for example "relationships[1]: field 'TypeLove'
// holds -2, not one of its values".
void from_json(const json& j, NPCChangingData& r) {
    r.enabled = Bool(j, "enabled");
    r.latestVisited = Enum<WorldLocationName>(j, "latestVisited");
    r.selfEsteem = Enum<RelativeFinNum>(j, "selfEsteem");
    r.phase = Enum<EvolutionPhase>(j, "phase");
    r.relationships = List<Relationship>(j, "relationships");
    r.changeLogs = List<Relationship::MentalStateChangeLog>(j, "changeLogs");
    // Read with Count, so a negative number fails the record even though it fits an int.
    r.questPlayed = Count(j, "questPlayed");
    r.questFailures = Count(j, "questFailures");
}

void to_json(json& j, const TeamChangingData& r) {
    j = json{{"teamPrestigeLevel", r.teamPrestigeLevel},
             {"matchNumber", r.matchNumber},
             {"pointsDelta", r.pointsDelta},
             {"playedWith", r.playedWith}};
}
// The numbers go through Int, not Count, so values below zero load; a negative pointsDelta is an
// ordinary value.
void from_json(const json& j, TeamChangingData& r) {
    r.teamPrestigeLevel = Int(j, "teamPrestigeLevel");
    r.matchNumber = Int(j, "matchNumber");
    r.pointsDelta = Int(j, "pointsDelta");
    r.playedWith = List<DramaturgTypes::MatchResult>(j, "playedWith");
}

} // namespace SF
