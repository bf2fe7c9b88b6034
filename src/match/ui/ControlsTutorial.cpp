// See ControlsTutorial.h.
#include "match/ui/ControlsTutorial.h"

#include <fmt/format.h>

#include "app/audio/SFAudioManager.h"
#include "app/scenes/AutoPlayer.h"
#include "app/settings/SettingsConfig.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "match/sim/MatchManager.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchJammerButtonActions.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchText.h"

namespace SF {

namespace {

using TB = ControlsTutorial::TestingButton;
using Show = Order::TutorialShow;

// Handed out by reference so that Awake and OnDestroy can set and clear the one registration
// through the same call.
Engine::Ref<ControlsTutorial>& Instance() {
    static Engine::Ref<ControlsTutorial> instance;
    return instance;
}

// A part the layout never set, or one already gone, is skipped, so the tour's steps needn't check
// their parts.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* g = object.Get()) g->SetActive(shown);
}

void SetShown(const Engine::Ref<Engine::WorldText>& text, bool shown) {
    if (Engine::WorldText* t = text.Get()) t->gameObject().SetActive(shown);
}

void SetText(const Engine::Ref<Engine::WorldText>& text, const std::string& value) {
    if (Engine::WorldText* t = text.Get()) t->SetText(value);
}

void Demo(Show what) {
    if (MatchRoot* root = MatchRoot::I())
        root->Submit({Order::Kind::TutorialShow, -1, static_cast<int>(what)});
}

// The jammer panel's buttons in the focus ring's order.
SpriteButton* EntryButton(MatchControls& c, int entry) {
    switch (entry) {
    case ControlsTutorial::kHitEntry:
        return c.Hit.Get();
    case ControlsTutorial::kDodgeEntry:
        return c.Dodge.Get();
    case ControlsTutorial::kStrategyEntry:
        return c.LatestStrategy.Get();
    case ControlsTutorial::kRunEntry:
        return c.SpeedUp.Get();
    case ControlsTutorial::kJumpEntry:
        return c.SideJump.Get();
    default:
        return nullptr;
    }
}

// The request's key and button entry of a state under test; none for the others.
struct Asked {
    // A null key means that the state asks for nothing, which UpdateLabelsAccordingToNowTesting
    // takes as its cue to leave text and focus alone.
    const char* key = nullptr;
    int entry = -1;
};
Asked AskedFor(TB state) {
    switch (state) {
    case TB::HIT:
        return {"TUTORIAL_TRY_HIT", ControlsTutorial::kHitEntry};
    case TB::DODGE:
        return {"TUTORIAL_TRY_DODGE", ControlsTutorial::kDodgeEntry};
    case TB::STRATEGY:
        return {"TUTORIAL_TRY_STRATEGY", ControlsTutorial::kStrategyEntry};
    case TB::RUN:
        return {"TUTORIAL_TRY_RUN", ControlsTutorial::kRunEntry};
    case TB::JUMP:
        return {"TUTORIAL_TRY_JUMP", ControlsTutorial::kJumpEntry};
    default:
        return {};
    }
}

} // namespace

ControlsTutorial* ControlsTutorial::I() {
    return Instance().Get();
}

