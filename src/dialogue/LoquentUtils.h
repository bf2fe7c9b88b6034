// Small shared helpers of the dialogue engine: the web-path test, the node-type rules, the engine's
// own random generator and fresh GUIDs.
#pragma once

#include <string>
#include <string_view>

#include "dialogue/LoquentTypes.h"

namespace KX::Loquent::LoquentUtils {

// True when the path is a URL ("://"); such paths are read as "web requests" of local files.
bool LoadPathRequiresWebRequest(std::string_view path);
bool DialogueNodeTypeCanHaveActor(DialogueNodeType type);

namespace Random {
// [min, maxExcluded) from the dialogue engine's generator (the engine's Dialogue stream); an empty
// range gives min.
int Range(int min, int maxExcluded);
} // namespace Random

// A new GUID in the 8-4-4-4-12 text form.
std::string NewGuid();

} // namespace KX::Loquent::LoquentUtils
