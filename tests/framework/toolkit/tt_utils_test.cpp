/*
 * Pins down the toolkit's helpers by exact results: searches through object trees, pivot rotation,
 * CSV parsing, text formatting, sheet codes and colours. Tests that build objects or look at
 * logged warnings derive from FrameworkTest; the rest are plain tests. The scene tests share one
 * small tree, rebuilt by SetUp for each test and then changed step by step, so the order of their
 * checks matters. The sheet code test depends on order too: it seeds the shared generator, then
 * copies it before the first draw.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "framework/FrameworkTest.h"
#include "framework/toolkit/TTCsv.h"
#include "framework/toolkit/TTScene.h"
#include "framework/toolkit/TTStrings.h"

namespace {

namespace TT = BW::TT;
using Engine::GameObject;

// ---- scene search ----

class SceneSearchTest : public Testing::FrameworkTest {
  protected:
    // panel(tag T) -> a(T, inactive) -> a1(T)
    //              -> b -> b1(T)
    void SetUp() override {
        FrameworkTest::SetUp();
        panel = GameObject::Create("panel");
        a = GameObject::Create("a", panel);
        a1 = GameObject::Create("a1", a);
        b = GameObject::Create("b", panel);
        b1 = GameObject::Create("b1", b);
        for (GameObject* o : {panel, a, a1, b1})
            o->SetTag(TT::FirstText);
        // Only a itself is switched off; a1 keeps its own active flag but sits under an inactive
        // parent.
        a->SetActive(false);
    }
    GameObject *panel, *a, *a1, *b, *b1;
};

TEST_F(SceneSearchTest, TagSearchesIncludeInactiveNodesAndDifferOnTheParent) {
    EXPECT_EQ(TT::FindObjectChildWithTag(panel, TT::FirstText), a) << "never the parent, inactive found";
    EXPECT_EQ(TT::FindObjectChildWithTag(b, TT::FirstText), b1);
    EXPECT_EQ(TT::FindObjectChildWithTag(panel, TT::SecondText), nullptr);
    EXPECT_EQ(TT::FindObjectChildWithTag(nullptr, TT::FirstText), nullptr);
    // The plural search counts the starting node, unlike the singular one, and lists a parent
    // before its children. b is absent because it alone has no tag.
    EXPECT_EQ(TT::FindObjectsChildrenWithTag(panel, TT::FirstText),
              (std::vector<GameObject*>{panel, a, a1, b1}));
    // Comes last because it takes a1 away with a: the next match is b1, not the orphaned child.
    GameObject::Destroy(a);
    EXPECT_EQ(TT::FindObjectChildWithTag(panel, TT::FirstText), b1) << "a destroyed node is gone at once";
}

TEST_F(SceneSearchTest, NameSearchSkipsOnlyDirectInactiveChildrenWhileSearchesSkipsAllDepths) {
    // x -> y -> z, all named "n"; y inactive, and a deeper inactive node "deep" under b.
    auto* x = GameObject::Create("n");
    auto* y = GameObject::Create("n", x);
    auto* z = GameObject::Create("n", y);
    // A match does not end the descent, so nested nodes of the same name are all returned,
    // outermost first.
    EXPECT_EQ(TT::Searches(x->transform(), "n"),
              (std::vector<Engine::Transform*>{&x->transform(), &y->transform(), &z->transform()}));

    auto* deep = GameObject::Create("deep", b1);
    deep->SetActive(false);
    EXPECT_EQ(TT::Search(panel->transform(), "a1", false), nullptr) << "a is a direct inactive child";
    EXPECT_EQ(TT::Search(panel->transform(), "a1", true), &a1->transform());
    b1->SetActive(false);
    // Both b1 and deep are inactive now, yet the walk reaches them because b, the direct child of
    // panel, is active.
    EXPECT_EQ(TT::Search(panel->transform(), "deep", false), &deep->transform())
        << "deeper inactive nodes are searched";
    EXPECT_TRUE(TT::Searches(panel->transform(), "deep", false).empty());
    EXPECT_EQ(TT::Searches(panel->transform(), "deep", true).size(), 1u);
    EXPECT_EQ(TT::Search(panel->transform(), "panel", false), &panel->transform())
        << "the target itself first";
}

TEST(RotateTest, RotatesAroundThePivot) {
    // The offset from the pivot is (1, 0, 0); a quarter turn about z makes it (0, 1, 0), and
    // adding the pivot back gives (1, 2, 0).
    const Engine::Vec3 p = TT::RotatePointAroundPivot({2, 1, 0}, {1, 1, 0}, {0, 0, 90});
    EXPECT_NEAR(p.x, 1, 1e-6);
    EXPECT_NEAR(p.y, 2, 1e-6);
    const Engine::Vec3 q = TT::RotatePointAroundPivot({1, 0, 0}, {0, 0, 0}, {0, 90, 0});
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.z, -1, 1e-6);
}

// ---- CSV ----

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvTest, ParsesTheDesignersDialect) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    // The first line is the header: it is left out of the rows but caps their width, so 1,2,3
    // under a,b loses its 3, while the short row 4 is not padded. Doubled quotes inside a cell
    // come out as apostrophes, and any break inside quotes becomes a single \n. Markers are
    // decoded after the split, which is why c<c>d stays one cell holding a comma.
    const std::vector<Case> cases = {
        {"quoted comma and doubled quotes", "a,b\n1,\"x, \"\"y\"\"\"", {{"1", "x, 'y'"}}},
        {"line break inside quotes", "a,b\n1,\"two\nlines\"\n2,z", {{"1", "two\nlines"}, {"2", "z"}}},
        {"CRLF inside quotes stays in its cell",
         "a,b\r\n1,\"two\r\nlines\"\r\n2,z",
         {{"1", "two\nlines"}, {"2", "z"}}},
        {"lone CR inside quotes", "a,b\r1,\"x\ry\"\r2,z", {{"1", "x\ny"}, {"2", "z"}}},
        {"trailing line break gives an empty row", "a,b\n1,2\n", {{"1", "2"}, {""}}},
        {"rows keep at most the header's columns", "a,b\n1,2,3\n4", {{"1", "2"}, {"4"}}},
        {"header only", "a,b", {}},
        {"empty text", "", {}},
        {"every line break form", "h\r\nA\n\rB\nC\rD", {{"A"}, {"B"}, {"C"}, {"D"}}},
        {"backslashes dropped", "h\nC:\\path", {{"C:path"}}},
        {"markers decoded", "h,i\na<br>b,c<c>d", {{"a\nb", "c,d"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TT::ParseCSV(c.text), c.rows) << c.name;
}

TEST(CsvTest, SplittersFollowTheirPatterns) {
    // Splitting keeps the enclosing quotes; removing them is left to a later step.
    EXPECT_EQ(TT::SplitCsvLine("a,\"b,c\",d"), (std::vector<std::string>{"a", "\"b,c\"", "d"}));
    EXPECT_EQ(TT::SplitCsvLine("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(TT::SplitCsvLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    // Three break characters make two breaks, because a CR next to an LF pairs with it; counting
    // each one alone would give two empty lines.
    EXPECT_EQ(TT::SplitCsvLines("a\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(TT::CleanReturnInCsvTexts("no quotes\n"), "no quotes\n");
    EXPECT_EQ(TT::DecodeSpecialCharsFromCSV("\"\"quoted\"\""), "quoted");
}

// ---- strings and numbers ----

TEST(StringsTest, SmallHelpers) {
    EXPECT_EQ(TT::DeltaToString(0), "-");
    EXPECT_EQ(TT::DeltaToString(3), "+3");
    EXPECT_EQ(TT::DeltaToString(-3), "-3");
    EXPECT_EQ(TT::ConstPrettify("SELF_ESTEEM_ZERO"), "SELF ESTEEM ZERO");
    // A text of nothing but blanks counts as empty, so the paragraph is not preceded by a blank
    // line.
    EXPECT_EQ(TT::AddNewParagraph("  ", "p"), "p");
    EXPECT_EQ(TT::AddNewParagraph("s", "p"), "s\n\np");
    EXPECT_EQ(TT::RemoveSpecialCharacter("a-b-c", '-'), "abc");
    EXPECT_TRUE(TT::IsNullOrWhitespace(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(TT::IsEven(-4));
    EXPECT_FALSE(TT::IsEven(-3));
    // The value sits on the lower bound, which counts unless the last argument is false.
    EXPECT_TRUE(TT::Between(3, 3, 5));
    EXPECT_FALSE(TT::Between(3, 3, 5, false));
    EXPECT_TRUE(TT::Betweenf(4.5f, 3, 5, false));
    // Guards the unit: a count in seconds would be about a thousand times smaller and fail.
    EXPECT_GT(TT::CurrentUnixTimeMillis(), 1'600'000'000'000LL);
}

class InsertParamsTest : public Testing::FrameworkTest {};

TEST_F(InsertParamsTest, FillsNumberedPlaceholdersAndKeepsBadOnes) {
    EXPECT_EQ(TT::InsertParams("{0} of {1}", "3", "5"), "3 of 5");
    EXPECT_EQ(TT::InsertParams("{1}{0}{1}", "a", "b"), "bab");
    // Doubled braces are an escape: they shrink to single ones and the 0 within is not replaced.
    EXPECT_EQ(TT::InsertParams("{{0}} is {0}", "x"), "{0} is x");
    EXPECT_EQ(TT::InsertParams("", "x"), "");
    // Must stay ahead of the next call, which logs a warning on purpose.
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(TT::InsertParams("{0} and {2}", "a"), "a and {2}");
    EXPECT_TRUE(LoggedWarning("placeholder {2} without an argument"));
    EXPECT_EQ(TT::InsertParams("{x} {", std::vector<std::string>{}), "{x} {");
}

class SheetCodeTest : public Testing::FrameworkTest {};

TEST_F(SheetCodeTest, CodesAndMalformedCodes) {
    Engine::Random::SetMasterSeed(5);
    // A copy taken after seeding and before any draw, so it repeats the numbers GetFromSheet will
    // get. The sequences stay level only while each call makes exactly one Range draw.
    Engine::Rng replay = Engine::Random::Engine();
    for (int i = 0; i < 30; ++i) {
        const int v = TT::GetFromSheet("R0103");
        // R0103 means 1 to 3 inclusive; Range leaves out its upper end, hence the 4.
        EXPECT_EQ(v, replay.Range(1, 4));
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
    }
    // M negates, P and the unknown letter X keep the number as it is, and R with equal ends has
    // one possible result. The second row holds malformed codes, which give 0.
    const std::vector<std::pair<const char*, int>> cases = {
        {"", 0},  {"M2", -2}, {"P2", 2},    {"X7", 7}, {"R0505", 5},
        {"M", 0}, {"R01", 0}, {"Rab12", 0}, {"Pz", 0},
    };
    for (const auto& [code, value] : cases)
        EXPECT_EQ(TT::GetFromSheet(code), value) << code;
    EXPECT_TRUE(LoggedWarning("\"R01\" is not a sheet code"));
}

class ColorsTest : public Testing::FrameworkTest {};

TEST_F(ColorsTest, HexRoundTripContrastAndBrighten) {
    // 0.5 * 255 is 127.5, which rounds up to 128, hex 80; cutting off the fraction would give 7F.
    EXPECT_EQ(TT::ColorToHex({1, 0.5f, 0, 1}), "FF8000");
    EXPECT_EQ(TT::ColorToHex({2, -1, 0.0039f, 0.3f}), "FF0001") << "clamped, rounded, no alpha";
    for (const char* hex : {"FF8000", "00A0FF", "123456"})
        EXPECT_EQ(TT::ColorToHex(TT::HexToColor(hex)), hex);
    EXPECT_EQ(TT::HexToColor("ff8000").a, 1);
    // Anything but six hex digits, even a leading #, falls back to white and logs a warning.
    EXPECT_EQ(TT::HexToColor("#FF8000"), Engine::Color::White());
    EXPECT_EQ(TT::HexToColor("FF80"), Engine::Color::White());
    EXPECT_TRUE(LoggedWarning("is not RRGGBB"));
    EXPECT_EQ(TT::ContrastColor({1, 1, 0, 1}), Engine::Color::Black());
    EXPECT_EQ(TT::ContrastColor({0, 0, 1, 1}), Engine::Color::White());
    // With the largest channel at 1, saturation is 1 minus the smallest: 1 - 0.8 = 0.2 before, and
    // 0.8 after leaves green at 0.2.
    const Engine::Color pale = TT::BrightenColor({1, 0.8f, 0.8f, 1});
    EXPECT_NEAR(pale.g, 0.2f, 1e-5) << "saturation 0.2 raised to 0.8";
}

} // namespace
