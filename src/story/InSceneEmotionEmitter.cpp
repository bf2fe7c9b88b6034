/*
 * Takes the scene's single emotion slot on waking and turns a change into the catalogue name of
 * its picture, with an empty name when there is nothing to show.
 */
#include "story/InSceneEmotionEmitter.h"

#include "engine/Log.h"

namespace SF {

void InSceneEmotionEmitter::Awake() {
    EmotionEmitter::Awake();
    // The base's Awake leaves the first live emitter in the slot, so a mismatch means this one
    // came later.
    if (EmotionEmitter::I() != this) {
        Engine::Log::Info("InSceneEmotionEmitter DUPLICATED!");
        Engine::GameObject::Destroy(this);
    }
}

std::string InSceneEmotionEmitter::PictureFor(const EmotionalChange& change) {
    switch (change.kind) {
    case EmotionalChange::Kind::PHASE:
        return change.NewPhase == EvolutionPhase::UNDEFINED ? "" : "EVOLUTION";
    case EmotionalChange::Kind::LOVE:
        switch (change.NewLove) {
        case LoveRelationship::POSSIBLE:
        case LoveRelationship::ROMANTIC_INTEREST:
        case LoveRelationship::LOVER:
        case LoveRelationship::PAST_LOVER_OK:
            return "LOVE";
        case LoveRelationship::PAST_LOVER_BROKEN:
        case LoveRelationship::IMPOSSIBLE:
            return "BROKEN_HEART";
        }
        // Reached by a love value in neither group above, which gets no picture.
        return "";
    case EmotionalChange::Kind::RELATIONSHIP:
        return change.VidoRelDelta > 0   ? "RELATIONSHIP_UP"
               : change.VidoRelDelta < 0 ? "RELATIONSHIP_DOWN"
                                         : "";
    case EmotionalChange::Kind::SELF_ESTEEM:
        // Only the sign counts: +1 and +5 give the same picture.
        return change.SelfEsteemDelta > 0 ? "ESTEEM_UP" : change.SelfEsteemDelta < 0 ? "ESTEEM_DOWN" : "";
    }
    return "";
}

} // namespace SF
