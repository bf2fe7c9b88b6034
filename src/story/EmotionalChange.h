// The event a change of a character's mind raises (InSceneEmotionEmitter.EmotionalChange): whose
// mind changed and how. The message feed turns it into a badge, a love card or a phase card.
//
// The record says which kind of change it is. Telling the kind from which field is set would read
// a love change to IMPOSSIBLE (value 0, the same as "no love change") as a self-esteem change of
// zero and show the wrong card, so every raiser states the kind.
#pragma once

#include "story/StoryTypes.h"

namespace SF {

class NPC;

struct EmotionalChange {
    enum class Kind { PHASE = 0, LOVE = 1, RELATIONSHIP = 2, SELF_ESTEEM = 3 };

    Kind kind = Kind::SELF_ESTEEM;
    NPC* Whom = nullptr;
    EvolutionPhase NewPhase = EvolutionPhase::UNDEFINED;
    int VidoRelDelta = 0;
    LoveRelationship NewLove = LoveRelationship::IMPOSSIBLE;
    NPC* NewLoveTo = nullptr;
    int SelfEsteemDelta = 0;

    static EmotionalChange Phase(NPC& whom, EvolutionPhase phase) {
        EmotionalChange c;
        c.kind = Kind::PHASE;
        c.Whom = &whom;
        c.NewPhase = phase;
        return c;
    }
    static EmotionalChange Love(NPC& whom, LoveRelationship love, NPC& towards) {
        EmotionalChange c;
        c.kind = Kind::LOVE;
        c.Whom = &whom;
        c.NewLove = love;
        c.NewLoveTo = &towards;
        return c;
    }
    static EmotionalChange Relation(NPC& whom, int vidoRelDelta) {
        EmotionalChange c;
        c.kind = Kind::RELATIONSHIP;
        c.Whom = &whom;
        c.VidoRelDelta = vidoRelDelta;
        return c;
    }
    static EmotionalChange Esteem(NPC& whom, int selfEsteemDelta) {
        EmotionalChange c;
        c.kind = Kind::SELF_ESTEEM;
        c.Whom = &whom;
        c.SelfEsteemDelta = selfEsteemDelta;
        return c;
    }
};

} // namespace SF
