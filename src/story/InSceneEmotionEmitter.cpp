#include "story/InSceneEmotionEmitter.h"

#include "engine/Log.h"

namespace SF {

void InSceneEmotionEmitter::Awake() {
    EmotionEmitter::Awake();
    if (EmotionEmitter::I() != this) {
        Engine::Log::Info("InSceneEmotionEmitter DUPLICATED!");
        Engine::GameObject::Destroy(this);
    }
}

} // namespace SF
