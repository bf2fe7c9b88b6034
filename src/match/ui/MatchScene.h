// The "Match" scene: the arena seen from above with the simulation's skaters, the scoreboard, the
// controls and the strategy screen, the commentator, the standings and the match day's pages, on
// the scene base every game scene stands on. RegisterMatchScene puts it in place of the shell's
// placeholder; call it before SF::RegisterGameScenes().
#pragma once

namespace SF {

// Registers "Match" and fills the shell's and the framework's hooks the match answers (the
// smartness of the settings' difficulty, the lost controller). False when "Match" was taken.
bool RegisterMatchScene();

// The scene's content on its base (tests build it into a scene of their own).
struct SceneBase;
void BuildMatchScene(SceneBase& base);

} // namespace SF
