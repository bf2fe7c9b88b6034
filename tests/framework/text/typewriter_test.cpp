/*
 * Checks typed-out text, tag handling, score rolls and number formats against exact simulated
 * times. The fixture fixes the frame at 10 ms, replaces the sound hooks with recorders and logs
 * each callback with the time it came. Timing tests start a reveal, let Run note the frame in
 * which each visible-character limit first appeared, and compare that with FrameAt, which rounds
 * an ideal time up to a frame. Later tests refuse, break, kill or destroy a reveal and check that
 * callbacks and the stop sound still behave. Table tests for spans and formats need no engine
 * objects.
 */
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "engine/Scheduler.h"
#include "engine/render/Text.h"
#include "framework/FrameworkTest.h"
#include "framework/text/TFX.h"

namespace {

using BW::TFX;
using Cfg = BW::TFX::RevealCharactersConfig;

// At 47 ms, events fall at 47, 94 and 141 ms and are seen in the frames at 50, 100 and 150 ms. A
// round value such as 0.05 would put them on an edge, where float rounding could move them by a
// frame.
constexpr float kD = 0.047f; // no event falls on a 10 ms frame edge

class TypewriterTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        BW::ResetHooks();
        // The step is in microseconds, so one frame is 10 ms; Now, Run and FrameAt all multiply by
        // 10 on that basis.
        backend.SetStep(10'000);
        // The hooks capture this fixture, which is why TearDown resets them before it ends. The
        // settings hook returns the current ui, so a test may change ui after SetUp.
        BW::Hooks().GlobalUISettings = [this] { return ui; };
        BW::Hooks().PlayFromRandom = [this](const std::string& id) { sounds.push_back("play " + id); };
        BW::Hooks().StopSound = [this](const std::string& id) { sounds.push_back("stop " + id); };
        // The text hangs below a parent so that tests can hide or destroy the whole balloon.
        parent = Engine::GameObject::Create("Balloon");
        text = Engine::GameObject::Create("Line", parent)->AddComponent<Engine::WorldText>();
    }
    void TearDown() override {
        BW::ResetHooks();
        FrameworkTest::TearDown();
    }
    Cfg Request(std::string s) {
        // The last argument is the reading time per character, 0.1 s, which delays the second
        // callback after typing has ended.
        Cfg cf(text, std::move(s), kD, 0.1f);
        cf.CallbackOnTypeEnded = [this] { events.push_back("typed@" + Now()); };
        cf.CallbackOnCompletionAfterPause = [this] { events.push_back("paused@" + Now()); };
        return cf;
    }
    std::string Now() const { return std::to_string(frame * 10); }
    // Runs frames and returns, for each limit the text took, the ms of the frame it appeared in.
    std::map<int, int> Run(int frames) {
        std::map<int, int> firstSeen;
        for (int i = 0; i < frames; ++i) {
            // Counted before the frame runs, so a callback fired during that frame records the
            // frame's own time.
            ++frame;
            Frames(1);
            const int limit = text->maxVisibleCharacters();
            // Only the first sighting is kept. A limit that came and went between two frames would
            // be absent and make at() throw, but a 47 ms delay spans several frames.
            if (!firstSeen.contains(limit)) firstSeen[limit] = frame * 10;
        }
        return firstSeen;
    }
    // The ms of the first 10 ms frame at or after t seconds (the first frame for t = 0).
    static int FrameAt(double t) { return std::max(10, static_cast<int>(std::ceil(t * 100 - 1e-6)) * 10); }

    BW::TypewriterUISettings ui;
    Engine::GameObject* parent = nullptr;
    Engine::WorldText* text = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> sounds;
    int frame = 0;
};

// Letter 1 is due at 0 and seen in the first frame, at 10 ms; letter 5 is due at 188 ms and seen
// at 190. The limit is lifted at 235 ms, seen at 240, and the callback follows one delay later, at
// 282 ms, seen at 290.
TEST_F(TypewriterTest, FiveLettersTypeOneDelayApartAndCompleteOneDelayAfterAll) {
    auto cf = Request("hello");
    cf.FeedbackSoundID = "typing";
    TFX::RevealCharacters(cf);
    EXPECT_EQ(text->maxVisibleCharacters(), 0);
    const auto seen = Run(40);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(seen.at(i), FrameAt((i - 1) * kD)) << i;
    EXPECT_EQ(seen.at(TFX::kAllVisible), FrameAt(5 * kD));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "typed@" + std::to_string(FrameAt(6 * kD)));
    EXPECT_EQ(sounds, (std::vector<std::string>{"play typing", "stop typing"}));
}

