// One home skater's sheet before a jam (the skater-sheets page shows five): her short name and
// nickname, her face as her energy use makes it, her role with its picture, the energy-use choice
// (low, medium, high: pressing one changes her use at once), her energy gauge, her self-esteem
// bonus and the match's bonus balance, and her hits and actions in the last jam and in the match.
//
// The sheet shows the athlete of its row (`Index`: 0 Dera, the jammer; 1 Zarezu; 2 Vira;
// 3 Duvodo; 4 Zidevize, as on the strategy screen). Its layout is SkaterSheetLayout.cpp.
#pragma once

#include <string>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "match/sim/SlidingEntity.h"

namespace SF {

class PlayerStatSheet final : public Engine::Component {
  public:
    using Usage = SlidingEntityState::EnergyUsage;

    int Index = 0;

    void FillUp();
    void EnergyConsumptionLow() { Choose(Usage::LOW); }
    void EnergyConsumptionMedium() { Choose(Usage::MEDIUM); }
    void EnergyConsumptionHigh() { Choose(Usage::HIGH); }

    // The picture of a skater's face for an energy use; her role's word and picture name.
    static std::string FaceOf(const SlidingEntity& s, Usage usage);
    static const char* RoleOf(const SlidingEntity& s);
    // "HIT -r +g ACTIONS -f +s" of the last jam (`jam`) or of the match.
    static std::string StatsLine(const SlidingEntity& s, bool jam);
    // The self-esteem bonus as a signed share of her starting energy ("+12%", "-5%").
    static std::string SelfEsteemShare(const SlidingEntity& s);

    // ---- parts (set by the layout)
    Engine::Ref<Engine::WorldText> ShortName, Nick, Role, CommitmentTitle, SelfEsteemAndMoreBonusTitle,
        EnergyPercent, BonusBalance, BonusBalanceMatch, StatsTitle, PlayerJamSectionTitle, JamStats,
        PlayerMatchSectionTitle, MatchStats, LowLabel, MediumLabel, HighLabel;
    Engine::Ref<Engine::SpriteRenderer> Face, RoleLogo, EnergyFrame, EnergyFill;
    Engine::Ref<SpriteButton> Low, Medium, High;

  private:
    void Choose(Usage usage);
    void ShowChoice(const SlidingEntity& s, Usage usage);
};

// A sheet for athlete `index` at `at` under `parent` (SkaterSheetLayout.cpp).
PlayerStatSheet& BuildSkaterSheet(Engine::GameObject& parent, int index, Engine::Vec2 at, int order);

} // namespace SF
