// See MatchJammerButtonActions.h.
#include "match/ui/MatchJammerButtonActions.h"

#include "app/audio/SFAudioManager.h"
#include "engine/Scheduler.h"
#include "match/sim/MatchManager.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchText.h"

namespace SF {

namespace {

using JS = JamStateAtTick::JamState;

// Without a match root the order is dropped.
void Submit(Order::Kind kind) {
    if (MatchRoot* root = MatchRoot::I()) root->Submit({kind, -1, 0});
}

// While the controls tutorial runs the press is its, the jam paused or not.
bool TutorialTakes(MatchControls& maui, ControlsTutorial::TestingButton pressed, const SpriteButton* button,
                   int MatchParams::*cost) {
    // False sends the press on to the normal action. The actions ask this before Running, so the
    // tutorial gets its press even when the jam is not running.
    if (!ControlsTutorial::Testing()) return false;
    const MatchRoot* root = MatchRoot::I();
    // The member pointer picks the price of the pressed button, such as DodgeCost; without a match
    // it is 0.
    const int c = root && root->MM() ? root->MM()->Params.*cost : 0;
    return ControlsTutorial::TakesPress(maui, pressed, button, c);
}

} // namespace

// Null unless the jam is in its normal running state, so one test covers both a missing match and
// a jam that takes no orders.
MatchManager* MatchJammerButtonActions::Running() {
    MatchRoot* root = MatchRoot::I();
    MatchManager* mm = root ? root->MM() : nullptr;
    return mm && mm->Jam.State == JS::RUNNING_NORMAL ? mm : nullptr;
}

// True if any one of the four tests fails her. It decides only the cost and the hit's sound; the
// order is sent regardless and the simulation judges it. The home jammer must exist.
bool MatchJammerButtonActions::CannotTakeSpecialOrder(const MatchManager& mm) {
    const Jammer& j = *mm.Home.TheJammer;
    return j.CurrentSpecialState != Jammer::SpecialState::NONE ||
           j.SideFlyState != Jammer::SideJumpingState::NONE ||
           j.StateInMatch != SlidingEntityState::InMatchState::FREE_MOVEMENT || j.OutOfTrackOrTransient();
}

void MatchJammerButtonActions::ShowCost(MatchControls& maui, const SpriteButton* button, int cost) {
    Engine::WorldText* label = maui.CostLabelOf(button);
    if (!label || !button) return;
    // One id per button: a second press restarts that button's blink and leaves the others
    // running.
    const std::string id = "COST_" + button->gameObject().name();
    Engine::Tweens().Kill(id, false);
    label->SetText("-" + MatchText::Str(cost));
    label->color.a = 0;
    label->SetEnabled(true);
    Engine::Ref<Engine::WorldText> ref(label);
    // Four passes of 0.3 s, back and forth, take alpha 0, 1, 0, 1, 0 in 1.2 s. The label ends
    // transparent, so nothing has to disable it. The Ref covers a label destroyed during the
    // blink.
    Engine::Tweens()
        .To([ref] { return ref ? ref->color.a : 0.0f; },
            [ref](float a) {
                if (Engine::WorldText* t = ref.Get()) t->color.a = a;
            },
            1, 0.3f)
        .SetLoops(4, Engine::LoopType::Yoyo)
        .SetEase(Engine::Ease::Linear)
        .SetId(id)
        .SetTarget(label->InstanceId());
}

void MatchJammerButtonActions::SpeedUpAction(MatchControls& maui) {
    if (TutorialTakes(maui, ControlsTutorial::TestingButton::RUN, maui.SpeedUp.Get(),
                      &MatchParams::SpeedCost))
        return;
    MatchManager* mm = Running();
    if (!mm) return;
    ShowCost(maui, maui.SpeedUp.Get(), mm->Params.SpeedCost);
    // The running flash is stopped once the press is accepted.
    Engine::Tweens().Kill("DoFlashLoop", true);
    Submit(Order::Kind::SpeedUp);
    MatchControls::ActionDone();
}

void MatchJammerButtonActions::DodgeJammerAction(MatchControls& maui) {
    if (TutorialTakes(maui, ControlsTutorial::TestingButton::DODGE, maui.Dodge.Get(),
                      &MatchParams::DodgeCost))
        return;
    MatchManager* mm = Running();
    if (!mm) return;
    ShowCost(maui, maui.Dodge.Get(), mm->Params.DodgeCost);
    // The guard and its judgement ("GUARD" or "BAD_ORDER") are the simulation's.
    Submit(Order::Kind::Dodge);
    MatchControls::ActionDone();
}

void MatchJammerButtonActions::SideJumpAction(MatchControls& maui) {
    if (TutorialTakes(maui, ControlsTutorial::TestingButton::JUMP, maui.SideJump.Get(),
                      &MatchParams::JumpCost))
        return;
    MatchManager* mm = Running();
    if (!mm) return;
    // A refused jump ("BAD_ORDER", the malus, the button's flash) costs nothing: no cost shown.
    if (!CannotTakeSpecialOrder(*mm)) ShowCost(maui, maui.SideJump.Get(), mm->Params.JumpCost);
    // Sent even when she cannot jump, because the malus is the simulation's to give. The sound
    // below plays in both cases, unlike the hit's.
    Submit(Order::Kind::SideJump);
    MatchControls::ActionDone();
    SFAudioManager::Play("MATCHACTION", false);
}

void MatchJammerButtonActions::HitAction(MatchControls& maui) {
    if (TutorialTakes(maui, ControlsTutorial::TestingButton::HIT, maui.Hit.Get(), &MatchParams::HitCost))
        return;
    MatchManager* mm = Running();
    if (!mm) return;
    // The price and the sound go together here: a hit she cannot make shows and plays nothing, but
    // its order is still sent.
    if (!CannotTakeSpecialOrder(*mm)) {
        ShowCost(maui, maui.Hit.Get(), mm->Params.HitCost);
        SFAudioManager::Play("MATCHACTION_HIT", false);
    }
    Submit(Order::Kind::Hit);
    MatchControls::ActionDone();
}

void MatchJammerButtonActions::EndJamAction(MatchControls& maui) {
    // Ending the jam has no price and no tutorial step, so the running test is the only gate.
    if (!Running()) return;
    // The simulation writes "END_JAM" to the centre line, stops the clock and ends the jam.
    Submit(Order::Kind::EndJam);
    // The controls go at once, so no further order can be pressed while the jam ends.
    maui.HideAllControls();
    MatchControls::ActionDone();
}

} // namespace SF
