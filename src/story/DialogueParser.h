// Headless walks of logic dialogues, shared by the quests, the characters' questions, the doors,
// the room explorer and the pep talk. A walk starts at the dialogue's start node (local data
// kept), runs the command bus after every node and always leaves through output 0.
//
// Rules every headless walk keeps:
// - Each walk has a runner of its own, so a walk started from inside another one (the command bus
//   firing an event that asks a character something) leaves the outer walk where it was.
// - The command bus's once-per-node guard is cleared when a walk starts: a walk that begins on the
//   node the previous walk ended on still has that node's commands applied.
// - A walk stops after kMaxNodes content nodes (a loop along output 0 would hang the game), and an
//   exception inside a walk (an unknown name or id in the content) is logged and ends that walk;
//   the caller goes on as after a normal end, so a quest is never left half set up for good.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue/References.h"

namespace KX::Loquent {
class Actor;
class Dialogue;
class DialogueNode;
class DialogueRunner;
} // namespace KX::Loquent

namespace SF {

// DialogueParser.ParsedDialogue: each speaker's lines in the order spoken, speakers in the order of
// their first line.
struct ParsedDialogue {
    std::vector<std::pair<std::shared_ptr<const KX::Loquent::Actor>, std::vector<std::string>>> ActorTexts;
    // The first line of the first speaker; "" when nobody spoke.
    std::string GetParsedText() const;
};

// How a headless walk ended.
struct WalkOutcome {
    int nodes = 0;             // content nodes reached
    bool stoppedEarly = false; // the node cap or an exception ended it
};

namespace DialogueWalks {
// Content nodes one headless walk may reach.
inline constexpr int kMaxNodes = 2000;

// Walks `dialogue` headlessly and calls `visit(node, runner)` for every content node reached. `who`
// names the walk in log lines ("Quest Opening", "DERA asked SETUP_MENTAL_STATE").
template <class Visit>
WalkOutcome Walk(const std::shared_ptr<const KX::Loquent::Dialogue>& dialogue, std::string_view who,
                 Visit&& visit);

// The first parsed text of the node the runner rests on; "" when it has none.
std::string_view FirstParsedText(const KX::Loquent::DialogueRunner& runner);
} // namespace DialogueWalks

class DialogueParser {
  public:
    // Walks the referenced dialogue and collects the speakers' lines; the command bus also runs
    // once after the last node (with no node). None when the dialogue is not loaded.
    static std::optional<ParsedDialogue> Parse(KX::Loquent::DialogueReference reference);
    static std::optional<ParsedDialogue> Parse(const std::shared_ptr<const KX::Loquent::Dialogue>& dialogue);
};

} // namespace SF

#include "story/DialogueWalk.inl"
