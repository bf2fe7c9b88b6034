// The toolkit's headless dialogue walk: run a dialogue along its first connections and read
// where it ends. It lives with the dialogue engine because the framework cannot see dialogues.
#pragma once

#include <memory>
#include <string>

namespace KX::Loquent {
class Dialogue;
class DialogueRunner;
} // namespace KX::Loquent

namespace BW::TT {

// Starts the dialogue from its start node, keeping its local data, and returns Walk of it.
std::string WalkDialogue(std::shared_ptr<const KX::Loquent::Dialogue> dialogue);
// Advances the walk through connection 0 until there is no next node, and returns the parsed text
// of the last node reached (default parse mode, the read not counted). Empty when nothing was reached.
std::string Walk(KX::Loquent::DialogueRunner& walk);

} // namespace BW::TT
