// Node texts read through a reference: the game's labels and single lines. Always asked with
// assignments held back and without counting, so that showing a label never changes a variable
// or a count.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialogue/LoquentTypes.h"

namespace KX::Loquent {

class DialogueNode;
class DialogueReference;

namespace NodeTexts {
// The referenced node's current text without its mood symbol; none when the dialogue is not
// loaded or the node is missing.
std::optional<std::string> GetNodeText(DialogueReference& reference, StringParserMode parseMode,
                                       bool increaseCount);
// Starts the referenced dialogue (without resetting its local data) in the engine's own walk of
// it; its first content node, or none when the reference names nothing loaded.
const DialogueNode* Start(DialogueReference& reference, std::string_view fromNodeGuid = {});
} // namespace NodeTexts

} // namespace KX::Loquent
