/*
 * Turns label keys into displayed text: a key is the custom id of a node in one of the
 * LabelDialogues, and further arguments fill the placeholders of its text. Awake registers the
 * single instance and SetupI18n marks it ready; T throws before both have run.
 */
#include "dialogue/I18n.h"

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/Text.h"
#include "engine/Log.h"
#include "engine/render/Text.h"
#include "framework/core/FrameworkError.h"

namespace BW {
namespace {

using KX::Loquent::SystemLanguage;

Engine::Ref<I18n>& Instance() {
    static Engine::Ref<I18n> instance;
    return instance;
}

constexpr std::string_view kPlaceholder = "%%";

// The node's text as a displayed node shows it: counted, then the text a walk resting on the node
// stores, or else the text evaluated now.
std::string DisplayedText(const KX::Loquent::DialogueNode& node) {
    using namespace KX::Loquent;
    // A stored text is reused rather than evaluated again, so the visit has to be added here.
    if (const NodeContentInfo* stored = DialogueRunner::StoredContent(node, -1)) {
        node.AddVisit();
        return stored->parsedText.value_or("");
    }
    return DialogueRunner::ReadContent(node, -1, StringParserMode::Default, true).parsedText.value_or("");
}

} // namespace

I18n* I18n::I() {
    return Instance().Get();
}

void I18n::Awake() {
    // A second instance destroys its own game object and returns early, leaving the registered
    // instance and CurrentLanguage as they were.
    if (I() && I() != this) {
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    CurrentLanguage = "EN";
    Engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void I18n::SetupI18n() {
    if (Setup.IsSetupping() || Setup.IsSetupped()) return;
    Setup.Setupping(1);
    Setup.SetupCompleted();
}

std::string I18n::T(std::nullptr_t) {
    // The empty span ends in the "NULL" result, after the same setup check.
    return T(std::span<const std::string>());
}

std::string I18n::T(std::span<const std::string> keys) {
    I18n* self = I();
    if (!self || self->Setup.IsNotReady() || !self->Setup.IsSetupped())
        throw FrameworkError("I18n not setupped");
    if (keys.empty() || KX::Loquent::Text::IsBlank(keys[0])) {
        Engine::Log::Warning("Calling T with null/empty argument");
        return "NULL";
    }
    const std::string& key = keys[0];
    // Dialogues are tried in list order, so the first loaded one holding the key wins; those not
    // loaded are skipped.
    for (KX::Loquent::DialogueReference& reference : self->LabelDialogues) {
        const auto dialogue = reference.GetLoadedDialogue();
        const KX::Loquent::DialogueNode* node = dialogue ? dialogue->GetNodeByCustomId(key, false) : nullptr;
        if (!node) continue;
        std::string text = DisplayedText(*node);
        // Always replaces the first placeholder left, so values go in from left to right: "%% of
        // %%" with 3 and 10 becomes "3 of %%", then "3 of 10". Surplus values change nothing, and
        // surplus placeholders stay visible.
        for (std::size_t k = 1; k < keys.size(); ++k)
            text = ReplaceNthOccurance(text, kPlaceholder, keys[k], 1);
        return text;
    }
    Engine::Log::Warning("Missing any translation for " + key);
    return key;
}

void I18n::T(std::span<Engine::Text* const> labels) {
    for (Engine::Text* label : labels) {
        if (!label) {
            Engine::Log::Warning("I18n.T: a label to translate is missing");
            continue;
        }
        // The label's present text is the key, so it must still hold one when passed in.
        label->SetText(T(label->text()));
    }
}

SystemLanguage I18n::GetCurrentLanguage() {
    // The match is exact and case-sensitive; "EN" and every unlisted code give English.
    const std::string& c = CurrentLanguage;
    if (c == "IT") return SystemLanguage::Italian;
    if (c == "FR") return SystemLanguage::French;
    if (c == "DE") return SystemLanguage::German;
    if (c == "ES") return SystemLanguage::Spanish;
    if (c == "PT") return SystemLanguage::Portuguese;
    if (c == "CH") return SystemLanguage::Chinese;
    if (c == "JP") return SystemLanguage::Japanese;
    return SystemLanguage::English;
}

// Counts from 1, without overlaps; with too few matches the text comes back unchanged. For
// "a%%b%%" and nth 2, the first match is at 1, the search resumes at 3 and finds 4, so only the
// second pair is replaced.
std::string I18n::ReplaceNthOccurance(std::string_view text, std::string_view find, std::string_view replace,
                                      int nth) {
    if (nth <= 0 || find.empty()) return std::string(text);
    std::size_t at = 0;
    for (int n = 1;; ++n) {
        at = text.find(find, at);
        if (at == std::string_view::npos) return std::string(text);
        if (n == nth) break;
        at += find.size();
    }
    std::string out;
    out.reserve(text.size() - find.size() + replace.size());
    out.append(text.substr(0, at)).append(replace).append(text.substr(at + find.size()));
    return out;
}

std::string I18n::ValueText(float v) {
    return KX::Loquent::Text::FormatFloat(v);
}
std::string I18n::ValueText(double v) {
    // Narrowed first, so a double prints with float precision, like the overload above.
    return KX::Loquent::Text::FormatFloat(static_cast<float>(v));
}

} // namespace BW
