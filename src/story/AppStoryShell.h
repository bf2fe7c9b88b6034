// The story's shell on the real application shell: the game root, the save service, the scene's
// transition manager, the audio facade and the picture table, each used when it exists.
#pragma once

#include "story/StoryShell.h"

namespace SF {

// The one application-shell adapter of the run.
StoryShell& AppShell();

} // namespace SF
