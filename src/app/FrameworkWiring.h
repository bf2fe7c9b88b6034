// Fills the framework's upward hooks with the shell's own services (story variables, platform,
// UI settings, audio facade, the scene flow's Transitioning) and the shell's scene change and
// saving icon. Hooks owned by later subsystems (settings screen, pep talk, house moves, match)
// are filled by those subsystems when they exist.
#pragma once

namespace SF {

void RegisterFrameworkHooks();

} // namespace SF
