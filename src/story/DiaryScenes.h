// Puts the news page, the diary and the ending screen into their scenes (the house's HUD, the
// cut-scene scene) and adds the built-in player's reading of the news and the diary to its road.
// Called once at start-up, after the scenes whose road steps come first are registered.
#pragma once

namespace SF {

void UseNewsDiaryAndEnding();

} // namespace SF
