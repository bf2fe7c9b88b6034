/*
 * Types a text out one character at a time and counts a number up or down inside a text. A reveal
 * passes the guards, which release the caller when they refuse it; then the whole string goes into
 * the text component with nothing visible, and one timed sequence raises the visible-character
 * limit. The closures on that sequence outlive the call, so they share a heap copy of the request
 * and a flag that settles which ending was handled, and they look the text up again on each use.
 * The score roll works alike, with a single tween whose updates format the value and write it.
 */
#include "framework/text/TFX.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include "engine/Scheduler.h"
#include "engine/audio/AudioManager.h"
#include "framework/Hooks.h"
#include "framework/debug/Qologger.h"

namespace BW {

using KX::Debugging::Qologger;

namespace {

constexpr const char* kBizarre = "DoReveal BIZZARRE";

// Each search resumes behind the inserted text, so a replacement that contains its own pattern is
// not expanded again. An empty pattern would match at every position and the loop would not end,
// hence the early return.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Code points, which is what the reading pause counts (markup included).
int CodePoints(std::string_view s) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such
    // as é counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void StopTypingSound(const TFX::RevealCharactersConfig& cf) {
    if (cf.FeedbackSoundID && !cf.FeedbackSoundID->empty() && Hooks().StopSound)
        Hooks().StopSound(*cf.FeedbackSoundID);
}

// A reveal that cannot type still releases its caller.
void ReleaseCaller(const TFX::RevealCharactersConfig& cf) {
    StopTypingSound(cf);
    // Runs the callbacks in their usual order but without the reading pause. Exceptions are
    // swallowed here because this is also called from catch handlers, and because one escaping
    // from DoReveal would make RevealCharacters release the same caller a second time.
    try {
        if (cf.CallbackOnTypeEnded) cf.CallbackOnTypeEnded();
        if (cf.CallbackOnCompletionAfterPause) cf.CallbackOnCompletionAfterPause();
    } catch (...) {
    }
}

// Used for log lines about failed requests, so it has to cope with a component that no longer
// resolves.
std::string ComponentName(const TFX::RevealCharactersConfig& cf) {
    auto* c = cf.TextComponent.Get();
    return c ? c->gameObject().name() : std::string("null");
}

} // namespace

TFX::RevealCharactersConfig::RevealCharactersConfig(Engine::Text* textComponent, std::string text,
                                                    float delayBetweenCharReveal,
                                                    float timePerCharWaitWhenFinished)
    : DelayBetweenCharReveal(delayBetweenCharReveal), Text(std::move(text)),
      TextComponent(textComponent ? &textComponent->component() : nullptr),
      TimePerCharWaitWhenFinished(timePerCharWaitWhenFinished) {}

Engine::Text* TFX::RevealCharactersConfig::TextPtr() const {
    return dynamic_cast<Engine::Text*>(TextComponent.Get());
}

// ---- the look-behind scanners --------------------------------------------------------

std::vector<TFX::Span> TFX::TagSpans(std::string_view text, std::string_view tag) {
    // (?<=<tag)(.|\n)*?(?=</tag>): a match starts right after "<tag" and lazily runs to the first
    // "</tag>" from there; the next search resumes where the match ended (one further after an
    // empty match), so a start inside an earlier match is never used.
    std::vector<Span> spans;
    // The opening pattern has no closing bracket, so tags with a value match too and the value
    // becomes part of the span. For "<color=red>Hi</color>" and tag "color" the span starts at 6
    // and has length 7, covering "=red>Hi".
    const std::string open = "<" + std::string(tag);
    const std::string close = "</" + std::string(tag) + ">";
    std::size_t from = 0;
    for (std::size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at + 1)) {
        const std::size_t start = at + open.size();
        if (start < from) continue;
        const std::size_t end = text.find(close, start);
        if (end == std::string_view::npos) break; // no later start can close either
        spans.push_back({static_cast<int>(start), static_cast<int>(end - start)});
        from = end > start ? end : start + 1;
    }
    return spans;
}

