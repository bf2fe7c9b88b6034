// Fills the framework's hooks the shell answers: the story variables, the platform, the UI
// settings, the audio facade, the scene flow's Transitioning and the settings screen. The pep
// talk, the house moves and the controller loss are the world's and the match's to fill.
#pragma once

namespace SF {

void RegisterFrameworkHooks();

} // namespace SF
