// The track seen from above: one figure per skater and referee of the simulation, gliding cell by
// cell as the simulation moves them, turned to where they look, drawn in the pose their state
// reads as (skating, hitting, stunned, down, in the box), with the pack marked under the blockers
// who form it, a star over the lead jammer and the penalty box's occupant on the box's bench.
//
// The figures follow the simulation's calls (Move, MoveOutside, Turn, ...) for where to go and for
// how long; their pose and whether they are shown are read from the simulation's state every
// frame, so the picture never drifts from the bout. A glide started in a frame begins to advance
// in the next one, so it ends in the frame the simulation's own move timer does.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "match/sim/MatchPresentation.h"

namespace SF {

class MatchManager;
class SlidingEntity;

class TrackView : public Engine::Component {
  public:
    static constexpr int kPackSegments = 24;
    static constexpr float kFigureScale = 1.0f;

    // The scene's track, or null.
    static TrackView* I();

    // One figure per figure of the match (skaters 0..9, then the referees). Once, at the set-up.
    void Bind(MatchManager& mm);

    // ---- the simulation's calls
    void Move(int who, RS cell, float seconds, Engine::Ease ease);
    void MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease);
    void MoveToRefereeLane(int who, int row, float seconds);
    void Turn(int who, RS cell, float seconds);
    void Effect(Fx fx, int who, float arg);
    // A text over a figure's head for `seconds` (already localised).
    void SpecialMessage(int who, const std::string& text, float seconds);
    // The skater on the box's bench, or -1.
    void ShowInBox(int who);
    // A short glow around a figure (the strategy screen's energy buttons).
    void Highlight(int who);
    // Labels over both jammers while the strategy screen is open.
    void ShowJammerMarkers(bool shown, const std::string& home, const std::string& away);

    // ---- read-outs (tests, the auto-player)
    int FigureCount() const { return static_cast<int>(figures_.size()); }
    // Where the figure is drawn, in world space, and its picture.
    Engine::Vec2 DrawnPosition(int who) const;
    const std::string& DrawnSprite(int who) const;
    bool DrawnShown(int who) const;
    // The text over a figure while one shows; "" otherwise.
    std::string MessageOver(int who) const;
    // The world position of a cell (the track's root placed where the scene put it).
    Engine::Vec2 WorldOfCell(RS cell) const;
    int PackSegmentsShown() const { return packShown_; }
    bool LeadMarkerShown() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    struct Figure {
        Engine::Ref<Engine::GameObject> object;
        Engine::Ref<Engine::SpriteRenderer> body;
        Engine::Ref<Engine::WorldText> message;
        std::string team, role, sprite;
        Engine::Vec2 from, to;
        float elapsed = 0, duration = 0;
        Engine::Ease ease = Engine::Ease::Linear;
        int startFrame = 0;
        float headingFrom = 0, headingTo = 0, turnElapsed = 0, turnDuration = 0;
        int turnStartFrame = 0;
        float flashLeft = 0;
        Engine::Color flash = Engine::Color::White();
        float messageLeft = 0;
        bool flyingToBox = false;
    };
    Figure* Find(int who);
    const Figure* Find(int who) const;
    void Glide(Figure& f, Engine::Vec2 to, float seconds, Engine::Ease ease);
    void Flash(Figure& f, Engine::Color colour, float seconds);
    std::string PoseOf(const SlidingEntity& e) const;
    void UpdatePack();
    void UpdateLead();

    MatchManager* mm_ = nullptr;
    std::vector<Figure> figures_;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> pack_;
    int packShown_ = 0;
    Engine::Ref<Engine::SpriteRenderer> lead_;
    std::array<Engine::Ref<Engine::WorldText>, 2> jammerMarkers_;
    int inBox_ = -1;
    static inline Engine::Ref<TrackView> instance_;
};

} // namespace SF
