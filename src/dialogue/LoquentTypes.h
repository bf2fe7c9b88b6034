// The dialogue engine's enumerations, with the integer values the project files store.
#pragma once

#include <cstdint>
#include <string_view>

namespace KX::Loquent {

// Of these kinds, DialogueNodeTypeCanHaveActor accepts only Text and Choice.
enum class DialogueNodeType : std::uint8_t {
    None = 0,
    Entry = 1,
    Text = 2,
    Choice = 3,
    Condition = 4,
    Random = 5,
    JumpToDialogue = 6,
    Note = 7,
    Pause = 8,
    Item = 9,
    Switch = 10,
    MultiCondition = 11,
    Layout = 12,
};
// One more than the last value, Layout = 12. This holds only while the values run from 0 without
// gaps, so a new kind has to raise it by hand.
inline constexpr int DialogueNodeTypeCount = 13;

enum class CollectionType { Default = 0, Storyboard = 1, Player = 2 };
enum class CollectionDecorationType { None = 0, SkewedBars = 1, Dots = 2 };
enum class LocalizationFormat { PO = 0, CSV = 1 };
enum class ChoiceMode { KeepSelectedChoices = 0, AutoRemoveSelectedChoices = 1 };
enum class RandomBehaviour { Random = 0, Smart = 1, Clever = 2 };
enum class NoteNodeBehaviour { Traverse = 0, Enter = 1, EnterIf = 2 };
enum class NoteNodeEnterCondition { HasAttributes = 0, HasAccessory = 1 };
enum class LoadDialogueOptions { None = 0, AndStart = 1, ResetLocalDataAndStart = 2, RunAsSetup = 3 };
enum class ReferenceMode { ByGuid = 0, ByName = 1 };
enum class GUINodeOverlay : std::uint8_t { None = 0, RedBars = 1, Attention = 2, Review = 3, Checkmark = 4 };
enum class DialogueIconType { None = 0, Dot = 1, Checkmark = 2, Review = 3 };
enum class DialogueNodeStepType { Start = 0, Enter = 1, Exit = 2, End = 3 };
// The modes are alternatives, not flags: 1 | 2 would be 3, which names no mode.
enum class StringParserMode { Default = 0, IgnoreAssignments = 1, IgnoreConditions = 2 };

// The spelling counts as well as the number, because Accessories::TextAllowed refuses a text to
// names ending in "T0". Here that leaves _Unset and Layouts__DEFAULT. A new member also needs its
// case in Accessories::TriggerTypeName.
enum class TriggerType {
    _Unset = 0,
    NodeStyle__CLOUD_T0 = 1,
    NodeStyle__SCREAM_T0 = 2,
    NodeStyle__WHISPER_T0 = 3,
    Layouts__ZOOM_IN_T0 = 4,
    Layouts__CHOICE_T0 = 5,
    NodeStyle__SPEECH_T0 = 6,
    Layouts__INTRO_T0 = 7,
    Layouts__DEFAULT = 8,
};
// No name here ends in "T0", so TextAllowed is true for each of them. A new member needs its case
// in Accessories::AttributeTypeName.
enum class AttributeType {
    _Unset = 0,
    AttributesB__Sample01 = 1,
    AttributesA__Sample01 = 2,
    AttributesB__Sample02 = 3,
    AttributesA__Sample02 = 4,
    SomethingElse = 5,
};
enum class AccessoryEventType { None = 0, Enter = 1, Exit = 2 };

// Flags: an actor may be of several kinds.
enum class ActorType : int { None = 0, Player = 1, NPC = 2, AI = 4, Governor = 8, Star = 16 };
// An enum class has no | of its own. Player | AI is 1 | 4 = 5, a valid value although no
// enumerator has it.
constexpr ActorType operator|(ActorType a, ActorType b) {
    return ActorType(int(a) | int(b));
}
// Compare the result with None to test for a kind, since an enum class doesn't convert to bool:
// for 5 (Player and AI), & NPC gives 5 & 2 = 0, which is None.
constexpr ActorType operator&(ActorType a, ActorType b) {
    return ActorType(int(a) & int(b));
}

enum class Gender { Neutral = 0, Female = 1, Male = 2 };
std::string_view GenderName(Gender gender);

enum class DialogueVarType {
    Unset = 0,
    Separator = 1,
    Bool = 2,
    String = 3,
    Int = 4,
    Float = 5,
    Group = 6,
    GroupEnd = 7
};
// The member name ("Bool", "String", ...), as messages print it.
std::string_view DialogueVarTypeName(DialogueVarType type);

} // namespace KX::Loquent
