// The records DramaturgTypes declares for the rest of the game: a finished match booked into the
// teams' records, the prestige and the coach's score (MatchResult.MatchEnded), and the entries of
// the coach's diary (SFAchievement.AddIfMissing).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "story/StoryTypes.h"

namespace SF {

class LeagueTeam;

namespace DramaturgTypes {

// WON when the home score is higher, LOST when lower, DRAW when equal.
MatchResultType HomeResult(const MatchResult& result);

// Called on a fresh record at the end of a match (the match-day flow then writes MATCH_RESULT
// and MATCH_NUMBER). Nothing happens for a training match. Otherwise: both match numbers +1, the
// record filled and added to both teams' results, and by the home result:
//   WON   opportunity MATCH_RESULTS 3, the diary entry, then hit 3; prestige home +1, away -1
//   DRAW  opportunity 3 and hit 1, then the diary entry; prestige unchanged
//   LOST  opportunity 4 when the outcome level was below 2, else 3; no hit; home -1, away +1
void MatchEnded(MatchResult& result, int homeScore, int awayScore, LeagueTeam& home, LeagueTeam& away);

// SFAchievement.AddIfMissing on the director's diary. With checkExisting, an entry with the same
// description gets the plot when it has none and is returned. Otherwise a new entry with the
// coach's current totals is appended; the platform achievement id (consoleAchievementID, else
// ACHIEVEMENT_ID trimmed, which is then cleared) is handed to the platform. Null without a director.
SFAchievement* AddIfMissing(const std::string& description, const std::string& image, const std::string& plot,
                            bool checkExisting, SFAchievementType type,
                            std::string_view consoleAchievementID);
// The same on a given diary.
SFAchievement& AddIfMissing(std::vector<SFAchievement>& diary, const std::string& description,
                            const std::string& image, const std::string& plot, bool checkExisting,
                            SFAchievementType type, std::string_view consoleAchievementID);

} // namespace DramaturgTypes
} // namespace SF
