#include "story/Story.h"

#include "app/Hooks.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "story/Dramaturg.h"
#include "story/MatchResults.h"
#include "story/StoryOutcomeManager.h"

namespace SF {

void MakeStory() {
    if (!StoryOutcomeServices::I())
        Engine::GameObject::Create("StoryOutcomeManager")->AddComponent<StoryOutcomeManager>();
    if (!DramaturgServices::I()) Engine::GameObject::Create("Dramaturg")->AddComponent<Dramaturg>();
}

void UseStory() {
    AppHooks& hooks = Hooks();
    hooks.MakeStory = [] { MakeStory(); };
    hooks.MatchEnded = [](DramaturgTypes::MatchResult& result, int homeScore, int awayScore,
                          TeamServices& home, TeamServices& away) {
        LeagueTeam* homeTeam = LeagueTeam::FromShell(&home);
        LeagueTeam* awayTeam = LeagueTeam::FromShell(&away);
        if (!homeTeam || !awayTeam) {
            Engine::Log::Error(
                "MatchEnded: a team of the match is not one of the story's; the result is not booked");
            return;
        }
        DramaturgTypes::MatchEnded(result, homeScore, awayScore, *homeTeam, *awayTeam);
    };
}

} // namespace SF
