// The game's UI strings. It stores none of its own: a UI string is the text of the node whose
// custom id is the key, in the first of the label dialogues that has one, so the dialogue engine's
// language is the UI's language. It also holds the current language code, which the settings
// file stores and the language picker changes.
//
//   BW::I18n::T("COACH_SCORE_DESC", hits, opportunities)   // "%%" placeholders, left to right
//
// It belongs with the framework's helpers and keeps their namespace, but it lives in the dialogue
// layer: it holds dialogue references and evaluates node texts, which the framework may not
// include, and every caller of T (the shell, the story, the world and the match) sits above the
// dialogue layer anyway. A hook in the framework would only split one small class in two.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dialogue/References.h"
#include "dialogue/SystemLanguage.h"
#include "engine/GameObject.h"
#include "framework/core/Setuppable.h"

namespace Engine {
class Text;
}

namespace BW {

class I18n final : public Engine::Component {
  public:
    // The instance of the run; null before the first one is created.
    static I18n* I();
    // "EN" when the instance is created; the settings restore and the language picker change it,
    // then ask the dialogue engine to switch to GetCurrentLanguage().
    static inline std::string CurrentLanguage = "EN";

    // The dialogues whose nodes hold the UI strings, searched in order.
    std::vector<KX::Loquent::DialogueReference> LabelDialogues;
    // Lookups need it SETUPPED; the game root gives it a fresh latch before SetupI18n.
    Setuppable Setup = Setuppable::NewInstance();

    // The UI string of keys[0], its "%%" placeholders filled by the later keys: each replaces the
    // first "%%" still in the text, so values fill left to right, surplus values are dropped and
    // surplus "%%" stay. A key in no label dialogue gives itself back, after the warning "Missing
    // any translation for <key>"; no key (or a blank one, which would match the first node
    // without a custom id) gives "NULL" after "Calling T with null/empty argument". Throws
    // BW::FrameworkError("I18n not setupped") before SetupI18n. The text is evaluated as a
    // displayed node (default parse mode, counting the display); it is not cached.
    static std::string T(std::span<const std::string> keys);
    static std::string T(std::nullptr_t);
    // The same with the values written out: texts as they are, numbers in the invariant form.
    template <class... Values> static std::string T(std::string_view key, const Values&... values) {
        const std::string keys[] = {std::string(key), ValueText(values)...};
        return T(std::span<const std::string>(keys));
    }
    // A null key is no key.
    template <class... Values> static std::string T(const char* key, const Values&... values) {
        return key ? T(std::string_view(key), values...) : T(nullptr);
    }
    // Each label's text becomes the lookup of its current text; a missing label is only logged.
    static void T(std::span<Engine::Text* const> labels);

    // The system language of CurrentLanguage: "EN" English, "IT" Italian, "FR" French, "DE"
    // German, "ES" Spanish, "PT" Portuguese, "CH" Chinese, "JP" Japanese, compared exactly;
    // anything else is English.
    static KX::Loquent::SystemLanguage GetCurrentLanguage();

    // Readies the latch (nothing is loaded: the strings live in the dialogue engine).
    void SetupI18n();

    // `text` with its nth occurrence (from 1, non-overlapping, from the left) of `find` replaced;
    // unchanged for nth below 1, an empty `find`, or fewer occurrences.
    static std::string ReplaceNthOccurance(std::string_view text, std::string_view find,
                                           std::string_view replace, int nth);

  protected:
    // A second instance (a later scene's) goes away silently and leaves the first one's state.
    void Awake() override;

  private:
    static std::string ValueText(std::string_view v) { return std::string(v); }
    static std::string ValueText(const char* v) { return v ? std::string(v) : std::string(); }
    static std::string ValueText(const std::string& v) { return v; }
    static std::string ValueText(bool v) { return v ? "True" : "False"; }
    static std::string ValueText(float v);
    static std::string ValueText(double v);
    template <std::integral N>
    requires(!std::same_as<N, bool> && !std::same_as<N, char>) static std::string ValueText(N v) {
        return std::to_string(v);
    }
};

} // namespace BW
