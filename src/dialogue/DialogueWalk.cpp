/*
 * Runs a dialogue to its end by taking connection 0 at each node, then reads the text of the node
 * where it stopped. WalkDialogue owns the runner for one call and starts it; Walk needs a runner
 * that has already been started.
 */
#include "dialogue/DialogueWalk.h"

#include "dialogue/DialogueRunner.h"
#include "dialogue/NodeContent.h"
#include "engine/Log.h"

namespace BW::TT {
namespace {
// A dialogue whose first connections go round in a circle would walk for ever.
constexpr int kMaxSteps = 10'000;
} // namespace

std::string Walk(KX::Loquent::DialogueRunner& walk) {
    const KX::Loquent::DialogueNode* last = walk.currentContentNode();
    if (!last) return {};
    int steps = 0;
    while (const KX::Loquent::DialogueNode* next = walk.Next(0)) {
        last = next;
        // Counts moves, not nodes: last is already set when the 10,000th move trips the limit, so
        // a walk cut short still returns text.
        if (++steps >= kMaxSteps) {
            Engine::Log::Warning("TT.Walk: the dialogue did not end after " + std::to_string(kMaxSteps) +
                                 " steps along its first connections; stopped there");
            break;
        }
    }
    const KX::Loquent::NodeContentInfo content =
        walk.GetContent(*last, KX::Loquent::StringParserMode::Default, false);
    return content.parsedText.value_or(std::string{});
}

std::string WalkDialogue(std::shared_ptr<const KX::Loquent::Dialogue> dialogue) {
    if (!dialogue) return {};
    KX::Loquent::DialogueRunner walk(std::move(dialogue));
    if (!walk.Start({}, false)) return {};
    return Walk(walk);
}

} // namespace BW::TT
