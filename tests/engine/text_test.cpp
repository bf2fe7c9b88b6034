// Rich text: tag scanning, rendered characters and their source positions, the visible limit,
// measured bounds with the headless fixed metrics, wrapping, and plugged-in metrics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/RichText.h"
#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class TextTest : public Testing::EngineTest {
  protected:
    WorldText& MakeText(const std::string& s, float size = 10) {
        auto* t = GameObject::Create("Label")->AddComponent<WorldText>();
        t->SetFontSize(size);
        t->SetText(s);
        return *t;
    }
};

std::string Rendered(const Text& t) {
    std::string out;
    for (const auto& c : t.textInfo().characters())
        out.push_back(static_cast<char>(c.character));
    return out;
}

TEST_F(TextTest, RenderedCharactersKeepTheirSourceIndicesAcrossTags) {
    auto& t = MakeText("<b>Hi</b> you");
    const auto& chars = t.textInfo().characters();
    ASSERT_EQ(Rendered(t), "Hi you");
    const std::vector<int> source{3, 4, 9, 10, 11, 12};
    const std::vector<bool> visible{true, true, false, true, true, true};
    for (std::size_t i = 0; i < chars.size(); ++i) {
        EXPECT_EQ(chars[i].index, static_cast<int>(i));
        EXPECT_EQ(chars[i].sourceIndex, source[i]) << "character " << i;
        EXPECT_EQ(chars[i].visible, visible[i]) << "character " << i;
    }
    EXPECT_TRUE(chars[0].bold);
    EXPECT_TRUE(chars[1].bold);
    EXPECT_FALSE(chars[3].bold);
}

TEST_F(TextTest, MultiByteCharactersAreOneCharacterAtTheirFirstByte) {
    auto& t = MakeText("é<i>ü</i>x");
    const auto& chars = t.textInfo().characters();
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].character, U'é');
    EXPECT_EQ(chars[1].sourceIndex, 5); // after "é" (2 bytes) and "<i>" (3)
    EXPECT_TRUE(chars[1].italic);
    EXPECT_EQ(chars[2].sourceIndex, 11); // after "</i>" (4)
}

TEST_F(TextTest, MalformedBytesBecomeReplacementCharacters) {
    auto& t = MakeText(std::string("a\xC3") + "b\xFF");
    const auto& chars = t.textInfo().characters();
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[1].character, 0xFFFDu);
    EXPECT_EQ(chars[2].character, U'b');
    EXPECT_EQ(chars[3].character, 0xFFFDu);
}

TEST_F(TextTest, VisibleLimitCountsRenderedCharactersAndZeroShowsNone) {
    struct Case {
        int limit;
        std::string shown; // the visible glyphs within the limit
    };
    const Case cases[] = {
        {0, ""}, {1, "H"}, {2, "Hi"}, {3, "Hi"}, {4, "Hiy"}, {6, "Hiyou"}, {9999, "Hiyou"}, {-5, ""},
    };
    auto& t = MakeText("<b>Hi</b> you");
    EXPECT_EQ(t.maxVisibleCharacters(), Text::kAllCharacters); // a new text shows everything
    for (const Case& c : cases) {
        t.SetMaxVisibleCharacters(c.limit);
        std::string shown;
        for (int i = 0; i < t.characterCount(); ++i)
            if (t.IsCharacterShown(i))
                shown.push_back(static_cast<char>(t.textInfo().characters()[i].character));
        EXPECT_EQ(shown, c.shown) << "limit " << c.limit;
    }
}

TEST_F(TextTest, ChangingTheLimitKeepsCharacterScalesButNewTextResetsThem) {
    auto& t = MakeText("abc");
    t.SetMaxVisibleCharacters(0);
    t.SetCharacterScale(1, {1.3f, 1.3f, 1});
    t.SetMaxVisibleCharacters(2);
    EXPECT_EQ(t.CharacterScale(1), (Vec3{1.3f, 1.3f, 1}));
    t.SetText("abc"); // the same text is no change
    EXPECT_EQ(t.CharacterScale(1), (Vec3{1.3f, 1.3f, 1}));
    t.SetText("abd");
    EXPECT_EQ(t.CharacterScale(1), (Vec3{1, 1, 1}));
    t.SetCharacterScale(99, {2, 2, 2}); // out of range: ignored
    EXPECT_EQ(t.CharacterScale(99), (Vec3{1, 1, 1}));
}

