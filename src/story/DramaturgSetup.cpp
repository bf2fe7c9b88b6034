// DoSetup: once per game root, in the first frame of the first scene other than the title, after
// the dialogue project loaded. A new game starts fresh characters, objects, minds and league in
// the phase "INTRO" (or a pending phase jump); a restore finishes what the save service began
// (the records are already back) and only recomputes what is not saved.
//
//   1  production switches; 2 the score's set-up; 3 run state (the reputation only for a new
//   game: a restore keeps the saved one); 4 the quests, one per enabled source; 5 the main cast;
//   6 the home team; 7 restore: the next adversary / new game: the whole new-game set-up;
//   8 the away team; 9 the world aligned; 10 restore: forget said messages and the last cover,
//   drop the pending jump, done; 11 new game: the phase (a jump, or INTRO); 12 shortcuts; 13 done.
#include <fmt/format.h>

#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/debug/Qologger.h"
#include "framework/toolkit/TTRandom.h"
#include "story/Dramaturg.h"
#include "story/Hooks.h"
#include "story/MentalStateChanger.h"
#include "story/StoryOutcomeManager.h"
#include "story/StoryShell.h"

namespace SF {
namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using KX::Debugging::Qologger;

// The objects a new game starts without.
constexpr const char* kAbsentAtStart[] = {"CAT", "FIRE_EXTINGUISHER", "FAKE_CAT", "TRAITOR_CONTRACT",
                                          "WINNING_CODE"};

void ChooseNextAdversary(StoryRun& run) {
    LeagueTeam* home = run.HomeTeam;
    if (!home) return;
    if (TeamStandingsServices* standings = TeamStandingsServices::I()) {
        standings->SetNextAdversary(home->ForShell());
        return;
    }
    // No league standings: the first team of the league that is not the home team.
    for (const auto& team : run.AllTeams)
        if (team.get() != home) {
            run.AwayTeam = team.get();
            return;
        }
}

LeagueTeam* NextAdversary(StoryRun& run) {
    if (TeamStandingsServices* standings = TeamStandingsServices::I())
        return LeagueTeam::FromShell(standings->GetNextAdversary());
    return run.AwayTeam;
}

} // namespace

void DramaturgConfig::DoSetup() {
    StoryShell& shell = Shell();
    const bool production = shell.Production();
    if (production) {
        DoDebugFlow = false;
        TickDebug = false;
    }
    LoqVar::DEBUG_IS_PRODUCTION.Set(production);
    StoryOutcomeManager* score = StoryOutcomeManager::I();
    if (score) score->DoSetup();

    CurrentStoryPhase.clear();
    CallbacksOnReveal.clear();
    LoqVar::QUEST_GLOBAL_FAILURE.Set(false);
    run_->comicsContentSeen.clear();
    if (!RestoringPersistence) run_->ReputationAsCoach = 50;

    CurrentQuest = nullptr;
    LatestCompletedQuest = nullptr; // it may be one of the quests rebuilt here
    AllPossibleQuests.clear();
    for (const DramaturgTypes::QuestContainer& source : AllQuestSources)
        if (source.Enabled) AllPossibleQuests.push_back(std::make_unique<Quest>(source.DialogueRef));

    run_->BindMainCast();
    LeagueTeam::SetHome(run_->HomeData);
    if (RestoringPersistence)
        ChooseNextAdversary(*run_);
    else
        SetupNewGame();
    LeagueTeam::SetAway(NextAdversary(*run_));
    AlignWorldAndLoquentVars();

    if (RestoringPersistence) {
        if (MessageFeed* feed = MessageFeed::I()) feed->ResetAlreadySaid();
        shell.ResetLastShown();
        JumpPhaseTo().clear();
        RestoringPersistence = false;
        return;
    }
    ApplyPhaseJump();
    if (FollowShortcutsInLoquent) {
        LoqVar::DEBUG_FOLLOW_SHORTCUTS.Set(true);
        Qologger::Log("DEBUG", "Loquent shortcuts active");
    }
    RestoringPersistence = false;
}

