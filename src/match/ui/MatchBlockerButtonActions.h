// The orders the player gives the home blockers (bomb, wall, scatter, get behind, open up) and the
// five power-up cards the coach brings from the story. A team order sets the home team's
// manoeuvre, which the simulation's team and blocker AI carry out; the bomb stuns both teams'
// blockers (the simulation's DoBomb). A card is a story object the coach holds: playing it hands
// it to nobody for good, shows the card notice, and the simulation applies its effect and queues
// its commentator message 2 s later.
//
// The bomb's 2 s lock is a time stamp on the scene's controls, so a scene change cannot leave it
// set for the rest of the run.
#pragma once

#include "match/sim/MatchSetup.h"

namespace SF {

class MatchControls;

class MatchBlockerButtonActions {
  public:
    static constexpr float kBombLockSeconds = 2;

    static void BombAction(MatchControls& maui);
    static void WallAction(MatchControls& maui);
    static void ScatterAction(MatchControls& maui);
    static void GetBehindAction(MatchControls& maui);
    static void OpenUpAction(MatchControls& maui);

    static void EnergyBonus(MatchControls& maui) { PlayCard(maui, Card::ENERGY_BONUS); }
    static void FriendlyReferee(MatchControls& maui) { PlayCard(maui, Card::FRIENDLY_REFEREE); }
    static void Invincible30(MatchControls& maui) { PlayCard(maui, Card::INVINCIBLE_30); }
    static void SoftRivals(MatchControls& maui) { PlayCard(maui, Card::SOFT_RIVALS); }
    static void MagicMilk(MatchControls& maui) { PlayCard(maui, Card::MAGIC_MILK); }
    static void PlayCard(MatchControls& maui, Card card);

    // The card's face (cards/<id in lower case>).
    static const char* CardPicture(Card card);
};

} // namespace SF
