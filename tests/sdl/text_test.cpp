// Text in the window: the layout measures with the real font, the visible-character limit, canvas
// group alpha and per-character scales decide what is drawn, and a missing font never crashes.
#include "Scenes.h"
#include "SdlTest.h"
#include "engine/render/FixedTextMetrics.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlImages.h"

namespace {

using namespace Engine;
using Testing::SdlTest;

class TextTest : public SdlTest {
  protected:
    // Call it once per test: it makes the camera and canvas too, and the helpers below find the
    // label by its name. The optional group goes on the label's parent, so its alpha has to be
    // inherited to reach the text.
    UIText* MakeLabel(const std::string& text, CanvasGroup** group = nullptr) {
        SdlScenes::MainCamera(Color::Black());
        GameObject* canvas = SdlScenes::MakeCanvas("Canvas", 0);
        GameObject* holder = SdlScenes::Rectangle(canvas, "Holder", {0, 0}, {1800, 300});
        if (group) *group = holder->AddComponent<CanvasGroup>();
        UIText* label = SdlScenes::Label(holder, "Label", text, {0, 0}, {1800, 300}, 120);
        label->SetAlignment(TextAlignment::Left);
        return label;
    }
    // Counts the pixels in the rectangle that are clearly not black, which works as a measure of
    // drawn text because the camera's background is black.
    int Lit(const char* name = "Label") { return PixelsDiffering(ScreenRectOf(name), Rgb(0, 0, 0), 60); }
    // Takes fractions of the label's width: 0.5 to 1 is its right half.
    int LitIn(float fromX, float toX) {
        const Rect r = ScreenRectOf("Label");
        return PixelsDiffering({r.x + r.width * fromX, r.y, r.width * (toX - fromX), r.height}, Rgb(0, 0, 0),
                               60);
    }
};

TEST_F(TextTest, TheLayoutMeasuresWithTheRealFont) {
    UIText* label = MakeLabel("iiii");
    // No frame has run yet, so the bounds must be worked out when asked for, and again after each
    // SetText.
    const float narrow = label->textBounds().size.x;
    label->SetText("WWWW");
    const float wide = label->textBounds().size.x;
    EXPECT_GT(wide, narrow * 2) << "proportional glyphs, unlike the headless fixed metrics";
    EXPECT_NE(wide, Engine::FixedTextMetrics::kGlyphWidth * 120 * 4);
    label->SetText("One\nTwo");
    EXPECT_NEAR(label->textBounds().size.y, 2 * CurrentTextMetrics().LineHeight(120), 0.01f);
    EXPECT_GT(CurrentTextMetrics().LineHeight(120), 120);
}

TEST_F(TextTest, TheVisibleCharacterLimitShowsOnlyTheFirstCharacters) {
    UIText* label = MakeLabel("MMMMMMMMMMMM");
    // Centred, twelve equal letters put six on each side of the middle. The empty right half below
    // then also shows that hidden characters keep their place: six letters centred anew would
    // cross the middle.
    label->SetAlignment(TextAlignment::Center);
    Frames(1);
    const int all = Lit();
    ASSERT_GT(all, 2000);
    label->SetMaxVisibleCharacters(0);
    Frames(1);
    EXPECT_EQ(Lit(), 0);
    label->SetMaxVisibleCharacters(6);
    Frames(1);
    EXPECT_GT(LitIn(0, 0.5f), all / 3);
    EXPECT_EQ(LitIn(0.5f, 1), 0) << "the second half is not typed yet";
    label->SetCharacterScale(0, {0, 0, 1}); // the typewriter's pop, at its smallest
    Frames(1);
    // Six letters light about half of all; shrinking one to nothing takes away roughly a twelfth
    // of all, and at least 200 pixels must go.
    EXPECT_LT(Lit(), all / 2 - 200);
}

TEST_F(TextTest, CanvasGroupAlphaAndTagColoursReachThePixels) {
    CanvasGroup* group = nullptr;
    UIText* label = MakeLabel("<color=#FF0000>RED</color> <mark=#00FF00>ok</mark>", &group);
    Frames(1);
    EXPECT_GT(PixelsNear(ScreenRectOf("Label"), Rgb(255, 0, 0), 40), 300);
    EXPECT_GT(PixelsNear(ScreenRectOf("Label"), Rgb(0, 255, 0), 40), 300) << "the mark's box";
    group->alpha = 0;
    Frames(1);
    EXPECT_EQ(Lit(), 0);
    group->alpha = 0.5f;
    Frames(1);
    // Half of 255 over black is about 128, too far from full red to count as near it.
    EXPECT_EQ(PixelsNear(ScreenRectOf("Label"), Rgb(255, 0, 0), 40), 0) << "half alpha is no longer full red";
    EXPECT_GT(PixelsNear(ScreenRectOf("Label"), Rgb(128, 0, 0), 40), 300);
    (void)label;
}

TEST(FontSizes, QuantizeKeepsSmallSizesExactAndBoundsLargeOnes) {
    using Sdl::FontLibrary;
    EXPECT_EQ(FontLibrary::QuantizePixelSize(12.4f), 12);
    EXPECT_EQ(FontLibrary::QuantizePixelSize(32), 32);
    EXPECT_EQ(FontLibrary::QuantizePixelSize(0), FontLibrary::kMinPixelSize);
    EXPECT_EQ(FontLibrary::QuantizePixelSize(-3), FontLibrary::kMinPixelSize);
    // NaN fails every ordered comparison, so it needs its own check beside the zero and negative
    // sizes.
    EXPECT_EQ(FontLibrary::QuantizePixelSize(std::nanf("")), FontLibrary::kMinPixelSize);
    EXPECT_EQ(FontLibrary::QuantizePixelSize(1e9f), FontLibrary::kMaxPixelSize);
    // Above 32 a growing text goes through few sizes, so few atlases.
    int sizes = 0, last = 0;
    // The loop tries 254 sizes. Each result may be at most 5% off, such as 5 pixels at 100, yet
    // the result may change fewer than 25 times.
    for (float px = 33; px < 160; px += 0.5f) {
        const int q = FontLibrary::QuantizePixelSize(px);
        EXPECT_LE(std::abs(static_cast<float>(q) - px), px * 0.05f) << px;
        if (q != last) ++sizes;
        last = q;
    }
    EXPECT_LT(sizes, 25);
}

TEST_F(TextTest, WithoutAFontTextsDrawAsBoxesAndMeasureWithFixedMetrics) {
    // A second library with no font files, on the same renderer; the backend keeps its own.
    Sdl::FontLibrary none(backend->Renderer(), Sdl::FontFiles{});
    EXPECT_FALSE(none.HasFont());
    EXPECT_TRUE(Logged("no font found", LogType::Error));
    Sdl::FontMetrics metrics(none);
    // The fixed metrics give half the size as advance and 1.2 times the size as line height: 10
    // and 24 at size 20.
    EXPECT_FLOAT_EQ(metrics.Advance('W', 20, FontStyle::Bold), 10);
    EXPECT_FLOAT_EQ(metrics.LineHeight(20), 24);
    const Sdl::GlyphCell& cell = none.Glyph('A', FontStyle::Normal, 20);
    EXPECT_EQ(cell.page, nullptr);

    // A whole frame drawn with it: the label shows as boxes, nothing fails.
    Sdl::ImageLibrary images(backend->Renderer());
    Sdl::FrameDrawer drawer(backend->Renderer(), images, none);
    MakeLabel("Boxes instead of glyphs");
    // This frame is drawn by the backend with its own fonts and brings the scene up to date. The
    // clear below wipes its pixels, so what is counted afterwards comes from the drawer without a
    // font.
    Frames(1);
    SDL_SetRenderDrawColor(backend->Renderer(), 0, 0, 0, 255);
    SDL_RenderClear(backend->Renderer());
    drawer.Draw(960, 540);
    std::vector<Uint32> pixels(960 * 540);
    ASSERT_EQ(
        SDL_RenderReadPixels(backend->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 960 * 4),
        0);
    const long lit =
        std::count_if(pixels.begin(), pixels.end(), [](Uint32 p) { return (p & 0xFFFFFF) != 0; });
    EXPECT_GT(lit, 1000);
    EXPECT_EQ(drawer.LastStats().glyphs, 0);
}

} // namespace
