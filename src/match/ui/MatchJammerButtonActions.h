// The five orders the player gives the home jammer from the jammer panel: speed up, dodge (guard),
// side jump, hit and end the jam. Each acts only while the jam runs, shows its cost on its
// button, hands the order to the simulation (which carries it out, spends the energy and judges
// it: "BAD_ORDER" or "ENERGY_WASTED" over the jammer and a reputation malus for a senseless one)
// and ends with MatchControls::ActionDone.
#pragma once

namespace SF {

class MatchControls;
class MatchManager;
class SpriteButton;

class MatchJammerButtonActions {
  public:
    static void SpeedUpAction(MatchControls& maui);
    static void DodgeJammerAction(MatchControls& maui);
    static void SideJumpAction(MatchControls& maui);
    static void HitAction(MatchControls& maui);
    static void EndJamAction(MatchControls& maui);
    // "-cost" on the button's cost label, blinking twice and ending unseen.
    static void ShowCost(MatchControls& maui, const SpriteButton* button, int cost);

    // The simulation of the scene while the jam runs; null otherwise (the orders' gate).
    static MatchManager* Running();
    // The home jammer cannot take a side jump or a hit now (the simulation refuses it the same way).
    static bool CannotTakeSpecialOrder(const MatchManager& mm);
};

} // namespace SF
