// The narrative tick, the quest choice and the task flow.
//
// The tick, once per frame, in this order:
//   1  stop unless the play state runs, no save is being restored, the focus is not the match,
//      no transition runs and the development step mode does not hold the tick
//   2  stop on the title scene
//   3  STORY_PHASE changed since the last frame: save (before the due test)
//   4  stop while restoring; remember STORY_PHASE
//   5  not due (clock off, period not strictly passed, or ticking): clear ticking and
//      TICK_SPED_UP, stop
//   6  due: ticking, the step flag used up, TICK_NUMBER + 1, TASK_ELAPSED, the tick time
//   7  the news marker; 8  development: StoryDebug, a ONCE step
//   9  the focused scene is not the active one: clear ticking, stop (TICK_SPED_UP kept)
//  10  align the world with the story variables
//  11  no current quest: CRISIS when the story collapsed, then the quest choice; still none: stop
//  12  TO_BE_RUN: the set-up step (and stop); SETUPPED, RUNNING_DO_TICK: the task step
//  13  clear ticking and TICK_SPED_UP
//
// Sections: life | tick | set-up and task steps | task types | quest choice | next task and
// task ends | helpers.
#include "story/Dramaturg.h"

#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "app/transitions/TransitionConfig.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/FileManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "framework/debug/Qologger.h"
#include "story/Hooks.h"
#include "story/MatchResults.h"
#include "story/MentalStateChanger.h"
#include "story/StoryDebugManager.h"
#include "story/StoryOutcomeManager.h"
#include "story/StoryShell.h"

namespace SF {

namespace LoqVar = KX::Loquent::LoqVar;
using DramaturgTypes::FocusedScene;
using KX::Debugging::Qologger;

namespace {

constexpr const char* kCrisis = "CRISIS";

// The episode of a conversation when no theatre is registered: it knows its dialogue by title.
class TitledEpisode final : public TheatreEpisode {
  public:
    explicit TitledEpisode(std::string title) : title_(std::move(title)) {}
    const std::string& DialogueTitle() const override { return title_; }
    std::shared_ptr<const KX::Loquent::Dialogue> TheDialogue() const override {
        const auto guid = KX::Loquent::FileManager::DialogueNameToDialogueGuid(title_);
        return guid ? KX::Loquent::FileManager::GetLoadedDialogueByGuid(*guid) : nullptr;
    }

