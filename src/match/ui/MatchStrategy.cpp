// The strategy screen (MCSS, and the handlers of MatchControls that open, close and act on it)
// and the per-tick refresh of the controls' energy rows with the commentator's energy warnings.
//
// The screen closes only when it is open: a close asked while it is shut (the lost controller's
// close-then-open) leaves the jam, the music and the camera as they are.
#include "match/ui/MCSS.h"

#include <algorithm>
#include <cmath>

#include "app/audio/SFAudioManager.h"
#include "engine/Scheduler.h"
#include "framework/toolkit/TTMixer.h"
#include "match/sim/MatchManager.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/Crowd.h"
#include "match/ui/JamFeedback.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchDirector.h"
#include "match/ui/MatchLeague.h"
#include "match/ui/MatchMessages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"
#include "match/ui/TrackView.h"
#include "story/NPC.h"

namespace SF {

namespace {

using JS = JamStateAtTick::JamState;
using MT = MatchMessages::MessageType;
namespace S = MatchStyle;

// Null until the match root is there, so the callers test the result before they use it.
MatchManager* MM() {
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

// Compares with the object's own active flag first, so calling it again with the same state does
// not set the object active or inactive a second time. An empty reference is passed over.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

// Writes only when the text differs; the rows are refreshed often with mostly the same words.
void SetText(const Engine::Ref<Engine::WorldText>& label, const std::string& text) {
    if (Engine::WorldText* t = label.Get(); t && t->text() != text) t->SetText(text);
}

void Recolour(SpriteButton* button, Engine::Color colour) {
    if (!button) return;
    button->SetDefaultColor(colour);
    button->DoColorAccordingToState(true);
    // A button that is not in its default state yet (the screen still closed) shows it too.
    if (!button->Disabled())
        if (Engine::SpriteRenderer* r = button->GetCurrentSprite()) r->color = colour;
}

// Shows availability by colour alone: the button is not disabled here, so its handler still
// receives the press.
void Available(const Engine::Ref<SpriteButton>& button, bool available) {
    Recolour(button.Get(), available ? S::Panel : S::Gray);
}

// The roles on the track of the athlete rows: Dera jammer, Zarezu pivot, Vira third, Duvodo
// second, Zidevize first.
SlidingEntity* SkaterOfRow(MatchManager& mm, int i) {
    // The jammer is held as a pointer and handed on as it is, the other four are references.
    // Callers therefore test for null even when the row is in range.
    switch (i) {
    case 0:
        return mm.Home.TheJammer;
    case 1:
        return &mm.Home.GetPivot();
    case 2:
        return &mm.Home.GetThird();
    case 3:
        return &mm.Home.GetSecond();
    case 4:
        return &mm.Home.GetFirst();
    default:
        return nullptr;
    }
}

// Moves the focus after a delay, and looks the button up only when the delay is over. The focus
// moves only if the ring that is current at that moment contains the button, so a late call cannot
// pull it into a ring the player has left. The call is tied to the controls' id.
void FocusLater(MatchControls& mc, const Engine::Ref<SpriteButton>& button, float seconds) {
    Engine::Tweens()
        .DelayedCall(seconds,
                     [button] {
                         BW::InputCollectRaise* input = BW::InputCollectRaise::I();
                         SpriteButton* b = button.Get();
                         if (!input || !b) return;
                         if (BW::InputReactionConfig* current = input->GetCurrentConfig();
                             current && current->ContainsButton(b))
                             current->SetFocusedDefault(b);
                     })
        .SetTarget(mc.InstanceId());
}

} // namespace

// ---- athletes

NPC* MCSS::NPCByIndex(int i) {
    if (i < 0 || i > 4) return nullptr;
    return MatchLeague::Athletes()[static_cast<std::size_t>(i)];
}

SlidingEntity* MCSS::SkaterByIndex(int i) {
    // Looked up by role on each call, with nothing kept between calls, so a row shows whoever
    // holds the role now.
    MatchManager* mm = MM();
    return mm ? SkaterOfRow(*mm, i) : nullptr;
}

// The reverse of SkaterByIndex. A skater outside the five home roles gives -1, and so does a
// missing match, since every lookup is then null.
int MCSS::IndexOfSkater(const SlidingEntity& s) {
    for (int i = 0; i < 5; ++i)
        if (SkaterByIndex(i) == &s) return i;
    return -1;
}

// How far the skater is off the energy plan, as a share of one jam's even part of the initial
// energy, without the sign. With 300 initial energy and 3 jams a part is 100, so a delta of -25
// gives 0.25. The guard keeps both divisions away from zero and reports no deviation instead.
float MCSS::Deviation(const SlidingEntity& s, float matchCompletedPerc, int jams) {
    if (s.InitialEnergy <= 0 || jams <= 0) return 0;
    return std::fabs(static_cast<float>(s.DeltaMatch(matchCompletedPerc))) /
           (s.InitialEnergy / static_cast<float>(jams));
}

// ---- selection

void MCSS::SpecialSelectedGenericInfo(MatchControls& mc) {
    SetText(mc.SpecialSelected.Subtitle, MatchText::T("SELECT_A_TEAM_ACTION"));
    SetText(mc.SpecialSelected.Info, MatchText::T("PICK_YOUR_TEAM_ACTIONS"));
    SetText(mc.SpecialSelected.Title, "");
    if (Engine::SpriteRenderer* p = mc.SpecialSelected.Picture.Get()) p->sprite.clear();
}

// Selects a team action without running it: PerformStrategyAction runs what is stored here.
// Pressing the selected button again drops the action, yet the picture, sound and texts are still
// refreshed; what differs is the extra "disabled" line and that the focus stays where it is.
void MCSS::SetSpecialAction(std::function<void(MatchControls&)> action, const SpriteButton* selected,
                            const std::string& infoKey, const std::string& infoTitle, MatchControls& mc) {
    // The same button again: nothing selected.
    if (mc.SpecialSelectedAction && mc.SpecialSelectedAction.button == selected) action = nullptr;
    mc.SpecialSelectedAction = {std::move(action), selected};
    if (Engine::SpriteRenderer* p = mc.SpecialSelected.Picture.Get()) {
        // Emptied first, so a button without an icon does not leave the previous action's picture
        // standing. The search skips the renderer on the button's own object, which is its
        // background, and takes the first child with a sprite.
        p->sprite.clear();
        if (selected)
            for (Engine::SpriteRenderer* s :
                 selected->gameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
                if (&s->gameObject() != &selected->gameObject() && !s->sprite.empty()) {
                    p->sprite = s->sprite;
                    break;
                }
    }
    if (Engine::GameObject* g = mc.SpecialSelected.Group.Get()) AlphaOf(*g).Punch(0.1f, 0.35f);
    SFAudioManager::Play("SELECTEDACTION", false);
    SetText(mc.SpecialSelected.Title, infoTitle);
    SetText(mc.SpecialSelected.Subtitle, MatchText::T("SELECTED_SPECIAL"));
    std::string info = MatchText::T(infoKey);
    if (!mc.SpecialSelectedAction) info += "\n" + MatchText::T("SELECTED_SPECIAL_DISABLED");
    SetText(mc.SpecialSelected.Info, info);
    SetShown(mc.SpecialSelected.Group, true);
    if (SpriteButton* b = mc.SpecialSelectedButton.Get()) b->gameObject().SetActive(true);
    // With an action chosen the focus jumps to Go, so the next confirm performs it.
    if (mc.SpecialSelectedAction) FocusLater(mc, mc.GoButton, 0);
}

// Back to the state of a freshly opened screen: no action, the general hint, the selected button
// hidden. The focus returns to the Bomb button because the one that had it may have just been
// hidden.
void MatchControls::ResetSelectedAction() {
    SpecialSelectedAction = {};
    MCSS::SpecialSelectedGenericInfo(*this);
    if (SpriteButton* b = SpecialSelectedButton.Get()) b->gameObject().SetActive(false);
    FocusLater(*this, Bomb, 0);
}

// ---- energy use

void MCSS::ColorByUsage(const SlidingEntity&, Usage usage, SpriteButton* character, bool bounce) {
    if (!character) return;
    const Engine::Color tint = usage == Usage::LOW    ? S::Hex(0xA9C8EC)
                               : usage == Usage::HIGH ? S::Hex(0xF7B08A)
                                                      : S::Panel;
    Recolour(character, tint);
    if (bounce) character->DoPunchScale();
}

void MCSS::MakeOfEnergyUsageButtons(AthleteStrategyPanel& row, const SlidingEntity& s) {
    // Reads the usage the simulation has applied, which suits filling the rows. Right after a
    // press that value is still the old one, so SetEnergyConsumption paints the three buttons from
    // the requested usage.
    const Usage u = s.CurrentEnergyUsage;
    Recolour(row.Low.Get(), u == Usage::LOW ? S::Accent : S::Panel);
    Recolour(row.Medium.Get(), u == Usage::MEDIUM ? S::Accent : S::Panel);
    Recolour(row.High.Get(), u == Usage::HIGH ? S::Accent : S::Panel);
}

void MCSS::Highlight(int i) {
    if (SlidingEntity* s = SkaterByIndex(i))
        if (TrackView* t = TrackView::I()) t->Highlight(s->Id);
}

void MCSS::SetEnergyConsumption(int i, Usage usage, MatchControls& mc) {
    SlidingEntity* s = SkaterByIndex(i);
    // The row index is tested here as well because it is used on the Players array below, not just
    // for the lookup.
    if (!s || i < 0 || i > 4) return;
    AthleteStrategyPanel& row = mc.Players[static_cast<std::size_t>(i)];
    ColorByUsage(*s, usage, row.Character.Get(), true);
    // The skater is not changed from the screen: the choice goes to the simulation as an order
    // carrying the skater's id and the usage as a number.
    if (MatchRoot* root = MatchRoot::I())
        root->Submit({Order::Kind::EnergyUsage, s->Id, static_cast<int>(usage)});
    Highlight(i);
    // The radio buttons show the choice at once; the order is applied at the next step.
    Recolour(row.Low.Get(), usage == Usage::LOW ? S::Accent : S::Panel);
    Recolour(row.Medium.Get(), usage == Usage::MEDIUM ? S::Accent : S::Panel);
    Recolour(row.High.Get(), usage == Usage::HIGH ? S::Accent : S::Panel);
}

void MatchControls::EnergyConsumptionLow(int i) {
    MCSS::SetEnergyConsumption(i, MCSS::Usage::LOW, *this);
    ChangedEnergy(i);
}
void MatchControls::EnergyConsumptionMedium(int i) {
    MCSS::SetEnergyConsumption(i, MCSS::Usage::MEDIUM, *this);
    ChangedEnergy(i);
}
void MatchControls::EnergyConsumptionHigh(int i) {
    MCSS::SetEnergyConsumption(i, MCSS::Usage::HIGH, *this);
    ChangedEnergy(i);
}
void MatchControls::Highlight(int i) {
    MCSS::Highlight(i);
}
void MatchControls::ChangedEnergy(int i) {
    // Row 0 is the jammer, so the feedback gets the jammer's changes told apart from those of the
    // blockers.
    if (JamFeedbackManager* feedback = JamFeedbackManager::I()) feedback->CountEnergyChange(i == 0);
}

// ---- gauges and the budget indicator

void MCSS::DrawEnergyLevel(const SlidingEntity& s, AthleteStrategyPanel& row) {
    SetText(row.EnergyTitle, MatchText::T("MATCH_ENERGY"));
    const float f = std::clamp(s.GetEnergyAvailablePerc(), 0.0f, 1.0f);
    SetText(row.EnergyPercent, MatchText::Percent(f));
    Engine::SpriteRenderer* frame = row.EnergyFrame.Get();
    Engine::SpriteRenderer* fill = row.EnergyFill.Get();
    if (frame && fill) {
        // The fill shrinks towards the frame's left edge: it is narrowed, then moved left by half
        // of what it lost. With a frame 2 wide at x 0 and f 0.25, the fill is 0.5 wide at x -0.75,
        // and both start at -1.
        fill->size.x = frame->size.x * f;
        fill->transform().localPosition.x =
            frame->transform().localPosition.x - (frame->size.x - fill->size.x) / 2;
    }
}

void MCSS::DrawEnergyIndicator(const SlidingEntity& s, const std::array<Engine::SpriteRenderer*, 6>& cells,
                               MatchControls& mc) {
    // Six cells read from the middle outwards: 3, 4, 5 light up for energy spent over plan, 2, 1,
    // 0 for energy saved. The first lights for a delta of any size, the second from a deviation of
    // 0.1, the third from 0.25. A deviation of 0.15 with a negative delta paints 3 and 4. A delta
    // of exactly zero counts as saving and paints cell 2.
    MatchManager* mm = MM();
    if (!mm) return;
    const int d = s.DeltaMatch(mm->MatchCompletedPerc());
    const float a = Deviation(s, mm->MatchCompletedPerc(), mm->Params.TOT_JAMS_IN_MATCH);
    auto paint = [&cells](int i, Engine::Color c) {
        if (Engine::SpriteRenderer* cell = cells[static_cast<std::size_t>(i)]) cell->color = c;
    };
    // All cells go grey first, since the branches below only light cells and return early.
    for (int i = 0; i < 6; ++i)
        paint(i, S::Gray);
    MatchMessages* messages = MatchMessages::I();
    const int tick = mm->Jam.TICK_NUMBER;
    const int jams = mm->NumberOfJamsCompleted;
    if (d < 0) {
        paint(3, S::Bad);
        if (a >= 0.1f) paint(4, S::Bad);
        // Below a quarter of a jam's part there is colour but no warning; everything after this
        // line is for heavy overspending.
        if (a < 0.25f) return;
        paint(5, S::Bad);
        if (mc.ExhaustionWarningPending) {
            // Cleared before the opening because OpenStrategyAction fills the athlete rows, which
            // comes back into this method; with the flag still set the nested call would ask for
            // the opening again. The text has to be in place first, as the opening shows it at its
            // end.
            mc.ExhaustionWarningPending = false;
            mc.ModalMessageContent = MatchText::T("WARN_HIGH_ENERGY_USAGE");
            mc.OpenStrategyAction(); // refused now? then the warning waits for the next opening
        }
        if (!messages) return;
        auto warn = [&](MT type) {
            MatchMessages::MessageInQueue m;
            m.Type = type;
            m.Param1 = s.Nickname;
            m.InhibitTime = 150;
            m.IdByEntityNotContent = true;
            m.TeamSide = 0;
            messages->EnqueueUnlessPending(std::move(m));
        };
        // The conditions overlap on purpose of their ranges: after one completed jam, past tick
        // 50, both the over-burning and the first exhaustion warning are queued; after two,
        // over-burning and the second. In the first jam none is, whatever the deviation.
        if (jams >= 1 && tick > 50) warn(MT::ENERGY_OVER_BURNING);
        if (jams == 1 && tick > 50) warn(MT::TOWARDS_EXHAUSTION);
        if (jams == 2 && tick > 50) warn(MT::CLOSE_TO_EXHAUSTION);
        return;
    }
    paint(2, S::Good);
    if (a >= 0.1f) paint(1, S::Good);
    if (a < 0.25f) return;
    paint(0, S::Good);
    // Saving is worth a remark only late in a running jam, with less than half its time left: in a
    // jam of 120 seconds, from under 60 remaining.
    if (messages && mm->Jam.State == JS::RUNNING_NORMAL &&
        mm->Jam.RemaingSecondsOfJamInFieldPlay() < static_cast<float>(mm->TotalJamTime()) / 2) {
        MatchMessages::MessageInQueue m;
        m.Type = MT::ENERGY_UNDER_BURNING;
        m.Main = s.Id;
        m.Param1 = s.Nickname;
        m.CanShowRepeatedly = true;
        m.InhibitTime = 150;
        m.IdByEntityNotContent = true;
        messages->EnqueueUnlessPending(std::move(m));
    }
}

// Refreshes the rows beside the running jam: indicator, name and energy bar for each skater found.
// The indicator may queue warnings on the way.
void MCSS::UpdateArcadeUIOnTick(MatchControls& mc) {
    for (int i = 0; i < 5; ++i) {
        const SlidingEntity* s = SkaterByIndex(i);
        SpentEnergyRow& row = mc.SpentEnergyLevel[static_cast<std::size_t>(i)];
        if (!s) continue;
        std::array<Engine::SpriteRenderer*, 6> cells{};
        for (std::size_t c = 0; c < 6; ++c)
            cells[c] = row.Cells[c].Get();
        DrawEnergyIndicator(*s, cells, mc);
        if (Engine::WorldText* name = row.Name.Get(); name && name->text() != s->Nickname)
            name->SetText(s->Nickname);
        Engine::SpriteRenderer* bar = row.Bar.Get();
        if (!bar) continue;
        const float f = std::clamp(s->GetEnergyAvailablePerc(), 0.0f, 1.0f);
        bar->size.x = row.BarWidth * f;
        // Keeps the bar's left end fixed around the row's origin: with BarWidth 2 and f 0.5 it is
        // 1 wide at x -0.5, so it still starts at -1.
        bar->transform().localPosition.x = (bar->size.x - row.BarWidth) / 2;
        // The tween's id carries the skater's name, so that a later tick can find and stop this
        // blink without touching the others.
        const std::string blink = "REMAINING_ENERGY" + s->Name;
        bool& warned = mc.LowEnergyWarned[static_cast<std::size_t>(i)];
        // The flag stops a new blink from being started on every tick spent at or below a quarter.
        if (f <= 0.25f && !warned) {
            warned = true;
            Engine::Ref<Engine::SpriteRenderer> ref(bar);
            Engine::Tweens()
                .To([ref] { return ref ? ref->color.a : 0.0f; },
                    [ref](float v) {
                        if (Engine::SpriteRenderer* b = ref.Get()) b->color.a = v;
                    },
                    0, 0.5f)
                .SetLoops(999, Engine::LoopType::Yoyo)
                .SetEase(Engine::Ease::Linear)
                .SetId(blink)
                .SetTarget(bar->InstanceId());
        } else if (f > 0.25f && Engine::Tweens().IsTweening(blink)) {
            // Back above a quarter: the blink stops and the bar is whole again.
            Engine::Tweens().Kill(blink, false);
            // The kill leaves the alpha wherever the fade had got to, so it is set back by hand.
            bar->color.a = 1;
        }
    }
    // Called once after the loop, when the warnings of all five rows have been queued.
    mc.ShowNextMessage();
}

void MCSS::FillAthleteRows(MatchControls& mc) {
    MatchManager* mm = MM();
    if (!mm) return;
    const float p = mm->MatchCompletedPerc();
    for (int i = 0; i < 5; ++i) {
        SlidingEntity* s = SkaterByIndex(i);
        AthleteStrategyPanel& row = mc.Players[static_cast<std::size_t>(i)];
        if (!s) continue;
        SetText(row.Name, s->Nickname);
        ColorByUsage(*s, s->CurrentEnergyUsage, row.Character.Get(), false);
        DrawEnergyLevel(*s, row);
        std::array<Engine::SpriteRenderer*, 6> cells{};
        for (std::size_t c = 0; c < 6; ++c)
            cells[c] = row.Cells[c].Get();
        // Draws with the same method as the tick, so filling the rows can also raise warnings, the
        // exhaustion one included.
        DrawEnergyIndicator(*s, cells, mc);
        const int d = s->DeltaMatch(p);
        const float budget = s->InitialEnergy / 3;
        const float share = budget > 0 ? std::fabs(static_cast<float>(d)) / budget : 0;
        // The share has lost its sign, so the sign comes from the delta. With 300 initial energy
        // and a delta of -30 the budget is 100 and the share 0.3, shown with a minus; a delta of
        // zero gets a plus and the "save" label.
        SetText(row.SpentInMatch, std::string(d < 0 ? "-" : "+") + MatchText::Percent(share));
        SetText(row.SpentInMatchLabel,
                MatchText::T(d < 0 ? "DELTA_ON_AVAILABLE_BURN" : "DELTA_ON_AVAILABLE_SAVE"));
        MakeOfEnergyUsageButtons(row, *s);
    }
}

// ---- opening, closing, go

bool MatchControls::StrategyOpen() const {
    // The group's active flag is the only record of the screen being open; there is no second one
    // to keep in step.
    const Engine::GameObject* g = StrategyGroup.Get();
    return g && g->activeSelf();
}

void MatchControls::OpenStrategyAction() {
    // During the controls tutorial the press is the tour's; the screen does not open.
    if (ControlsTutorial::TakesPress(*this, ControlsTutorial::TestingButton::STRATEGY, nullptr, 0)) return;
    MatchManager* mm = MM();
    // Only a running jam can be interrupted, so a jam already paused by another hold does not open
    // the screen.
    if (!mm || mm->Jam.State != JS::RUNNING_NORMAL) return;
    if (openingOrClosing || StrategyOpen()) return;
    SetText(EnergyLabel, MatchText::T("STRATEGY_ENERGY_SECTION"));
    SetText(SpecialActionsLabel, MatchText::T("STRATEGY_SPECIAL_SECTION"));
    SetText(StrategyTitle, MatchText::T("STRATEGY_LABEL"));
    for (const Layout::KeyedLabel& k : KeyedLabels)
        SetText(k.label, MatchText::T(k.key));
    if (CrowdDirector* crowd = CrowdDirector::I()) crowd->PauseAll();
    if (MatchMessages* messages = MatchMessages::I()) messages->CloseMessage();
    if (TrackView* track = TrackView::I())
        track->ShowJammerMarkers(true, MatchText::T("JAMMER_HOME"), MatchText::T("JAMMER_AWAY"));
    // Blocks opening and closing for the half second until the delayed call below releases it. It
    // is set before the rows are filled, so a nested opening asked from there is refused.
    openingOrClosing = true;
    SetShown(SpecialSelected.Group, true);
    if (SpriteButton* b = SpecialSelectedButton.Get()) b->gameObject().SetActive(false);
    // A choice left from the last opening must not be performed by this one's Go.
    SpecialSelectedAction = {};
    // Takes the strategy screen's own hold on the jam; CloseStrategyAction lets go of the same
    // one, so the two must name the same PauseBy value.
    if (MatchRoot* root = MatchRoot::I())
        root->Submit({Order::Kind::Pause, -1, static_cast<int>(JamStateAtTick::PauseBy::Strategy)});
    if (MatchDirector* d = MatchDirector::I()) d->ToBenchCamera();
    BW::TT::MusicMuffled();
    SFAudioManager::Play("STRATEGYBASE", true);
    MCSS::SpecialSelectedGenericInfo(*this);
    // If the exhaustion warning is still pending when the player opens the screen, this call sets
    // ModalMessageContent, and the check at the end of this method shows it in the same opening.
    MCSS::FillAthleteRows(*this);
    // The jam being played is one more than those completed: with none completed it reads as jam
    // 1.
    SetText(MatchElapsed, MatchText::T("MATCH_ELAPSED_%%_%%", MatchText::Str(mm->NumberOfJamsCompleted + 1),
                                       MatchText::Str(mm->Params.TOT_JAMS_IN_MATCH)));
    // The cast drops the fraction, so 42.9 seconds left show as 42.
    SetText(JamElapsed,
            MatchText::T("JAM_TIME_REMAINING_%%",
                         MatchText::Str(static_cast<int>(mm->Jam.RemaingSecondsOfJamInFieldPlay()))));
    Available(Bomb, mm->Home.BombsAvailable > 0);
    SetText(BombCount, MatchText::Str(mm->Home.BombsAvailable));
    Available(Wall, true);
    Available(EnergyBonus, HasEnergyBonus());
    Available(FriendlyReferee, HasFriendlyReferee());
    Available(Invincible30, HasInvincible30());
    Available(SoftRivals, HasSoftRivals());
    Available(MagicMilk, HasMagicMilk());
    Available(EndJam, CanEndJam());
    SetShown(RealTimeGroup, false);
    SetShown(StrategyGroup, true);
    SFAudioManager::Play("OPENING2", false);
    FocusLater(*this, FocusedJammerAtStart, 0.45f);
    Engine::Ref<MatchControls> self(this);
    Engine::Tweens()
        .DelayedCall(0.5f,
                     [self] {
                         if (MatchControls* c = self.Get()) c->openingOrClosing = false;
                     })
        .SetTarget(InstanceId());
    if (!ModalMessageContent.empty()) {
        SetText(ModalMessageText, ModalMessageContent);
        // Emptied once it is on the label, so the next opening does not show it again.
        ModalMessageContent.clear();
        SetShown(ModalMessage, true);
        // Comes at 0.5 seconds, after the 0.45 of the jammer's focus above, so the message's close
        // button ends up with the focus.
        FocusLater(*this, ModalMessageClose, 0.5f);
    }
}

// Undoes the opening step by step: crowd, markers, camera, music, the hold on the jam, then the
// panels. It is refused during the half second after an opening or closing. The controls come back
// on the jammer's panel, whichever was in use before.
void MatchControls::CloseStrategyAction() {
    if (openingOrClosing || !StrategyOpen()) return;
    openingOrClosing = true;
    if (CrowdDirector* crowd = CrowdDirector::I()) crowd->LockUpdates = false;
    if (TrackView* track = TrackView::I()) track->ShowJammerMarkers(false, {}, {});
    if (MatchDirector* d = MatchDirector::I()) d->ToPrevious();
    SFAudioManager::FadeOut("STRATEGYBASE");
    BW::TT::MusicDefault();
    if (MatchRoot* root = MatchRoot::I())
        root->Submit({Order::Kind::Resume, -1, static_cast<int>(JamStateAtTick::PauseBy::Strategy)});
    SetShown(ModalMessage, false);
    SetShown(RealTimeGroup, true);
    SetShown(StrategyGroup, false);
    SwitchToJammerPanel();
    Engine::Ref<MatchControls> self(this);
    Engine::Tweens()
        .DelayedCall(0.5f,
                     [self] {
                         if (MatchControls* c = self.Get()) {
                             c->openingOrClosing = false;
                             SFAudioManager::Play("CONTROLSWITCH1", false);
                         }
                     })
        .SetTarget(InstanceId());
}

// Go: schedules the chosen action, then closes the screen, so the action runs 0.3 seconds later
// with the resume order already submitted. With nothing selected it just closes.
void MatchControls::PerformStrategyAction() {
    if (SpecialSelectedAction) {
        // A copy held by the delayed call, so the action still runs if the selection is cleared in
        // the meantime.
        auto run = SpecialSelectedAction.run;
        Engine::Ref<MatchControls> self(this);
        Engine::Tweens()
            .DelayedCall(0.3f,
                         [self, run] {
                             if (MatchControls* c = self.Get()) run(*c);
                         })
            .SetTarget(InstanceId());
    }
    CloseStrategyAction();
}

void MatchControls::CloseModalMessage() {
    SetShown(ModalMessage, false);
    // The message had the focus, so it is handed back to the button the screen normally starts on.
    FocusLater(*this, FocusedJammerAtStart, 0.1f);
}

} // namespace SF
