// Shakes the virtual camera on the same object: the noise amplitude jumps to an intensity and falls
// back to 0 linearly over the shake's time, in scaled frame time.
#pragma once

#include "engine/GameObject.h"
#include "engine/render/VirtualCamera.h"

namespace SF {

class CameraShake : public Engine::Component {
  public:
    // The one created last; absent once it is destroyed.
    static CameraShake* Instance();

    // Replaces a running shake. A time of 0 or less is no shake: the amplitude goes to 0 at once,
    // since nothing would ever lower it again.
    void ShakeCamera(float intensity, float time);

    // Set by ShakeCamera, lowered each frame; at or below 0 no shake runs.
    float shakeTimer = 0;
    float shakeTimerTotal = 0;
    float startingIntensity = 0;

    Engine::VirtualCamera* virtualCamera() const { return camera_.Get(); }

  protected:
    void Awake() override;
    void Update() override;

  private:
    Engine::CameraNoise* Noise(const char* where);

    Engine::Ref<Engine::VirtualCamera> camera_;
    Engine::Ref<Engine::CameraNoise> noise_;
};

} // namespace SF
