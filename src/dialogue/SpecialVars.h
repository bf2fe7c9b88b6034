// The three read-only variables a script names between two "$": "$count$" (the node's enter
// count), "$name$" and "$gender$" (its speaker's). A block selector ("[$gender$?...]") reads them
// as numbers where a statement reads them as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialogue/LoquentTypes.h"

namespace KX::Loquent {

class DialogueNode;

class LoquentSpecialVars {
  public:
    static constexpr std::string_view _NodeEnterCount = "$count$";
    static constexpr std::string_view _NodeActorName = "$name$";
    static constexpr std::string_view _NodeActorGender = "$gender$";

    struct FlexibleVarType {
        DialogueVarType defaultType;
        DialogueVarType asBlockConditionType;
    };

    static bool IsSpecial(std::string_view id);
    static DialogueVarType GetType(std::string_view id, bool evaluateAsBlockCondition);
    // "$count$": the count (minus 1 as a selector); "$gender$" as a selector: 0, 1, 2; else 0.
    static int GetInt(const DialogueNode* node, std::string_view id, bool evaluateAsBlockCondition);
    // "$name$" / "$gender$": the speaker's name / gender name; none without a node, "" without a speaker.
    static std::optional<std::string> GetString(const DialogueNode* node, std::string_view id,
                                                bool evaluateAsBlockCondition);
    static bool GetBool(const DialogueNode*, std::string_view, bool) { return false; }
    static float GetFloat(const DialogueNode*, std::string_view, bool) { return 0.0f; }
};

} // namespace KX::Loquent
