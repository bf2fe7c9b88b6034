// What a caller shows of a node text: the parsed line without its leading mood symbol, the mood,
// and the choice tags that decide which choices are offered. Also the fixed mood table and the
// accessory rule for which trigger and attribute types carry a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialogue/LoquentTypes.h"

namespace KX::Loquent {

class DialogueNode;

enum class MoodType { Unset = 0, Happy = 1, Sad = 2, Angry = 3, Wiseass = 4, Surprised = 5 };

// The mood table: Unset "", Happy ":)", Sad ":(", Angry "è_é", Wiseass "U_U", Surprised ":O".
class MoodManager {
  public:
    static constexpr int Count = 6;
    // Unset first, then the others by name (Angry, Happy, Sad, Surprised, Wiseass); Symbols()
    // holds each one's symbol in the same order. Symbols are tried in this order.
    static const MoodType (&MoodTypes())[Count];
    static const std::string_view (&Symbols())[Count];
    static std::string_view Name(MoodType type);
    // None, with a warning, for a value outside the table.
    static std::optional<std::string_view> GetSymbol(MoodType type);
    // Unset, with a warning, for a symbol that is not in the table (but silently for "").
    static MoodType GetType(std::string_view symbol);
};

struct NodeContentInfo {
    std::string text;                      // the source text as authored (a choice keeps its tag)
    std::optional<std::string> parsedText; // without the mood symbol; none for an empty record
    MoodType mood = MoodType::Unset;
    std::optional<std::string> moodSymbol; // the symbol that set the mood, or the node's mood field

    NodeContentInfo() = default;
    // Reads the mood: a leading symbol followed by a space, LF or CR is cut off; otherwise the
    // node's mood field decides.
    NodeContentInfo(const DialogueNode* node, std::string_view text, std::optional<std::string> parsedText);
};

// Read from the start of a choice text.
enum class ChoiceTag {
    None = 0,
    AlwaysKeep = 1,
    AlwaysRemove = 2,
    Prioritized = 3,
    PrioritizedAndAlwaysKeep = 4,
    PrioritizedAndAlwaysRemove = 5,
    ShowIfN0 = 6,
    ShowIfN1,
    ShowIfN2,
    ShowIfN3,
    ShowIfN4,
    ShowIfN5,
    ShowIfN6,
    ShowIfN7,
    ShowIfN8,
    ShowIfN9 = 15,
};
inline bool IsShowIfN(ChoiceTag t) {
    return t >= ChoiceTag::ShowIfN0 && t <= ChoiceTag::ShowIfN9;
}
inline int ShowIfNCount(ChoiceTag t) {
    return static_cast<int>(t) - static_cast<int>(ChoiceTag::ShowIfN0);
}
inline bool IsPrioritized(ChoiceTag t) {
    return t == ChoiceTag::Prioritized || t == ChoiceTag::PrioritizedAndAlwaysKeep ||
           t == ChoiceTag::PrioritizedAndAlwaysRemove;
}

namespace ChoiceTags {
// The tag at the very start of the text (leading white space is not skipped here).
ChoiceTag FindChoiceTag(std::string_view text);
// The text without its tag and the white space after it. Leading white space before the tag is
// skipped too, deliberately: the listing reads the tag of a trimmed text, so " (+)Yes" is an
// always-kept choice, and showing "(+)" to the player would be a plain fault; it shows "Yes".
std::string_view RemoveChoiceTag(std::string_view text);
} // namespace ChoiceTags

namespace Accessories {
// False when the type's name ends with "T0": such triggers and attributes carry no text.
bool TextAllowed(std::string_view typeName);
std::string_view TriggerTypeName(TriggerType type);
std::string_view AttributeTypeName(AttributeType type);
} // namespace Accessories

} // namespace KX::Loquent
