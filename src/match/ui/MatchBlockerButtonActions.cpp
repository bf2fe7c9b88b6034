// See MatchBlockerButtonActions.h.
#include "match/ui/MatchBlockerButtonActions.h"

#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/input/InputCollectRaise.h"
#include "match/sim/MatchManager.h"
#include "match/ui/AnimatorAndEffectsManager.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchJammerButtonActions.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchText.h"
#include "story/InventoryObject.h"
#include "story/MatchResults.h"
#include "story/StoryRun.h"

namespace SF {

namespace {

using Special = Team::SpecialState;

// With no match root in the scene the order is dropped. Nothing is returned, so the caller's own
// effects and its ActionDone call still follow.
void Submit(Order order) {
    if (MatchRoot* root = MatchRoot::I()) root->Submit(order);
}

// The home blockers light up one after another.
void FocusOnBlocker(const MatchManager&) {
    if (AnimatorAndEffectsManager* effects = AnimatorAndEffectsManager::I()) effects->FocusOnBlocker();
}

} // namespace

// The switch has no default, so compilers that warn about unhandled enum values can point at a
// card added later. Until it gets a case, such a card shows ui/missing.
const char* MatchBlockerButtonActions::CardPicture(Card card) {
    switch (card) {
    case Card::ENERGY_BONUS:
        return "cards/energy_bonus";
    case Card::FRIENDLY_REFEREE:
        return "cards/friendly_referee";
    case Card::INVINCIBLE_30:
        return "cards/invincible_30";
    case Card::SOFT_RIVALS:
        return "cards/soft_rivals";
    case Card::MAGIC_MILK:
        return "cards/magic_milk";
    }
    return "ui/missing";
}

void MatchBlockerButtonActions::BombAction(MatchControls& maui) {
    MatchManager* mm = MatchJammerButtonActions::Running();
    if (!mm) return;
    const float now = Engine::Time::time();
    // A bomb at 10.0 s locks the button until 12.0 s: at 11.9 the difference is 1.9 and the press
    // is ignored, at 12.0 it is no longer below 2 and passes.
    if (now - maui.lastBombAt < kBombLockSeconds) return;
    // Stamped before the order goes out, so a second press in the same frame finds a difference of
    // 0 and is refused.
    maui.lastBombAt = now;
    // The shake and the vibration are extras: without a director or an input object the bomb still
    // goes ahead.
    if (MatchDirector* d = MatchDirector::I()) d->Shake(4, 1.5f);
    if (BW::InputCollectRaise* input = BW::InputCollectRaise::I()) input->Vibrate(0.5f);
    MatchControls::BeforeButtonAction();
    // The bomb itself (both sides' blockers stunned, one bomb fewer, the blockers lit up) is the
    // simulation's DoBomb and its effects.
    Submit({Order::Kind::Bomb, -1, 0});
    MatchControls::ActionDone();
}

void MatchBlockerButtonActions::WallAction(MatchControls&) {
    MatchManager* mm = MatchJammerButtonActions::Running();
    // Only a wall already up blocks the order. It is also sent during a scatter or an open-up,
    // without waiting for Special::NONE.
    if (!mm || mm->Home.CurrentSpecialState == Special::WALL) return;
    Submit({Order::Kind::Wall, -1, 0});
    FocusOnBlocker(*mm);
    MatchControls::ActionDone();
}

void MatchBlockerButtonActions::ScatterAction(MatchControls&) {
    MatchManager* mm = MatchJammerButtonActions::Running();
    // Same guard as the wall's: repeating the current manoeuvre does nothing, not even light up
    // the blockers.
    if (!mm || mm->Home.CurrentSpecialState == Special::SCATTER) return;
    Submit({Order::Kind::Scatter, -1, 0});
    FocusOnBlocker(*mm);
    MatchControls::ActionDone();
}

void MatchBlockerButtonActions::GetBehindAction(MatchControls&) {
    MatchManager* mm = MatchJammerButtonActions::Running();
    // Stricter than the wall, scatter and open-up orders: any manoeuvre in force refuses this one,
    // not just its own.
    if (!mm || mm->Home.CurrentSpecialState != Special::NONE) return;
    Submit({Order::Kind::GetBehind, -1, 0});
    // Each home blocker flashes green three times.
    for (float at : {0.0f, 0.5f, 1.0f})
        for (const Blocker* b : mm->Home.Blockers) {
            // All the calls are made in this frame and only the time passed along differs: four
            // blockers would give twelve calls, four each for 0, 0.5 and 1.
            const int id = b->Id;
            if (AnimatorAndEffectsManager* effects = AnimatorAndEffectsManager::I())
                effects->FlashGreenCharacter(id, at);
        }
    MatchControls::ActionDone();
}

void MatchBlockerButtonActions::OpenUpAction(MatchControls&) {
    MatchManager* mm = MatchJammerButtonActions::Running();
    // May be sent from a wall or a scatter, but not repeated while the blockers are already opened
    // up.
    if (!mm || mm->Home.CurrentSpecialState == Special::OPEN_UP) return;
    Submit({Order::Kind::OpenUp, -1, 0});
    FocusOnBlocker(*mm);
    MatchControls::ActionDone();
}

void MatchBlockerButtonActions::PlayCard(MatchControls&, Card card) {
    MatchManager* mm = MatchJammerButtonActions::Running();
    // Checked before anything changes, so a card that is not held leaves the story, the notice and
    // the simulation alone. The enum's number is used here and again as the last value of the
    // order, so both must read it the same way.
    if (!mm || !MatchControlsConfig::HasCard(static_cast<int>(card))) return;
    // One id serves twice: it finds the story object and is the text key of the notice.
    const char* id = CardId(card);
    // Gone from the coach for good (the story's object is saved with the game).
    if (StoryRun* run = StoryRun::Current())
        if (InventoryObject* object = run->FindObject(id)) object->SetInPossessionOf(nullptr);
    if (MatchMessages* messages = MatchMessages::I())
        messages->ShowUsedCard(CardPicture(card), MatchText::T(id));
    // The effect and the card's commentator message (2 s later) are the simulation's.
    Submit({Order::Kind::PlayCard, -1, static_cast<int>(card)});
    // Magic Milk alone also adds a MATCH entry to the DramaturgTypes; for the other four cards the
    // order is the last step before ActionDone.
    if (card == Card::MAGIC_MILK)
        DramaturgTypes::AddIfMissing(MatchText::T("USED_MAGIC_MILK"), "MAGIC_MILK_CARD",
                                     MatchText::T("USED_MAGIC_MILK_PLOT"), true,
                                     DramaturgTypes::SFAchievementType::MATCH, "");
    MatchControls::ActionDone();
}

} // namespace SF
