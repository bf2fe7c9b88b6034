// Fills the framework's upward hooks with the shell's own services (story variables, platform,
// UI settings, audio facade). Hooks owned by later subsystems (transitions, settings screen,
// pep talk, house moves, match) are filled by those subsystems when they exist.
#pragma once

namespace SF {

void RegisterFrameworkHooks();

} // namespace SF