TEST_F(TextTest, BoundsFollowTheFixedMetrics) {
    struct Case {
        const char* text;
        float wrap;
        float width, height;
    };
    // Size 10: each glyph 5 wide, each line 12 high (a line takes the height of its largest glyph).
    const Case cases[] = {
        {"Hi", 0, 10, 12},
        {"Hi\nyou", 0, 15, 24},
        {"a<size=20>b</size>", 0, 15, 24},
        {"a<size=200%>b", 0, 15, 24},
        {"a<size=+10>b</size>\nc", 0, 15, 36},
        {"a<size=2em>b", 0, 15, 24},
        {"Hi   ", 0, 10, 12}, // trailing white space does not widen the line
        {"Hi\n", 0, 10, 24},  // a final line break opens an empty line
        {"", 0, 0, 0},
        {"aa bb", 12, 10, 24},     // wraps after the space
        {"aaaa", 12, 10, 24},      // a word wider than the line breaks inside it
        {"aa bb cc", 100, 40, 12}, // fits: one line
        {"aa bb", 0, 25, 12},      // no width: no wrapping
    };
    for (const Case& c : cases) {
        auto& t = MakeText(c.text);
        t.width = c.wrap;
        const Bounds b = t.textBounds();
        EXPECT_FLOAT_EQ(b.size.x, c.width) << c.text;
        EXPECT_FLOAT_EQ(b.size.y, c.height) << c.text;
    }
}

TEST_F(TextTest, WrappedWordsMoveToTheNextLineWithTheirPositions) {
    auto& t = MakeText("aa bb");
    t.width = 12;
    const auto& info = t.textInfo();
    ASSERT_EQ(info.lineCount(), 2);
    const auto& chars = info.characters();
    EXPECT_EQ(chars[2].line, 0); // the space stays at the end of the first line
    EXPECT_EQ(chars[3].line, 1);
    EXPECT_FLOAT_EQ(chars[3].origin.x, chars[0].origin.x); // "bb" starts where the block starts
    EXPECT_FLOAT_EQ(chars[3].origin.y, chars[0].origin.y - 12);
}

TEST_F(TextTest, AlignmentPlacesLinesInsideTheWrapBox) {
    struct Case {
        TextAlignment alignment;
        float centerX;
    };
    // "Hi" is 10 wide in a 40 wide box centred on the origin.
    for (Case c :
         {Case{TextAlignment::Left, -15}, Case{TextAlignment::Center, 0}, Case{TextAlignment::Right, 15}}) {
        auto& t = MakeText("Hi");
        t.width = 40;
        t.SetAlignment(c.alignment);
        EXPECT_FLOAT_EQ(t.textBounds().center.x, c.centerX);
        EXPECT_FLOAT_EQ(t.textBounds().size.x, 10);
    }
}

TEST_F(TextTest, WorldBoundsFollowTheTransform) {
    auto& t = MakeText("Hi");
    t.transform().localPosition = {3, 4, 0};
    t.transform().localScale = {2, 2, 1};
    const Bounds b = t.bounds();
    EXPECT_FLOAT_EQ(b.center.x, 3);
    EXPECT_FLOAT_EQ(b.center.y, 4);
    EXPECT_FLOAT_EQ(b.size.x, 20);
    EXPECT_FLOAT_EQ(b.size.y, 24);
}

TEST_F(TextTest, TagsAreParsedIntoStylesAndStacksPop) {
    auto& t =
        MakeText("<color=red><color=#00FF0080>a</color>b</color>c<mark=yellow>d</mark><COLOR=\"blue\">e");
    t.color = {1, 1, 1, 0.5f};
    ASSERT_EQ(Rendered(t), "abcde");
    const auto& c = t.textInfo().characters();
    EXPECT_EQ(c[0].tagColor, (Color32{0, 255, 0, 128}));
    EXPECT_EQ(c[1].tagColor, (Color32{255, 0, 0, 255})); // back to the outer colour
    EXPECT_FALSE(c[2].hasColor);
    EXPECT_TRUE(c[3].hasMark);
    EXPECT_EQ(c[3].markColor, (Color32{255, 255, 0, 255}));
    EXPECT_EQ(c[4].tagColor, (Color32{0, 0, 255, 255})); // names are case-insensitive, values may be quoted
    // A tag replaces the colour and keeps the component's alpha.
    const Color a = t.CharacterColor(0);
    EXPECT_FLOAT_EQ(a.g, 1);
    EXPECT_NEAR(a.a, 0.5f * 128 / 255, 1e-6);
    EXPECT_EQ(t.CharacterColor(2), t.color);
}