void TFX::FillSpecials(std::string_view text, std::string_view tag, std::set<int>& specialIndexes) {
    for (const Span& s : TagSpans(text, tag)) {
        // The first occurrence of the matched text, not the match itself: two identical segments
        // mark only the first.
        const auto first =
            text.find(text.substr(static_cast<std::size_t>(s.start), static_cast<std::size_t>(s.length)));
        // The range includes its end, so a span at 6 with length 7 marks 6 to 13, and 13 is the
        // "<" of the closing tag. The marked positions are byte offsets into the string, markup
        // included.
        const int pos = static_cast<int>(first);
        for (int i = pos; i <= pos + s.length; ++i)
            specialIndexes.insert(i);
    }
}

// The result is only meaningful for the exact string it was computed from, so it must be taken
// after ReplaceTags has changed the text.
std::set<int> TFX::SpecialPositions(std::string_view text) {
    std::set<int> specials;
    FillSpecials(text, "color", specials);
    FillSpecials(text, "mark", specials);
    FillSpecials(text, "size", specials);
    return specials;
}

std::string TFX::ReplaceTags(const RevealCharactersConfig& cf) {
    std::string s = cf.Text;
    if (!cf.ReplaceTagWithColor) return s;
    const auto ui = Hooks().UISettings();
    const auto pick = [](const std::string& own, const std::string& global) -> const std::string& {
        return own.empty() ? global : own;
    };
    // The passes run one after another over the same string, so a later pass also rewrites tags
    // that an earlier replacement brought in. Mark tags take their replacement from the UI
    // settings alone; bold and italic prefer the request's own strings and fall back to the
    // settings when those are empty.
    ReplaceAll(s, "<m>", ui.ReplaceForMarkTagOpen);
    ReplaceAll(s, "</m>", ui.ReplaceForMarkTagClose);
    ReplaceAll(s, "<b>", pick(cf.ReplaceForBoldTagOpen, ui.ReplaceForBoldTagOpen));
    ReplaceAll(s, "</b>", pick(cf.ReplaceForBoldTagClose, ui.ReplaceForBoldTagClose));
    ReplaceAll(s, "<i>", pick(cf.ReplaceForItalicTagOpen, ui.ReplaceForItalicTagOpen));
    ReplaceAll(s, "</i>", pick(cf.ReplaceForItalicTagClose, ui.ReplaceForItalicTagClose));
    return s;
}

// ---- the reveal ----------------------------------------------------------------------

void TFX::RevealCharacters(RevealCharactersConfig cf, int startFromChar, bool doDebug) {
    try {
        auto* component = cf.TextComponent.Get();
        if (component && component->enabled()) {
            // The parent is switched on first because DoReveal refuses a text that is not active
            // in the hierarchy. DisableParentOnEnd may have switched it off after an earlier
            // reveal.
            if (auto* parent = component->gameObject().Parent()) parent->SetActive(true);
            DoReveal(startFromChar, &cf, doDebug);
        } else {
            Qologger::Log(kBizarre, "Request of reveal with TextComponent turned off: " + ComponentName(cf) +
                                        "\n" + cf.Text);
            ReleaseCaller(cf);
        }
    } catch (const std::exception& e) {
        Qologger::Log(e.what(), "exception in RevealCharacters");
        ReleaseCaller(cf);
    } catch (...) {
        Qologger::Log("unknown exception", "exception in RevealCharacters");
        ReleaseCaller(cf);
    }
}