void ControlsTutorial::Awake() {
    // The first tour keeps the registration. A later one destroys its own object and returns
    // before it can overwrite the reference.
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("ControlsTutorial DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    NowTesting = TB::NONE;
}

void ControlsTutorial::OnDestroy() {
    // The check matters for a duplicate: its destruction must not unregister the tour that is
    // still running.
    if (Instance().Get() == this) Instance() = {};
}

bool ControlsTutorial::WantedFor(bool firstMatch) {
    // A reference into the settings, so clearing it below uses up the request: a second call for
    // the same match would answer from firstMatch alone. A relearn request also overrides
    // DebugNoIntro.
    bool& relearn = SettingsConfig::Statics().RelearnControlsDo;
    bool show = firstMatch && !DebugNoIntro;
    if (relearn) {
        show = true;
        relearn = false;
    }
    return show;
}

bool ControlsTutorial::Testing() {
    const ControlsTutorial* t = I();
    return t && t->IsTesting();
}

bool ControlsTutorial::TakesPress(MatchControls& controls, TestingButton pressed, const SpriteButton* button,
                                  int cost) {
    ControlsTutorial* t = I();
    // From here on the result is true even when the tour ignores the press or finds it wrong, so a
    // button pressed during the tour is never passed on as a normal order.
    if (!t || !t->IsTesting()) return false;
    if (button && cost > 0) MatchJammerButtonActions::ShowCost(controls, button, cost);
    t->ShowAndChange(pressed);
    return true;
}

// ---- helpers

void ControlsTutorial::After(float seconds, void (*fn)(ControlsTutorial&)) {
    // The callback is a plain function pointer, so it cannot capture anything and gets the tour as
    // its argument. The reference is resolved when the delay ends, and a tour destroyed by then is
    // simply not called.
    Engine::Ref<ControlsTutorial> self(this);
    Engine::Tweens()
        .DelayedCall(seconds,
                     [self, fn] {
                         if (ControlsTutorial* t = self.Get()) fn(*t);
                     })
        .SetTarget(InstanceId());
}

void ControlsTutorial::SetFeedback(const std::string& key) {
    SetText(ControlsFeedback, MatchText::T(key));
    // Shown again each time because the strategy step hides this line in favour of its longer
    // explanation.
    SetShown(ControlsFeedback, true);
}

void ControlsTutorial::CloseAllTesting() {
    for (const auto& marker : TestingButtons)
        SetShown(marker, false);
}

void ControlsTutorial::ShowMarker(int entry) {
    // Clearing first keeps at most one marker lit. An entry outside the array leaves them all dark
    // but the panel shown.
    CloseAllTesting();
    SetShown(TestingButtonsPanel, true);
    if (entry >= 0 && entry < static_cast<int>(TestingButtons.size()))
        SetShown(TestingButtons[static_cast<std::size_t>(entry)], true);
}

void ControlsTutorial::Focus(int entry) {
    MatchControls* c = MatchControls::I();
    if (!c) return;
    BW::InputReactionConfig* ring = c->RealTimeController.Get();
    SpriteButton* b = EntryButton(*c, entry);
    // Not while another screen has the keys (the settings over the tour keep their focus).
    const BW::InputCollectRaise* input = BW::InputCollectRaise::I();
    if (ring && b && input && input->GetCurrentConfig() == ring) ring->SetFocused(b);
}

void ControlsTutorial::UpdateLabelsAccordingToNowTesting() {
    const Asked asked = AskedFor(NowTesting);
    if (!asked.key) return;
    SetFeedback(asked.key);
    const int entry = asked.entry;
    // This doesn't go through After because the callback has to carry the entry. The entry is
    // fixed now, while a press within the second may already have changed NowTesting.
    Engine::Ref<ControlsTutorial> self(this);
    Engine::Tweens()
        .DelayedCall(1,
                     [self, entry] {
                         if (ControlsTutorial* t = self.Get()) t->Focus(entry);
                     })
        .SetTarget(InstanceId());
}

// ---- the tour

void ControlsTutorial::EndTour() {
    // While CLOSING stands, ShowAndChange turns down both presses and a new start, so nothing
    // called during the first steps can re-enter the tour. NONE is set before the director is
    // unlocked.
    NowTesting = TB::CLOSING;
    if (MatchRoot* root = MatchRoot::I()) root->Submit({Order::Kind::TutorialDone, -1, 0});
    Focus(kDodgeEntry);
    SetShown(ControlsFeedbackPanel, false);
    NowTesting = TB::NONE;
    if (MatchDirector* d = MatchDirector::I()) d->Unlock();
    if (MatchControls* c = MatchControls::I()) {
        // Gives back the two parts that ShowAndChange hides on every accepted press.
        SetShown(c->JammerSet, true);
        if (SpriteButton* b = c->SwitchInJammerSet.Get()) b->gameObject().SetActive(true);
    }
    const MatchRoot* root = MatchRoot::I();
    // The music follows the jam being played, not the ones finished: with 0 completed it is JAM_1,
    // with 2 it is JAM_3. Without a match it falls back to JAM_1.
    const int jam = root && root->MM() ? root->MM()->NumberOfJamsCompleted + 1 : 1;
    SFAudioManager::Crossfade(fmt::format("JAM_{}", jam), true, 1.5f);
    CloseAllTesting();
    SetShown(TestingButtonsPanel, false);
    ++ToursCompleted;
}

void ControlsTutorial::Demonstrate(TestingButton pressed) {
    // Runs for right and wrong presses alike, as ShowAndChange calls it before comparing the press
    // with the state. The strategy button and the start have nothing to demonstrate.
    switch (pressed) {
    case TB::HIT:
        Demo(Show::Hit);
        SFAudioManager::Play("MATCHACTION_HIT", false);
        return;
    case TB::DODGE:
        Demo(Show::Guard);
        return;
    case TB::RUN:
        Demo(Show::PrepareSpeeding);
        // Running is shown in two stages, the preparation at once and the speeding 1 s later.
        After(1, [](ControlsTutorial&) { Demo(Show::Speeding); });
        return;
    case TB::JUMP:
        Demo(Show::Jump);
        return;
    default:
        return;
    }
}

void ControlsTutorial::ShowAndChange(TestingButton tested) {
    // A start (NONE) is accepted only when no tour runs, and a press is refused only during
    // CLOSING. A press with no tour running is not stopped here, so callers check IsTesting first,
    // as TakesPress does.
    if (tested == TB::NONE ? NowTesting != TB::NONE : NowTesting == TB::CLOSING) return;
    // Handled before the common steps, so the closing press neither resets the pose nor
    // demonstrates its button.
    if (NowTesting == TB::END) {
        EndTour();
        return;
    }
    // Common steps of every accepted press (and of the start).
    MatchControls* c = MatchControls::I();
    if (c) {
        SetShown(c->JammerSet, false);
        if (SpriteButton* b = c->SwitchInJammerSet.Get()) b->gameObject().SetActive(false);
        for (const auto* ref : {&c->SpeedUp, &c->SideJump, &c->LatestStrategy, &c->Hit, &c->Dodge})
            if (SpriteButton* b = ref->Get()) b->EnableOrDisable(true);
    }
    // Must come before Demonstrate, so that each action starts from the reset pose and isn't wiped
    // by it.
    Demo(Show::ResetPose);

    // Returns before Demonstrate, so the press that dismisses the explanation counts for nothing
    // else: pressing run here only moves to RUN, and run has to be pressed once more to reach
    // JUMP.
    if (NowTesting == TB::STRATEGY_DISPLAY) {
        SetShown(ControlsMessageBack, true);
        NowTesting = TB::RUN;
        SetFeedback("TUTORIAL_TRY_RUN");
        SetShown(ControlsStrategyFeedback, false);
        After(1, [](ControlsTutorial& t) {
            t.ShowMarker(kRunEntry);
            t.Focus(kRunEntry);
        });
        return;
    }
    SetShown(ControlsStrategyFeedback, false);
    Demonstrate(tested);
    // Taken before the switch, whose cases overwrite NowTesting.
    const bool underTest = tested == NowTesting;
    // A wrong press explains its own button for 2 s, then asks again for the one under test.
    auto explain = [this](const char* key) {
        SetFeedback(key);
        // The state is read when the 2 s are over. If DODGE is under test and hit is pressed, then
        // dodge 1 s later, the delayed call asks for the strategy button, not for dodge again. In
        // STRATEGY_DISPLAY or END it changes nothing.
        After(2, [](ControlsTutorial& t) { t.UpdateLabelsAccordingToNowTesting(); });
    };
    switch (tested) {
    case TB::NONE:
        // The tour is of the jammer panel: it comes back if the blockers' was up.
        if (c && c->BlockersPanelShown()) c->SwitchToJammerPanel();
        Focus(kStrategyEntry);
        // Set at once, so IsTesting holds and presses are already taken during the second before
        // the first request appears.
        NowTesting = TB::HIT;
        SFAudioManager::Crossfade("TUTORIAL_REALTIME", true, 1.5f);
        // Marker, text and panel appear together at 1 s. The focus reaches the hit button at about
        // 2 s, because the label update adds its own 1 s delay.
        After(1, [](ControlsTutorial& t) {
            // A switch to the blockers that was still under way refused the one above.
            if (MatchControls* mc = MatchControls::I(); mc && mc->BlockersPanelShown())
                mc->SwitchToJammerPanel();
            t.ShowMarker(kHitEntry);
            t.UpdateLabelsAccordingToNowTesting();
            SetShown(t.ControlsFeedbackPanel, true);
        });
        return;
    case TB::HIT:
        if (!underTest) return explain("TUTORIAL_A_HIT");
        // The state has to change before the label update, which reads it to choose the text. The
        // same order holds in the dodge and run cases.
        NowTesting = TB::DODGE;
        UpdateLabelsAccordingToNowTesting();
        After(0.2f, [](ControlsTutorial& t) {
            t.ShowMarker(kDodgeEntry);
            t.Focus(kDodgeEntry);
        });
        return;
    case TB::DODGE:
        if (!underTest) return explain("TUTORIAL_A_DODGE");
        NowTesting = TB::STRATEGY;
        UpdateLabelsAccordingToNowTesting();
        After(0.2f, [](ControlsTutorial& t) { t.ShowMarker(kStrategyEntry); });
        return;
    case TB::STRATEGY:
        // Out of turn, this button gets no explanation: the state and the current request stay as
        // they are.
        if (!underTest) return;
        SetShown(ControlsFeedback, false);
        SetText(ControlsStrategyTitleFeedback, MatchText::T("TUTORIAL_STRATEGY_TITLE"));
        SetText(ControlsStrategyEnergyFeedback, MatchText::T("TUTORIAL_STRATEGY_ENERGY"));
        SetText(ControlsStrategySpecialFeedback, MatchText::T("TUTORIAL_STRATEGY_SPECIAL"));
        SetShown(ControlsStrategyFeedback, true);
        SetShown(ControlsMessageBack, false);
        // No timer leaves this state. The explanation stays up until the next press, whichever
        // button it is.
        NowTesting = TB::STRATEGY_DISPLAY;
        return;
    case TB::RUN:
        if (!underTest) return explain("TUTORIAL_A_RUN");
        NowTesting = TB::JUMP;
        UpdateLabelsAccordingToNowTesting();
        After(0.2f, [](ControlsTutorial& t) { t.ShowMarker(kJumpEntry); });
        return;
    case TB::JUMP:
        if (!underTest) return explain("TUTORIAL_A_JUMP");
        CloseAllTesting();
        // NowTesting stays JUMP for these 2 s, so another jump is accepted and queues a second
        // call. With jumps at 0 s and 1 s, the first call sets END at 2 s and the one at 3 s finds
        // another state and returns.
        After(2, [](ControlsTutorial& t) {
            // A press meanwhile may have closed the tour already.
            if (t.NowTesting != TB::JUMP) return;
            t.NowTesting = TB::END;
            Demo(Show::ResetPose);
            t.SetFeedback("TUTORIAL_ENDING_WELLDONE");
        });
        return;
    default:
        return;
    }
}

// ---- the built-in player

bool ControlsTutorial::AutoPress(AutoPlayer& player) {
    ControlsTutorial* t = I();
    if (!t || !t->IsTesting()) return false;
    // One press per state: the tour answers a press within 2 s (a second jump would only put the
    // closing text off).
    static TB lastState = TB::NONE;
    // Far enough in the past that the first press never has to wait.
    static float lastAt = -1e9f;
    static Engine::ObjectId lastTour;
    const float now = Engine::Time::time();
    // Without the clock check, a clock that restarted would block presses: with lastAt at 100 and
    // now at 3 the difference is -97, below 2.5 until the clock caught up.
    if (!(t->InstanceId() == lastTour) || now < lastAt) lastAt = -1e9f; // another tour, another clock
    lastTour = t->InstanceId();
    // The wait applies only while the state is unchanged; a new state is answered at once. True is
    // returned while waiting too, so it tells the caller that a tour is running.
    if (t->NowTesting == lastState && now - lastAt < 2.5f) return true;
    const char* button = nullptr;
    switch (t->NowTesting) {
    case TB::HIT:
        button = "Hit";
        break;
    case TB::DODGE:
        button = "Dodge";
        break;
    case TB::STRATEGY:
        button = "LatestStrategy";
        break;
    case TB::RUN:
        button = "SpeedUp";
        break;
    case TB::JUMP:
        button = "SideJump";
        break;
    default:
        button = "Dodge"; // the strategy explanation and the closing text take any button
        break;
    }
    // Only a click that found its button is recorded, so a failed one is tried again on the next
    // call without the wait.
    if (player.ClickFirst({button})) {
        lastState = t->NowTesting;
        lastAt = now;
    }
    return true;
}

} // namespace SF
