/*
 * Connects the shell to the story by filling its hooks: one creates the two managers on demand,
 * another turns the shell's teams into league teams before a result is booked.
 */
#include "story/Story.h"

#include "app/Hooks.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "story/Dramaturg.h"
#include "story/MatchResults.h"
#include "story/StoryDebugManager.h"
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
    if constexpr (!Engine::Platform::Production()) {
        // Development builds: every story scene carries the story's debug panel (once, however
        // often this is called before the hooks are emptied).
        if (!hooks.StoryDebugSpeedUp)
            hooks.SceneParts.push_back([](const std::string&) { BuildStoryDebugPanel(); });
        // Must come after the check above: a filled StoryDebugSpeedUp marks the panel as already
        // added, so setting it first would keep the panel out of every scene.
        hooks.StoryDebugSpeedUp = [] { return StoryDebugManager::DoSpeedUp; };
    }
    hooks.MatchEnded = [](DramaturgTypes::MatchResult& result, int homeScore, int awayScore,
                          TeamServices& home, TeamServices& away) {
        LeagueTeam* homeTeam = LeagueTeam::FromShell(&home);
        LeagueTeam* awayTeam = LeagueTeam::FromShell(&away);
        // Both pointers are dereferenced below, so one unknown team is enough to drop the whole
        // result.
        if (!homeTeam || !awayTeam) {
            Engine::Log::Error(
                "MatchEnded: a team of the match is not one of the story's; the result is not booked");
            return;
        }
        DramaturgTypes::MatchEnded(result, homeScore, awayScore, *homeTeam, *awayTeam);
    };
}

} // namespace SF
