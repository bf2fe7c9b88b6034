// See MatchRoot.h.
#include "match/ui/MatchRoot.h"

#include <exception>

#include "app/root/AppLifetime.h"
#include "app/root/SFManager.h"
#include "app/settings/SettingsConfig.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "engine/ConfigAssets.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "match/sim/MatchLoopPhase.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchText.h"
#include "match/ui/MatchUIState.h"
#include "match/ui/ScenePresentation.h"
#include "match/ui/TeamStandings.h"
#include "match/ui/TrackView.h"
#include "story/Dramaturg.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/StoryRun.h"

namespace SF {

namespace {

namespace LoqVar = KX::Loquent::LoqVar;

// A static inside a function exists from its first use, whatever the order in which files are
// initialised. The reference is empty before a root awakes and is emptied again by that root's
// OnDestroy.
Engine::Ref<MatchRoot>& Instance() {
    static Engine::Ref<MatchRoot> instance;
    return instance;
}

} // namespace

MatchRoot::MatchRoot() = default;
// Defined here and not in the header, where ScenePresentation and MatchLoopPhase are merely
// declared: the unique_ptr members need the complete types to delete them.
MatchRoot::~MatchRoot() = default;

MatchRoot* MatchRoot::I() {
    return Instance().Get();
}

// The value is copied by BuildSimulation and not cleared, so it holds for later matches too until
// the caller resets it.
std::optional<MatchParams>& MatchRoot::NextParams() {
    static std::optional<MatchParams> params;
    return params;
}

void MatchRoot::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("MatchManager DUPLICATED!");
        // Keeps Update from setting up a second match should it still run on this object. The
        // early return also skips the base class's Awake, so the first root stays the registered
        // one.
        duplicate_ = true;
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    // Made before the simulation, which takes it by reference and so must not outlive it.
    out_ = std::make_unique<ScenePresentation>();
    MatchManagerServices::Awake();
}

void MatchRoot::OnDestroy() {
    // The frame loop's pass goes before the simulation it steps; the track lets go of it first.
    if (TrackView* track = TrackView::I()) track->Unbind();
    phase_.reset();
    mm_.reset();
    // A duplicate on its way out must not clear the reference to the root that stays.
    if (Instance().Get() == this) Instance() = {};
}

void MatchRoot::Update() {
    if (setUp_ || duplicate_ || !SFManager::ThisAndStorySetupped()) return;
    // Set before the work, so a set-up that fails is not tried again in the next frame. IsSetUp is
    // then true while MM() is null, and callers have to check the simulation itself.
    setUp_ = true;
    SetUp();
}

double MatchRoot::SimulationMs() const {
    return phase_ ? phase_->LastStepMs() : 0;
}

void MatchRoot::Submit(const Order& order) {
    // Orders are dropped silently without a simulation, which is also the case after a failed
    // set-up.
    if (mm_) mm_->Submit(order);
}

// ---- the set-up

void MatchRoot::GiveFreeCards() {
    // Has to run before BuildSimulation, which reads the cards' owner into CardsOwned. A card
    // missing from the story is logged and the others are still given.
    StoryRun* run = StoryRun::Current();
    NPC* vido = NPC::Vido();
    if (!run || !vido) return;
    for (int c = 0; c < kCards; ++c)
        if (InventoryObject* card = run->FindObject(CardId(static_cast<Card>(c))))
            card->SetInPossessionOf(vido);
        else
            Engine::Log::Error(std::string("No inventoryObject of ID ") + CardId(static_cast<Card>(c)) +
                               " (config/story_objects.json needs the five cards)");
}

// On success both the simulation and its loop phase exist. On failure it returns false with
// neither made: the league gave no sides, the tuning file could not be read, or the simulation's
// constructor threw. The last two write failure_ here; the first passes it to the league to fill.
bool MatchRoot::BuildSimulation() {
    MatchLeague& league = MatchLeague::Current();
    // The adversary is chosen at the end of every match and by the story's set-up; a league that
    // never had one chosen (the configured league of a first training match) chooses it now.
    if (!league.NextAdversary())
        if (LeagueTeam* home = league.Home()) TeamStandings::ChooseNextAdversary(league, *home);
    sides_ = league.SidesForMatch(&failure_);
    if (!sides_) return false;

    MatchSetup setup;
    setup.MasterSeed = Engine::Random::MasterSeed();
    try {
        // Values left in NextParams win, and the file is then not read at all.
        setup.Params = NextParams() ? *NextParams() : Engine::LoadConfig<MatchParams>("match_params");
    } catch (const std::exception& e) {
        failure_ = std::string("config/match_params.json could not be read (") + e.what() + ")";
        Engine::Log::Error("match: " + failure_);
        return false;
    }
    const int smartness = SettingsConfig::Statics().AppliedSmartness;
    // The difficulty from the settings replaces both values, even those that came from NextParams.
    setup.Params.AI_SMARTNESS = setup.Params.AI_SMARTNESS_START = smartness;
    // The set-up points into sides_, which is a member for that reason and is declared before mm_,
    // so it is destroyed after it.
    setup.HomeTeam = &sides_->Home;
    setup.AwayTeam = &sides_->Away;
    // Without a record of the home team the match counts as its first, which also makes the
    // tutorial condition below true: 1 is under 2, while a second match is not.
    setup.MatchNumber = sides_->HomeRecord ? sides_->HomeRecord->MatchNumber : 1;
    if (Dramaturg* d = Dramaturg::I()) setup.ReputationAsCoach = d->ReputationAsCoach();
    setup.QuestMatchAI = LoqVar::QUEST_MATCH_AI.Get();
    setup.LowHighEnergyConsumption = LoqVar::MATCH_LOW_HIGH_ENERGY_CONSUMPTION.Get();
    setup.Training = IsTraining;
    if (StoryRun* run = StoryRun::Current())
        for (int c = 0; c < kCards; ++c) {
            InventoryObject* card = run->FindObject(CardId(static_cast<Card>(c)));
            // The owner is tested for null before the comparison: if NPC::Vido() were null as
            // well, a card that belongs to nobody would otherwise count as owned.
            setup.CardsOwned[static_cast<std::size_t>(c)] =
                card && card->Exists && card->GetInPossessionOf() && card->GetInPossessionOf() == NPC::Vido();
        }
    setup.ShowTutorial = ControlsTutorial::WantedFor(setup.MatchNumber < 2);
    setup.Debug = !Engine::Platform::Production(); // the match debug panel's texts
    try {
        mm_ = std::make_unique<MatchManager>(setup, *out_);
    } catch (const std::exception& e) {
        failure_ = e.what();
        Engine::Log::Error(std::string("match: ") + e.what());
        return false;
    }
    phase_ = std::make_unique<MatchLoopPhase>(*mm_);
    return true;
}

