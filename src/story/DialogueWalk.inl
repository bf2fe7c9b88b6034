// The headless walk's template body (declared in DialogueParser.h).
#pragma once

#include <exception>

#include "dialogue/DialogueRunner.h"
#include "story/MentalStateChanger.h"

namespace SF::DialogueWalks {

// Logs why a walk ended early, naming the walk and the node it was on.
void LogWalkStopped(std::string_view who, const KX::Loquent::DialogueNode* node, std::string_view why);

template <class Visit>
WalkOutcome Walk(const std::shared_ptr<const KX::Loquent::Dialogue>& dialogue, std::string_view who, Visit&& visit) {
    WalkOutcome out;
    if (!dialogue) return out;
    MentalStateChanger::ResetGuard();
    KX::Loquent::DialogueRunner runner(dialogue);
    const KX::Loquent::DialogueNode* node = nullptr;
    try {
        for (node = runner.Start(); node; node = runner.Next(0)) {
            if (++out.nodes > kMaxNodes) {
                LogWalkStopped(who, node, "it reached more than 2000 nodes; is there a loop along the first outputs?");
                out.stoppedEarly = true;
                break;
            }
            visit(*node, runner);
        }
    } catch (const std::exception& e) {
        LogWalkStopped(who, node, e.what());
        out.stoppedEarly = true;
    }
    return out;
}

} // namespace SF::DialogueWalks