// Typing ends at 3 x 47 = 141 ms, within the first 20 frames. The pause is then 200 ms plus 9 x
// 100 ms, so the second callback comes about 1100 ms later, after which the text is empty and the
// parent hidden.
TEST_F(TypewriterTest, ReadingPauseCountsMarkupAndCanHideTheParent) {
    auto cf = Request("<b>hi</b>"); // 9 characters with markup
    cf.AdditionalDelayOnCompletionCallback = 0.2f;
    cf.DisableParentOnEnd = true;
    TFX::RevealCharacters(cf);
    Run(20);
    ASSERT_EQ(events.size(), 1u);
    // The offsets 6 and 7 skip "typed@" and "paused@", leaving the milliseconds.
    const int typedAt = std::stoi(events[0].substr(6));
    Run(150);
    ASSERT_EQ(events.size(), 2u);
    const int pausedAt = std::stoi(events[1].substr(7));
    EXPECT_NEAR(pausedAt - typedAt, 200 + 9 * 100, 10);
    EXPECT_EQ(text->text(), "");
    EXPECT_FALSE(parent->activeSelf());
}

struct ResizeCase {
    const char* text;
    std::vector<double> letterAt; // in slowed delays
    double allAt;                 // in slowed delays
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// type it prints.
void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ResizeTable : public TypewriterTest, public ::testing::WithParamInterface<ResizeCase> {};

// With a slowdown of 0.5, each delay grows from 47 to 94 ms. In "hello" the last letter waits one
// extra delay: 5 x 94 = 470 ms, then everything shows at 564 ms. The ended callback follows one
// plain delay after that, at 611 ms, not a slowed one.
TEST_P(ResizeTable, EveryLetterUsesTheSlowedDelay) {
    const auto& c = GetParam();
    ui.SlowdownOnSpecialTag = 0.5f; // d' = 2d
    const double d2 = kD / 0.5;
    auto cf = Request(c.text);
    cf.RevealStyle = TFX::RevealAnimationStyle::RESIZE;
    TFX::RevealCharacters(cf);
    // Every limit the reveal sets, whether a space sits under it or not.
    const auto seen = Run(80);
    int n = 0;
    for (double at : c.letterAt) {
        ++n;
        // The limit counts spaces too, while letterAt lists visible letters only, so n moves past
        // characters without a shape. Limit n shows characters 0 to n - 1, hence the index n - 1.
        while (!text->textInfo().characters()[static_cast<std::size_t>(n - 1)].visible)
            ++n;
        EXPECT_EQ(seen.at(n), FrameAt(at * d2)) << c.text << " letter " << n;
    }
    EXPECT_EQ(seen.at(TFX::kAllVisible), FrameAt(c.allAt * d2));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "typed@" + std::to_string(FrameAt(c.allAt * d2 + kD)));
    EXPECT_FLOAT_EQ(text->CharacterScale(0).x, 1.0f); // popped and back
}

// Cases are named by index because GoogleTest accepts only letters, digits and underscores in a
// name, and these texts may hold spaces.
INSTANTIATE_TEST_SUITE_P(Styles, ResizeTable,
                         ::testing::Values(ResizeCase{"hello", {0, 1, 2, 3, 5}, 6},
                                           // the last character is a space: no extra delay
                                           ResizeCase{"hello ", {0, 1, 2, 3, 4}, 5}),
                         [](const auto& p) { return std::to_string(p.index); });

// The peak is collected over five 10 ms samples. It may fall between two of them, so the lower
// bound is a loose 1.2 while the upper one stays close to 1.3. Depth must not scale at all.
TEST_F(TypewriterTest, CharactersPopWhileTheyAppear) {
    auto cf = Request("ab");
    cf.RevealStyle = TFX::RevealAnimationStyle::RESIZE;
    TFX::RevealCharacters(cf);
    float peak = 0;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        peak = std::max(peak, text->CharacterScale(0).x);
        EXPECT_FLOAT_EQ(text->CharacterScale(0).z, 1.0f);
    }
    EXPECT_GT(peak, 1.2f);
    EXPECT_LE(peak, 1.3f + 1e-4f);
}