void DramaturgConfig::SetupNewGame() {
    StoryRun& run = *run_;
    AllNews.clear();
    Achievements.clear();
    for (const auto& npc : run.NPCs)
        npc->Setup();
    if (NPC* vido = run.MainCast.Vido) vido->LatestVisited = WorldLocationName::HOUSE_VIDO;
    for (const char* id : kAbsentAtStart) {
        if (InventoryObject* object = run.FindObject(id))
            object->Exists = false;
        else
            Engine::Log::Error(
                fmt::format("No inventoryObject of ID {} (config/story_objects.json needs it)", id));
    }
    for (const auto& object : run.Objects)
        object->Setup();

    // The minds answer their set-up question: no message and no score comes of it.
    StoryOutcomeManager* score = StoryOutcomeManager::I();
    MessageFeed::DropMessages = true;
    if (score) score->ChangeScores = false;
    for (const auto& npc : run.NPCs) {
        // Cleared first, so a character without an answer does not take the previous one's.
        LoqVar::CURRENT_FOCUS.Set("");
        LoqVar::SELF_BIO.Set("");
        npc->AskMe("SETUP_MENTAL_STATE");
        npc->Mind.CurrentFocus = LoqVar::CURRENT_FOCUS.Get();
        npc->Mind.CurrentSelfBio = LoqVar::SELF_BIO.Get();
        MentalStateChanger::ChangeOrReadFromLoqVars(nullptr, npc.get(), false);
    }
    if (score) score->ChangeScores = true;
    MessageFeed::DropMessages = false;

    BW::TT::Shuffle(run.AllTeams);
    if (run.HomeTeam) run.HomeTeam->TeamPrestigeLevel = 0;
    int prestige = 1;
    for (const auto& team : run.AllTeams) {
        team->Setup();
        if (team.get() != run.HomeTeam) team->TeamPrestigeLevel = prestige++;
    }
    if (run.HomeTeam)
        run.HomeTeam->Name =
            BW::I18n::T(Shell().LaunchAsTraining() ? "TEAM_HOME_NAME_TRAINING" : "TEAM_HOME_NAME_UNDECIDED");
    ChooseNextAdversary(run);
    Shell().ApplyMatchSmartness(3);
}

void DramaturgConfig::ApplyPhaseJump() {
    using DramaturgTypes::StoryPhasePush;
    std::string& pending = JumpPhaseTo();
    if (!pending.empty()) {
        const std::optional<StoryPhasePush> phase = DramaturgTypes::ParseStoryPhase(pending);
        if (phase)
            StoryPhasePushDebug = *phase;
        else
            Engine::Log::Error("Story set-up: the phase jump \"" + pending +
                               "\" names no story phase (START .. END); the game starts at INTRO");
        pending.clear();
    }
    if (StoryPhasePushDebug == StoryPhasePush::START) {
        LoqVar::STORY_PHASE.Set("INTRO");
        return;
    }
    const int p = static_cast<int>(StoryPhasePushDebug);
    const std::string name(DramaturgTypes::StoryPhaseName(StoryPhasePushDebug));
    LoqVar::STORY_PHASE.Set(name);
    StoryPhasePushDebug = StoryPhasePush::START;
    // A head start worth the phases skipped.
    if (StoryOutcomeManager* score = StoryOutcomeManager::I()) {
        score->CreateOpportunity(OpportuniyHitEvent::GIRL_RELATIONSHIP, 3 * (p + 2));
        score->DidHit(OpportuniyHitEvent::GIRL_RELATIONSHIP,
                      Engine::Random::Engine().Range(2 * (p + 2), 3 * (p + 2)));
    }
    Qologger::Log("DEBUG", "Jumped to story phase " + name);
}

} // namespace SF
