// How a skater's flat figure is dressed and posed on the track:
// - FigureLook: the pose (which picture of the figure) and the small motion (hop, dodge, twist,
//   spin, bounce, ...) her animation controller asks for this frame. A state's clip reads
//   "pose[:motion]" ("-" keeps the pose of the layers under it); the top-most layer that names a
//   pose wins and every layer's motion adds up, so a bounce plays over a side-skate.
// - PlayerBakeManager: the away team's kit for the match, one of three by the match period. The
//   figures are flat sprites, so each kit is a set of pictures of its own (tools/art/match.py),
//   the flat form of a baked texture per colour.
// - SkaterVFXsController: a one-slot spawner of a particle effect under a figure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Engine {
class Animator;
class ParticleEffect;
class SpriteRenderer;
} // namespace Engine

namespace SF {

enum class Pose : std::uint8_t {
    Skating,
    Side,
    Sprint,
    Ready,
    Stunned,
    Tired,
    Down,
    Jump,
    Hitting,
    Brace,
    Greet,
    Box,
    Pointing,
    Count
};
const char* PoseName(Pose pose);
// The pose of a picture name ("side"); Skating for a name no pose has.
Pose PoseFromName(std::string_view name);

// Offsets from where the figure glides, in cells (`along` her heading, `lateral` to her left),
// degrees and a scale factor.
struct FigureMotion {
    float along = 0, lateral = 0, turn = 0, scale = 1;
};

struct FigureLook {
    Pose pose = Pose::Skating;
    FigureMotion motion;
};

// The look an animator shows now; `phase` shifts the skating stride (the controller's "Offset").
FigureLook ReadLook(const Engine::Animator& animator);
// One motion by name at normalised time t (0..1 over its state; loops pass their running time).
FigureMotion MotionOf(std::string_view motion, float t);

class PlayerBakeManager {
  public:
    enum class Kit : std::uint8_t { Red, Green, Blue };

    // The away kits of match periods 1, 2 and 3: each apart from the home team's orange-red.
    Engine::Color AwayColorRed{0.72f, 0.2f, 0.42f, 1};
    Engine::Color AwayColorGreen{0.24f, 0.62f, 0.39f, 1};
    Engine::Color AwayColorBlue{0.18f, 0.58f, 0.82f, 1};

    // The away team's colour and kit for this match (blue until set).
    Engine::Color AwayTeamColor = AwayColorBlue;
    Kit AwayKit = Kit::Blue;
    // Sprites of the scene in the away team's colour (the scoreboard's band).
    std::vector<Engine::Ref<Engine::SpriteRenderer>> AwayColorsToChange;

    // Period 1, 2, 3: red, green, blue kit; any other value keeps the kit the figures have. The
    // sprites to change take the away colour either way.
    void SetAwayTeamColor(int matchPeriod);
    // The picture prefix of the away figures ("away_red").
    const char* AwayPictures() const;
};

// A particle effect made from a template the first time it is asked for, then replayed.
struct ParticleTemplate {
    std::string name = "Vfx";
    Engine::Color color = Engine::Color::White();
    bool looping = false;
    float duration = 0.4f, lifetime = 0.5f;
};

class SkaterVFXsController : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> VFX; // the parent of the spawned effect (this object when unset)
    Engine::Ref<Engine::ParticleEffect> obj;

    // The first call makes the effect from `effectTemplate`; every call plays that first one.
    void PlayParticles(const ParticleTemplate& effectTemplate);
};

} // namespace SF