// Both coloured parts have the same text, yet only the first is slowed. The delay belongs to the
// letter just shown: "a" and "b" cost 94 ms each, so "c" appears at 188 ms, and from there each
// letter costs 47 ms. The second pair appears at 282 and 329 ms.
TEST_F(TypewriterTest, OnlyTheFirstOfTwoIdenticalColouredSegmentsTypesSlowly) {
    ui.SlowdownOnSpecialTag = 0.5f;
    const double d2 = 2 * kD;
    auto cf = Request("<color=#f00>ab</color>cd<color=#f00>ab</color>");
    cf.UseSpecialCharacterRendering = true;
    TFX::RevealCharacters(cf);
    const auto seen = Run(60);
    const std::vector<double> at = {0, d2, 2 * d2, 2 * d2 + kD, 2 * d2 + 2 * kD, 2 * d2 + 3 * kD};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(seen.at(i), FrameAt(at[static_cast<std::size_t>(i - 1)])) << i;
    EXPECT_EQ(seen.at(TFX::kAllVisible), FrameAt(2 * d2 + 4 * kD));
}

// A span is a byte offset and a length. In "<color=#f00>ab</color>" it begins at the "=" at offset
// 6 and runs 8 bytes, up to but not including the closing tag.
struct SpanCase {
    const char* text;
    const char* tag;
    std::vector<TFX::Span> spans;
};

void PrintTo(const SpanCase& c, std::ostream* os) {
    *os << c.tag << " in " << c.text;
}

class SpanTable : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanTable, MatchesTheLookBehindPattern) {
    EXPECT_EQ(TFX::TagSpans(GetParam().text, GetParam().tag), GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, SpanTable,
    ::testing::Values(SpanCase{"<color=#f00>ab</color>", "color", {{6, 8}}},
                      SpanCase{"x<mark=#ff0>a\nb</mark>", "mark", {{6, 9}}}, // spans line breaks
                      SpanCase{"<size=2>a</size><size=3>b</size>", "size", {{5, 4}, {21, 4}}},
                      SpanCase{"<size=2>a", "size", {}},                           // never closed
                      SpanCase{"<color=a><color=b>x</color>", "color", {{6, 13}}}, // lazy to the first close
                      SpanCase{"<color=é>ü</color>", "color", {{6, 6}}},           // byte offsets
                      SpanCase{"no tags", "color", {}}),
    [](const auto& p) { return std::to_string(p.index); });

// The span covers 6 to 13, and the set goes one position further, to 14.
TEST(TypewriterSpecials, FirstOccurrenceAndOneCharacterBeyond) {
    std::set<int> s;
    TFX::FillSpecials("<color=#f00>ab</color>", "color", s);
    std::set<int> expected;
    for (int i = 6; i <= 14; ++i)
        expected.insert(i); // attributes, text and the closing '<'
    EXPECT_EQ(s, expected);
}

// Bold and mark replacements come from the shared settings, italic ones from the request itself.
// The single flag governs both sources: while it is off, the text comes back untouched even though
// replacements are set.
TEST_F(TypewriterTest, ShortTagsAreReplacedOnlyWhenAsked) {
    ui.ReplaceForBoldTagOpen = "<color=#ff0>";
    ui.ReplaceForBoldTagClose = "</color>";
    ui.ReplaceForMarkTagOpen = "<mark=#0f0>";
    ui.ReplaceForMarkTagClose = "</mark>";
    auto cf = Request("<b>go</b> <m>now</m> <i>x</i>");
    cf.ReplaceForItalicTagOpen = "<u>";
    cf.ReplaceForItalicTagClose = "</u>";
    EXPECT_EQ(TFX::ReplaceTags(cf), "<b>go</b> <m>now</m> <i>x</i>");
    cf.ReplaceTagWithColor = true;
    EXPECT_EQ(TFX::ReplaceTags(cf), "<color=#ff0>go</color> <mark=#0f0>now</mark> <u>x</u>");
}

struct RefusalCase {
    const char* name;
    const char* text;
    bool componentEnabled;
    bool objectActive;
    const char* logged;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusalTable : public TypewriterTest, public ::testing::WithParamInterface<RefusalCase> {};

// Both callbacks must fire inside RevealCharacters itself, hence the time 0 before any frame has
// run. A caller waiting for them would otherwise hang. The 30 frames afterwards prove that neither
// fires a second time.
TEST_P(RefusalTable, ARefusedRevealStillReleasesItsCaller) {
    const auto& c = GetParam();
    text->SetEnabled(c.componentEnabled);
    text->gameObject().SetActive(c.objectActive);
    auto cf = Request(c.text);
    cf.FeedbackSoundID = "typing";
    TFX::RevealCharacters(cf);
    EXPECT_EQ(events, (std::vector<std::string>{"typed@0", "paused@0"}));
    EXPECT_EQ(CountLogged(c.logged), 1);
    Run(30);
    EXPECT_EQ(events.size(), 2u);
}

// Each row breaks one condition and keeps the others valid, so the logged message can be tied to
// its cause. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTable,
    ::testing::Values(
        RefusalCase{"empty", "", true, true, "Request of reveal with no text: Line"},
        RefusalCase{"inactive", "hi", true, false, "Request of reveal with gameObject turned off: Line"},
        RefusalCase{"disabled", "hi", false, true, "Request of reveal with TextComponent turned off: Line"}),
    [](const auto& p) { return std::string(p.param.name); });

// The throwing hook replaces the recorder, so no "play" entry is expected. The stop call is still
// made, and the exception's message reaches the log instead of the caller.
TEST_F(TypewriterTest, AnExceptionRunsBothCallbacksAndStopsTheSound) {
    BW::Hooks().PlayFromRandom = [](const std::string&) { throw std::runtime_error("no such sound"); };
    auto cf = Request("hi");
    cf.FeedbackSoundID = "typing";
    TFX::RevealCharacters(cf);
    EXPECT_EQ(events, (std::vector<std::string>{"typed@0", "paused@0"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"stop typing"}));
    EXPECT_EQ(CountLogged("no such sound"), 1);
}

// The kill lands at 30 ms, long before eleven characters are typed. Typing would have ended at 12
// x 47 = 564 ms, so the following 1000 ms would show any callback that survived. Both passes share
// the fixture, so the lists are cleared first.
TEST_F(TypewriterTest, AKilledRevealStopsItsSoundAndCallsNothing) {
    for (bool all : {false, true}) {
        events.clear();
        sounds.clear();
        auto cf = Request("hello there");
        cf.FeedbackSoundID = "typing";
        cf.TweenID = "BALLOON_TYPE3";
        TFX::RevealCharacters(cf);
        Run(3);
        if (all)
            Engine::Tweens().KillAll();
        else
            Engine::Tweens().Kill("BALLOON_TYPE3");
        Run(100);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(sounds, (std::vector<std::string>{"play typing", "stop typing"}));
    }
}

TEST_F(TypewriterTest, ATextDestroyedWhileTypingStopsTheSound) {
    auto cf = Request("hello there");
    cf.FeedbackSoundID = "typing";
    TFX::RevealCharacters(cf);
    Run(3);
    Engine::GameObject::Destroy(parent);
    // Frames is called directly because Run reads the text component, which has been destroyed
    // with its parent.
    for (int i = 0; i < 100; ++i)
        Frames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sounds, (std::vector<std::string>{"play typing", "stop typing"}));
}

