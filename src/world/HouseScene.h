// The house as the game's "World" scene, and the world's place in the shell: RegisterHouse
// registers the scene on the shell's scene base, fills the framework's house-map input hooks,
// adds the house's steps and scene player to the built-in player (HouseAutoPlay.h) and gives
// every story director the house's world model. The program calls it before
// SF::RegisterGameScenes(), which then leaves the house out of its placeholders.
#pragma once

#include "app/scenes/GameScenes.h"

namespace SF {

// Registers "World" and the world's hooks. Once per run (after every engine reset in tests).
void RegisterHouse();

// The scene's content on its base (the scene builder; tests call it on a base of their own).
void BuildHouseScene(SceneBase& base);

} // namespace SF