TEST_F(TextTest, AnythingThatIsNotAKnownWellFormedTagShowsAsWritten) {
    struct Case {
        const char* text;
        const char* rendered;
    };
    const Case cases[] = {
        {"<foo>x", "<foo>x"},
        {"<color=nope>x", "<color=nope>x"},
        {"<color=red", "<color=red"},
        {"a < b > c", "a < b > c"},
        {"<b=1>x", "<b=1>x"},
        {"<size=>x", "<size=>x"},
        {"<<b>x", "<x"},
        {"</b>x</color>", "x"}, // closing tags with nothing open are dropped
        {"<color=#12345>x", "<color=#12345>x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rendered(MakeText(c.text)), c.rendered) << c.text;

    auto& plain = MakeText("<b>x</b>");
    plain.SetRichText(false);
    EXPECT_EQ(Rendered(plain), "<b>x</b>");
}

TEST_F(TextTest, ColourValuesParse) {
    struct Case {
        const char* value;
        bool ok;
        Color32 color;
    };
    const Case cases[] = {
        {"#F00", true, {255, 0, 0, 255}},
        {"#F008", true, {255, 0, 0, 136}},
        {"#102030", true, {16, 32, 48, 255}},
        {"#10203040", true, {16, 32, 48, 64}},
        {"Grey", true, {128, 128, 128, 255}},
        {"#GG0000", false, {}},
        {"", false, {}},
        {"#", false, {}},
    };
    for (const Case& c : cases) {
        auto parsed = ParseTagColor(c.value);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.value;
        if (parsed && c.ok) {
            EXPECT_EQ(*parsed, c.color) << c.value;
        }
    }
}

TEST_F(TextTest, HostileInputStaysLinear) {
    // Thousands of unterminated tag openers: each is looked at over a bounded span only.
    auto& t = MakeText(std::string(20000, '<'));
    EXPECT_EQ(t.characterCount(), 20000);
    auto& nested = MakeText(std::string(5000, '<') + "b>" + std::string(5000, 'x'));
    EXPECT_EQ(nested.characterCount(), 4999 + 5000);
    EXPECT_EQ(StripRichTags("<b>Hi</b> <color=red>you</color> <foo>"), "Hi you <foo>");
}

TEST_F(TextTest, PluggedMetricsReplaceTheFixedOnesAndStaleLayoutsRedo) {
    class Wide final : public TextMetrics {
      public:
        float Advance(char32_t, float, FontStyle style) const override {
            return style == FontStyle::Bold ? 3.0f : 1.0f;
        }
        float LineHeight(float) const override { return 2; }
    };
    auto& t = MakeText("a<b>b</b>");
    EXPECT_FLOAT_EQ(t.textBounds().size.x, 10);
    SetTextMetrics(std::make_shared<Wide>());
    EXPECT_FLOAT_EQ(t.textBounds().size.x, 4);
    EXPECT_FLOAT_EQ(t.textBounds().size.y, 2);
    SetTextMetrics(nullptr);
    EXPECT_FLOAT_EQ(t.textBounds().size.x, 10);
}

TEST_F(TextTest, UITextWrapsAtItsRectangleWidth) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* label = GameObject::Create("Label", canvas);
    label->transform().rect.sizeDelta = {12, 50};
    auto* t = label->AddComponent<UIText>();
    t->SetFontSize(10);
    t->SetText("aa bb");
    EXPECT_EQ(t->textInfo().lineCount(), 2);
    label->transform().rect.sizeDelta = {100, 50}; // a wider rectangle lays out again
    EXPECT_EQ(t->textInfo().lineCount(), 1);
    Text* asText = label->GetComponent<Text>();
    ASSERT_EQ(asText, t);
    EXPECT_EQ(label->GetComponent<WorldText>(), nullptr); // the two kinds stay apart
}

} // namespace
