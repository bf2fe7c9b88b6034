// One alpha for a group of the match screens' sprites and world texts (a panel, a pop-up, a
// notice): each part keeps the alpha it was laid out with, times the group's. The fades, blinks
// and punches the match screens play go through here, on the engine's scheduler, keyed by the
// group's object so that a new fade of a group replaces the running one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace SF {

class AlphaGroup : public Engine::Component {
  public:
    // Collects every sprite and world text under the object (inactive ones too) with the alpha
    // each has now. Call after the layout; again after adding parts.
    void Collect();
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);

    // Fades to `to` over `seconds` (the running fade of this group is cut first). With loops > 1
    // it goes back and forth (yoyo) that many times; `done` runs at the end.
    void Fade(float to, float seconds, int loops = 1, std::function<void()> done = {});
    // Stops a running fade where it is.
    void StopFade();
    bool Fading() const;
    // A short squeeze of the group's scale: out by `amount` and back over `seconds`.
    void Punch(float amount, float seconds);

  private:
    std::string FadeId() const;
    struct Part {
        Engine::Ref<Engine::SpriteRenderer> sprite;
        Engine::Ref<Engine::WorldText> text;
        float base = 1;
    };
    std::vector<Part> parts_;
    float alpha_ = 1;
};

// The group's AlphaGroup, added (and collected) the first time.
AlphaGroup& AlphaOf(Engine::GameObject& object);

} // namespace SF
