// The scene's emotion emitter: every change of a character's mind (self-esteem, relationship
// towards Vido, evolution phase, love) is raised here as one EmotionalChange, and whatever shows
// it listens (the message feed turns it into cards). Raising with nobody listening does nothing.
// One per story scene; a second logs "InSceneEmotionEmitter DUPLICATED!" and goes.
//
// The scenes also show each change over the figure of the character whose mind changed
// (EmotionOverFigure), with the picture PictureFor names.
#pragma once

#include <string>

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

    // The image-catalogue name of the picture that shows the change over the figure; "" for a
    // change that moved nothing (a step of zero).
    static std::string PictureFor(const EmotionalChange& change);

  protected:
    void Awake() override;
};

} // namespace SF
