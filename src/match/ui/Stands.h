// Where the arena's surroundings stand (world units, the screen's middle at 0, 0): four stands
// round the track (the back and front straights, the two turns) with their spectators, the teams' benches
// beside the front straight, and the jammers' follow-lights. StandsLayout.cpp builds them; the cameras read
// the bench's place.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace SF {

inline constexpr Engine::Vec2 kHomeBench{4.1f, -4.05f};
inline constexpr Engine::Vec2 kAwayBench{6.7f, -4.05f};

// The stands (on the "Environment" layer) with the CrowdDirector, and the follow-lights (on the
// arena's layer) with the LightDirector, under `match`.
void BuildStandsAndLights(Engine::GameObject& match);

} // namespace SF
