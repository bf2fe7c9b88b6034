// See MatchLeague.h.
#include "match/ui/MatchLeague.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "dialogue/NodeTexts.h"
#include "dialogue/References.h"
#include "engine/ConfigAssets.h"
#include "engine/Log.h"
#include "story/NPC.h"
#include "story/StoryAssets.h"
#include "story/StoryRun.h"
#include "story/StoryTypes.h"

namespace SF {

// The configured league of the run: the rosters of config/match_teams.json, and (without a
// story) records made from them.
struct MatchLeague::Configured {
    League rosters;
    // Set before the read, so a failed read is not tried again and leaves the rosters and the
    // records empty.
    bool loaded = false;
    // What the failed read reported; empty after a good one. SidesForMatch refuses every match
    // while this holds text, with or without a story.
    std::string problem;
    // The records of the league played without a story.
    std::vector<TeamAsset> assets;
    std::vector<std::unique_ptr<LeagueTeam>> teams;
    // Not owned: it points at one of the records above and is null until SetNextAdversary is
    // called. Sorting moves the unique_ptrs, not the records, so the pointer survives it.
    LeagueTeam* next = nullptr;

    void Load() {
        if (loaded) return;
        loaded = true;
        try {
            rosters = Engine::LoadConfig<League>("match_teams");
        } catch (const std::exception& e) {
            problem = e.what();
            Engine::Log::Error(std::string("match: the league's rosters could not be read: ") + e.what());
            return;
        }
        // The records are made only after the last push_back, so the assets no longer move once a
        // LeagueTeam has been given one.
        assets.reserve(rosters.Teams.size());
        for (const TeamData& t : rosters.Teams) {
            TeamAsset a;
            a.Name = t.AssetName_;
            a.TeamID = t.TeamID;
            a.TeamName = t.Name;
            a.CoachFullName = t.CoachFullName;
            a.Logo = t.Logo;
            a.TeamBaseColor = t.TeamBaseColor;
            a.BrawlingMoodFrequency = t.BrawlingMoodFrequency;
            assets.push_back(std::move(a));
        }
        // Asset, record and roster share the index i. The prestige level is not among the fields
        // copied into the asset, so it goes from the roster straight to the record.
        for (std::size_t i = 0; i < assets.size(); ++i) {
            teams.push_back(std::make_unique<LeagueTeam>(assets[i]));
            teams.back()->TeamPrestigeLevel = rosters.Teams[i].TeamPrestigeLevel;
        }
    }
};

namespace {

// Creates and loads the league on first use. It hands out the unique_ptr itself so that
// ResetForTests can empty it; the next call then builds a new league and reads the file again.
std::unique_ptr<MatchLeague::Configured>& ConfiguredLeague() {
    static std::unique_ptr<MatchLeague::Configured> league;
    if (!league) league = std::make_unique<MatchLeague::Configured>();
    league->Load();
    return league;
}

// Asked afresh on every use, so the league switches between the configured one and the story's as
// soon as a run begins or ends.
StoryRun* Run() {
    return StoryRun::Current();
}

// A text of the dialogue project by reference ("Character Names/NICK_DERA"), or `fallback`.
std::string ReferenceText(const std::string& name, const std::string& fallback) {
    if (name.empty()) return fallback;
    KX::Loquent::DialogueReference reference = DialogueByName(name);
    return KX::Loquent::NodeTexts::GetNodeText(reference, KX::Loquent::StringParserMode::IgnoreAssignments,
                                               false)
        .value_or(fallback);
}

// The story character a configured roster names: by id, else by asset name (the house calls
// Vira "Zaze").
NPC* CharacterFor(const std::string& id) {
    // Null without a story, which makes RosterFor leave the configured skaters as they are.
    if (id.empty() || !Run()) return nullptr;
    if (NPC* npc = NPC::FindNPCFromName(id, true)) return npc;
    for (const auto& npc : Run()->NPCs)
        if (EqualsIgnoreCase(npc->AssetName(), id)) return npc.get();
    return nullptr;
}

} // namespace

MatchLeague& MatchLeague::Current() {
    static MatchLeague league;
    return league;
}

void MatchLeague::ResetForTests() {
    // Destroys the configured records too, so pointers got earlier from Teams, Home or
    // NextAdversary must not be used after this.
    ConfiguredLeague().reset();
}

bool MatchLeague::FromStory() const {
    return Run() != nullptr;
}

std::vector<LeagueTeam*> MatchLeague::Teams() const {
    std::vector<LeagueTeam*> out;
    // Both branches are lvalues of one type, so this binds to the live list and copies nothing.
    const auto& teams = Run() ? Run()->AllTeams : ConfiguredLeague()->teams;
    out.reserve(teams.size());
    for (const auto& t : teams)
        out.push_back(t.get());
    return out;
}

void MatchLeague::SortByPrestige() {
    // Sorts the owning list itself, lowest TeamPrestigeLevel first (1 before 2). Pointers to the
    // teams stay valid, but an index into an earlier Teams() result no longer matches.
    auto& teams = Run() ? Run()->AllTeams : ConfiguredLeague()->teams;
    // Not a stable sort, as the league's own: teams of equal prestige keep no promised order.
    std::sort(teams.begin(), teams.end(),
              [](const std::unique_ptr<LeagueTeam>& a, const std::unique_ptr<LeagueTeam>& b) {
                  return a->TeamPrestigeLevel < b->TeamPrestigeLevel;
              });
}

LeagueTeam* MatchLeague::Home() const {
    // HomeData stands in while the run has no HomeTeam; the result is null when neither is set.
    if (StoryRun* run = Run()) return run->HomeTeam ? run->HomeTeam : run->HomeData;
    auto& teams = ConfiguredLeague()->teams;
    for (const auto& t : teams)
        if (t->TeamID() == ConfiguredLeague()->rosters.Teams.front().TeamID) return t.get();
    return nullptr;
}

LeagueTeam* MatchLeague::ById(std::string_view id) const {
    for (LeagueTeam* t : Teams())
        if (t->TeamID() == id) return t;
    return nullptr;
}

LeagueTeam* MatchLeague::NextAdversary() const {
    if (StoryRun* run = Run()) return run->AwayTeam;
    return ConfiguredLeague()->next;
}

void MatchLeague::SetNextAdversary(LeagueTeam* team) {
    // One setter for both leagues: the story's adversary is changed through LeagueTeam, the
    // configured one is only remembered here.
    if (Run())
        LeagueTeam::SetAway(team);
    else
        ConfiguredLeague()->next = team;
}

// Builds the copy handed to the simulation: a configured roster is chosen first, then the record's
// identity and standing are laid over it, then the story's characters over the skaters. The
// rosters themselves are not changed.
TeamData MatchLeague::RosterFor(const LeagueTeam& team) const {
    const League& rosters = ConfiguredLeague()->rosters;
    TeamData out;
    if (rosters.Teams.empty()) return out;
    const TeamData* source = nullptr;
    // There is no break, so if two rosters share an id the later one is taken.
    for (const TeamData& t : rosters.Teams)
        if (t.TeamID == team.TeamID()) source = &t;
    // A home team with an unlisted id takes the first roster; without this step it would be given
    // a rival's.
    if (!source && &team == Home()) source = &rosters.Teams.front();
    if (!source) {
        // A rival the rosters do not list: a rival roster by its place among the rivals, in the
        // authored order (the league's list is sorted in place, the assets are not).
        int place = 0;
        if (StoryRun* run = Run()) {
            const auto& assets = run->Assets().Teams;
            const std::string& home = run->Assets().HomeTeam;
            for (const TeamAsset& a : assets) {
                // Counts the rivals authored before this team, matching by the asset's address.
                // Without a story the place stays 0.
                if (&a == &team.Asset()) break;
                if (a.Name != home) ++place;
            }
        }
        const int rivals = static_cast<int>(rosters.Teams.size()) - 1;
        // Index 0 is the home roster, so rivals wrap over the rest. With four rosters (three
        // rivals), places 0, 1, 2 take indices 1, 2, 3 and place 3 takes 1 again. A single roster
        // serves everyone, which also avoids a modulo by zero.
        source = rivals > 0 ? &rosters.Teams[static_cast<std::size_t>(1 + place % rivals)]
                            : &rosters.Teams.front();
    }
    out = *source;
    out.AssetName_ = team.Asset().Name;
    out.TeamID = team.TeamID();
    out.Name = team.Name;
    // These optional values replace the roster's only when the asset has them, so an unset one
    // does not blank the logo, colour, coach or brawling frequency.
    if (!team.Asset().CoachFullName.empty()) out.CoachFullName = team.Asset().CoachFullName;
    if (!team.Asset().Logo.empty()) out.Logo = team.Asset().Logo;
    if (!team.Asset().TeamBaseColor.empty()) out.TeamBaseColor = team.Asset().TeamBaseColor;
    if (team.Asset().BrawlingMoodFrequency > 0)
        out.BrawlingMoodFrequency = team.Asset().BrawlingMoodFrequency;
    out.TeamPrestigeLevel = team.TeamPrestigeLevel;
    out.MatchNumber = team.MatchNumber;
    out.PointsDelta = team.PointsDelta;
    out.PlayedWith = team.PlayedWith;
    // Runs for the home and the away side alike; a skater without a story character keeps the
    // configured values.
    for (SkaterConfig& s : out.Skaters) {
        NPC* npc = CharacterFor(s.CharacterID);
        if (!npc) continue;
        s.CharacterID = npc->ID();
        s.ShortName = npc->ShortNameText();
        // The roster's own nick is the fallback when the reference is empty or gives no text.
        s.Nick = ReferenceText(npc->Asset().Nick, s.Nick);
        s.Nickname = s.Nick;
        s.SelfEsteem = static_cast<int>(npc->Mind.SelfEsteem);
    }
    return out;
}

std::optional<MatchSides> MatchLeague::SidesForMatch(std::string* why) const {
    // Logs the reason before moving the text into `why`, which may be null.
    auto fail = [why](std::string text) -> std::optional<MatchSides> {
        Engine::Log::Error("match: " + text);
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    // Checked with a story as well, since the rosters come from this file in both cases.
    if (!ConfiguredLeague()->problem.empty())
        return fail("config/match_teams.json could not be read (" + ConfiguredLeague()->problem + ")");
    LeagueTeam* home = Home();
    if (!home) return fail("the league has no home team");
    LeagueTeam* away = NextAdversary();
    if (!away || away == home)
        return fail(fmt::format("the league has no adversary for {} (it needs a team besides the home team)",
                                home->Name));
    MatchSides sides;
    sides.Home = RosterFor(*home);
    sides.Away = RosterFor(*away);
    // The sides are copies, while these point at the league's live records.
    sides.HomeRecord = home;
    sides.AwayRecord = away;
    if (sides.Home.Skaters.size() != 5 || sides.Away.Skaters.size() != 5)
        return fail("a roster of config/match_teams.json does not have five skaters");
    return sides;
}

std::array<NPC*, 5> MatchLeague::Athletes() {
    // Gives five null pointers, not a shorter array, so callers must test each entry.
    if (!Run()) return {};
    return {NPC::Dera(), NPC::Zarezu(), NPC::Vira(), NPC::Duvodo(), NPC::Zidevize()};
}

} // namespace SF
