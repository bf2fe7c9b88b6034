// The staged scenes in the game: what the program calls once at start-up, before the shell
// registers its scenes, so that "Theatre" and "CutScenes" are the real ones, the story's theatre
// service is made with the story, and the built-in player plays both scenes.
#pragma once

namespace SF {

// Registers the two scenes, adds the theatre service to the shell's MakeStory and the staged
// scenes' steps and players to the auto-player's road (after the house is first reached: a
// staged conversation played to its end and the way back to the house).
void UseStagedScenes();

// The auto-player's rule, for tests: whether a run with master seed `seed` skips a cut scene (even
// seeds) or watches it to its end. Its choices on the stage come from AutoPlayer::Choose.
bool AutoPlaySkipsCutScenes(unsigned seed);

} // namespace SF