// ---- score roll ----------------------------------------------------------------------

TEST_F(TypewriterTest, RollShowsStartThenStartPlusStepAndEndsOnEndPlusStep) {
    // The roll shows 3 at once and 4 after the first frame. When the 0.2 s are over it shows end
    // plus step, 4 + 1 = 5, and only then runs the callback: not yet at 0.16 s, but done by 0.26
    // s.
    TFX::RollToScoreConfig c;
    c.textComponent = text;
    c.start = 3;
    c.end = 4;
    c.step = 1;
    c.stepDuration = 0.2f;
    c.format = "0";
    c.numberpostfix = " M/S";
    int done = 0;
    c.callback = [&] { ++done; };
    TFX::RollToScore(c);
    EXPECT_EQ(text->text(), "3 M/S");
    Frames(1);
    EXPECT_EQ(text->text(), "4 M/S");
    RunSeconds(0.15);
    EXPECT_EQ(done, 0);
    RunSeconds(0.1);
    EXPECT_EQ(text->text(), "5 M/S");
    EXPECT_EQ(done, 1);

    // Without a config the number is shown with two decimals and no postfix.
    TFX::RollToScore(text, 3, 4, 1);
    EXPECT_EQ(text->text(), "3.00");
}

struct FormatCase {
    float value;
    const char* format;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.value << " as " << c.format;
}

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

// A "0" forces a digit, so 7 as "00" is "07", while "#" drops one that is not needed, so 0.5 as
// "#.##" is ".5". Halves round away from zero: 4.5 gives "5" and -2.25 gives "-2.3". A negative
// value that rounds to zero loses its sign.
TEST_P(FormatTable, CustomNumericFormat) {
    EXPECT_EQ(TFX::FormatNumber(GetParam().value, GetParam().format), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTable,
                         ::testing::Values(FormatCase{3, "0.00", "3.00"}, FormatCase{4.5f, "0", "5"},
                                           FormatCase{-2.25f, "0.0", "-2.3"}, FormatCase{0.5f, "#.##", ".5"},
                                           FormatCase{7, "00", "07"}, FormatCase{1.25f, "0.0#", "1.25"},
                                           FormatCase{1.2f, "0.0#", "1.2"},
                                           FormatCase{-0.001f, "0.0", "0.0"}),
                         [](const auto& p) { return std::to_string(p.index); });

} // namespace
