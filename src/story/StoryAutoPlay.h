// The built-in player's road from wherever the story stands to its ending (the shell's
// AutoPlayEnding steps), and its log of the story: one line per task the director begins and one
// per match the home team plays.
#pragma once

#include <string>

#include "story/StoryTypes.h"

namespace SF {

void UseStoryAutoPlay();

// "task <quest> #<TASK_ID> <TASK_TYPE name>".
std::string TaskLine(const std::string& quest, int taskId, int taskType);

} // namespace SF