void TFX::DoReveal(int /*startFromChar*/, const RevealCharactersConfig* request, bool doDebug) {
    if (!request) {
        Qologger::Log(kBizarre, "cf null");
        return; // nothing to call back
    }
    const RevealCharactersConfig& cf = *request;
    Engine::Text* text = cf.TextPtr();
    if (!text || cf.Text.empty()) {
        Qologger::Log(kBizarre, "Request of reveal with no text: " + ComponentName(cf));
        ReleaseCaller(cf);
        return;
    }
    auto& go = text->component().gameObject();
    // Switching on the direct parent is not enough when the object itself or an ancestor further
    // up is off, so the whole chain is checked here.
    if (!go.activeInHierarchy()) {
        Qologger::Log(kBizarre,
                      "Request of reveal with gameObject turned off: " + go.name() + "\n" + cf.Text);
        ReleaseCaller(cf);
        return;
    }

    // The sound starts only after the guards have passed. If something below throws, ReleaseCaller
    // stops it again from the handler in RevealCharacters.
    const bool hasSound = cf.FeedbackSoundID && !cf.FeedbackSoundID->empty();
    if (hasSound && Hooks().PlayFromRandom) Hooks().PlayFromRandom(*cf.FeedbackSoundID);

    const std::string shown = ReplaceTags(cf);
    // The full string is set before the limit drops to zero, so the character list read further
    // down describes the final text and typing only changes how much of it shows.
    text->SetText(shown);
    text->SetMaxVisibleCharacters(0);

    // The request's factor wins when it is positive, otherwise the UI setting applies. It divides
    // the delay, so values below 1 slow typing: a delay of 0.04 with a factor of 0.5 becomes 0.08.
    float s =
        cf.SlowdownOnSpecialTag > 0 ? cf.SlowdownOnSpecialTag : Hooks().UISettings().SlowdownOnSpecialTag;
    if (!(s > 0) || !std::isfinite(s)) s = 1; // a zero slow-down would never type
    const float d = cf.DelayBetweenCharReveal;
    const float slowed = d / s;

    const std::set<int> specials = SpecialPositions(shown);
    if (doDebug) Qologger::Log("DoReveal " + go.name(), "fulltext: " + shown);

    // The closures hold this reference instead of the raw text pointer, since the text can be
    // destroyed while the sequence is still running. withText wraps an action so that it does
    // nothing once the text is gone.
    const Engine::Ref<Engine::Component> target = cf.TextComponent;
    const auto withText = [target](auto&& fn) {
        return [target, fn] {
            if (auto* t = dynamic_cast<Engine::Text*>(target.Get())) fn(*t);
        };
    };

    auto seq = Engine::Tweens().CreateSequence();
    // The id lets other code find this reveal and kill it; without one the sequence stays
    // anonymous.
    if (cf.TweenID && !cf.TweenID->empty()) seq.SetId(*cf.TweenID);
    // No target on the sequence: a target that goes away drops it without any callback, which
    // would leave the typing sound looping. The update below notices instead.

    const auto& chars = text->textInfo().characters();
    const int count = static_cast<int>(chars.size());
    const bool resize = cf.RevealStyle == RevealAnimationStyle::RESIZE;
    // The cursor is the time within the sequence at which the next character is due. Three visible
    // characters with a plain delay of 0.05 appear at 0, 0.05 and 0.10, and the limit is lifted at
    // 0.15.
    float cursor = 0;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        const auto& ch = chars[static_cast<std::size_t>(i)];
        // Characters flagged as not visible cost no time and get no callback. They are covered by
        // the next visible one, because the limit is an index plus one: if index 1 is not visible,
        // the limit goes from 1 straight to 3.
        if (!ch.visible) continue;
        last = i;
        const bool special = specials.contains(ch.sourceIndex);
        // The conditional covers the whole "or": RESIZE uses the slowed delay for every character,
        // while without it only special characters do, and only if the request asks for special
        // rendering.
        const float delay = (special && cf.UseSpecialCharacterRendering) || resize ? slowed : d;
        const int limit = i + 1;
        const auto show = withText([limit](Engine::Text& t) { t.SetMaxVisibleCharacters(limit); });
        const bool isLast = i == count - 1;
        if (resize) {
            // The pop is split into two relative tweens of half the delay each. The first adds
            // kPopGrowth to x and y and the second takes it away again, so the scale returns to
            // where it began; z stays untouched.
            const float half = delay / 2;
            auto grow = Engine::Tweens()
                            .To(
                                [target, i] {
                                    auto* t = dynamic_cast<Engine::Text*>(target.Get());
                                    return t ? t->CharacterScale(i) : Engine::Vec3{1, 1, 1};
                                },
                                [target, i](Engine::Vec3 v) {
                                    if (auto* t = dynamic_cast<Engine::Text*>(target.Get()))
                                        t->SetCharacterScale(i, v);
                                },
                                Engine::Vec3{kPopGrowth, kPopGrowth, 0}, half)
                            .SetRelative()
                            .SetEase(Engine::Ease::InOutSine);
            auto shrink = Engine::Tweens()
                              .To(
                                  [target, i] {
                                      auto* t = dynamic_cast<Engine::Text*>(target.Get());
                                      return t ? t->CharacterScale(i) : Engine::Vec3{1, 1, 1};
                                  },
                                  [target, i](Engine::Vec3 v) {
                                      if (auto* t = dynamic_cast<Engine::Text*>(target.Get()))
                                          t->SetCharacterScale(i, v);
                                  },
                                  Engine::Vec3{-kPopGrowth, -kPopGrowth, 0}, half)
                              .SetRelative()
                              .SetEase(Engine::Ease::InOutSine);
            // With the cursor at 0.4 and a delay of 0.1, growing runs from 0.4 to 0.45 and
            // shrinking from 0.45 to 0.5.
            seq.Insert(cursor, grow);
            seq.Insert(cursor + half, shrink);
        }
        // Under RESIZE the final character is timed differently: with the cursor at 0.4 and a
        // delay of 0.1 its limit is raised at 0.5, and the cursor moves on to 0.6.
        if (resize && isLast) {
            seq.InsertCallback(cursor + delay, show);
            cursor += 2 * delay;
        } else {
            seq.InsertCallback(cursor, show);
            cursor += delay;
        }
    }
    // Lifting the limit also uncovers trailing characters that the loop skipped. The interval
    // after it uses the plain delay, not the slowed one.
    seq.InsertCallback(cursor, withText([](Engine::Text& t) { t.SetMaxVisibleCharacters(kAllVisible); }));
    seq.AppendInterval(d);
    if (doDebug) Qologger::Log("DoReveal " + go.name(), "chained " + std::to_string(last) + " elements");

    // This flag is shared by the three handlers below; whichever ending comes first sets it, and
    // the others then leave the sound and the callbacks alone.
    auto done = std::make_shared<bool>(false);
    // The request is only borrowed from the caller and is gone before the sequence ends, so the
    // handlers need their own copy.
    auto copy = std::make_shared<RevealCharactersConfig>(cf);
    seq.OnUpdate([copy, done, target, seq] {
        if (*done || target.Get()) return;
        *done = true; // the text went with its screen: nobody waits for the callbacks
        StopTypingSound(*copy);
        seq.Kill();
    });
    seq.OnComplete([copy, done, target] {
        if (*done) return;
        *done = true;
        // The sound stops before the callback runs, so a callback that starts another reveal with
        // the same sound does not have it cut off by this one.
        StopTypingSound(*copy);
        if (copy->CallbackOnTypeEnded) copy->CallbackOnTypeEnded();
        // Looked up after the callback, which may have changed or destroyed the text. An extra
        // delay of 0.5, a time per character of 0.05 and 20 code points give a pause of 1.5; with
        // the text gone only the extra delay remains.
        auto* t = dynamic_cast<Engine::Text*>(target.Get());
        const float pause =
            copy->AdditionalDelayOnCompletionCallback +
            copy->TimePerCharWaitWhenFinished * static_cast<float>(t ? CodePoints(t->text()) : 0);
        // The pause is a separate delayed call that does not carry the sequence's id.
        Engine::Tweens().DelayedCall(pause, [copy, target] {
            // Clearing and hiding come before the last callback; the other way round, a callback
            // that reveals new text in the same component would see it wiped at once.
            if (copy->DisableParentOnEnd) {
                if (auto* tt = dynamic_cast<Engine::Text*>(target.Get())) {
                    tt->SetText("");
                    if (auto* parent = tt->component().gameObject().Parent()) parent->SetActive(false);
                }
            }
            if (copy->CallbackOnCompletionAfterPause) copy->CallbackOnCompletionAfterPause();
        });
    });
    // Killed before the end: no callbacks, but the looping typing sound must not outlive it.
    seq.OnKill([copy, done] {
        if (!*done) StopTypingSound(*copy);
    });
}

