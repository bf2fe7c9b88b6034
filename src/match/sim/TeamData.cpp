// League teams: their records and the configuration asset that lists them with their skaters.
#include "match/sim/TeamData.h"

#include <algorithm>
#include <set>

namespace SF {

// Loads teams and skaters from configuration, refusing bad data with a ConfigError, and moves the
// changing part of a team to and from the save. The League reader calls the team reader for each
// entry, which in turn calls the skater reader, so each level checks its own rules after its
// fields are filled. The roster and identity come only from the asset; saves carry prestige, match
// number, points delta and results.
TeamChangingData TeamData::GetPersistence() const {
    // The values are positional: their order must follow TeamChangingData's.
    return {TeamPrestigeLevel, MatchNumber, PointsDelta, PlayedWith};
}

void TeamData::SetPersistence(const TeamChangingData& data) {
    TeamPrestigeLevel = data.teamPrestigeLevel;
    MatchNumber = data.matchNumber;
    PointsDelta = data.pointsDelta;
    PlayedWith = data.playedWith;
}

// Leaves prestige alone, so the asset's level survives; NewGameSetup resets it for the home team
// only.
void TeamData::Setup() {
    PlayedWith.clear();
    MatchNumber = 1;
}

int TeamData::TeamRanking() const {
    if (TeamPrestigeLevel < 5) return 1;
    return TeamPrestigeLevel < 8 ? 2 : 3;
}

int TeamData::NumberOfPlays(const std::string& teamId) const {
    return static_cast<int>(
        std::count_if(PlayedWith.begin(), PlayedWith.end(),
                      [&](const DramaturgTypes::MatchResult& r) { return r.Away == teamId; }));
}

// The comparison is strict, so a draw is not a win.
int TeamData::WonCount() const {
    return static_cast<int>(
        std::count_if(PlayedWith.begin(), PlayedWith.end(),
                      [](const DramaturgTypes::MatchResult& r) { return r.HomeScore > r.AwayScore; }));
}

// The pointer refers into the caller's vector and is valid only until that vector reallocates. An
// unknown id gives null, which callers must check.
TeamData* TeamData::GetTeamByID(std::vector<TeamData>& teams, const std::string& id) {
    for (TeamData& t : teams)
        if (t.TeamID == id) return &t;
    return nullptr;
}

void ReadConfig(const Engine::ConfigReader& r, SkaterConfig& out) {
    r.Field("Name", out.Name);
    r.Field("Nickname", out.Nickname);
    const std::string role = r.Field<std::string>("Role");
    static const std::pair<const char*, SkaterConfig::Position> kRoles[] = {
        {"JAMMER", SkaterConfig::Position::JAMMER},
        {"PIVOT", SkaterConfig::Position::PIVOT},
        {"FIRST", SkaterConfig::Position::FIRST},
        {"SECOND", SkaterConfig::Position::SECOND},
        {"THIRD", SkaterConfig::Position::THIRD}};
    bool found = false;
    // The match is exact and case-sensitive: "PIVOT" is accepted, "pivot" ends in the error below.
    // Without the found flag a misspelt role would silently stay JAMMER, the default.
    for (const auto& [name, value] : kRoles)
        if (role == name) out.Role = value, found = true;
    if (!found)
        throw Engine::ConfigError(r.File() + ": field '" + r.Path() + ".Role' is \"" + role +
                                  "\"; use JAMMER, PIVOT, FIRST, SECOND or THIRD");
    r.Optional("CharacterID", out.CharacterID);
    r.Optional("ShortName", out.ShortName);
    r.Optional("Nick", out.Nick);
    r.Optional("SelfEsteem", out.SelfEsteem);
    // Checked even when the field is absent; the default 0 passes.
    if (out.SelfEsteem < -3 || out.SelfEsteem > 3)
        throw Engine::ConfigError(r.File() + ": field '" + r.Path() + ".SelfEsteem' must lie in -3..3");
}

void ReadConfig(const Engine::ConfigReader& r, TeamData& out) {
    r.Field("AssetName", out.AssetName_);
    r.Field("TeamID", out.TeamID);
    r.Field("Name", out.Name);
    r.Field("CoachFullName", out.CoachFullName);
    r.Optional("Logo", out.Logo);
    r.Optional("TeamBaseColor", out.TeamBaseColor);
    r.Field("BrawlingMoodFrequency", out.BrawlingMoodFrequency);
    r.Field("TeamPrestigeLevel", out.TeamPrestigeLevel);
    r.Field("Skaters", out.Skaters);
    // Only the number is checked here. That every role is filled is enforced at the match set-up,
    // on which Team::ByRole relies.
    if (out.Skaters.size() != 5)
        throw Engine::ConfigError(r.File() + ": team \"" + out.TeamID + "\" lists " +
                                  std::to_string(out.Skaters.size()) +
                                  " skaters; a team has five (one JAMMER, PIVOT, FIRST, SECOND, THIRD)");
}

void ReadConfig(const Engine::ConfigReader& r, League& out) {
    r.Field("Teams", out.Teams);
    if (out.Teams.size() < 2)
        throw Engine::ConfigError(r.File() + ": a league needs the home team and at least one other");
    std::set<std::string> ids;
    // insert reports false in second when the id is already in the set. Ids must be unique because
    // GetTeamByID returns the first match, which would hide a later team with the same id.
    for (const TeamData& t : out.Teams)
        if (!ids.insert(t.TeamID).second)
            throw Engine::ConfigError(r.File() + ": team id \"" + t.TeamID + "\" is used twice");
}

} // namespace SF
