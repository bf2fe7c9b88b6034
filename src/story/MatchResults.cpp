/*
 * Books a finished match into both teams and writes entries into the coach's diary. MatchEnded
 * fills the record, hands it to the teams, then scores, shifts prestige and adds a diary entry
 * according to HomeResult. Each entry takes a snapshot of the score manager's totals, so the order
 * of scoring and writing decides what it shows. The diary code also passes an achievement id to
 * the platform hook. Score manager, director and hooks are optional, and a missing one skips just
 * its own part.
 */
#include "story/MatchResults.h"

#include "app/Hooks.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "story/Hooks.h"
#include "story/LeagueTeam.h"
#include "story/StoryOutcomeManager.h"

namespace SF::DramaturgTypes {
namespace {

namespace LoqVar = KX::Loquent::LoqVar;

// Blank or empty input gives an empty string. Once a first non-blank character is found, a last
// one must exist too, so the second search needs no check.
std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Passes false for checkExisting, so a second win against the same team gets its own entry instead
// of being merged with the first.
void DiaryEntry(const char* description, const char* image, const char* plot, const char* platformId,
                const LeagueTeam& away, int homeScore, int awayScore) {
    AddIfMissing(BW::I18n::T(description, away.Name), image, BW::I18n::T(plot, homeScore, awayScore), false,
                 SFAchievementType::MATCH, platformId);
}

} // namespace

MatchResultType HomeResult(const MatchResult& result) {
    if (result.HomeScore > result.AwayScore) return MatchResultType::WON;
    if (result.HomeScore < result.AwayScore) return MatchResultType::LOST;
    return MatchResultType::DRAW;
}

void MatchEnded(MatchResult& result, int homeScore, int awayScore, LeagueTeam& home, LeagueTeam& away) {
    // Without match services there is no training check and no hook call, but the match is still
    // booked.
    if (MatchManagerServices* match = MatchManagerServices::I()) {
        if (match->IsTraining) return;
        if (auto& clear = TheStoryHooks().ClearJamFiveSecs) clear();
    }
    home.MatchNumber += 1;
    away.MatchNumber += 1;
    result.Home = home.TeamID();
    result.Away = away.TeamID();
    result.HomeScore = homeScore;
    result.AwayScore = awayScore;
    // The record must be complete before this point, since both teams receive it as it stands now.
    home.PlayedWith.push_back(result);
    away.PlayedWith.push_back(result);

    StoryOutcomeManager* score = StoryOutcomeManager::I();
    auto opportunity = [score](int power) {
        if (score) score->CreateOpportunity(OpportuniyHitEvent::MATCH_RESULTS, power);
    };
    auto hit = [score](int power) {
        if (score) score->DidHit(OpportuniyHitEvent::MATCH_RESULTS, power);
    };
    switch (HomeResult(result)) {
    case MatchResultType::WON:
        opportunity(3);
        home.TeamPrestigeLevel += 1;
        away.TeamPrestigeLevel -= 1;
        // The entry records the totals with the opportunity and without the hit.
        DiaryEntry("MATCH_WON_ACHIEVED", "WonIcon", "MATCH_WON_ACHIEVED_PLOT", "MATCH_WON", away, homeScore,
                   awayScore);
        hit(3);
        break;
    case MatchResultType::DRAW:
        // Unlike a win, the hit comes before the entry here, so the entry's totals already include
        // this match's 1 out of 3.
        opportunity(3);
        hit(1);
        DiaryEntry("MATCH_DRAW_ACHIEVED", "DrawIcon", "MATCH_DRAW_ACHIEVED_PLOT", "MATCH_DRAW", away,
                   homeScore, awayScore);
        break;
    case MatchResultType::LOST: {
        // Read before the opportunity is created, so this match cannot influence its own weight:
        // level 1 gives 4, level 2 gives 3.
        const int level = score ? score->GetLevelNormalized_0_6() : 6;
        opportunity(level < 2 ? 4 : 3);
        home.TeamPrestigeLevel -= 1;
        away.TeamPrestigeLevel += 1;
        DiaryEntry("MATCH_LOST_ACHIEVED", "LostIcon", "MATCH_LOST_ACHIEVED_PLOT", "MATCH_LOST", away,
                   homeScore, awayScore);
        break;
    }
    }
}

// The returned reference points into the vector and may dangle after the next append.
SFAchievement& AddIfMissing(std::vector<SFAchievement>& diary, const std::string& description,
                            const std::string& image, const std::string& plot, bool checkExisting,
                            SFAchievementType type, std::string_view consoleAchievementID) {
    if (checkExisting) {
        for (SFAchievement& entry : diary) {
            if (entry.Description != description) continue;
            // An existing plot is kept. Returning here also skips the unlock and leaves
            // ACHIEVEMENT_ID set.
            if (entry.Plot.empty()) entry.Plot = plot;
            return entry;
        }
    }
    SFAchievement entry;
    entry.Plot = plot;
    entry.Image = image;
    entry.Description = description;
    if (StoryOutcomeManager* score = StoryOutcomeManager::I()) {
        entry.Hits = score->Hits();
        entry.Opportunities = score->Opportunities();
    }
    entry.Type = type;
    diary.push_back(std::move(entry));

    std::string platformId(consoleAchievementID);
    // An explicit id wins, and a scripted one then stays set for a later entry. A scripted id of
    // blanks alone is cleared but trims to nothing, so no unlock follows.
    if (platformId.empty()) {
        const std::string scripted = LoqVar::ACHIEVEMENT_ID.Get();
        if (!scripted.empty()) {
            platformId = Trimmed(scripted);
            LoqVar::ACHIEVEMENT_ID.Set("");
        }
    }
    if (!platformId.empty())
        if (auto& unlock = TheStoryHooks().UnlockAchievement) unlock(platformId);
    return diary.back();
}

SFAchievement* AddIfMissing(const std::string& description, const std::string& image, const std::string& plot,
                            bool checkExisting, SFAchievementType type,
                            std::string_view consoleAchievementID) {
    DramaturgServices* director = DramaturgServices::I();
    if (!director) return nullptr;
    return &AddIfMissing(director->Achievements, description, image, plot, checkExisting, type,
                         consoleAchievementID);
}

} // namespace SF::DramaturgTypes
