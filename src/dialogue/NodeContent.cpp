/*
 * Splits markers off the front of node texts and maps moods, triggers and attributes to their
 * names. A NodeContentInfo is built from a parsed line: a leading mood symbol is cut off and sets
 * the mood, and without one the node's own mood field is looked up through MoodManager. Choice
 * tags take a separate path, where FindChoiceTag classifies the start of a text and
 * RemoveChoiceTag uses that answer to decide how much to cut. The only state is a pair of constant
 * tables.
 */
#include "dialogue/NodeContent.h"

#include "dialogue/Dialogue.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/Text.h"

namespace KX::Loquent {
namespace {

// SortedTypes and SortedSymbols are read in parallel, so entry i of one belongs to entry i of the
// other and both must be reordered together. Unset has to stay at index 0, because the search for
// a leading symbol starts at 1 to pass over its empty symbol.
constexpr MoodType SortedTypes[MoodManager::Count] = {
    MoodType::Unset, MoodType::Angry, MoodType::Happy, MoodType::Sad, MoodType::Surprised, MoodType::Wiseass};
constexpr std::string_view SortedSymbols[MoodManager::Count] = {"", "è_é", ":)", ":(", ":O", "U_U"};

// Cuts only the front: Text::Trim finds where the content starts, and the distance between the two
// data pointers is the offset into s. "  a " has offset 2 and gives "a ", with its last blank
// kept. This needs Trim to return a view into s.
std::string_view TrimStart(std::string_view s) {
    const std::string_view trimmed = Text::Trim(s);
    if (trimmed.empty()) return trimmed;
    return s.substr(static_cast<std::size_t>(trimmed.data() - s.data()));
}

// Counts characters, not bytes, by passing over UTF-8 continuation bytes (10xxxxxx): "è_é" is 5
// bytes but 3 characters.
int CharCount(std::string_view s) {
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

// ---- moods

const MoodType (&MoodManager::MoodTypes())[Count] {
    return SortedTypes;
}
const std::string_view (&MoodManager::Symbols())[Count] {
    return SortedSymbols;
}

std::string_view MoodManager::Name(MoodType type) {
    switch (type) {
    case MoodType::Unset:
        return "Unset";
    case MoodType::Happy:
        return "Happy";
    case MoodType::Sad:
        return "Sad";
    case MoodType::Angry:
        return "Angry";
    case MoodType::Wiseass:
        return "Wiseass";
    case MoodType::Surprised:
        return "Surprised";
    }
    // Reached only by a number cast to MoodType that matches no enumerator.
    return "";
}

std::optional<std::string_view> MoodManager::GetSymbol(MoodType type) {
    for (int i = 0; i < Count; ++i)
        if (SortedTypes[i] == type) return SortedSymbols[i];
    Loqlogger::IntLogWarning("MoodType.GetSymbol",
                             "MoodType \"" + std::to_string(static_cast<int>(type)) +
                                 "\" isn't part of the TypeToSymbol dictionary. Returning NULL");
    return std::nullopt;
}

MoodType MoodManager::GetType(std::string_view symbol) {
    for (int i = 0; i < Count; ++i)
        if (SortedSymbols[i] == symbol) return SortedTypes[i];
    Loqlogger::IntLogWarning("MoodType.GetType",
                             "Symbol \"" + std::string(symbol) +
                                 "\" couldn't be found in the TypeToSymbol dictionary. Returning Unset");
    return MoodType::Unset;
}

NodeContentInfo::NodeContentInfo(const DialogueNode* node, std::string_view source,
                                 std::optional<std::string> parsed)
    : text(source), parsedText(std::move(parsed)) {
    // With no parsed text, or an empty one, the mood stays Unset and moodSymbol stays none; the
    // node's mood field isn't read.
    if (!parsedText || parsedText->empty()) return;
    const std::string& p = *parsedText;
    for (int i = 1; i < MoodManager::Count; ++i) {
        const std::string_view symbol = SortedSymbols[i];
        // The text must be longer than the symbol, so p[symbol.size()] exists below. A line that
        // is just ":)" is therefore shown as text and sets no mood.
        if (p.size() <= symbol.size() || p.compare(0, symbol.size(), symbol) != 0) continue;
        const char after = p[symbol.size()];
        // Without a blank after it the symbol belongs to the text: ":)) Hi" keeps all its
        // characters.
        if (after != ' ' && after != '\n' && after != '\r') continue;
        mood = SortedTypes[i];
        moodSymbol = std::string(symbol);
        // p refers to the string being replaced, so the rest is first copied into a new string.
        // For ":)  Hi" the cut is at 3, the symbol and one blank, and TrimStart drops the second
        // blank.
        parsedText = std::string(TrimStart(std::string_view(p).substr(symbol.size() + 1)));
        return;
    }
    const std::string_view field = node ? node->mood : std::string_view{};
    mood = field.empty() ? MoodType::Unset : MoodManager::GetType(field);
    // Stored as written, even when GetType didn't know it and gave Unset. An empty field or a null
    // node leaves an empty string here, not none.
    moodSymbol = std::string(field);
}

// ---- choice tags

ChoiceTag ChoiceTags::FindChoiceTag(std::string_view t) {
    // Three characters are at least three bytes, so t[0] to t[2] can be read from here on.
    if (CharCount(t) < 3 || t[0] != '(') return ChoiceTag::None;
    const bool considered = t[2] == ')' || t[1] == '!' || (t.size() >= 4 && t[3] == ')');
    if (!considered) return ChoiceTag::None;
    const char second = t[1];
    if (second == '+') return ChoiceTag::AlwaysKeep;
    if (second == '-') return ChoiceTag::AlwaysRemove;
    // The ShowIfN values are consecutive, so the digit is added to the first: "(3)" gives 6 + 3 =
    // 9, ShowIfN3. ShowIfNCount reverses this.
    if (second >= '0' && second <= '9')
        return static_cast<ChoiceTag>(static_cast<int>(ChoiceTag::ShowIfN0) + (second - '0'));
    if (second == '!') {
        switch (t[2]) {
        case ')':
            return ChoiceTag::Prioritized;
        case '+':
            return ChoiceTag::PrioritizedAndAlwaysKeep;
        case '-':
            return ChoiceTag::PrioritizedAndAlwaysRemove;
        default:
            return ChoiceTag::None;
        }
    }
    return ChoiceTag::None;
}

std::string_view ChoiceTags::RemoveChoiceTag(std::string_view text) {
    // Blanks before the tag are passed over, as the listing's trimmed read of the tag does.
    const std::string_view t = TrimStart(text);
    const ChoiceTag tag = FindChoiceTag(t);
    // An untagged text comes back untouched, with its leading blanks.
    if (tag == ChoiceTag::None) return text;
    // Tag lengths in bytes: "(!+)" and "(!-)" take 4, while "(+)", "(-)", "(!)" and "(3)" take 3.
    // So " (!+) Go" becomes "Go". The result is a view into the caller's text and must not outlive
    // it.
    const std::size_t cut =
        (tag == ChoiceTag::PrioritizedAndAlwaysKeep || tag == ChoiceTag::PrioritizedAndAlwaysRemove) ? 4 : 3;
    return TrimStart(t.substr(std::min(cut, t.size())));
}

// ---- accessories

bool Accessories::TextAllowed(std::string_view typeName) {
    // The size test comes first because size() - 2 would wrap around for a shorter name.
    // "Layouts__CHOICE_T0" gives false, "Layouts__DEFAULT" true, and so does an empty name.
    return !(typeName.size() >= 2 && typeName.substr(typeName.size() - 2) == "T0");
}

// Each string must match its enumerator letter for letter, as TextAllowed judges by the ending.
std::string_view Accessories::TriggerTypeName(TriggerType type) {
    switch (type) {
    case TriggerType::_Unset:
        return "_Unset";
    case TriggerType::NodeStyle__CLOUD_T0:
        return "NodeStyle__CLOUD_T0";
    case TriggerType::NodeStyle__SCREAM_T0:
        return "NodeStyle__SCREAM_T0";
    case TriggerType::NodeStyle__WHISPER_T0:
        return "NodeStyle__WHISPER_T0";
    case TriggerType::Layouts__ZOOM_IN_T0:
        return "Layouts__ZOOM_IN_T0";
    case TriggerType::Layouts__CHOICE_T0:
        return "Layouts__CHOICE_T0";
    case TriggerType::NodeStyle__SPEECH_T0:
        return "NodeStyle__SPEECH_T0";
    case TriggerType::Layouts__INTRO_T0:
        return "Layouts__INTRO_T0";
    case TriggerType::Layouts__DEFAULT:
        return "Layouts__DEFAULT";
    }
    // For a number outside the enumeration; TextAllowed answers true for this empty name.
    return "";
}

std::string_view Accessories::AttributeTypeName(AttributeType type) {
    switch (type) {
    case AttributeType::_Unset:
        return "_Unset";
    case AttributeType::AttributesB__Sample01:
        return "AttributesB__Sample01";
    case AttributeType::AttributesA__Sample01:
        return "AttributesA__Sample01";
    case AttributeType::AttributesB__Sample02:
        return "AttributesB__Sample02";
    case AttributeType::AttributesA__Sample02:
        return "AttributesA__Sample02";
    case AttributeType::SomethingElse:
        return "SomethingElse";
    }
    return "";
}

} // namespace KX::Loquent