void MatchRoot::SetUp() {
    // The continuation the story's scene request left for the scene that gets there; run once.
    if (DramaturgServices* director = DramaturgServices::I())
        if (auto callback = std::move(director->CallbackOnNextSceneLoaded)) {
            // A moved-from callback has no guaranteed value, so it is emptied explicitly. Doing so
            // before the call lets the callback leave a new one for the next scene without losing
            // it.
            director->CallbackOnNextSceneLoaded = nullptr;
            callback();
        }
    NeighbourStatics& statics = TheApp().Statics;
    if (statics.LaunchAsTraining) {
        IsTraining = true;
        // The request is used up here, so it does not turn the following match into a training
        // too.
        statics.LaunchAsTraining = false;
    }
    // The match quest, when the story has none current.
    if (Dramaturg* d = Dramaturg::I(); d && !d->CurrentQuest) {
        d->NewQuestForMatch();
        LoqVar::QUEST_NEXT_SCENE.Set(""); // the match is where it asked to go
    }
    if (LoqVar::QUEST_MATCH_AI.Get() >= 1) GiveFreeCards();
    // Clears what the previous match left, before the new simulation is built.
    LoqVar::MATCH_RESULT_EXHAUSTED.Set("");
    LoqVar::MATCH_RESULT_MVP.Set("");

    const bool built = BuildSimulation();
    if (built) {
        // The track, the scoreboard and the controls are connected after the build and before the
        // introduction, because they need the simulation and the match day starts from there.
        if (TrackView* track = TrackView::I()) track->Bind(*mm_);
        if (MatchUIState* board = MatchUIState::I()) board->Setup();
        if (MatchControls* controls = MatchControls::I())
            controls->ExhaustionWarningPending = mm_->IsFirstMatch;
    }
    if (LoqVar::MATCH_TITLE.Get().empty()) LoqVar::MATCH_TITLE.Set("Your very first match\nTHE HORROR");
    TransitionManager* transitions = TransitionManager::I();
    if (!built) {
        // Nothing is going to introduce the match, so the cover has to be dealt with here before
        // the reason is shown.
        if (transitions) transitions->HideCoverIfUnused();
        if (InfosManager* flow = InfosManager::I()) flow->CannotPlay(failure_);
        return;
    }
    if (transitions)
        transitions->IntroduceTheMatch();
    else if (InfosManager* flow = InfosManager::I())
        flow->StartMatch();
}

// ---- the shell's view

MatchManagerServices::JamState MatchRoot::CurrentJamState() const {
    return mm_ ? mm_->Jam.State : JamState::UNDEFINED;
}

void MatchRoot::PauseJam() {
    // Goes through the order queue like the scene's other wishes, so the jam stops at the next
    // step and not inside this call. RestoreJam names the same Settings reason.
    Submit({Order::Kind::Pause, -1, static_cast<int>(JamStateAtTick::PauseBy::Settings)});
}

void MatchRoot::RestoreJam() {
    Submit({Order::Kind::Resume, -1, static_cast<int>(JamStateAtTick::PauseBy::Settings)});
}

void MatchRoot::ControllerDisconnected() {
    // The message appears just when a jam is really running: it is skipped while settings are
    // inhibited, during a transition or without controls, and a jam in another state is left as it
    // is.
    if (!mm_ || mm_->Jam.State != JamState::RUNNING_NORMAL) return;
    if (SettingsManager* settings = SettingsManager::I(); settings && settings->InhibitSettings) return;
    if (TransitionManager* t = TransitionManager::I(); t && t->Transitioning) return;
    MatchControls* controls = MatchControls::I();
    if (!controls) return;
    // A close of a screen that is not open does nothing: the jam keeps running until the reopen
    // below pauses it with the message.
    controls->CloseStrategyAction();
    // The screen opens 0.6 seconds later, when the controls may be gone, so the delayed call holds
    // a reference and looks again.
    Engine::Ref<MatchControls> c(controls);
    Engine::Tweens()
        .DelayedCall(0.6f,
                     [c] {
                         MatchControls* m = c.Get();
                         if (!m) return;
                         // Set before the screen opens, so that it opens with the message.
                         m->ModalMessageContent = MatchText::T("CONTROLLER_DISCONNECTED");
                         m->OpenStrategyAction();
                     })
        .SetTarget(InstanceId());
}

} // namespace SF
