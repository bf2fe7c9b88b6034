/*
 * Covers the logger's level filter, its line markup and its path into the engine log, then small
 * helpers for rectangles, strings, transforms and colours. Passes and BuildLine are first tested
 * alone from tables, and Log is then used to see filter, markup and tag stripping work together.
 * The logger's settings are static, so its tests use the framework fixture that resets them; the
 * tests of pure value helpers need no fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/FrameworkTest.h"
#include "framework/debug/Qologger.h"
#include "framework/toolkit/HSBColor.h"
#include "framework/toolkit/QoExtensions.h"

namespace {

using KX::Debugging::LogText;
using KX::Debugging::LogType;
using KX::Debugging::Qologger;
using KX::Debugging::Verbosity;

class QologgerTest : public Testing::FrameworkTest {};

// Force lifts ordinary lines over a stricter level, even None. A verbose line passes at Verbose,
// or when forced at None, but forcing does not help it at Normal.
TEST_F(QologgerTest, LevelFilter) {
    struct Case {
        Verbosity level;
        LogType type;
        bool verbose, force, passes;
    };
    const std::vector<Case> cases = {
        {Verbosity::Normal, LogType::Normal, false, false, true},
        {Verbosity::Normal, LogType::Warning, false, false, true},
        {Verbosity::Normal, LogType::Error, false, false, true},
        {Verbosity::Normal, LogType::Normal, true, false, false},
        {Verbosity::Normal, LogType::Normal, true, true, false}, // forcing does not bring verbose back
        {Verbosity::None, LogType::Error, false, false, false},
        {Verbosity::None, LogType::Normal, true, true, true},
        {Verbosity::Errors, LogType::Error, false, false, true},
        {Verbosity::Errors, LogType::Warning, false, false, false},
        {Verbosity::Errors, LogType::Normal, false, true, true},
        {Verbosity::ErrorsAndWarnings, LogType::Warning, false, false, true},
        {Verbosity::ErrorsAndWarnings, LogType::Normal, false, false, false},
        {Verbosity::ErrorsAndWarnings, LogType::Normal, false, true, true},
        {Verbosity::Verbose, LogType::Normal, true, false, true},
    };
    for (const auto& c : cases) {
        // The first argument to Passes is false in this loop, so it is this level and not
        // editorVerbosity that decides.
        Qologger::verbosity = c.level;
        EXPECT_EQ(Qologger::Passes(false, c.type, c.verbose, c.force), c.passes)
            << "level " << int(c.level) << " type " << int(c.type) << " verbose " << c.verbose << " force "
            << c.force;
    }
    // The two levels are set to opposite extremes, so reading the wrong one would flip both
    // results.
    Qologger::verbosity = Verbosity::Normal;
    Qologger::editorVerbosity = Verbosity::None;
    EXPECT_FALSE(Qologger::Passes(true, LogType::Error, false, false))
        << "editor lines follow editorVerbosity";
    EXPECT_TRUE(Qologger::Passes(false, LogType::Error, false, false));
    // The switch outranks the level and the force flag.
    Qologger::enabled = false;
    EXPECT_FALSE(Qologger::Passes(false, LogType::Error, false, true))
        << "disabled silences even forced lines";
}

TEST_F(QologgerTest, LineFormat) {
    struct Case {
        int importance;
        bool editor;
        // LogText takes text, numbers or null. A null sender drops the name and the arrow, while a
        // null message keeps both.
        LogText sender, message;
        bool verbose;
        // Works with or without a leading #, and empty adds no colour. On a verbose line the grey
        // 666666 replaces it.
        const char* hex;
        std::string line;
    };
    // Leads the line for importance 0, 1 and 2, but not for -1. In these rows 1 is bold at normal
    // size, while 0 and 2 are also enlarged to size 14.
    const std::string star = "<b><color=#f4c560><size=14>\u2605 </size></color></b>";
    const std::vector<Case> cases = {
        {-1, false, "Dramaturg", "Updating mental state meter", false, "",
         "<color=#6b854a>Dramaturg</color> \u25BA Updating mental state meter"},
        {-1, false, "Dramaturg", "m", false, "ff0000",
         "<color=#ff0000><color=#6b854a>Dramaturg</color> \u25BA m</color>"},
        {-1, false, "Dramaturg", "m", false, "#ff0000",
         "<color=#ff0000><color=#6b854a>Dramaturg</color> \u25BA m</color>"},
        {-1, false, nullptr, "only the message", false, "", "only the message"},
        {-1, false, nullptr, "m", false, "00ff00", "<color=#00ff00>m</color>"},
        {-1, false, "ICR", nullptr, false, "", "<color=#6b854a>ICR</color> \u25BA "},
        {-1, false, "ICR", "v", true, "ff0000", "<color=#666666><color=#6b854a>ICR</color> \u25BA v</color>"},
        {-1, true, "ICR", "e", false, "", "[Editor] <color=#6b854a>ICR</color> \u25BA e"},
        {1, false, "TICK", "t", false, "", star + "<b><color=#785814>TICK</color> \u25BA t</b>"},
        {0, false, "TICK", "t", false, "",
         star + "<size=14><b><color=#785814>TICK</color> \u25BA t</b></size>"},
        {2, false, "TICK", "t", true, "",
         star + "<size=14><b><color=#666666><color=#6b854a>TICK</color> \u25BA t</color></b></size>"},
        {-1, false, 12, 3.5, false, "", "<color=#6b854a>12</color> \u25BA 3.5"},
        {-1, false, "f", 0.1f, false, "", "<color=#6b854a>f</color> \u25BA 0.1"},
    };
    // Tags are compared as exact text, so their nesting order counts: size, then bold, then line
    // colour, then sender colour.
    for (const auto& c : cases)
        EXPECT_EQ(Qologger::BuildLine(c.importance, c.editor, c.sender, c.message, c.verbose, c.hex), c.line)
            << c.line;
}

TEST_F(QologgerTest, WritesToTheEngineLogByTypeAndStripsOnRequest) {
    Qologger::Log("Dramaturg", "hello");
    Qologger::LogWarning("QUESTS", "Quest without description!!!");
    // The full form of Log takes the type as an argument, here to write an error.
    Qologger::Log(-1, false, LogType::Error, "E", "bad", nullptr, false, "", false);
    // Stops the test if lines are missing, because the checks below index the first three entries.
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0].type, Engine::LogType::Info);
    EXPECT_EQ(logs[0].message, "<color=#6b854a>Dramaturg</color> \u25BA hello");
    EXPECT_EQ(logs[1].type, Engine::LogType::Warning);
    EXPECT_EQ(logs[2].type, Engine::LogType::Error);

    Qologger::stripHtmlTags = true;
    // Stripping removes the logger's own colour tags as well as the <b> inside the message.
    Qologger::Log("Dramaturg", "a <b>bold</b> word", nullptr, "ff0000");
    EXPECT_EQ(logs.back().message, "Dramaturg \u25BA a bold word");
    // With no closing > there is no complete tag, so the text comes back whole.
    EXPECT_EQ(Qologger::StripTags("1 < 2 and <unclosed"), "1 < 2 and <unclosed") << "a lone < is no tag";

    Qologger::verbosity = Verbosity::Errors;
    const std::size_t before = logs.size();
    // An ordinary line is below the Errors level and must not reach the engine log at all.
    Qologger::Log("x", "dropped");
    EXPECT_EQ(logs.size(), before);
}

// ---- extensions ----

using Engine::Rect;
using KX::QoExtensions::RectExtensions;

// The scale is the smaller of the two side ratios, and shrinkOnly caps it at 1. For 40x10 in 20x20
// that is min(0.5, 2) = 0.5, giving 20x5; for 10x10 in 20x40 it is min(2, 4) = 2, or 1 when
// capped. The position stays.
TEST(RectExtensionsTest, FitKeepsAspectAndShrinksOnlyWhenAsked) {
    struct Case {
        Rect r;
        float w, h;
        bool shrinkOnly;
        Rect out;
    };
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, 20, 40, true, {0, 0, 10, 10}}, {{0, 0, 10, 10}, 20, 40, false, {0, 0, 20, 20}},
        {{5, 6, 40, 10}, 20, 20, true, {5, 6, 20, 5}},  {{5, 6, 40, 10}, 20, 20, false, {5, 6, 20, 5}},
        {{0, 0, 0, 10}, 20, 5, true, {0, 0, 0, 10}}, // degenerate: left alone, no division by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(RectExtensions::Fit(c.r, c.w, c.h, c.shrinkOnly), c.out);
}

TEST(RectExtensionsTest, EditsReturnCopies) {
    const Rect r{10, 20, 100, 50};
    // Each side moves out by 5, so x and y drop by 5 and both sizes grow by 10.
    EXPECT_EQ(RectExtensions::Expand(r, 5), (Rect{5, 15, 110, 60}));
    EXPECT_EQ(RectExtensions::Contract(r, 5), (Rect{15, 25, 90, 40}));
    // The left edge moves while the right one stays: 10 + 100 = 40 + 70 = 110. The y version keeps
    // the bottom edge at 70 in the same way.
    EXPECT_EQ(RectExtensions::ShiftXAndResize(r, 30), (Rect{40, 20, 70, 50}));
    EXPECT_EQ(RectExtensions::ShiftYAndResize(r, 10), (Rect{10, 30, 100, 40}));
    // Half the size is taken off the centre: 0 - 100 / 2 = -50 and 0 - 50 / 2 = -25.
    EXPECT_EQ(RectExtensions::SetCenter(r, 0, 0), (Rect{-50, -25, 100, 50}));
    EXPECT_EQ(RectExtensions::SetCenterY(r, 100), (Rect{10, 75, 100, 50}));
    EXPECT_EQ(RectExtensions::SetY(r, 1), (Rect{10, 1, 100, 50}));
    EXPECT_EQ(r, (Rect{10, 20, 100, 50}));
}

TEST(StringExtensionsTest, IsNullOrEmpty) {
    using KX::QoExtensions::StringExtensions;
    // The cast gives the null a string type, so that this tests a missing C string.
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(""));
    // White space counts as empty by default; passing false makes the spaces count as content.
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty("   "));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty("   ", false));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(" \t\r\n"));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(std::string(" x ")));
}

class TransformExtensionsTest : public Testing::FrameworkTest {};

TEST_F(TransformExtensionsTest, SetYIsWorldAndTheRestLocal) {
    using KX::QoExtensions::TransformExtensions;
    auto* parent = Engine::GameObject::Create("P");
    parent->transform().localPosition = {0, 10, 0};
    auto* child = Engine::GameObject::Create("C", parent);
    child->transform().localPosition = {1, 2, 3};
    // The parent sits at y 10, so world height 5 becomes local 5 - 10 = -5. x and z must not
    // change.
    TransformExtensions::SetY(child->transform(), 5);
    EXPECT_EQ(child->transform().Position(), (Engine::Vec3{1, 5, 3}));
    EXPECT_EQ(child->transform().localPosition, (Engine::Vec3{1, -5, 3}));
    TransformExtensions::SetLocalX(child->transform(), 7);
    // One number is applied to all three axes.
    TransformExtensions::SetLocalScale(child->transform(), 2);
    EXPECT_EQ(child->transform().localPosition.x, 7);
    EXPECT_EQ(child->transform().localScale, (Engine::Vec3{2, 2, 2}));
}

// Hue is a fraction of the full circle, so green at 120 degrees is 1/3. For {1, 0, 0.5} the red
// branch gives -30 degrees, plus 360 is 330, and 330 / 360 = 11/12.
TEST(HSBColorTest, PrimariesBlackAndHuesOffTheWheel) {
    struct Case {
        Engine::Color c;
        float h, s, b;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0, 1}, 0, 1, 1},
        {{0, 1, 0, 1}, 1.0f / 3, 1, 1},
        {{0, 0, 1, 1}, 2.0f / 3, 1, 1},
        {{1, 0, 1, 1}, 5.0f / 6, 1, 1},      // blue is tested before red
        {{1, 0, 0.5f, 1}, 11.0f / 12, 1, 1}, // red max with b > g takes the +360 branch
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},
    };
    for (const auto& c : cases) {
        const BW::HSBColor hsb = BW::HSBColor::FromColor(c.c);
        EXPECT_NEAR(hsb.h, c.h, 1e-6);
        EXPECT_NEAR(hsb.s, c.s, 1e-6);
        EXPECT_NEAR(hsb.b, c.b, 1e-6);
        // Converting back must give the same colour, with a wider tolerance because two
        // conversions add their rounding errors.
        const Engine::Color back = hsb.ToColor();
        EXPECT_NEAR(back.r, c.c.r, 1e-5);
        EXPECT_NEAR(back.g, c.c.g, 1e-5);
        EXPECT_NEAR(back.b, c.c.b, 1e-5);
    }
    // With a maximum of 0 there is nothing to divide by, so hue and saturation are 0; alpha is
    // carried over.
    const BW::HSBColor black = BW::HSBColor::FromColor({0, 0, 0, 0.25f});
    EXPECT_EQ(black.h, 0);
    EXPECT_EQ(black.s, 0);
    EXPECT_EQ(black.b, 0);
    EXPECT_EQ(black.a, 0.25f);
    // A hue beyond the circle is not wrapped round: the result is black with its alpha kept.
    EXPECT_EQ(BW::HSBColor(1.5f, 1, 1, 0.5f).ToColor(), (Engine::Color{0, 0, 0, 0.5f}));
    // Without saturation the hue has no effect and the brightness fills all three channels. Alpha
    // is 1 when left out.
    EXPECT_EQ(BW::HSBColor(0.3f, 0, 0.7f).ToColor(), (Engine::Color{0.7f, 0.7f, 0.7f, 1}));
}

} // namespace
