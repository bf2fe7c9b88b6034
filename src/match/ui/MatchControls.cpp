// See MatchControls.h: the centre line, showing and switching the panels, the early-end rule, the
// card tests, the polled refresh of the jammer buttons and the real-time handlers. The strategy
// screen's handlers are in MatchStrategy.cpp.
#include "match/ui/MatchControls.h"

#include <algorithm>

#include "app/audio/SFAudioManager.h"
#include "app/settings/SettingsConfig.h"
#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "match/sim/MatchManager.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/JamFeedback.h"
#include "match/ui/MCSS.h"
#include "match/ui/MatchBlockerButtonActions.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchJammerButtonActions.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchText.h"
#include "story/InventoryObject.h"
#include "story/NPC.h"
#include "story/StoryRun.h"

namespace SF {

namespace {

using JS = JamStateAtTick::JamState;

// Yields null while no MatchRoot exists, so callers test the result before reading match state.
MatchManager* MM() {
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

void Play(std::string_view id) {
    SFAudioManager::Play(id, false);
}

// Compares with the object's own flag, not its visibility: an object under a hidden parent whose
// own flag is on counts as shown here. An empty reference is ignored.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

// Unlike SetShown, this follows the parents too, so a panel that is switched on under a hidden
// group reports false.
bool IsShown(const Engine::Ref<Engine::GameObject>& object) {
    const Engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

void SetLabel(const Engine::Ref<Engine::WorldText>& label, const char* key) {
    if (Engine::WorldText* t = label.Get()) t->SetText(MatchText::T(key));
}

void Enable(const Engine::Ref<SpriteButton>& button, bool enabled) {
    // Disabled() == enabled means the button is in the opposite state to the one asked for. Only
    // then is it touched, so the polled refresh can call this repeatedly without setting the same
    // state again.
    if (SpriteButton* b = button.Get(); b && b->Disabled() == enabled) b->EnableOrDisable(enabled);
}

// A short entry of a panel: it pops in.
void EnterPanel(Engine::GameObject& panel) {
    // The pose is put back first, so the punch starts from full size and no rotation whatever was
    // left on the panel.
    panel.transform().localScale = {1, 1, 1};
    panel.transform().localEulerAngles = {};
    AlphaOf(panel).Punch(0.06f, 0.3f);
}

} // namespace

Engine::WorldText* MatchControlFields::CostLabelOf(const SpriteButton* button) const {
    // The order must match CostLabels: Dodge is found at index 1 and gives CostLabels[1]. The null
    // test on the argument keeps a null button from matching an unset reference, which also reads
    // as null.
    const SpriteButton* buttons[] = {SpeedUp.Get(), Dodge.Get(), SideJump.Get(), Hit.Get()};
    for (std::size_t i = 0; i < 4; ++i)
        if (button && buttons[i] == button) return CostLabels[i].Get();
    return nullptr;
}

// ---- centre messages

void MatchControlsConfig::GlobalMessage(const std::string& text, bool clearBefore) {
    if (clearBefore) {
        // Must be reset here: the cancelled message's hold returns early on its old generation and
        // so does not clear the flag, which would keep ShowNextMessage from showing anything more.
        showingMessage_ = false;
        messages_.clear();
        ++messageGeneration_; // the fade and hold of the message shown until now end with it
        if (Engine::WorldText* m = Message.Get()) m->color.a = 0;
        if (Engine::GameObject* card = MessageCard.Get()) AlphaOf(*card).SetAlpha(0);
    }
    // Drops a repeat only while texts are still waiting, and only against the last one queued. A,
    // A keeps one; A, B, A keeps all three. Once the queue is empty the same text is accepted
    // again, even if it is still on display.
    if (!messages_.empty() && text == lastEnqueued_) return;
    messages_.push_back(text);
    lastEnqueued_ = text;
}

void MatchControlsConfig::ShowNextMessage() {
    if (showingMessage_ || messages_.empty()) return;
    Engine::WorldText* label = Message.Get();
    Engine::GameObject* card = MessageCard.Get();
    // Tested before anything is taken from the queue, so the text keeps waiting if the label or
    // card is not there.
    if (!label || !card) return;
    showingMessage_ = true;
    // A copy, because pop_front destroys the string that front() refers to.
    const std::string text = messages_.front();
    messages_.pop_front();
    label->SetText(text);
    card->SetActive(true);
    AlphaGroup& group = AlphaOf(*card);
    group.SetAlpha(0);
    // Marks this message as the current one. The callbacks below carry the number and compare it
    // with the counter when they fire.
    const int generation = ++messageGeneration_;
    // size() counts bytes, so a letter encoded in several bytes counts more than once. 15 bytes
    // are held for 0.8 s, 16 for 1.5 s.
    const float hold = text.size() < 16 ? 0.8f : 1.5f;
    Engine::Ref<MatchControlsConfig> self(this);
    group.Fade(1, 0.5f, 1, [self, generation, hold] {
        Engine::Tweens()
            .DelayedCall(hold,
                         [self, generation] {
                             MatchControlsConfig* c = self.Get();
                             // A hold can outlive its message. If it was started with generation 4
                             // and a clear has since moved the counter to 5, it must leave the
                             // card and the flag alone, as they may belong to a newer message by
                             // then.
                             if (!c || c->messageGeneration_ != generation) return;
                             if (Engine::GameObject* cd = c->MessageCard.Get()) AlphaOf(*cd).SetAlpha(0);
                             c->showingMessage_ = false;
                         })
            .SetTarget(self.Get() ? self->InstanceId() : Engine::ObjectId{});
    });
}

// ---- showing and switching

void MatchControlsConfig::HideAllControls() {
    // Only visibility changes here. Waiting texts stay queued, and ShowNextMessage switches the
    // card on again when it shows one.
    if (Engine::GameObject* card = MessageCard.Get()) card->SetActive(false);
    SetShown(RealTimeGroup, false);
    SetShown(StrategyGroup, false);
}

// Sets the panels directly instead of through SwitchToJammerPanel, so there is no sound or camera
// change and a switch in progress does not block it.
void MatchControlsConfig::ShowCurrentControls() {
    SetShown(RealTimeGroup, true);
    SetShown(JammersRealTimeControls, true);
    SetShown(BlockersRealTimeControls, false);
    // The scale is assigned, not multiplied, so repeated calls do not make the group grow further.
    if (SettingsConfig::Statics().ScaledForMobile)
        if (Engine::GameObject* g = RealTimeGroup.Get()) g->transform().localScale = {1.23f, 1.23f, 1};
    Engine::Ref<MatchControlsConfig> self(this);
    Engine::Tweens()
        .DelayedCall(0.5f,
                     [self] {
                         MatchControlsConfig* c = self.Get();
                         BW::InputCollectRaise* input = BW::InputCollectRaise::I();
                         if (!c || !input) return;
                         // Half a second later another input set may be current. The default focus
                         // moves to Dodge only if the current set contains that button, so another
                         // screen's focus is left as it is.
                         if (BW::InputReactionConfig* current = input->GetCurrentConfig())
                             if (SpriteButton* dodge = c->Dodge.Get();
                                 dodge && current->ContainsButton(dodge))
                                 current->SetFocusedDefault(dodge);
                     })
        .SetTarget(InstanceId());
}

void MatchControlsConfig::SetupController() {
    SetShown(RealTimeGroup, true);
}

bool MatchControlsConfig::JammerPanelShown() const {
    return IsShown(JammersRealTimeControls);
}

bool MatchControlsConfig::BlockersPanelShown() const {
    return IsShown(BlockersRealTimeControls);
}

void MatchControlsConfig::SwitchToJammerPanel() {
    const Engine::GameObject* jammers = JammersRealTimeControls.Get();
    // Both switches test both flags, so for half a second after either one starts, a request for
    // the other panel is dropped, not queued.
    if ((jammers && jammers->activeSelf()) || switchingJ_ || switchingB_) return;
    switchingJ_ = true;
    SetShown(BlockersRealTimeControls, false);
    Play("CONTROLSWITCH1");
    if (MatchDirector* d = MatchDirector::I()) {
        // SwitchToBlockersPanel locks the director. That lock is lifted before the cameras are
        // given the home jammer.
        d->UnLockIt();
        if (MatchManager* mm = MM(); mm && mm->Home.TheJammer) d->UpdateCameras(*mm->Home.TheJammer, false);
    }
    SetShown(JammersRealTimeControls, true);
    if (Engine::GameObject* p = JammersRealTimeControls.Get()) EnterPanel(*p);
    Engine::Ref<MatchControlsConfig> self(this);
    Engine::Tweens()
        .DelayedCall(0.5f,
                     [self] {
                         if (MatchControlsConfig* c = self.Get()) c->switchingJ_ = false;
                     })
        .SetTarget(InstanceId());
}

void MatchControlsConfig::SwitchToBlockersPanel() {
    const Engine::GameObject* blockers = BlockersRealTimeControls.Get();
    if (ControlsTutorial::Testing()) return; // the tour keeps the jammer panel up
    if ((blockers && blockers->activeSelf()) || switchingJ_ || switchingB_) return;
    switchingB_ = true;
    SetShown(JammersRealTimeControls, false);
    Play("CONTROLSWITCH2");
    // The polled refresh rewrites the bomb count but does not touch this button, so its state is
    // brought up to date on entry to the panel.
    if (MatchManager* mm = MM()) Enable(RealTimeBombButton, mm->Home.BombsAvailable > 0);
    if (MatchDirector* d = MatchDirector::I()) {
        d->ToHomeTeamClose();
        // Keeps the director on the home team view just chosen; going back to the jammer panel
        // unlocks it early.
        d->LockFor(5);
    }
    SetShown(BlockersRealTimeControls, true);
    if (Engine::GameObject* p = BlockersRealTimeControls.Get()) EnterPanel(*p);
    Engine::Ref<MatchControlsConfig> self(this);
    Engine::Tweens()
        .DelayedCall(0.5f,
                     [self] {
                         if (MatchControlsConfig* c = self.Get()) c->switchingB_ = false;
                     })
        .SetTarget(InstanceId());
}

// ---- rules

bool MatchControlsConfig::CanEndJam() {
    MatchManager* mm = MM();
    if (!mm) return false;
    const Jammer& j = *mm->Home.TheJammer;
    // All four conditions must hold. With 29 seconds left the time test passes, with 30 it fails;
    // with 0 or 1 jams completed the last test passes, with 2 it fails.
    const bool can = j.IsInGame() && j.CanEndJam() && mm->Jam.RemaingSecondsOfJamInFieldPlay() < 30 &&
                     mm->NumberOfJamsCompleted <= 1;
    // Runs on each true result, and the polled refresh asks up to about ten times a second.
    // Nothing here limits the notices, so the receivers must cope with repeated calls.
    if (can) {
        if (MatchMessages* messages = MatchMessages::I()) messages->ShowStopJamEnabled();
        if (JamFeedbackManager* feedback = JamFeedbackManager::I()) feedback->EarlyEndAvailable();
    }
    return can;
}

bool MatchControlsConfig::HasCard(int card) {
    MatchManager* mm = MM();
    // The range test comes before the cast below, where a negative number would turn into a huge
    // index.
    if (!mm || card < 0 || card >= kCards) return false;
    // This test applies with or without a story. A story adds a second condition, so a card
    // missing from CardsOwned is refused even if the coach has the object.
    if (!mm->CardsOwned[static_cast<std::size_t>(card)]) return false;
    // With a story, the card is the story's object: it must still be the coach's.
    if (StoryRun* run = StoryRun::Current()) {
        InventoryObject* object = run->FindObject(CardId(static_cast<Card>(card)));
        // The holder is tested for null first, so an object that nobody holds cannot match a null
        // Vido().
        return object && object->Exists && object->GetInPossessionOf() &&
               object->GetInPossessionOf() == NPC::Vido();
    }
    return true;
}

bool MatchControlsConfig::HasEnergyBonus() {
    return HasCard(static_cast<int>(Card::ENERGY_BONUS));
}
bool MatchControlsConfig::HasFriendlyReferee() {
    return HasCard(static_cast<int>(Card::FRIENDLY_REFEREE));
}
bool MatchControlsConfig::HasInvincible30() {
    return HasCard(static_cast<int>(Card::INVINCIBLE_30));
}
bool MatchControlsConfig::HasSoftRivals() {
    return HasCard(static_cast<int>(Card::SOFT_RIVALS));
}
bool MatchControlsConfig::HasMagicMilk() {
    return HasCard(static_cast<int>(Card::MAGIC_MILK));
}

namespace {
// Selects a card on the strategy screen.
void SelectCard(MatchControlsConfig& config, Card card, const Engine::Ref<SpriteButton>& button) {
    // Valid only because the config is in fact a MatchControls; the strategy screen's actions take
    // that type.
    auto* mc = static_cast<MatchControls*>(&config);
    const char* id = CardId(card);
    std::function<void(MatchControls&)> action;
    // Ownership is tested when the card is selected. Without the card the action stays empty: the
    // selection still gets its title and info text, but there is nothing to run. The lambda
    // captures only the card and receives the controls when it is run.
    if (MatchControlsConfig::HasCard(static_cast<int>(card)))
        action = [card](MatchControls& m) { MatchBlockerButtonActions::PlayCard(m, card); };
    MCSS::SetSpecialAction(std::move(action), button.Get(), std::string(id) + "_INFO", MatchText::T(id), *mc);
}
} // namespace

void MatchControlsConfig::FriendlyRefereeAction() {
    SelectCard(*this, Card::FRIENDLY_REFEREE, FriendlyReferee);
}
void MatchControlsConfig::MagicMilkAction() {
    SelectCard(*this, Card::MAGIC_MILK, MagicMilk);
}
void MatchControlsConfig::DoSoftRivals() {
    SelectCard(*this, Card::SOFT_RIVALS, SoftRivals);
}
void MatchControlsConfig::DoInvincible30() {
    SelectCard(*this, Card::INVINCIBLE_30, Invincible30);
}
void MatchControlsConfig::DoEnergyBonus() {
    SelectCard(*this, Card::ENERGY_BONUS, EnergyBonus);
}

// ---- the singleton

MatchControls* MatchControls::I() {
    return instance_.Get();
}

void MatchControls::Awake() {
    // The first instance keeps the place. A later one destroys its own game object and returns
    // before it can register.
    if (instance_ && instance_.Get() != this) {
        Engine::Log::Info("MatchArcadeUI DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void MatchControls::OnDestroy() {
    // The test matters for a destroyed duplicate, which must not clear the reference to the
    // instance that stays.
    if (instance_.Get() == this) instance_ = {};
}

void MatchControls::Start() {
    HideAllControls();
}

void MatchControls::SetupForJam() {
    LowEnergyWarned = {};
    // Lifts the half-second switch lock, so a switch begun just before the set-up cannot block the
    // first one of the new jam.
    switchingJ_ = switchingB_ = false;
}

void MatchControls::Update() {
    MatchManager* mm = MM();
    if (!mm || mm->State != MatchManager::MatchState::RUNNING_DELEGATE_TO_JAM) return;
    // PREPARE is let through so the labels and bomb count are filled in before play. The jammer
    // buttons stay disabled then, because UpdateRealTimeControls also requires RUNNING_NORMAL.
    if (mm->Jam.State != JS::PREPARE && mm->Jam.State != JS::RUNNING_NORMAL) return;
    const float now = Engine::Time::time();
    // Limits the refresh to about ten a second: 0.05 s after the last one it is skipped, 0.12 s
    // after it runs. The very low starting value of lastURTC_ lets the first call through.
    if (now - lastURTC_ <= 0.1f) return;
    lastURTC_ = now;
    UpdateRealTimeControls();
}

void MatchControls::UpdateRealTimeControls() {
    MatchManager* mm = MM();
    if (!mm) return;
    // The labels follow the language; they are written again only when it changed.
    if (labelsIn_ != BW::I18n::CurrentLanguage) {
        labelsIn_ = BW::I18n::CurrentLanguage;
        SetLabel(HitLabel, "HIT_LABEL");
        SetLabel(DodgeLabel, "DODGE_LABEL");
        SetLabel(RunLabel, "RUN_LABEL");
        SetLabel(JumpLabel, "JUMP_LABEL");
        SetLabel(StrategyLabel, "STRATEGY_LABEL");
        SetLabel(BombLabel, "BOMB_LABEL");
        SetLabel(WallLabel, "WALL_LABEL");
        SetLabel(BackLabel, "BACK_LABEL");
        SetLabel(ScatterLabel, "SCATTER_LABEL");
        SetLabel(SwitchJammerLabel, "SWITCH_LABEL");
        SetLabel(SwitchBlockerLabel, "SWITCH_LABEL");
        SetLabel(JammerSet, "JAMMER_CONTROLS");
        SetLabel(BlockerSet, "BLOCKER_CONTROLS");
    }
    // The text is set only when the number differs from what is displayed.
    if (Engine::WorldText* count = RealTimeBombCount.Get())
        if (const std::string n = MatchText::Str(mm->Home.BombsAvailable); count->text() != n)
            count->SetText(n);

    CanEndJam(); // for its notice
    const Jammer& j = *mm->Home.TheJammer;
    // Any one of these conditions takes away all four jammer buttons together; they come back only
    // when every one has cleared.
    const bool blocked = j.RemainingExhaustedTicks > 0 || !j.IsInGame() || j.OutOfTrackOrTransient() ||
                         mm->Jam.State != JS::RUNNING_NORMAL ||
                         j.CurrentSpecialState != Jammer::SpecialState::NONE ||
                         j.SideFlyState != Jammer::SideJumpingState::NONE;
    if (blocked) {
        for (const auto* b : {&SpeedUp, &Hit, &Dodge, &SideJump})
            if (SpriteButton* button = b->Get(); button && !button->Disabled()) button->DoDisable();
    } else {
        if (SpriteButton* speed = SpeedUp.Get()) {
            // After a speed-up the button stays off while the count is below 9: at 8 it is
            // disabled, at 9 it returns. With LastTickSpedAt at 0 the count is not considered.
            if (j.LastTickSpedAt != 0 && j.AccruedSpeedingUp < 9) {
                if (!speed->Disabled()) speed->DoDisable();
            } else if (speed->Disabled()) {
                // Reached only on the change from disabled to enabled, so the punch and the flash
                // loop start once and are not restarted by each refresh.
                speed->DoEnable();
                speed->DoPunchScale();
                speed->DoFlashLoop();
            }
        }
        // Comes after the speed button has been settled, because its new state is passed on. It is
        // skipped while the jammer is blocked.
        if (JamFeedbackManager* feedback = JamFeedbackManager::I())
            feedback->CountRefresh(*mm, SpeedUp.Get() && !SpeedUp->Disabled());
        Enable(Dodge, true);
        Enable(Hit, true);
        Enable(SideJump, true);
    }
    // The needle is updated even while the buttons are blocked. It turns 10 degrees per count: 0
    // gives 45, 5 gives -5 and 9 gives -45, the count at which the button returns. From 10 on it
    // goes back to 45 and the dial is hidden.
    if (Engine::GameObject* needle = SpeedUpEnabled.Get()) {
        const int n = j.AccruedSpeedingUp;
        Engine::GameObject* dial = needle->Parent();
        if (n >= 10) {
            needle->transform().localEulerAngles = {0, 0, 45};
            if (dial && dial->activeSelf()) dial->SetActive(false);
        } else {
            if (dial && !dial->activeSelf()) dial->SetActive(true);
            needle->transform().localEulerAngles = {0, 0, 45.0f - 10.0f * static_cast<float>(n)};
        }
    }
}

void MatchControls::ActionDone() {
    if (MatchControls* c = I()) MCSS::UpdateArcadeUIOnTick(*c);
}

void MatchControls::BeforeButtonAction() {
    if (MatchDirector* d = MatchDirector::I()) d->ShakeCurrent(0.3f, 0.15f);
}

void MatchControls::FlashButton(int which) {
    // 0 picks the side jump; any other number picks the hit button.
    const Engine::Ref<SpriteButton>& button = which == 0 ? SideJump : Hit;
    if (SpriteButton* b = button.Get()) b->DoFlash();
}

// ---- real-time handlers

void MatchControls::SpeedUpAction() {
    MatchJammerButtonActions::SpeedUpAction(*this);
}

void MatchControls::DodgeJammerAction() {
    MatchJammerButtonActions::DodgeJammerAction(*this);
    // The shake does not depend on what became of the order, as no result is looked at.
    if (MatchDirector* d = MatchDirector::I()) d->Shake(2, 0.25f);
}

void MatchControls::SideJumpAction() {
    MatchJammerButtonActions::SideJumpAction(*this);
}

void MatchControls::HitAction() {
    MatchJammerButtonActions::HitAction(*this);
}

// With realTime false this only selects the bomb on the strategy screen, to be run later; with
// true it acts at once. The other team orders and EndJamAction divide the same way.
void MatchControls::BombAction(bool realTime) {
    MatchManager* mm = MM();
    if (!realTime) {
        // No match counts as no bombs. With 2 bombs the action is set and the title carries the 2;
        // with 0 the action stays empty and the title is the BOMBS_BUTTON_NO text.
        const int bombs = mm ? mm->Home.BombsAvailable : 0;
        std::function<void(MatchControls&)> action;
        if (bombs > 0) action = &MatchBlockerButtonActions::BombAction;
        MCSS::SetSpecialAction(std::move(action), Bomb.Get(), "BOMB_INFO",
                               bombs > 0 ? MatchText::T("BOMBS_BUTTON", MatchText::Str(bombs))
                                         : MatchText::T("BOMBS_BUTTON_NO"),
                               *this);
        return;
    }
    if (!mm || mm->Home.BombsAvailable <= 0)
        Play("FAIL");
    else
        MatchBlockerButtonActions::BombAction(*this);
    // Reached after a refusal too, so the player returns to the jammer panel whether or not a bomb
    // was thrown. The switch is still subject to its own guard.
    SwitchToJammerPanel();
}

void MatchControls::WallAction(bool realTime) {
    if (!realTime) {
        // A wall has no stock to run out of, so the action is set without a condition, unlike the
        // bomb.
        MCSS::SetSpecialAction(&MatchBlockerButtonActions::WallAction, Wall.Get(), "WALL_INFO",
                               MatchText::T("WALL"), *this);
        return;
    }
    MatchBlockerButtonActions::WallAction(*this);
    SwitchToJammerPanel();
}

void MatchControls::ScatterAction(bool realTime) {
    if (!realTime) {
        MCSS::SetSpecialAction(&MatchBlockerButtonActions::ScatterAction, Scatter.Get(), "SCATTER_INFO",
                               MatchText::T("SCATTER"), *this);
        return;
    }
    // The order is given first and the panel changes afterwards, as with the wall and get behind.
    MatchBlockerButtonActions::ScatterAction(*this);
    SwitchToJammerPanel();
}

void MatchControls::GetBehindAction(bool realTime) {
    if (!realTime) {
        MCSS::SetSpecialAction(&MatchBlockerButtonActions::GetBehindAction, GetBehind.Get(),
                               "GET_BEHIND_INFO", MatchText::T("GET_BEHIND"), *this);
        return;
    }
    MatchBlockerButtonActions::GetBehindAction(*this);
    SwitchToJammerPanel();
}

void MatchControls::EndJamAction(bool realTime) {
    if (!realTime) {
        std::function<void(MatchControls&)> action;
        // The rule is asked at the moment of selection; if it fails, the button can still be
        // selected but carries no action. A true answer also raises the notices in CanEndJam.
        if (CanEndJam()) action = &MatchJammerButtonActions::EndJamAction;
        MCSS::SetSpecialAction(std::move(action), EndJam.Get(), "ENDJAM_INFO", MatchText::T("END_JAM"),
                               *this);
        return;
    }
    // The real-time path asks again at the press instead of relying on an earlier answer, since
    // the remaining time and the jammer's state change during the jam.
    if (CanEndJam())
        MatchJammerButtonActions::EndJamAction(*this);
    else
        Play("FAIL");
    SwitchToJammerPanel();
}

} // namespace SF