  private:
    std::string title_;
};

float Now() {
    return Engine::Time::time();
}

bool Collapsed() {
    StoryOutcomeManager* score = StoryOutcomeManager::I();
    return score && score->Collapsed();
}

// A completed quest: an opportunity and a hit of 3 for the coach.
void ScoreQuestCompletion() {
    if (StoryOutcomeManager* score = StoryOutcomeManager::I()) {
        score->CreateOpportunity(OpportuniyHitEvent::QUEST_COMPLETION, 3);
        score->DidHit(OpportuniyHitEvent::QUEST_COMPLETION, 3);
    }
}

} // namespace

// ---- life

// The story's own numbers (tick count, score totals, teams, relationships with Vido). The house
// world model publishes them with the rest of the house when it aligns; without one, the story
// publishes them itself.
void DramaturgConfig::PublishStoryNumbers(const StoryRun& run) {
    LoqVar::NARRATIVE_TICK.Set(run.TICK_NUMBER);
    if (StoryOutcomeServices* score = StoryOutcomeServices::I()) {
        LoqVar::CURRENT_HITS.Set(score->Hits());
        LoqVar::CURRENT_OPPORTUNITIES.Set(score->Opportunities());
    }
    if (const LeagueTeam* home = run.HomeTeam) {
        LoqVar::MATCH_NUMBER.Set(home->MatchNumber);
        LoqVar::HOME_PRESTIGE_LEVEL.Set(home->TeamPrestigeLevel);
        LoqVar::HOME_TEAM_NAME.Set(home->Name);
    }
    if (const LeagueTeam* away = run.AwayTeam) LoqVar::NEXT_MATCH.Set(away->Name);
    const std::pair<NPC*, const LoqVar::IntVar*> withVido[] = {
        {run.MainCast.Dera, &LoqVar::DERA_REL_WITH_VIDO},
        {run.MainCast.Zidevize, &LoqVar::ZIDEVIZE_REL_WITH_VIDO},
        {run.MainCast.Duvodo, &LoqVar::DUVODO_REL_WITH_VIDO},
        {run.MainCast.Vira, &LoqVar::ZAZE_REL_WITH_VIDO},
        {run.MainCast.Zarezu, &LoqVar::ZAREZU_REL_WITH_VIDO}};
    for (const auto& [npc, var] : withVido) {
        if (!npc || !run.MainCast.Vido) continue;
        const Relationship* r = npc->Mind.RelWith(*run.MainCast.Vido, false);
        var->Set(r ? static_cast<int>(r->RelationshipQuality) : 0);
    }
}

void DramaturgConfig::AlignWorldAndLoquentVars() {
    if (WorldModel* world = WorldModel::I())
        world->AlignWorldAndLoquentVars();
    else
        PublishStoryNumbers(*run_);
}

DramaturgConfig::DramaturgConfig() = default;
DramaturgConfig::~DramaturgConfig() = default;

Dramaturg* Dramaturg::I() {
    return dynamic_cast<Dramaturg*>(DramaturgServices::I());
}

void Dramaturg::Awake() {
    DramaturgServices::Awake();
    if (DramaturgServices::I() != this) {
        // A later title scene's director goes silently; the first one keeps the game.
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Engine::GameObject::DontDestroyOnLoad(&gameObject());
    RestoringPersistence = false;
    run_ = std::make_unique<StoryRun>(StoryAssets::Get());
    StoryRun::MakeCurrent(run_.get());
    for (const QuestSource& source : run_->Assets().Quests)
        AllQuestSources.push_back({LogicDialogue::Named(source.Dialogue), source.Enabled});
    MatchLogic = LogicDialogue::Named(run_->Assets().MatchLogic);
}

void Dramaturg::OnDestroy() {
    MentalStateChanger::FinishMusicCut();
    if (run_ && StoryRun::Current() == run_.get()) StoryRun::MakeCurrent(nullptr);
}

void Dramaturg::After(float seconds, std::function<void(Dramaturg&)> fn) {
    Engine::Ref<Dramaturg> self(this);
    Engine::Tweens().DelayedCall(seconds, [self, fn = std::move(fn)] {
        if (Dramaturg* d = self.Get()) fn(*d);
    });
}

// ---- tick

void Dramaturg::Update() {
    if (!run_) return;
    MentalStateChanger::UpdateMusicCut();
    Tick();
}

void Dramaturg::Tick() {
    StoryShell& shell = Shell();
    if (!shell.PlayStateRunning() || RestoringPersistence || CurrentFocusedScene == FocusedScene::MATCH ||
        shell.Transitioning() || (TickingByHand && !TickingByHandDoOne))
        return;
    const std::string scene = shell.ActiveSceneName();
    if (scene == "Intro") return;

    const std::string phase = LoqVar::STORY_PHASE.Get();
    if (!CurrentStoryPhase.empty() && !phase.empty() && CurrentStoryPhase != phase) shell.SaveState(false);
    if (RestoringPersistence) return;
    CurrentStoryPhase = phase;

    const float now = Now();
    if (!(DoTick && now - lastTickedOn > run_->Assets().Config.NARRATIVE_TICK_TIME && !ticking)) {
        ticking = false;
        LoqVar::TICK_SPED_UP.Set(false);
        return;
    }
    ticking = true;
    // Only a tick that happens uses up the step asked by hand: one asked between two ticks waits.
    TickingByHandDoOne = false;
    ++run_->TICK_NUMBER;
    LoqVar::TASK_ELAPSED.Set(now - taskIdSetAt);
    if (TickDebug) Qologger::Log("Dramaturg", fmt::format("Doing a tick {}", run_->TICK_NUMBER));
    lastTickedOn = now;

    if (StoryPanels* panels = StoryPanels::I()) panels->UpdateNewsBlink();
    if (!shell.Production()) {
        if (std::optional<std::string> text = StoryDebugManager::Debug(CurrentQuest, DebugFilter))
            StoryDebug = std::move(*text);
        if (NextDebug == DramaturgTypes::NextByHandDebug::ONCE) NextTask();
    }
    if (FocusedSceneName(CurrentFocusedScene) != Upper(scene)) {
        ticking = false;
        return;
    }
    AlignWorldAndLoquentVars();

    if (!CurrentQuest) {
        if (Collapsed() && LoqVar::STORY_PHASE.Get() != kCrisis) LoqVar::STORY_PHASE.Set(kCrisis);
        NewQuest();
        if (!CurrentQuest) {
            ticking = false;
            LoqVar::TICK_SPED_UP.Set(false);
            return;
        }
    }
    Quest& quest = *CurrentQuest;
    switch (quest.QuestState) {
    case Quest::State::TO_BE_RUN:
        QuestSetupStep(quest);
        ticking = false;
        return;
    case Quest::State::SETUPPED:
    case Quest::State::RUNNING_DO_TICK:
        TaskStep(quest);
        break;
    case Quest::State::SETUPPING:
    case Quest::State::RUNNING_NO_TICK:
    case Quest::State::COMPLETED:
        break;
    }
    ticking = false;
    LoqVar::TICK_SPED_UP.Set(false);
}

// ---- set-up and task steps

void Dramaturg::QuestSetupStep(Quest& quest) {
    StoryShell& shell = Shell();
    LoqVar::QUEST_TITLE.Set("");
    LoqVar::TASK_MESSAGE_WHAT.Set("");
    LoqVar::TASK_MESSAGE_PROGRESS.Set("");
    const StoryShell::SavedAt saved = shell.Saved();
    if (saved.TaskId < 0) {
        // The set-up walk runs before TASK_ID changes.
        quest.LogicWorldComputeSetup();
        LoqVar::TASK_ID.Set(0);
        taskIdSetAt = Now();
        if (!quest.JustForMatch) shell.SaveState(false);
    } else {
        // The first quest after a restore resumes at the saved task.
        LoqVar::TASK_ID.Set(saved.TaskId);
        if (saved.DoDebug) Qologger::Log("Dramaturg", "TASK_ID From SavedAtTASK_ID");
        shell.SetSavedTaskId(-1);
        quest.LogicWorldComputeSetup();
        if (SpecialEvents* events = SpecialEvents::I())
            for (const std::string& tag : std::vector<std::string>(run_->PendingSpecialEvents))
                events->Reinstall(tag);
    }
    quest.TitleSaved = LoqVar::QUEST_TITLE.Get();
    quest.SpriteSaved = LoqVar::QUEST_META_DESCRIPTION_IMAGE.Get();
    quest.CompletedFeedbackSaved = LoqVar::QUEST_RESUME.Get();
    LoqVar::QUEST_RESUME.Set("");
    LoqVar::NEXT_TASK.Set(false);
    LoqVar::TASK_TYPE.Set(static_cast<int>(QuestTaskType::NONE));
    SlapstickNeedsSetup = true;
    shell.SetBlockQueueUntil(-1);
    if (LoqVar::QUEST_NEXT_SCENE.Get() == "MATCH") shell.TransitionToRequired();
}

void Dramaturg::TaskStep(Quest& quest) {
    if (DoOneTick) {
        DoOneTick = false;
        Shell().NumberOfOpenPanelsAdd();
    }
    if (quest.RefillCallbackOnTick) quest.RefillCallbackOnTick();
    for (const LoqVar::IntVar* lock : {&LoqVar::LOCK_ACTOR1_FOR, &LoqVar::LOCK_ACTOR2_FOR})
        if (const int ticks = lock->Get(); ticks > 0) lock->Set(ticks - 1);
    if (SlapstickNeedsSetup && CurrentFocusedScene == FocusedScene::WORLD) {
        if (HouseStaging* house = HouseStaging::I()) house->SetupEpisode(true);
        SlapstickNeedsSetup = false;
    }
    quest.LogicWorldUpdateTaskAndParams();
    if (!Shell().Production() && quest.dialogue) {
        LocalVarsDebug.clear();
        const KX::Loquent::LoquentLocalVars& locals = quest.dialogue->localVars();
        for (const std::string& id : locals.ids())
            LocalVarsDebug += id + ": " + locals.GetValue(id) + ", ";
    }
    // The walk's commands may have changed the current quest (a special event, a restart).
    if (CurrentQuest != &quest) return;
    const std::pair<const Quest*, int> task{&quest, LoqVar::TASK_ID.Get()};
    if (task != announcedTask_ && LoqVar::TASK_TYPE.Get() != static_cast<int>(QuestTaskType::NONE)) {
        announcedTask_ = task;
        if (const auto& started = TheStoryHooks().TaskStarted)
            started(quest.Id(), task.second, LoqVar::TASK_TYPE.Get());
    }
    ActOnTaskType(quest);
}

// ---- task types
//
// TASK_TYPE     focus    effect
// 0 WORLD_MOVES WORLD    cover and Vido fix, box and meter, RUNNING_DO_TICK, barks, actors move
//               other    RUNNING_DO_TICK, ask for WORLD, stage the episode there
// 1 THEATRE     any      RUNNING_NO_TICK, a staged conversation of QUEST_DIALOGUE; in the theatre
//                        restaged at once, elsewhere THEATRE asked for
// 2 WORLD_FREE  WORLD    the episode staged when pending, SETUPPED -> RUNNING_DO_TICK, cover and
//                        Vido fix, box and meter, BarkAndMoveNPCs
//               other    ask for WORLD, stage the episode there (state kept)
// 3 CUT_SCENE   any      RUNNING_NO_TICK, ask for CUTSCENES
// 4 COMPLETED   any      RUNNING_NO_TICK, scored, the diary entry, the quest dropped
// other         any      nothing (asked again next tick)

void Dramaturg::ActOnTaskType(Quest& quest) {
    StoryShell& shell = Shell();
    const bool inWorld = CurrentFocusedScene == FocusedScene::WORLD;
    switch (static_cast<QuestTaskType>(LoqVar::TASK_TYPE.Get())) {
    case QuestTaskType::WORLD_MOVES:
        quest.QuestState = Quest::State::RUNNING_DO_TICK;
        if (inWorld) {
            HideCoverAndVidoFix();
            UpdateBoxAndMental();
            DoBarks();
            if (HouseStaging* house = HouseStaging::I())
                house->MoveCharacters();
            else
                TheMovementsEnded(); // no house to walk in: everybody is where they go
        } else {
            LoqVar::QUEST_NEXT_SCENE.Set("WORLD");
            SlapstickNeedsSetup = true;
            shell.TransitionToRequired();
        }
        break;
    case QuestTaskType::THEATRE_DIALOGUE: {
        quest.QuestState = Quest::State::RUNNING_NO_TICK;
        const std::string title = LoqVar::QUEST_DIALOGUE.Get();
        TheatreStaging* theatre = TheatreStaging::I();
        quest.CurrentTheatreDialogue =
            theatre ? theatre->StageDialogue(title) : std::make_shared<TitledEpisode>(title);
        if (CurrentFocusedScene == FocusedScene::THEATRE) {
            FocusedEpisodeOnTransition = quest.CurrentTheatreDialogue.get();
            if (MessageFeed* feed = MessageFeed::I()) feed->ResetPassingMessages();
            if (theatre) theatre->RedoSetup();
            UpdateBoxAndMental();
        } else {
            LoqVar::QUEST_NEXT_SCENE.Set("THEATRE");
            shell.TransitionToRequired();
        }
        break;
    }
    case QuestTaskType::WORLD_FREE:
        if (inWorld) {
            if (SlapstickNeedsSetup) {
                if (HouseStaging* house = HouseStaging::I()) house->SetupEpisode(false);
                SlapstickNeedsSetup = false;
            }
            if (quest.QuestState == Quest::State::SETUPPED) quest.QuestState = Quest::State::RUNNING_DO_TICK;
            HideCoverAndVidoFix();
            UpdateBoxAndMental();
            BarkAndMoveNPCs();
        } else {
            LoqVar::QUEST_NEXT_SCENE.Set("WORLD");
            SlapstickNeedsSetup = true;
            shell.TransitionToRequired();
        }
        break;
    case QuestTaskType::CUT_SCENE:
        quest.QuestState = Quest::State::RUNNING_NO_TICK;
        LoqVar::QUEST_NEXT_SCENE.Set("CUTSCENES");
        shell.TransitionToRequired();
        break;
    case QuestTaskType::QUEST_COMPLETED:
        CompleteQuest(quest);
        break;
    case QuestTaskType::NONE:
        break;
    }
}

void Dramaturg::CompleteQuest(Quest& quest) {
    quest.QuestState = Quest::State::RUNNING_NO_TICK;
    ScoreQuestCompletion();
    if (LoqVar::QUEST_COMPLETED.Get().empty())
        LoqVar::QUEST_COMPLETED.Set(BW::I18n::T("QUEST_COMPLETED_DEFAULT", quest.TitleSaved));
    if (!quest.JustForMatch) {
        DramaturgTypes::SFAchievement& entry = DramaturgTypes::AddIfMissing(
            Achievements, quest.TitleSaved, quest.SpriteSaved, quest.CompletedFeedbackSaved, true,
            DramaturgTypes::SFAchievementType::QUEST, {});
        if (quest.CompletedFeedbackSaved.empty()) entry.Plot = LoqVar::QUEST_COMPLETED.Get();
    }
    // What a special event left on this quest ends with it.
    run_->PendingSpecialEvents.clear();
    LatestCompletedQuest = &quest;
    CurrentQuest = nullptr;
}

void Dramaturg::QuestDoneByDebug() {
    if (!CurrentQuest) return;
    CurrentQuest->QuestState = Quest::State::COMPLETED;
    // As at a quest's own end: what a special event left on it goes with it.
    run_->PendingSpecialEvents.clear();
    CurrentQuest = nullptr;
    ScoreQuestCompletion();
}

void Dramaturg::BarkAndMoveNPCs() {
    if (HouseStaging* house = HouseStaging::I()) house->MoveCharacters();
    DoBarks();
    if (!LoqVar::NEXT_TASK.Get()) return;
    LoqVar::NEXT_TASK.Set(false);
    After(LoqVar::NEXT_TASK_DELAY.Get(), [](Dramaturg& d) {
        LoqVar::NEXT_TASK_DELAY.Set(0.0f);
        d.NextTask();
    });
}

// ---- quest choice

void DramaturgConfig::NewQuest() {
    const std::string matchState = LoqVar::QUEST_MATCH_STATE.Get();
    if (!matchState.empty() && matchState != "NONE") {
        NewQuestForMatch();
        return;
    }
    std::vector<Quest*> candidates;
    CheckQuests(candidates);
    if (candidates.empty()) return;
    StoryShell& shell = Shell();
    const StoryShell::SavedAt saved = shell.Saved();
    float best = -FLT_MAX;
    Quest* chosen = nullptr;
    for (Quest* candidate : candidates) {
        // After a restore, quests of the saved phase that rank above the saved one were played.
        if (!saved.Phase.empty() && candidate->Phase == saved.Phase && saved.Priority < candidate->Priority)
            continue;
        if (!shell.Production() && DebugJumpToRevolution && candidate->Phase == "HYMN" &&
            std::fabs(candidate->Priority - 3.0f) < 1e-5f) {
            DebugJumpToRevolution = false;
            continue;
        }
        if (candidate->Priority > best) {
            best = candidate->Priority;
            chosen = candidate;
        }
    }
    if (chosen) {
        CurrentQuest = chosen;
        chosen->QuestState = Quest::State::TO_BE_RUN;
        return;
    }
    NewQuestForMatch();
    shell.SetSavedPriority(4);
}

void DramaturgConfig::CheckQuests(std::vector<Quest*>& possibleQuests) {
    for (const auto& quest : AllPossibleQuests) {
        if (quest->QuestState != Quest::State::TO_BE_RUN) continue;
        try {
            quest->LogicComputeRunnableAndPriority();
        } catch (const std::exception& e) {
            // Broken content in one quest must not stop the choice among the others.
            Engine::Log::Error(
                fmt::format("Quest \"{}\": {}; it is not a candidate this time", quest->Id(), e.what()));
            continue;
        }
        if (quest->CanRunNow) possibleQuests.push_back(quest.get());
    }
}

void DramaturgConfig::NewQuestForMatch() {
    auto quest = std::make_unique<Quest>(MatchLogic);
    quest->JustForMatch = true;
    quest->QuestState = Quest::State::TO_BE_RUN;
    CurrentQuest = quest.get();
    matchQuests_.push_back(std::move(quest));
    LoqVar::QUEST_MATCH_STATE.Set("");
    LoqVar::QUEST_NEXT_SCENE.Set("MATCH");
}

// ---- next task and task ends

void DramaturgConfig::NextTask() {
    if (Collapsed() && LoqVar::STORY_PHASE.Get() != kCrisis) {
        LoqVar::STORY_PHASE.Set(kCrisis);
        NewQuest();
        DoTick = true;
        return;
    }
    if (LoqVar::QUEST_GLOBAL_FAILURE.Get() ||
        (CurrentQuest && CurrentQuest->QuestState == Quest::State::TO_BE_RUN))
        return;
    if (NextDebug == DramaturgTypes::NextByHandDebug::PAUSED) return;
    if (NextDebug == DramaturgTypes::NextByHandDebug::ONCE)
        NextDebug = DramaturgTypes::NextByHandDebug::PAUSED;
    LoqVar::NEXT_TASK.Set(false);
    LoqVar::TASK_ID.Set(LoqVar::TASK_ID.Get() + 1);
    taskIdSetAt = Now();
    Quest::ResetLoqVarsTaskScoped();
    if (!CurrentQuest) return;
    CurrentQuest->TaskBarks.clear();
    CurrentQuest->QuestState = Quest::State::RUNNING_DO_TICK;
    DoTick = true;
    if (!CurrentQuest->JustForMatch) Shell().SaveState(true);
}

void Dramaturg::ForceTickNow() {
    const Engine::Micros now = Engine::MainClock().TweenUnscaled();
    if (now < forcedTickUntil_) return;
    forcedTickUntil_ = now + Engine::SecondsToMicros(run_->Assets().Config.NARRATIVE_TICK_TIME / 3.0f);
    LoqVar::TICK_SPED_UP.Set(true);
    lastTickedOn = 0;
}

void Dramaturg::TheMovementsEnded() {
    const Engine::Micros now = Engine::MainClock().TweenUnscaled();
    if (now < endingMovementUntil_) return;
    endingMovementUntil_ = now + Engine::kMicrosPerSecond;
    After(1.0f, [](Dramaturg& d) {
        if (d.CurrentQuest && LoqVar::TASK_TYPE.Get() == static_cast<int>(QuestTaskType::WORLD_MOVES))
            d.NextTask();
        d.endingMovementUntil_ = 0;
    });
}

void Dramaturg::TheCutSceneEnded(const std::string& ID) {
    StoryOutcomeServices* outcome = StoryOutcomeServices::I();
    if (ID.starts_with("ENDING_") && outcome) outcome->Ended = true;
    if (outcome && outcome->Ended)
        Shell().TransitionToRequired(); // an ended story goes back to the title
    else
        NextTask();
}

void Dramaturg::ResetQuest() {
    if (WorldModel* world = WorldModel::I()) world->ResetInventoryToQuest();
    StoryShell& shell = Shell();
    const auto [slow, fast] = shell.ClearBarkQueues();
    if (MessageFeed* feed = MessageFeed::I(); feed && feed->DebugLogMessages())
        Qologger::Log("ResetQuest", fmt::format("CLEARED MESSAGE QUEUE {}+{}", slow, fast));
    After(1.0f, [](Dramaturg&) {
        if (MessageFeed* feed = MessageFeed::I()) feed->ResetPassingMessages();
    });
    if (CurrentQuest) {
        if (auto dialogue = CurrentQuest->logicDialogue.Get()) dialogue->ResetLocalData();
        CurrentQuest->QuestState = Quest::State::TO_BE_RUN;
        if (CurrentQuest->AffectedCharacter) ++CurrentQuest->AffectedCharacter->QuestFailures;
    }
    LoqVar::QUEST_GLOBAL_FAILURE.Set(false);
    if (StoryPanels* panels = StoryPanels::I()) panels->SetupTaskBox();
    shell.TransitionByReload();
}

void Dramaturg::SetCurrentQuestToStart() {
    if (!CurrentQuest) {
        Qologger::Log("Dramaturg SetCurrentQuestToStart", "No current quest, not yet restored?");
        return;
    }
    if (WorldModel* world = WorldModel::I()) world->SaveInventoryAtQuest();
    CurrentQuest->QuestState = Quest::State::RUNNING_DO_TICK;
}

bool Dramaturg::CurrentQuestRunning() const {
    return CurrentQuest && CurrentQuest->QuestState != Quest::State::COMPLETED;
}

// ---- helpers

void Dramaturg::HideCoverAndVidoFix() {
    Shell().HideCoverIfUnused();
    if (MessageFeed* feed = MessageFeed::I()) feed->UpdateUI();
    HouseStaging* house = HouseStaging::I();
    if (house) house->SetVidoInteractable(LoqVar::VIDO_INTERACTABLE.Get());
    const std::string place = LoqVar::LOCATION_VIDO_SETUP.Get();
    if (place.empty()) return;
    LoqVar::LOCATION_VIDO_SETUP.Set("");
    const auto location = ParseWorldLocationName(place);
    if (!location) {
        Engine::Log::Error("LOCATION_VIDO_SETUP \"" + place + "\" names no place; Vido stays where he is");
        return;
    }
    if (house)
        house->PlaceVido(*location);
    else if (NPC* vido = NPC::Vido())
        vido->LatestVisited = *location;
}

void Dramaturg::UpdateBoxAndMental() {
    StoryPanels* panels = StoryPanels::I();
    if (!panels) return;
    if (Dramaturg* d = I(); d && d->DoDebugFlow) Qologger::Log("Dramaturg", "Updating mental state meter");
    if (panels->HasTaskBox()) panels->UpdateTask();
    panels->UpdateTeamStateMeter();
}

void DramaturgConfig::DoBarks() {
    if (!CurrentQuest) return;
    // Sent barks leave the queue: the task walk runs again at every tick.
    while (!CurrentQuest->TaskBarks.empty()) {
        std::shared_ptr<QuestBark> bark = std::move(CurrentQuest->TaskBarks.front());
        CurrentQuest->TaskBarks.pop_front();
        MessageFeed::Post(std::move(bark));
    }
}

std::vector<NPC*> DramaturgConfig::GetActiveNPCs(bool alsoDisabled) const {
    std::vector<NPC*> out;
    out.reserve(run_->NPCs.size());
    for (const auto& npc : run_->NPCs)
        if (alsoDisabled || npc->Enabled) out.push_back(npc.get());
    return out;
}

bool DramaturgConfig::ComicContentIsSeenAndAdd(const std::string& content) {
    for (const std::string& seen : run_->comicsContentSeen)
        if (seen == content) return true;
    run_->comicsContentSeen.push_back(content);
    return false;
}

void DramaturgConfig::KeepPendingEvent(const std::string& tag) {
    for (const std::string& kept : run_->PendingSpecialEvents)
        if (kept == tag) return;
    run_->PendingSpecialEvents.push_back(tag);
}

void DramaturgConfig::DropPendingEvent(const std::string& tag) {
    std::erase(run_->PendingSpecialEvents, tag);
}

std::optional<DramaturgServices::QuestFacts> DramaturgConfig::CurrentQuestFacts() const {
    if (!CurrentQuest) return std::nullopt;
    QuestFacts facts;
    facts.Priority = CurrentQuest->Priority;
    facts.JustForMatch = CurrentQuest->JustForMatch;
    facts.CurrentTheatreDialogue = CurrentQuest->CurrentTheatreDialogue.get();
    return facts;
}

std::vector<PersistableInventoryObject*> DramaturgConfig::SavedInventoryObjects() {
    std::vector<PersistableInventoryObject*> out;
    for (const auto& object : run_->Objects)
        out.push_back(object.get());
    return out;
}

std::vector<PersistableNPC*> DramaturgConfig::SavedNPCs() {
    std::vector<PersistableNPC*> out;
    for (const auto& npc : run_->NPCs)
        out.push_back(npc.get());
    return out;
}

std::vector<PersistableTeam*> DramaturgConfig::SavedTeams() {
    std::vector<PersistableTeam*> out;
    for (const auto& team : run_->AllTeams)
        out.push_back(&team->ForShell());
    return out;
}

std::vector<std::pair<std::string, nlohmann::json>> DramaturgConfig::SavedStoryRecords() const {
    return {{"ReputationAsCoach", run_->ReputationAsCoach},
            {"PendingSpecialEvents", run_->PendingSpecialEvents}};
}

void DramaturgConfig::RestoreStoryRecords(const std::map<std::string, nlohmann::json>& records) {
    // Both read before either is taken, so a bad one changes nothing.
    StoryRun::Record record = run_->GetPersistence();
    auto take = [&records](const char* key, auto& into) {
        auto it = records.find(key);
        if (it == records.end()) return; // a save from before the record: the new game's value
        try {
            into = it->second.get<std::remove_reference_t<decltype(into)>>();
        } catch (const nlohmann::json::exception& e) {
            throw StoryError(fmt::format("{}: {}", key, e.what()));
        }
    };
    take("ReputationAsCoach", record.ReputationAsCoach);
    take("PendingSpecialEvents", record.PendingSpecialEvents);
    run_->SetPersistence(record);
}

bool DramaturgConfig::WaitsFor(DramaturgTypes::FocusedScene scene) const {
    if (!CurrentQuest || CurrentQuest->QuestState != Quest::State::RUNNING_NO_TICK ||
        CurrentFocusedScene != scene)
        return false;
    const int task = LoqVar::TASK_TYPE.Get();
    if (scene == FocusedScene::CUTSCENES) return task == static_cast<int>(QuestTaskType::CUT_SCENE);
    if (scene == FocusedScene::THEATRE) return task == static_cast<int>(QuestTaskType::THEATRE_DIALOGUE);
    return false;
}

std::optional<DramaturgServices::CompletedQuestFacts> DramaturgConfig::LatestCompletedQuestFacts() const {
    if (!LatestCompletedQuest) return std::nullopt;
    return CompletedQuestFacts{LatestCompletedQuest->Id(), LatestCompletedQuest->SpriteSaved};
}

} // namespace SF
