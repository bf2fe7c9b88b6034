// Text effects: the typewriter every balloon, card, banner and caption types through, and the
// score roll. The whole text is set at once and the visible-character limit grows on a
// sequence; characters inside <color>, <mark> and <size> tags can type slower, each character can
// pop, a looping typing sound plays, and two callbacks release the caller: one when typing ends,
// one after a reading pause that grows with the text.
//
//   TFX::RevealCharacters(cfg)   guards, then DoReveal
//   TFX::RollToScore(...)        counts a number shown in a text from start to end
//
// Every way a reveal can fail still runs both callbacks, so a caller that chains on them never
// waits for ever; a killed reveal (by its id, or a scene change killing everything) stops its
// typing sound but runs no callback.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/Text.h"

namespace BW {

class TFX {
  public:
    enum class RevealAnimationStyle { NONE = 0, RESIZE = 1 };
    enum class CharEffect { TEXT_DROP = 0 };

    // Each character pops by this much in x and y under RESIZE.
    static constexpr float kPopGrowth = 0.3f;
    static constexpr int kAllVisible = 9999;

    struct RevealCharactersConfig {
        RevealCharactersConfig(Engine::Text* textComponent, std::string text, float delayBetweenCharReveal,
                               float timePerCharWaitWhenFinished);

        float AdditionalDelayOnCompletionCallback = 0;
        std::function<void()> CallbackOnCompletionAfterPause;
        std::function<void()> CallbackOnTypeEnded;
        float DelayBetweenCharReveal = 0;
        bool DisableParentOnEnd = false;
        std::optional<std::string> FeedbackSoundID;
        std::string Text;
        Engine::Ref<Engine::Component> TextComponent; // a component that is an Engine::Text
        float TimePerCharWaitWhenFinished = 0;
        bool UseSpecialCharacterRendering = false;
        RevealAnimationStyle RevealStyle = RevealAnimationStyle::NONE;
        bool ReplaceTagWithColor = false;
        std::string ReplaceForBoldTagOpen, ReplaceForBoldTagClose;
        std::string ReplaceForItalicTagOpen, ReplaceForItalicTagClose;
        float SlowdownOnSpecialTag = 0;
        std::optional<std::string> TweenID;
        // Carried for callers; the reveal does not read them.
        float FitMarginX = 0, FitMarginY = 0;
        Engine::Ref<Engine::GameObject> FitThisImage;
        int FromChar = 0;
        bool VerifyEndTypeNow = false;
        Engine::Ease TypeEase = Engine::Ease::OutQuad;

        Engine::Text* TextPtr() const;
    };

    struct RollToScoreConfig {
        std::function<void()> callback;
        float end = 0;
        std::optional<Engine::AudioClipRecord> feedback;
        std::string numberpostfix;
        float start = 0;
        float step = 0;
        Engine::Ref<Engine::Component> textComponent;
        float stepDuration = 0.5f;
        std::string format = "0.00";
    };

    // startFromChar has no effect (kept for callers).
    static void RevealCharacters(RevealCharactersConfig cf, int startFromChar = 0, bool doDebug = false);
    static void DoReveal(int startFromChar, const RevealCharactersConfig* cf, bool doDebug = false);

    // The spans a look-behind pattern (?<=<tag)(.|\n)*?(?=</tag>) matches, as byte offset and
    // length, in match order.
    struct Span {
        int start = 0;
        int length = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };
    static std::vector<Span> TagSpans(std::string_view text, std::string_view tag);
    // Adds, for each match, the first occurrence of the matched text and the positions after it up
    // to and including position + length (so a second identical segment is not marked).
    static void FillSpecials(std::string_view text, std::string_view tag, std::set<int>& specialIndexes);
    // The special source positions of all three tags.
    static std::set<int> SpecialPositions(std::string_view text);
    // The text after the <m>, <b> and <i> replacements of a request.
    static std::string ReplaceTags(const RevealCharactersConfig& cf);

    static void RollToScore(Engine::Text* textComponent, float start, float end, float step,
                            std::function<void()> callback = {}, std::string numberpostfix = {});
    static void RollToScore(RollToScoreConfig rtsc);
    // A custom numeric format of 0 and # digits with an optional '.' ("0", "0.00", "#0.#").
    static std::string FormatNumber(float value, std::string_view format);

  private:
    static void RollToStep(const RollToScoreConfig& rtsc);
};

} // namespace BW
