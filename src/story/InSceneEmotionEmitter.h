// The scene's emotion emitter: every change of a character's mind (self-esteem, relationship
// towards Vido, evolution phase, love) is raised here as one EmotionalChange, and whatever shows
// it listens (the message feed turns it into cards). Raising with nobody listening does nothing.
// One per story scene; a second logs "InSceneEmotionEmitter DUPLICATED!" and goes.
#pragma once

#include "engine/Event.h"
#include "story/EmotionalChange.h"
#include "story/Hooks.h"

namespace SF {

class InSceneEmotionEmitter final : public EmotionEmitter {
  public:
    static InSceneEmotionEmitter* Instance() {
        return dynamic_cast<InSceneEmotionEmitter*>(EmotionEmitter::I());
    }

    Engine::Event<const EmotionalChange&> EmotionalChangeHappenedEvent;

    void EmotionalChangeHappened(const EmotionalChange& change) override {
        EmotionalChangeHappenedEvent.Raise(change);
    }

  protected:
    void Awake() override;
};

} // namespace SF
