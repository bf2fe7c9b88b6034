/*
 * Turns a dialogue into its speakers' lines by walking it without a screen, and supplies two
 * helpers for such walks: one logs a walk that broke off, the other reads the text of the node a
 * runner rests on. Parsing has side effects, since the command bus runs at the visited nodes, so
 * parsing a dialogue twice runs its commands twice.
 */
#include "story/DialogueParser.h"

#include <fmt/format.h>

#include "dialogue/Actor.h"
#include "dialogue/Dialogue.h"
#include "engine/Log.h"
#include "story/MentalStateChanger.h"

namespace SF {

namespace DialogueWalks {

void LogWalkStopped(std::string_view who, const KX::Loquent::DialogueNode* node, std::string_view why) {
    Engine::Log::Error(fmt::format("{}: the walk stopped at node {}: {}; the story goes on from there", who,
                                   node ? std::string(node->guid) : std::string("(start)"), why));
}

std::string_view FirstParsedText(const KX::Loquent::DialogueRunner& runner) {
    const auto& contents = runner.parsedContents();
    if (contents.empty() || !contents.front().parsedText) return {};
    return *contents.front().parsedText;
}

} // namespace DialogueWalks

std::string ParsedDialogue::GetParsedText() const {
    if (ActorTexts.empty() || ActorTexts.front().second.empty()) return {};
    return ActorTexts.front().second.front();
}

std::optional<ParsedDialogue> DialogueParser::Parse(KX::Loquent::DialogueReference reference) {
    std::shared_ptr<const KX::Loquent::Dialogue> dialogue = reference.GetLoadedDialogue();
    if (!dialogue) return std::nullopt;
    return Parse(dialogue);
}

std::optional<ParsedDialogue>
DialogueParser::Parse(const std::shared_ptr<const KX::Loquent::Dialogue>& dialogue) {
    if (!dialogue) return std::nullopt;
    ParsedDialogue parsed;
    DialogueWalks::Walk(dialogue, dialogue->title(),
                        [&](const KX::Loquent::DialogueNode& node, KX::Loquent::DialogueRunner& walk) {
                            // Runs before the filters below, so nodes that are not text or have no
                            // actor still have their commands applied.
                            MentalStateChanger::ChangeOrReadFromLoqVars(&node, nullptr, true);
                            if (node.type != KX::Loquent::DialogueNodeType::Text || !node.hasActor()) return;
                            std::shared_ptr<const KX::Loquent::Actor> actor = node.GetActor();
                            if (!actor) return;
                            // This view points into the runner's contents, so it is copied into a
                            // string before the walk moves on. A text node without parsed text
                            // still adds an empty line.
                            const std::string_view text = DialogueWalks::FirstParsedText(walk);
                            for (auto& [speaker, lines] : parsed.ActorTexts) {
                                // Speakers are matched by pointer, not by name. Lines A1, B1, A2
                                // give A: [A1, A2] and B: [B1].
                                if (speaker != actor) continue;
                                lines.emplace_back(text);
                                return;
                            }
                            parsed.ActorTexts.push_back({std::move(actor), {std::string(text)}});
                        });
    // Once more after the last node: a command the last node set is applied too.
    try {
        MentalStateChanger::ChangeOrReadFromLoqVars(nullptr, nullptr, true);
    } catch (const std::exception& e) {
        // A throw from this last run is only logged; the lines gathered so far are still returned.
        DialogueWalks::LogWalkStopped(dialogue->title(), nullptr, e.what());
    }
    return parsed;
}

} // namespace SF
