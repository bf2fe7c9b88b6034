// Keeps a label inside its box: whenever its text changes (a language switch, a state word) the
// label goes back to its own size and, if the text is too wide, shrinks until it fits on one line
// or, past a floor, wraps onto as many lines as the box's height takes. A long French label then
// sits inside its button with room at both edges instead of touching them.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace SF {

class FitText : public Engine::Component {
  public:
    // The room the label may take, in its own units, already without the margins.
    Engine::Vec2 Box{1, 1};
    // The label's own font size; 0: its size when the component wakes.
    float FontSize = 0;
    // Below this share of its size a label wraps instead of shrinking further.
    static constexpr float kOneLineFloor = 0.72f;
    static constexpr float kFloor = 0.5f;

    // Fits the label now (the component does it by itself on the frame its text changes).
    void Fit();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    std::string fitted_;
    bool everFitted_ = false;
};

} // namespace SF
