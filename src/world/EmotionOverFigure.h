// Shows each change of a character's mind over her figure in the scene: a picture (self-esteem
// or relationship up or down, love, a broken heart, a new phase) that rises a little over the
// figure and goes after a moment. It listens to the scene's emotion emitter; the scene tells it
// where each character stands (FigureOf). A character with no figure in the scene shows nothing.
#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace SF {

class NPC;
struct EmotionalChange;

class EmotionOverFigure final : public Engine::Component {
  public:
    static constexpr float kShowSeconds = 1.6f;
    static constexpr float kRise = 0.35f;

    // The object the picture stands on, for a character; null when she has none here.
    std::function<Engine::GameObject*(const NPC&)> FigureOf;
    Engine::Vec2 Offset{0, 1.2f}; // over the figure's origin
    float Size = 0.6f;
    int SortingOrder = 40;

    // Shows the change (also called by the emitter's event).
    void Show(const EmotionalChange& change);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    int handler_ = 0;
};

// The house's drawer, over the characters' figures, on `host`.
void AddEmotionsOverHouseFigures(Engine::GameObject& host);
// The theatre's emitter and drawer, over the cards of the characters on the stage, on `host`.
void AddEmotionsOverStageCards(Engine::GameObject& host);

} // namespace SF
