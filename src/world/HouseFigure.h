// A house figure's animation: the integer "State" (CharacterMoverConfig::CharacterState) picks its
// frames from the pictures house/<who>_stand, _walk1 and _walk2. Walking alternates the two walk
// frames; every other state stands (the pictures have no separate poses for them). Facing left is
// the picture flipped.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"

namespace SF {

class HouseFigure : public Engine::Component {
  public:
    // Seconds per walking frame.
    static constexpr float kWalkFrame = 0.18f;
    static constexpr int kWalkState = 3;

    // "house/dera": the frames are this plus "_stand", "_walk1", "_walk2".
    std::string Pictures;
    Engine::Ref<Engine::SpriteRenderer> Sprite;

    void SetInteger(const std::string& parameter, int value);
    int GetInteger(const std::string& parameter) const;
    bool HasParameter(const std::string& parameter) const { return parameter == "State"; }

    void SetFacingRight(bool right);
    bool FacingRight() const;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show();
    int state_ = 0;
    float walked_ = 0;
};

} // namespace SF
