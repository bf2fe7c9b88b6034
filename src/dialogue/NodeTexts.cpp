/*
 * Resolves a reference to its loaded dialogue, then leaves the work to DialogueRunner, which reads
 * the node's content or starts the staged walk.
 */
#include "dialogue/NodeTexts.h"

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/References.h"

namespace KX::Loquent {

std::optional<std::string> NodeTexts::GetNodeText(DialogueReference& reference, StringParserMode parseMode,
                                                  bool increaseCount) {
    // Held until the text has been read, because the node belongs to this dialogue.
    const std::shared_ptr<const Dialogue> dialogue = reference.GetLoadedDialogue();
    const DialogueNode* node = dialogue ? reference.GetNode() : nullptr;
    if (!node) return std::nullopt;
    return DialogueRunner::ReadContent(*node, -1, parseMode, increaseCount).parsedText;
}

const DialogueNode* NodeTexts::Start(DialogueReference& reference, std::string_view fromNodeGuid) {
    // Without a GUID there is nothing to look up in this mode; in ByName mode an empty guid still
    // goes on to GetLoadedDialogue.
    if (reference.guid.empty() && reference.mode == ReferenceMode::ByGuid) return nullptr;
    std::shared_ptr<const Dialogue> dialogue = reference.GetLoadedDialogue();
    if (!dialogue) return nullptr;
    return DialogueRunner::Staged(dialogue).Start(dialogue, fromNodeGuid, false);
}

} // namespace KX::Loquent
