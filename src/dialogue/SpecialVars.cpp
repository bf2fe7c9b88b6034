/*
 * Answers script variables that come from a node instead of a variable store, by comparing the id
 * with three fixed spellings. GetType tells which getter fits, and its answer depends on whether a
 * block selector asks, because the gender then changes from text to a number. An id that does not
 * belong to a getter yields 0 or an empty text, not an error.
 */
#include "dialogue/SpecialVars.h"

#include "dialogue/Actor.h"
#include "dialogue/Dialogue.h"
#include "dialogue/Text.h"

namespace KX::Loquent {
namespace {
// A node without a speaker reads as "" without the missing-actor warning of Actor::ByGuid.
std::shared_ptr<const Actor> Speaker(const DialogueNode& node) {
    return Text::IsBlank(node.actorGuid) ? nullptr : node.GetActor();
}
} // namespace

bool LoquentSpecialVars::IsSpecial(std::string_view id) {
    return id == _NodeEnterCount || id == _NodeActorName || id == _NodeActorGender;
}

DialogueVarType LoquentSpecialVars::GetType(std::string_view id, bool asBlock) {
    if (id == _NodeEnterCount) return DialogueVarType::Int;
    if (id == _NodeActorName) return DialogueVarType::String;
    if (id == _NodeActorGender) return asBlock ? DialogueVarType::Int : DialogueVarType::String;
    return DialogueVarType::Unset;
}

int LoquentSpecialVars::GetInt(const DialogueNode* node, std::string_view id, bool asBlock) {
    if (!node) return 0;
    // As a selector the count is zero-based: a count of 1 gives 0, a count of 3 gives 2.
    if (id == _NodeEnterCount) return asBlock ? node->count() - 1 : node->count();
    if (id == _NodeActorGender && asBlock) {
        auto actor = Speaker(*node);
        return actor ? static_cast<int>(actor->gender) : 0;
    }
    return 0;
}

std::optional<std::string> LoquentSpecialVars::GetString(const DialogueNode* node, std::string_view id,
                                                         bool) {
    // The id is tested before the node, so an id that has no text form gives "" even without a
    // node.
    if (id != _NodeActorName && id != _NodeActorGender) return std::string();
    if (!node) return std::nullopt;
    auto actor = Speaker(*node);
    if (!actor) return std::string();
    return id == _NodeActorName ? actor->name : std::string(GenderName(actor->gender));
}

} // namespace KX::Loquent