// ---- score roll ----------------------------------------------------------------------

std::string TFX::FormatNumber(float value, std::string_view format) {
    // Without a dot the whole format is the integer part. Each "0" demands a digit, and a "#"
    // after the dot allows one: "#0.#" means at least one integer digit and zero to one decimals.
    // A "#" before the dot changes nothing.
    const auto dot = format.find('.');
    const std::string_view intPart = format.substr(0, dot);
    const std::string_view fracPart =
        dot == std::string_view::npos ? std::string_view{} : format.substr(dot + 1);
    int minInt = 0;
    for (char c : intPart)
        if (c == '0') ++minInt;
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPart) {
        if (c == '0')
            ++minFrac, ++maxFrac;
        else if (c == '#')
            ++maxFrac;
    }
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Halves round away from zero, as the custom formats do.
    const double scale = std::pow(10.0, maxFrac);
    // Rounding is done on the magnitude before printing, as printf alone would turn 2.5 into "2"
    // under the format "0" where this gives "3". The sign is put back at the end.
    const double rounded = std::round(std::fabs(static_cast<double>(value)) * scale) / scale;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", maxFrac, rounded);
    std::string s = buf;
    if (maxFrac > minFrac) {
        // Drops optional zeros down to the required decimals, then a bare dot: 12.04 under "0.#"
        // prints as "12.0", shrinks to "12." and ends as "12". The dot stops the loop, so zeros of
        // the integer part survive.
        while (s.size() > 1 && s.back() == '0' && static_cast<int>(s.size() - s.find('.') - 1) > minFrac)
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    const auto p = s.find('.');
    std::string integer = s.substr(0, p);
    const std::string rest = p == std::string::npos ? "" : s.substr(p);
    // A format with no "0" before the dot omits a lone leading zero, so 0.5 under "#.#" gives
    // ".5".
    if (integer == "0" && minInt == 0 && !rest.empty()) integer.clear();
    while (static_cast<int>(integer.size()) < minInt)
        integer.insert(0, "0");
    std::string out = integer + rest;
    if (out.empty()) out = "0";
    // Tests the rounded value, so -0.001 under "0.00" shows as "0.00" and not "-0.00".
    const bool negative = value < 0 && rounded != 0;
    return negative ? "-" + out : out;
}

