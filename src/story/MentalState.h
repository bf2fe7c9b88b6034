// A character's mind: self-esteem, evolution phase, relationships towards other characters with
// a love state each, and the log of its changes. The scripts change minds only through the
// command bus and the special events; every change of esteem, relationship or phase scores an
// opportunity (and a hit when positive) for the coach, and raises an emotional change.
//
// A mind's lists only grow. Relationships are one direction each (from this mind towards
// WithID) and are created on first need.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "story/StoryTypes.h"

namespace SF {

class NPC;

using MentalStateChangeLog = Relationship::MentalStateChangeLog;

// Relationship.Setup: an encounter memory with decay 0.2.
void SetupRelationship(Relationship& relationship);
// The change was for the better (Quality > 0 or SelfEsteemDelta > 0).
bool IsPositive(const MentalStateChangeLog& log);

class MentalState {
  public:
    std::string MentalStateDebug; // development summary (UpdateDebug)
    NPC* Me = nullptr;            // the owner, always the NPC whose Mind this is
    std::string CurrentFocus;     // as answered at set-up; not saved
    std::string CurrentSelfBio;   // as answered at set-up; not saved
    RelativeFinNum SelfEsteem = RelativeFinNum::Zero;
    EvolutionPhase Phase = EvolutionPhase::UNDEFINED;
    std::vector<MentalStateChangeLog> ChangeLogs; // oldest first; phase changes are not logged
    std::vector<Relationship> relationships;      // creation order

    // The first relationship towards the NPC's ID (exact); with `create`, a new one is set up and
    // appended when there is none. The pointer lasts until the next relationship is added.
    Relationship* RelWith(const NPC& npc, bool createIfNotExisting);
    // The same towards Vido, refreshing the debug text first.
    Relationship* RelWithVido(bool createIfNotExisting);
    // A relational episode with Vido: quality steps by delta (saturating at -3 and +3), scored,
    // raised when `emitEvent`, logged. Throws "Do not create this direction" on Vido's own mind.
    void HadRelationalEpisodeWithVido(int delta, std::string_view comment, bool createIfNotExisting,
                                      bool emitEvent);
    // The love state towards `towards` becomes the named one (not scored). Throws "relation change
    // self reference <asset name>" towards itself and a StoryError for a name that is no love state.
    void LoveChange(NPC& towards, std::string_view loveType);
    // Development builds: "SelfEsteem: <name>\n" and one "\nRel with <id> is <quality>" per relationship.
    void UpdateDebug();
};

} // namespace SF
