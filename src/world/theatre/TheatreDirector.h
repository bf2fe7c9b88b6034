// The camera director of the "Theatre" scene: the base's entering and leaving zooms and the
// black-and-white look, plus the short camera moves a staged line asks for through THEATRE_CAMERA,
// made on the scene's real camera (not on virtual cameras):
//
//   PAN_2     size to 0.9 x over 1 s and x 2 units towards the figure's side over 1.5 s; 1 s after
//             the pan, back over 2 s (x and size); over when the size is back
//   SHAKE     position and rotation shakes of 0.5 s (strength 0.4, vibrato 24, randomness 90,
//             fading); the card's emotion particles for 3 s; over when the rotation shake ends
//   PAN_ZOOM  size to 0.9 x over 1 s and halfway to the figure's centre over 1.5 s; 1.5 s after
//             the move, back over 2 s; over when the size is back
//   BW        nothing (the look is switched when a conversation starts)
//
// While a move runs, another request is ignored. A move starts from the normal size: an entering
// zoom still running is completed first, so the move and the zoom never tween the size together.
#pragma once

#include "engine/render/Renderer.h"
#include "story/TheatreTypes.h"
#include "world/Director.h"

namespace SF {

class TheatreDirector final : public Director {
  public:
    static constexpr float kZoomFactor = 0.9f;
    static constexpr float kPanOffset = 2.0f;
    static constexpr float kEmotionSeconds = 3.0f;

    TheatreDirector() : Director(Kind::Theatre) {}

    static TheatreDirector* I();

    bool movingCamera = false;

    void DoCameraMovement(TheatreCameraDirection tcd, Engine::SpriteRenderer* towards);

  protected:
    void Awake() override;
    void Start() override;

  private:
    // The size and position back to where the move started over 2 s; the move is over then.
    void Return(float size, Engine::Vec3 position);
    bool duplicate_ = false;
};

} // namespace SF