void TFX::RollToScore(Engine::Text* textComponent, float start, float end, float step,
                      std::function<void()> callback, std::string numberpostfix) {
    // The fields not set here keep their defaults, so this form has no feedback sound and uses the
    // default step duration and number format.
    RollToScoreConfig c;
    c.textComponent = textComponent ? &textComponent->component() : nullptr;
    c.start = start;
    c.end = end;
    c.step = step;
    c.callback = std::move(callback);
    c.numberpostfix = std::move(numberpostfix);
    RollToScore(std::move(c));
}

void TFX::RollToScore(RollToScoreConfig rtsc) {
    // Shows start, then start + step from the first update: callers that want to end on n pass
    // end n - 1 and step 1.
    if (auto* t = dynamic_cast<Engine::Text*>(rtsc.textComponent.Get()))
        t->SetText(FormatNumber(rtsc.start, rtsc.format) + rtsc.numberpostfix);
    RollToStep(rtsc);
}

void TFX::RollToStep(const RollToScoreConfig& rtsc) {
    // The tween outlives this call, so its closures share heap copies of the settings and of the
    // running value.
    auto state = std::make_shared<RollToScoreConfig>(rtsc);
    auto value = std::make_shared<float>(rtsc.start);
    // The time depends on the distance and not on the step: 0 to 10 with a step duration of 0.5
    // takes 5. The absolute value lets a roll count downwards.
    const float duration = rtsc.stepDuration * std::fabs(rtsc.end - rtsc.start);
    // The setter stores the tweened value plus the step, so a roll from 0 to 9 with step 1
    // finishes on 10. Unlike the reveal, this tween is bound to the text and goes away with it.
    Engine::Tweens()
        .To([value] { return *value; }, [value, state](float v) { *value = v + state->step; }, rtsc.end,
            duration)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(rtsc.textComponent.Id())
        .OnUpdate([value, state] {
            auto* t = dynamic_cast<Engine::Text*>(state->textComponent.Get());
            if (!t) return;
            const std::string shown = FormatNumber(*value, state->format) + state->numberpostfix;
            // Updates that format to the same string stop here, so the feedback sound plays once
            // per visible change rather than on every update.
            if (shown == t->text()) return;
            t->SetText(shown);
            if (state->feedback) {
                // Volume and pitch are set on a copy, leaving the configured clip record as it
                // was.
                auto clip = *state->feedback;
                clip.volume = 1;
                clip.pitch = 1;
                Engine::TheAudio().Play(clip, false);
            }
        })
        .OnComplete([state] {
            if (state->callback) state->callback();
        });
}

} // namespace BW
