// The strategy screen's shared operations and the per-tick hook of the controls: the athletes'
// rows (energy gauge, the six-cell budget indicator, how far each is ahead of or behind her
// budget, the energy-use buttons), the selection of one team action or card, and the small energy
// rows beside the real-time panels, refreshed on every simulation tick, which also send the
// commentator's energy warnings.
//
// Athlete index: 0 Dera (the jammer's row), 1 Zarezu, 2 Vira, 3 Duvodo, 4 Zidevize; on the track
// they skate as jammer, pivot, third, second and first blocker.
//
// A low-energy bar blinks once per jam while at or below 25 %; above it the blink stops and the bar
// is fully visible again.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "match/sim/SlidingEntity.h"

namespace Engine {
class SpriteRenderer;
}

namespace SF {

class MatchControls;
class NPC;
class SpriteButton;
struct AthleteStrategyPanel;

class MCSS {
  public:
    using Usage = SlidingEntityState::EnergyUsage;

    // The character of an athlete row, or null (any index outside 0..4, no story).
    static NPC* NPCByIndex(int i);
    // The home skater of an athlete row, or null.
    static SlidingEntity* SkaterByIndex(int i);
    static int IndexOfSkater(const SlidingEntity& s);

    // Selecting an action: pressing the selected one again deselects it; an unavailable one
    // (empty `action`) is selected for its information only.
    static void SetSpecialAction(std::function<void(MatchControls&)> action, const SpriteButton* selected,
                                 const std::string& infoKey, const std::string& infoTitle, MatchControls& mc);
    static void SpecialSelectedGenericInfo(MatchControls& mc);
    static void SetEnergyConsumption(int i, Usage usage, MatchControls& mc);
    static void ColorByUsage(const SlidingEntity& player, Usage usage, SpriteButton* character, bool bounce);
    static void MakeOfEnergyUsageButtons(AthleteStrategyPanel& row, const SlidingEntity& s);
    static void Highlight(int i);
    // Fills the rows when the screen opens.
    static void FillAthleteRows(MatchControls& mc);

    // ---- per tick
    static void UpdateArcadeUIOnTick(MatchControls& mc);
    // The six cells (saving side 0..2, burning side 3..5); may queue warnings and, once, open the
    // screen with the high-usage warning.
    static void DrawEnergyIndicator(const SlidingEntity& s,
                                    const std::array<Engine::SpriteRenderer*, 6>& cells, MatchControls& mc);
    static void DrawEnergyLevel(const SlidingEntity& s, AthleteStrategyPanel& row);

    // The budget deviation in whole jams' budgets: |DeltaMatch| / (InitialEnergy / jams).
    static float Deviation(const SlidingEntity& s, float matchCompletedPerc, int jams);
};

} // namespace SF
