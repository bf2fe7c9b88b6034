// The track seen from above: one figure per skater and referee of the simulation, gliding cell by
// cell as the simulation moves them, turned to where they look, drawn in the pose their state
// reads as (skating, hitting, stunned, down, in the box), with the pack marked under the blockers
// who form it, a gold ring under the lead jammer and a star over her, and the penalty box (its
// label over it) with its occupant on the box's bench.
//
// A sprite draws at its picture's declared size (Engine::Images: pixels / 100 units), so the
// skaters' 36 px pictures would draw smaller than a cell; each figure is scaled from its
// picture's size so that the skater drawn in it spans her cell.
//
// The figures follow the simulation's calls (Move, MoveOutside, Turn, ...) for where to go and for
// how long, and whether they are shown is read from the simulation's state every frame. Their pose
// and small motions (hop, dodge, spin, bounce, ...) are what each figure's animation controller
// shows (the animation-and-effects manager on the same object drives it); without the controller
// the pose is read from the simulation's state. A glide started in a frame begins to advance in
// the next one, so it ends in the frame the simulation's own move timer does.
//
// The away team wears the match period's kit (PlayerBakeManager): a set of pictures of its own.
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
#include "match/ui/SkaterRendering.h"

namespace SF {

class AnimatorAndEffectsManager;
class MatchManager;
class SlidingEntity;

// The away team's kit of this match: its pictures' prefix ("away_red") and its colour, for the
// screens that show the away skaters (the kit of period 3 while no track is bound).
const char* AwayKitPictures();
Engine::Color AwayKitColour();

class TrackView : public Engine::Component {
  public:
    static constexpr int kPackSegments = 24;
    // The share of a skater's picture that the skater herself covers (tools/art/match.py leaves
    // room around her for arms, skates and the hit burst).
    static constexpr float kSkaterShareOfPicture = 0.64f;
    // The scale that makes a skater drawn in `sprite` span one cell of the track.
    static float FigureScale(const std::string& sprite);

    // The scene's track, or null.
    static TrackView* I();

    // One figure per figure of the match (skaters 0..9, then the referees). Once, at the set-up.
    void Bind(MatchManager& mm);
    // The simulation is going: the figures stay as they are and read it no more.
    void Unbind();

    // ---- the simulation's calls
    void Move(int who, RS cell, float seconds, Engine::Ease ease);
    void MoveOutside(int who, int row, bool innerLane, float seconds, Engine::Ease ease);
    void MoveToRefereeLane(int who, int row, float seconds);
    void Turn(int who, RS cell, float seconds);
    // On the way to the box: the figure leaves the track for the bench.
    void FlyToBox(int who);
    // A text over a figure's head for `seconds` (already localised).
    void SpecialMessage(int who, const std::string& text, float seconds);
    // The skater on the box's bench, or -1.
    void ShowInBox(int who);
    // A short glow around a figure (the strategy screen's energy buttons).
    void Highlight(int who);
    // The away kit of this match.
    const PlayerBakeManager& Kits() const { return bake_; }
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
    // Where the lead ring is drawn, in world space (only while LeadMarkerShown()).
    Engine::Vec2 LeadRingPosition() const;
    // The penalty box's label on the track.
    const Engine::WorldText* BoxLabel() const { return boxLabel_.Get(); }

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
        float scale = 1; // the picture's own scale (FigureScale)
        std::array<std::string, static_cast<std::size_t>(Pose::Count)> pictures; // by pose
        Engine::Vec2 from, to;
        float elapsed = 0, duration = 0;
        Engine::Ease ease = Engine::Ease::Linear;
        int startFrame = 0;
        float headingFrom = 0, headingTo = 0, turnElapsed = 0, turnDuration = 0;
        int turnStartFrame = 0;
        float messageLeft = 0;
        bool flyingToBox = false;
    };
    Figure* Find(int who);
    const Figure* Find(int who) const;
    void Glide(Figure& f, Engine::Vec2 to, float seconds, Engine::Ease ease);
    // The pose read from the simulation alone (when the figures have no controller).
    Pose PoseOf(const SlidingEntity& e) const;
    FigureLook LookOf(int id, const SlidingEntity& e) const;
    void UpdatePack(const MatchManager& mm);
    void UpdateLead(const MatchManager& mm);

    MatchManager* mm_ = nullptr; // the bound simulation (its owner outlives the scene's figures)
    PlayerBakeManager bake_;
    Engine::Ref<AnimatorAndEffectsManager> effects_; // on this object, found once
    std::vector<Figure> figures_;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> pack_;
    int packShown_ = 0;
    Engine::Ref<Engine::SpriteRenderer> lead_, leadRing_;
    Engine::Ref<Engine::WorldText> boxLabel_;
    std::array<Engine::Ref<Engine::WorldText>, 2> jammerMarkers_;
    int inBox_ = -1;
    static inline Engine::Ref<TrackView> instance_;
};

} // namespace SF
