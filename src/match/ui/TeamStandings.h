// The league standings and the next adversary. The adversary rule: walk the league sorted by
// prestige (ascending, in place); every team but the home one scores
// (n == 0 ? 10 : -10 n) + 10 - |Q - P| with n the home team's earlier matches against it, Q its
// prestige and P the home team's, less 1000 for a top-tier team (prestige 8 or more) while the
// home team is below 8; the first team walked is taken, a later one only with a strictly greater
// score. The standings panel: the home team, coach and prestige, the good-coach bonus, the next
// match, the latest three results (newest first) and the teams in a top tier (prestige above 7)
// and a bottom tier, each in falling prestige.
//
// A result against a team the league no longer has shows the stored id instead of a name (a save
// from an older league must not stop the panel).
//
//   TeamStandings          the rule, the panel's filling, opening and closing
//   BuildStandingsPanel    the panel's objects (TeamStandingsLayout.cpp)
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "app/Hooks.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace SF {

class LeagueTeam;
class MatchLeague;

class TeamStandings final : public TeamStandingsServices {
  public:
    static constexpr int kTierRows = 6;
    static constexpr int kResultRows = 3;

    static TeamStandings* I();

    // The adversary rule's score of one team.
    static int AdversaryScore(int homePrestige, int otherPrestige, int playsAgainstIt);
    // Chooses and stores the next adversary of `home` in `league` (none when it has no other team).
    static LeagueTeam* ChooseNextAdversary(MatchLeague& league, LeagueTeam& home);
    // The top tier (prestige above 7) and the bottom one, each in falling prestige.
    struct Tiers {
        std::vector<LeagueTeam*> Top, Bottom;
    };
    static Tiers SplitTiers(const MatchLeague& league);
    // Earlier matches of `home` against the team of that id.
    static int NumberOfPlays(const LeagueTeam& home, const std::string& teamId);

    void SetNextAdversary(TeamServices& home) override;
    TeamServices* GetNextAdversary() override;

    void OpenStandings();
    void CloseStandings();
    bool Showing() const { return showing; }

    // Run after the panel closed (not cleared: the match-day flow sets it before each opening).
    std::function<void()> CallbackOnClose;
    bool showing = false;

    // ---- parts (set by the layout)
    struct TierRow {
        Engine::Ref<Engine::GameObject> row;
        Engine::Ref<Engine::WorldText> name, prestige;
        Engine::Ref<Engine::SpriteRenderer> logo;
    };
    struct ResultRow {
        Engine::Ref<Engine::GameObject> row;
        Engine::Ref<Engine::WorldText> homeName, homeScore, awayName, awayScore;
        Engine::Ref<Engine::SpriteRenderer> logo;
        Engine::Ref<Engine::GameObject> secondMarker, thirdMarker;
    };
    Engine::Ref<Engine::GameObject> StandingsPanel;
    Engine::Ref<Engine::WorldText> StandingsYourTitle, StandingsYourTeam, StandingsYourCoachTitle,
        StandingsYourCoach, StandingsCoachBonusTitle, StandingsCoachBonus, StandingsYourPrestigeTitle,
        StandingsYourPrestige, StandingsNextMatchTitle, StandingsNextMatch, StandingsResultsTitle,
        NoMatchesYet, StandingsBottomTierTitle, StandingsTopTierTitle;
    Engine::Ref<Engine::SpriteRenderer> NextMatchWithLogo;
    std::array<TierRow, kTierRows> StandingsTierTop, StandingsTierBottom;
    std::array<ResultRow, kResultRows> StandingsResults;
    Engine::Ref<SpriteButton> CloseButton;
    Engine::Ref<Engine::WorldText> StandingsCloseLabel;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Fill();
};

// The standings panel under `parent`, with the component on it.
TeamStandings& BuildStandingsPanel(Engine::GameObject& parent);

// The tint of a team's badge: home and away in their kit colours, the others from their id.
Engine::Color TeamColour(const LeagueTeam& team);

} // namespace SF
