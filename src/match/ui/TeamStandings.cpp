// See TeamStandings.h.
#include "match/ui/TeamStandings.h"

#include <algorithm>
#include <cstdlib>

#include "app/audio/SFAudioManager.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "dialogue/NodeTexts.h"
#include "dialogue/References.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/toolkit/TTMixer.h"
#include "match/ui/MatchLeague.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"
#include "story/LeagueTeam.h"
#include "story/NPC.h"
#include "story/StoryAssets.h"

namespace SF {

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
namespace S = MatchStyle;

// A local static is created on first use, so it is ready however early another object asks for it.
// Awake sets it, OnDestroy clears it and I() reads it; being a Ref, it does not own the component.
Engine::Ref<TeamStandings>& Instance() {
    static Engine::Ref<TeamStandings> instance;
    return instance;
}

// Skips a label that isn't there and one that already has this text, so Fill can run on every
// opening and on a panel that lacks some labels.
void SetText(const Engine::Ref<Engine::WorldText>& label, const std::string& text) {
    if (Engine::WorldText* t = label.Get(); t && t->text() != text) t->SetText(text);
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

// Vido's full name with his nickname, or the home team's coach without a story.
std::string CoachName(const LeagueTeam& home) {
    // There are three ways to reach the coach's name below: no Vido, no name set in his asset, or
    // a dialogue node that yields no text. The node is read with assignments ignored, as this is
    // only a lookup for display.
    if (NPC* vido = NPC::Vido(); vido && !vido->Asset().FullNameAndNick.empty()) {
        KX::Loquent::DialogueReference reference = DialogueByName(vido->Asset().FullNameAndNick);
        if (auto text = KX::Loquent::NodeTexts::GetNodeText(
                reference, KX::Loquent::StringParserMode::IgnoreAssignments, false))
            return *text;
    }
    return home.Asset().CoachFullName;
}

} // namespace

// Home and the next adversary are recognised by address and have fixed colours. Any other team
// gets one from an FNV-1a hash of its id, so it keeps the same colour from one opening to the next
// without storing it. Two teams can share a colour, and a team's colour changes when it becomes
// the next adversary.
Engine::Color TeamColour(const LeagueTeam& team) {
    if (&team == MatchLeague::Current().Home()) return S::Home;
    if (&team == MatchLeague::Current().NextAdversary()) return S::Away;
    unsigned h = 2166136261u;
    // Read as unsigned char so that bytes above 127 don't turn negative before the XOR. The
    // multiplication is meant to wrap.
    for (unsigned char ch : team.TeamID())
        h = (h ^ ch) * 16777619u;
    static constexpr Engine::Color kOthers[] = {S::Hex(0x6BAE5E), S::Hex(0x8A6AD0), S::Hex(0xD9862B),
                                                S::Hex(0x2F9E8C), S::Hex(0xC9A227), S::Hex(0xE8577E)};
    // The 6 is the number of colours in kOthers; change both together.
    return kOthers[h % 6];
}

TeamStandings* TeamStandings::I() {
    return Instance().Get();
}

void TeamStandings::Awake() {
    // A second instance destroys its own object and returns before the base class's Awake, so the
    // first one stays registered.
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("TeamStandings DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    TeamStandingsServices::Awake();
}

void TeamStandings::OnDestroy() {
    // A destroyed duplicate gets here too, and must not clear the entry of the instance that is
    // still in use.
    if (Instance().Get() == this) Instance() = {};
}

// ---- the adversary

int TeamStandings::AdversaryScore(int homePrestige, int otherPrestige, int playsAgainstIt) {
    // A team not yet played starts at 20, one played once at 0, twice at -10, and each point of
    // prestige difference takes off 1. With home at 5 and the other at 6 that gives 19, -1 and
    // -11, so a fresh opponent usually beats a closer match already played.
    int score =
        (playsAgainstIt == 0 ? 10 : -10 * playsAgainstIt) + 10 - std::abs(otherPrestige - homePrestige);
    // Keeps a home team below 8 away from the top tier while others are left: home at 7 against a
    // new team at 8 scores 19 - 1000 = -981. The limit is the one SplitTiers uses.
    if (homePrestige < 8 && otherPrestige >= 8) score -= 1000;
    return score;
}

// Counts the home team's records that name the other team as Away; a record with it as Home does
// not count.
int TeamStandings::NumberOfPlays(const LeagueTeam& home, const std::string& teamId) {
    return static_cast<int>(
        std::count_if(home.PlayedWith.begin(), home.PlayedWith.end(),
                      [&](const DramaturgTypes::MatchResult& r) { return r.Away == teamId; }));
}

LeagueTeam* TeamStandings::ChooseNextAdversary(MatchLeague& league, LeagueTeam& home) {
    league.SortByPrestige();
    const int p = home.TeamPrestigeLevel;
    LeagueTeam* choice = nullptr;
    int best = 0;
    for (LeagueTeam* t : league.Teams()) {
        if (t == &home) continue;
        const int score = AdversaryScore(p, t->TeamPrestigeLevel, NumberOfPlays(home, t->TeamID()));
        // `!choice` takes the first candidate whatever its score, so even -981 can win if nothing
        // better follows. The strict comparison leaves ties to the team that comes first after the
        // sort. With no other team in the league the choice stays null, and null is stored.
        if (!choice || score > best) {
            choice = t;
            best = score;
        }
    }
    league.SetNextAdversary(choice);
    return choice;
}

void TeamStandings::SetNextAdversary(TeamServices& home) {
    MatchLeague& league = MatchLeague::Current();
    for (LeagueTeam* t : league.Teams())
        if (&t->ForShell() == &home) {
            // The return has to follow at once: ChooseNextAdversary sorts the league that this
            // loop is walking through.
            ChooseNextAdversary(league, *t);
            return;
        }
    Engine::Log::Warning(
        "TeamStandings: the home team is not in the league; the next adversary is unchanged");
}

TeamServices* TeamStandings::GetNextAdversary() {
    LeagueTeam* next = MatchLeague::Current().NextAdversary();
    return next ? &next->ForShell() : nullptr;
}

// ---- the panel

void TeamStandings::OpenStandings() {
    TransitionManager* transitions = TransitionManager::I();
    if ((transitions && transitions->Transitioning) || showing) return;
    DramaturgServices* director = DramaturgServices::I();
    SettingsManager* settings = SettingsManager::I();
    // Outside a match the settings can forbid opening the panel; during a match that flag is
    // ignored. If either service is missing, nothing is forbidden.
    if (director && director->CurrentFocusedScene != DramaturgTypes::FocusedScene::MATCH && settings &&
        settings->InhibitSettings)
        return;
    // Set before anything else is changed, so a second call returns early. That keeps the muffled
    // music and the open-panel count in step with CloseStandings, which undoes each of them once.
    showing = true;
    BW::TT::MusicMuffled();
    SFAudioManager::Play("WIND_BARRIER_SHORT", false);
    SFAudioManager::Play("ROLLS_2", false);
    if (transitions) transitions->NumberOfOpenPanelsAdd();
    // Filled while still hidden, so the previous opening's texts don't show first.
    Fill();
    SetShown(StandingsPanel, true);
}

// Above 7 is the top tier, the rest the bottom. The sort is stable, so equal teams keep their
// league order: prestiges 9, 7, 8, 7 give 9, 8 and 7, 7.
TeamStandings::Tiers TeamStandings::SplitTiers(const MatchLeague& league) {
    Tiers tiers;
    for (LeagueTeam* t : league.Teams())
        (t->TeamPrestigeLevel > 7 ? tiers.Top : tiers.Bottom).push_back(t);
    auto byPrestige = [](const LeagueTeam* a, const LeagueTeam* b) {
        return a->TeamPrestigeLevel > b->TeamPrestigeLevel;
    };
    std::stable_sort(tiers.Top.begin(), tiers.Top.end(), byPrestige);
    std::stable_sort(tiers.Bottom.begin(), tiers.Bottom.end(), byPrestige);
    return tiers;
}

// Works without a home team or a next adversary: their texts become empty, while the tiers are
// still filled.
void TeamStandings::Fill() {
    MatchLeague& league = MatchLeague::Current();
    LeagueTeam* home = league.Home();
    SetText(StandingsYourTitle, MatchText::T("STANDINGS_YOUR"));
    SetText(StandingsYourTeam, home ? home->Name : "");
    SetText(StandingsYourCoachTitle, MatchText::T("STANDINGS_YOUR_COACH"));
    SetText(StandingsYourCoach, home ? CoachName(*home) : "");
    SetText(StandingsBottomTierTitle, MatchText::T("STANDINGS_BOTTOM_TIER"));
    SetText(StandingsTopTierTitle, MatchText::T("STANDINGS_TOP_TIER"));
    SetText(StandingsYourPrestigeTitle, MatchText::T("STANDINGS_YOUR_PRESTIGE"));
    SetText(StandingsYourPrestige, home ? MatchText::Str(home->TeamPrestigeLevel) : "");
    SetText(StandingsCoachBonusTitle, MatchText::T("GOOD_COACH_LABEL"));
    SetText(StandingsCoachBonus,
            MatchText::T(LoqVar::MATCH_LOW_HIGH_ENERGY_CONSUMPTION.Get() ? "GOOD_COACH_HAS"
                                                                         : "GOOD_COACH_HAS_NOT"));
    SetText(StandingsNextMatchTitle, MatchText::T("STANDINGS_NEXT_MATCH"));
    LeagueTeam* next = league.NextAdversary();
    SetText(StandingsNextMatch, next ? next->Name : "");
    if (Engine::SpriteRenderer* logo = NextMatchWithLogo.Get()) {
        logo->sprite = "match/team_badge";
        if (next) logo->color = TeamColour(*next);
    }
    SetText(StandingsResultsTitle, MatchText::T("STANDINGS_RESULTS"));
    SetText(StandingsCloseLabel, MatchText::T("CLOSE"));

    // The latest results, newest first; rows not filled keep what they showed.
    if (!home || home->PlayedWith.empty()) {
        SetText(NoMatchesYet, MatchText::T("NO_MATCHES_YET"));
    } else {
        SetText(NoMatchesYet, "");
        const auto& results = home->PlayedWith;
        for (int k = 0; k < kResultRows && k < static_cast<int>(results.size()); ++k) {
            // Counts back from the end, where the latest result is: with 7 results, k = 0 reads
            // index 6. The loop stops at the size, so the unsigned subtraction can't wrap.
            const DramaturgTypes::MatchResult& r = results[results.size() - 1 - static_cast<std::size_t>(k)];
            ResultRow& row = StandingsResults[static_cast<std::size_t>(k)];
            SetShown(row.row, true);
            SetShown(row.secondMarker, true);
            SetShown(row.thirdMarker, false);
            // A team gone from the league shows its stored id.
            const LeagueTeam* h = league.ById(r.Home);
            const LeagueTeam* a = league.ById(r.Away);
            SetText(row.homeName, h ? h->Name : r.Home);
            SetText(row.homeScore, MatchText::Str(r.HomeScore));
            SetText(row.awayName, a ? a->Name : r.Away);
            SetText(row.awayScore, MatchText::Str(r.AwayScore));
            if (Engine::SpriteRenderer* logo = row.logo.Get()) {
                logo->sprite = "match/team_badge";
                // The badge stands for the away team; grey marks one that is no longer in the
                // league.
                logo->color = a ? TeamColour(*a) : S::Gray;
            }
        }
    }

    // The tiers, each in falling prestige; the rows appear one after another.
    const Tiers tiers = SplitTiers(league);
    const std::vector<LeagueTeam*>& top = tiers.Top;
    const std::vector<LeagueTeam*>& bottom = tiers.Bottom;
    // Shared by both calls of fillTier, so the bottom tier carries on where the top one stopped:
    // with three top teams, their rows appear at 0, 0.05 and 0.1 and the first bottom row at 0.15.
    // Unused rows add no delay.
    float delay = 0;
    auto fillTier = [&](std::array<TierRow, kTierRows>& rows, const std::vector<LeagueTeam*>& teams) {
        for (int k = 0; k < kTierRows; ++k) {
            TierRow& row = rows[static_cast<std::size_t>(k)];
            if (k >= static_cast<int>(teams.size())) {
                SetShown(row.row, false);
                continue;
            }
            const LeagueTeam& t = *teams[static_cast<std::size_t>(k)];
            // Hidden even if it was visible from the last opening, so that the delayed call below
            // can bring it in again.
            SetShown(row.row, false);
            SetText(row.name, t.Name);
            SetText(row.prestige, MatchText::Str(t.TeamPrestigeLevel));
            if (Engine::SpriteRenderer* logo = row.logo.Get()) {
                logo->sprite = "match/team_badge";
                logo->color = TeamColour(t);
            }
            if (Engine::WorldText* name = row.name.Get()) name->color = &t == home ? S::Accent : S::Ink;
            // The callback keeps its own copy of the Ref, because it runs after fillTier and its
            // references are gone.
            Engine::Ref<Engine::GameObject> object = row.row;
            Engine::Tweens()
                .DelayedCall(delay,
                             [object] {
                                 if (Engine::GameObject* o = object.Get()) o->SetActive(true);
                             })
                .SetTarget(InstanceId());
            delay += 0.05f;
        }
    };
    fillTier(StandingsTierTop, top);
    fillTier(StandingsTierBottom, bottom);
}

void TeamStandings::CloseStandings() {
    if (!showing) return;
    showing = false;
    BW::TT::MusicDefault();
    TransitionManager* transitions = TransitionManager::I();
    if (transitions) transitions->NumberOfOpenPanelsDecrease();
    Engine::Ref<TeamStandings> self(this);
    // May run later, from the transition, so it looks the panel up again and stops if it is gone.
    // If the standings were reopened in the meantime, `showing` is true again and the panel stays
    // visible; CallbackOnClose runs in both cases.
    auto hide = [self] {
        TeamStandings* s = self.Get();
        if (!s) return;
        if (!s->showing) SetShown(s->StandingsPanel, false);
        if (s->CallbackOnClose) s->CallbackOnClose();
    };
    // An overlay already running would drop this one's callback: then the panel closes at once.
    if (transitions && !transitions->showingAfterBlack)
        transitions->ShowAfterBlack(std::move(hide), false, TransitionManager::BackgroundObject::SHOW, true,
                                    0.3f);
    else
        hide();
}

} // namespace SF
