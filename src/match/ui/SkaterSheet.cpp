// See SkaterSheet.h.
#include "match/ui/SkaterSheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "match/sim/MatchManager.h"
#include "match/ui/MCSS.h"
#include "match/ui/MatchImages.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchText.h"

namespace SF {

namespace {

namespace S = MatchStyle;

// A sheet is filled from the simulation's skater and sends the player's energy choice back. FillUp
// looks the skater up by Index on each call, writes every text, picture and gauge, and leaves the
// face and the three buttons to ShowChoice. Choose submits an order instead of writing the skater,
// then calls ShowChoice itself so the press shows at once. Parts that are not set are skipped, and
// a text is written only when it differs from the one shown.
void SetText(const Engine::Ref<Engine::WorldText>& t, const std::string& text) {
    if (Engine::WorldText* w = t.Get(); w && w->text() != text) w->SetText(text);
}

// The colour is written to the current sprite last, so it shows at once whatever colour the
// button's state has just applied.
void Recolour(SpriteButton* button, Engine::Color colour) {
    if (!button) return;
    button->SetDefaultColor(colour);
    button->DoColorAccordingToState(true);
    if (Engine::SpriteRenderer* r = button->GetCurrentSprite()) r->color = colour;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

std::string PlayerStatSheet::FaceOf(const SlidingEntity& s, Usage usage) {
    // A skater without a character id gets the picture of her role instead, such as
    // "match/home_pivot_skating", whatever her energy use.
    if (s.CharacterID.empty()) return std::string("match/home_") + Lower(RoleOf(s)) + "_skating";
    // Vira's pictures still carry her old name.
    const std::string id = s.CharacterID == "VIRA" ? "zaze" : Lower(s.CharacterID);
    // Anything but LOW and MEDIUM gives the angry face. For VIRA at MEDIUM the result is
    // "portraits/zaze_happy".
    const char* mood = usage == Usage::LOW ? "neutral" : usage == Usage::MEDIUM ? "happy" : "angry";
    return "portraits/" + id + "_" + mood;
}

const char* PlayerStatSheet::RoleOf(const SlidingEntity& s) {
    if (s.IsJammer()) return "JAMMER";
    // The cast is valid only because IsBlocker is tested first. The returned words also form
    // picture names, in FaceOf and in FillUp, so changing one changes which picture is looked up.
    if (s.IsBlocker() && static_cast<const Blocker&>(s).MyRole == Blocker::Role::PIVOT) return "PIVOT";
    return "BLOCKER";
}

std::string PlayerStatSheet::StatsLine(const SlidingEntity& s, bool jam) {
    // Shown as they stand in every language.
    return jam ? fmt::format("HIT -{} +{} ACTIONS -{} +{}", s.JamHitsReceived, s.JamHitsGiven,
                             s.JamFailedActions, s.JamSuccessfulActions)
               : fmt::format("HIT -{} +{} ACTIONS -{} +{}", s.HitsReceived, s.HitsGiven, s.FailedActions,
                             s.SuccessfulActions);
}

std::string PlayerStatSheet::SelfEsteemShare(const SlidingEntity& s) {
    // A starting energy of 0 counts as a share of 0, which avoids the division and shows with a
    // plus sign.
    const float share = s.InitialEnergy != 0 ? s.SelfEsteemBonus / s.InitialEnergy : 0;
    // A malus reads "-5%", never "+-5%".
    return (share < 0 ? "-" : "+") + MatchText::Percent(std::fabs(share));
}

void PlayerStatSheet::FillUp() {
    const SlidingEntity* s = MCSS::SkaterByIndex(Index);
    // With no skater for this row, the sheet keeps what it showed before.
    if (!s) return;
    SetText(ShortName, s->ShortName.empty() ? s->Nickname : s->ShortName);
    SetText(Nick, "\"" + (s->Nick.empty() ? s->Nickname : s->Nick) + "\"");
    const char* role = RoleOf(*s);
    SetText(Role, role);
    if (Engine::SpriteRenderer* logo = RoleLogo.Get())
        logo->sprite = MatchImages::Get(std::string("ROLE_") + role);
    SetText(CommitmentTitle, MatchText::T("PLAYER_JAM_START_COMMITMENT"));
    SetText(LowLabel, MatchText::T("ENERGY_USAGE_LOW"));
    SetText(MediumLabel, MatchText::T("ENERGY_USAGE_MEDIUM"));
    SetText(HighLabel, MatchText::T("ENERGY_USAGE_HIGH"));
    ShowChoice(*s, s->CurrentEnergyUsage);
    SetText(SelfEsteemAndMoreBonusTitle, MatchText::T("PLAYER_ENERGY_TITLE"));
    // Clamped so that the fill can never be wider than its frame or have a negative width.
    const float f = std::clamp(s->GetEnergyAvailablePerc(), 0.0f, 1.0f);
    SetText(EnergyPercent, MatchText::Percent(f));
    Engine::SpriteRenderer* frame = EnergyFrame.Get();
    if (Engine::SpriteRenderer* fill = EnergyFill.Get(); fill && frame) {
        // The fill shrinks about its centre, so it is moved left by half the lost width to keep
        // the left edges together. With a frame 2.5 wide at -0.32 and f = 0.4, the fill is 1.0
        // wide at -1.07, and both start at -1.57.
        fill->size.x = frame->size.x * f;
        fill->transform().localPosition.x =
            frame->transform().localPosition.x - (frame->size.x - fill->size.x) / 2;
        // Exactly a quarter already counts as low.
        fill->color = f <= 0.25f ? S::Bad : S::Good;
    }
    SetText(BonusBalance, MatchText::T("SELF_ESTEEM_BONUS_%%", SelfEsteemShare(*s)));
    SetText(BonusBalanceMatch,
            MatchText::T("BONUS_BALANCE_%%", MatchText::Str(static_cast<int>(std::lround(s->BonusBalance)))));
    SetText(StatsTitle, MatchText::T("PLAYER_STATS_TITLE"));
    SetText(PlayerJamSectionTitle, MatchText::T("PLAYER_JAM_SECTION"));
    SetText(JamStats, StatsLine(*s, true));
    SetText(PlayerMatchSectionTitle, MatchText::T("PLAYER_MATCH_SECTION"));
    SetText(MatchStats, StatsLine(*s, false));
}

// The usage is passed in, not read from the skater, because Choose calls this before the
// simulation has applied the order.
void PlayerStatSheet::ShowChoice(const SlidingEntity& s, Usage usage) {
    if (Engine::SpriteRenderer* face = Face.Get()) face->sprite = FaceOf(s, usage);
    Recolour(Low.Get(), usage == Usage::LOW ? S::Accent : S::Panel);
    Recolour(Medium.Get(), usage == Usage::MEDIUM ? S::Accent : S::Panel);
    Recolour(High.Get(), usage == Usage::HIGH ? S::Accent : S::Panel);
}

void PlayerStatSheet::Choose(Usage usage) {
    SlidingEntity* s = MCSS::SkaterByIndex(Index);
    if (!s) return;
    // The simulation takes the order at its next step, before any jam can start.
    if (MatchRoot* root = MatchRoot::I())
        root->Submit({Order::Kind::EnergyUsage, s->Id, static_cast<int>(usage)});
    ShowChoice(*s, usage);
}

} // namespace SF
