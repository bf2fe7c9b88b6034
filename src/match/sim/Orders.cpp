// What each player order does to the bout: the jammer's orders (speed up, guard, side jump, hit,
// end the jam), the team's orders (bomb, wall, scatter, get behind, open up), the cards, the
// energy levels and bonuses, and the pauses. The controls check what they show; these check
// again whatever an order log could get wrong, so a bad order is refused, never applied.
#include "match/sim/Orders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "match/sim/Effects.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamAI.h"

namespace SF {

using JS = JamStateAtTick::JamState;
using Special = Team::SpecialState;
using InMatchState = SlidingEntityState::InMatchState;

// The switch names all five cards and has no default, so "?" comes back only for a value outside
// the enum.
const char* CardId(Card card) {
    switch (card) {
    case Card::SOFT_RIVALS:
        return "SOFT_RIVALS";
    case Card::INVINCIBLE_30:
        return "INVINCIBLE_30";
    case Card::ENERGY_BONUS:
        return "ENERGY_BONUS";
    case Card::MAGIC_MILK:
        return "MAGIC_MILK";
    case Card::FRIENDLY_REFEREE:
        return "FRIENDLY_REFEREE";
    }
    return "?";
}

namespace {

// Tells the player, for 4 s over the jammer's head, that the order was a mistake and charges the
// coach's reputation for it. The button matters only when flash is true; the guard order passes
// false.
void BadOrder(MatchManager& mm, Jammer& j, ControlButton button, bool flash) {
    j.ShowSpecialMessage("BAD_ORDER", true, 4);
    mm.DecreaseCoachReputation();
    if (flash) mm.Out()->FlashButton(button);
}

// Any one of the four conditions refuses the order: another special still under way, a side jump
// in progress, a state other than free movement, or being off the track or in transit. A second
// press during a hit or a side jump is therefore refused.
bool CannotTakeSpecialOrder(const Jammer& j) {
    return j.CurrentSpecialState != Jammer::SpecialState::NONE ||
           j.SideFlyState != Jammer::SideJumpingState::NONE ||
           j.StateInMatch != InMatchState::FREE_MOVEMENT || j.OutOfTrackOrTransient();
}

void PlayCard(MatchManager& mm, int value) {
    // The range is checked before anything else because the value indexes the owned, used and
    // message arrays.
    if (value < 0 || value >= kCards) {
        Engine::Log::Warning("match order: card " + std::to_string(value) +
                             " is not one of the five cards (0..4); refused");
        return;
    }
    const auto i = static_cast<std::size_t>(value);
    // A card the coach doesn't hold is dropped silently. Ownership is cleared before the effect
    // runs, so playing the same card twice acts once.
    if (!mm.CardsOwned[i]) return;
    mm.CardsOwned[i] = false;
    mm.CardsUsed[i] = true;
    const Card card = static_cast<Card>(value);
    Team& home = mm.Home;
    // Indexed by the card's number, so the entries must stay in the order of the Card enum.
    static constexpr Commentary kMessage[] = {Commentary::SOFT_RIVALS, Commentary::INVINCIBLE_30,
                                              Commentary::ENERGY_BONUS, Commentary::MAGIC_MILK,
                                              Commentary::FRIENDLY_REFEREE};
    // The message carries an energy bonus of 0 because the card's energy is granted below; an
    // amount here could come back as an EnergyBonus order and be paid twice.
    mm.Out()->Enqueue(kMessage[i], -1, 2, 0);
    switch (card) {
    case Card::ENERGY_BONUS:
        for (SlidingEntity* s : home.GetAllTeam())
            s->Energy += 300;
        break;
    case Card::FRIENDLY_REFEREE:
        // Without a lead referee only the effect is skipped; the flag is still set.
        if (Referee* r = mm.GetLeadReferee()) Effects::Show(*r, Fx::RefereeIsFriendly);
        mm.Jam.RefereeBecameFriendlyAtTick = true;
        break;
    case Card::SOFT_RIVALS:
        mm.Jam.SoftRivals = true;
        break;
    case Card::INVINCIBLE_30:
        // Holds the last tick of the effect's span, not a duration: played at tick 40 it stores
        // 100. At the default 0.5 s a tick, 60 ticks are 30 s.
        mm.Jam.Invincible30 = mm.Jam.TICK_NUMBER + 60;
        break;
    case Card::MAGIC_MILK: {
        mm.Jam.UsingMagicMilk = true;
        for (SlidingEntity* s : home.GetAllTeam())
            s->Energy *= 1.1f;
        // The milk wears off 5 s before the jam's field play ends, after 60 s at the latest and
        // never after a negative delay: 100 s left gives 60, 40 gives 35, 3 gives 0.
        const float d = std::max(0.0f, std::min(mm.Jam.RemaingSecondsOfJamInFieldPlay() - 5, 60.0f));
        // Runs later, so it checks the flag again and does nothing if the milk has been ended
        // meanwhile. The loss is smaller than the gain: 100 energy becomes 110, then 104.5 if none
        // was spent in between.
        mm.After(d, [&mm] {
            if (!mm.Jam.UsingMagicMilk) return;
            mm.Jam.UsingMagicMilk = false;
            for (SlidingEntity* s : mm.Home.GetAllTeam())
                s->Energy *= 0.95f;
            mm.Out()->Enqueue(Commentary::END_MAGIC_MILK, -1, 0, 0);
        });
        break;
    }
    }
}

// The tutorial's demonstrations run while the jam is paused for it, and only then.
void ShowForTutorial(MatchManager& mm, int value) {
    using TS = Order::TutorialShow;
    if (!mm.Jam.PausedBy(JamStateAtTick::PauseBy::Tutorial)) return;
    Jammer& j = *mm.Home.TheJammer;
    // Every case returns, so the warning below is reached only when no case matched.
    switch (static_cast<TS>(value)) {
    case TS::ResetPose:
        Effects::JammerJamSetup(j);
        return;
    case TS::Hit:
        Effects::Hitting(j);
        return;
    case TS::Guard:
        Effects::JammerGuard(j);
        return;
    case TS::PrepareSpeeding:
        Effects::PrepareJammerSpeeding(j);
        return;
    case TS::Speeding:
        Effects::JammerSpeeding(j, 2);
        return;
    case TS::Jump:
        Effects::Jump(j, false);
        j.ShowSpecialMessage("JUMPING", true, 2);
        return;
    }
    Engine::Log::Warning("match order: tutorial demonstration " + std::to_string(value) +
                         " unknown; refused");
}

void DebugOrder(MatchManager& mm, const Order& o) {
#ifdef SKATEFABLE_PRODUCTION
    (void)mm;
    (void)o;
    Engine::Log::Warning("match order: a development order in a player's build; refused");
#else
    using K = Order::Kind;
    MatchParams& p = mm.Params;
    switch (o.kind) {
    case K::TickByHand:
        mm.TickByHand = o.value != 0;
        // Changing the mode either way withdraws a tick authorised earlier, so it can't run after
        // the switch.
        mm.OneTickAuthorized = false;
        return;
    case K::OneTick:
        mm.OneTickAuthorized = true;
        return;
    case K::SlowDown:
        // A toggle: with the default values 0.5 becomes 1.0, and the next order brings 0.5 back.
        // The comparison has a tolerance because the times are floats.
        p.TICK_TIME =
            std::fabs(p.TICK_TIME - p.TICK_TIME_CONFIG) < 1e-4f ? p.TICK_TIME_DEBUG : p.TICK_TIME_CONFIG;
        return;
    case K::ModifyAI:
        p.AI_SMARTNESS += o.value;
        return;
    case K::DebugAI:
        mm.Home.DebugAI = mm.Away.DebugAI = o.value != 0;
        for (SlidingEntity* s : mm.AllTeamInPlay())
            s->DebugAI = o.value != 0;
        for (Referee& r : mm.Referees)
            r.DebugAI = o.value != 0;
        return;
    default:
        return;
    }
#endif
}

} // namespace

// Works for either side and leaves the bomb stock alone, so the caller must check and reduce it.
// Blockers outside the pack or not in game are untouched, yet the bombed side is marked even if
// nobody was stunned.
void Orders::DoBomb(MatchManager& mm, Team& bomber, Team& bombed) {
    mm.Out()->GlobalMessage("BOMB_MESSAGE", {}, true);
    for (Blocker* b : bomber.Blockers)
        if (b->IsInGameAndPack()) {
            b->Stun(10, false);
            Effects::Show(*b, Fx::ScaredJump);
        }
    for (Blocker* b : bombed.Blockers)
        if (b->IsInGameAndPack()) {
            b->Stun(20, false);
            Effects::Show(*b, Fx::ScaredJump);
        }
    if (bomber.GetPivot().IsInGameAndPack()) Effects::Show(bomber.GetPivot(), Fx::BombEffect);
    bombed.Bombed = true;
}

// Works in two stages. The first switch handles orders that must act whatever the jam's state,
// such as pauses and energy levels; the rest fall through to the running check and the second
// switch. A new order belongs in the first only if it has to work while the jam isn't running.
void Orders::Apply(MatchManager& mm, const Order& o) {
    using K = Order::Kind;
    JamStateAtTick& jam = mm.Jam;
    Team& home = mm.Home;
    Jammer& j = *home.TheJammer;
    const int t = jam.TICK_NUMBER;
    switch (o.kind) {
    case K::Pause:
    case K::Resume: {
        // Pause and Resume both carry the holder in value, so one check before the cast serves
        // both.
        if (o.value < 0 || o.value >= static_cast<int>(JamStateAtTick::PauseBy::Count)) {
            Engine::Log::Warning("match order: pause holder " + std::to_string(o.value) +
                                 " unknown; refused");
            return;
        }
        const auto by = static_cast<JamStateAtTick::PauseBy>(o.value);
        if (o.kind == K::Pause)
            jam.PauseState(by);
        else
            jam.RestoreState(by);
        return;
    }
    case K::TutorialDone:
        mm.ShowTutorial = false;
        jam.RestoreState(JamStateAtTick::PauseBy::Tutorial);
        return;
    case K::TutorialShow:
        ShowForTutorial(mm, o.value);
        return;
    case K::TickByHand:
    case K::OneTick:
    case K::SlowDown:
    case K::ModifyAI:
    case K::DebugAI:
        DebugOrder(mm, o);
        return;
    case K::EnergyUsage: {
        SlidingEntity* s = mm.ById(o.who);
        // The null test comes first because an unknown id yields no figure; the level is checked
        // before it is cast to the enum.
        if (!s || !s->IsHome() || o.value < 0 || o.value > 2) {
            Engine::Log::Warning(
                "match order: an energy level needs a home skater and a level 0..2; refused");
            return;
        }
        s->CurrentEnergyUsage = static_cast<SlidingEntityState::EnergyUsage>(o.value);
        return;
    }
    case K::EnergyBonus: {
        // A negative id means the whole home team. A single id may name a skater of either side,
        // while a referee or an unknown id is ignored. The amount is also booked in BonusBalance,
        // keeping the granted energy apart from the rest.
        if (o.who < 0) {
            for (SlidingEntity* s : home.GetAllTeam())
                s->Energy += static_cast<float>(o.value), s->BonusBalance += static_cast<float>(o.value);
        } else if (SlidingEntity* s = mm.ById(o.who); s && !s->IsReferee()) {
            s->Energy += static_cast<float>(o.value);
            s->BonusBalance += static_cast<float>(o.value);
        }
        return;
    }
    default:
        break;
    }
    // The orders of the controls act only while the jam runs.
    if (jam.State != JS::RUNNING_NORMAL) return;
    switch (o.kind) {
    case K::SpeedUp:
        j.StartSpeedingUp();
        return;
    case K::Dodge:
        j.Guard();
        // The guard has already been taken; this only decides whether it was a sensible one. Away
        // from the fight zone with the closest enemy 3 away it costs reputation, at 2 it doesn't.
        if (!j.IsInFightZone() && !j.IsComingInFightZone() && j.DistanceFromClosestEnemyInGame > 2)
            BadOrder(mm, j, ControlButton::SideJump, false);
        else
            j.ShowSpecialMessage("GUARD", true, 4);
        return;
    case K::SideJump:
        // A refused jump also counts as wrongly used in the jam's feedback, which a refused hit
        // doesn't.
        if (CannotTakeSpecialOrder(j)) {
            BadOrder(mm, j, ControlButton::SideJump, true);
            ++jam.Feedback.JumpUsedWrongly;
            return;
        }
        // Both branches go on to the jump. Outside the pack with no fight zone near, it is still
        // made but counted as wasted and charged to the coach.
        if (j.IsInFightZone() || j.IsComingInFightZone() || !j.OutsidePack) {
            j.ShowSpecialMessage("JUMPING", true, 2);
            ++jam.Feedback.JumpUsedInBlock;
        } else {
            j.ShowSpecialMessage("ENERGY_WASTED", true, 4);
            ++jam.Feedback.JumpUsedWrongly;
            mm.DecreaseCoachReputation();
            mm.Out()->FlashButton(ControlButton::SideJump);
        }
        if (j.AccruedSpeed > 1.5f) mm.Out()->Camera(CameraCall::EnableSpot, j.Id, 0);
        // Leftover stun ticks are cleared before the recovery call, so the jump doesn't start with
        // a stun still counting down.
        j.RemainingStunnedTicks = 0;
        j.OvercomeStunAndExhaustion();
        j.CurrentSpecialState = Jammer::SpecialState::SIDE_JUMPING;
        j.SpecialStartedAtTick = t;
        return;
    case K::Hit:
        if (CannotTakeSpecialOrder(j)) {
            BadOrder(mm, j, ControlButton::Hit, true);
            return;
        }
        j.CurrentSpecialState = Jammer::SpecialState::HITTING;
        // Set afresh with each order, so tries left from an earlier hit don't carry over.
        j.HitTries = 3;
        j.SpecialStartedAtTick = t;
        Effects::Show(j, Fx::HittingPrepare);
        return;
    case K::EndJam:
        jam.Feedback.EarlyEndUsed = true;
        mm.Out()->GlobalMessage("END_JAM", {}, true);
        // The clock is emptied before End runs, so whatever reads it from there on finds no time
        // left.
        jam.JamClockMicros = 0;
        mm.Out()->ShowControls(false);
        jam.End();
        return;
    case K::Bomb:
        // An empty stock ignores the order; otherwise one bomb is taken after DoBomb, which
        // doesn't count them itself.
        if (home.BombsAvailable <= 0) return;
        DoBomb(mm, home, mm.Away);
        --home.BombsAvailable;
        Effects::Show(j, Fx::FocusOnBlocker);
        return;
    case K::Wall:
        // Repeating the order would move the start tick and so prolong the wall; it is ignored
        // instead. A wall does replace another manoeuvre such as a scatter.
        if (home.CurrentSpecialState == Special::WALL) return;
        mm.Out()->GlobalMessage("WALL_MESSAGE", {}, false);
        home.SpecialWallStartedAtTick = t;
        home.CurrentSpecialState = Special::WALL;
        // Clears the marks of an earlier wall so that each blocker can show the effect again.
        for (Blocker* b : home.Blockers)
            b->ShownWallEffect = false;
        home.SpecialStateReferenceRow = TeamAI::FindWallPosition(home);
        return;
    case K::Scatter:
        if (home.CurrentSpecialState == Special::SCATTER) return;
        mm.Out()->GlobalMessage("SCATTER_MESSAGE", {}, false);
        home.LastDoneScatterAtTick = t;
        home.CurrentSpecialState = Special::SCATTER;
        TeamAI::SetScatterPosition(home);
        return;
    case K::GetBehind:
        // Stricter than the other manoeuvres: getting behind needs a team with none under way, and
        // never replaces a wall, a scatter or an opening up.
        if (home.CurrentSpecialState != Special::NONE) return;
        mm.Out()->GlobalMessage("BEHIND_MESSAGE", {}, false);
        home.LastDoneGetBehindAtTick = t;
        home.CurrentSpecialState = Special::GET_BEHIND;
        home.GetPivot().ShowSpecialMessage("GET_BEHIND_TEAM", true, 4);
        return;
    case K::OpenUp:
        if (home.CurrentSpecialState == Special::OPEN_UP) return;
        mm.Out()->GlobalMessage("OPENUP_MESSAGE", {}, false);
        home.SpecialOpenUpStartedAtTick = t;
        home.CurrentSpecialState = Special::OPEN_UP;
        return;
    case K::PlayCard:
        PlayCard(mm, o.value);
        return;
    // Every named kind is handled in one of the two switches, so only a value outside the enum
    // ends here, without effect.
    default:
        return;
    }
}

} // namespace SF
