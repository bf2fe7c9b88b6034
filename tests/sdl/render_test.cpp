// Drawing the render models: images from the data folder (sizes registered, flips, grey copies),
// cards for missing or unsafe ids, cameras and the live virtual camera, letterboxing, particles,
// highlights and the black-and-white weight. Checked by pixels at known places.
#include <fstream>
#include <optional>

#include "ImageFolder.h"
#include "Scenes.h"
#include "SdlTest.h"
#include "engine/render/Images.h"
#include "engine/render/Screen.h"

namespace {

using namespace Engine;
using Testing::SdlTest;

// A data folder with one image: images/Test/Duo.png, 40 x 20, red on its left half, blue on its right.
class RenderTest : public SdlTest {
  protected:
    // Written before the window opens, because the scan at open is what registers the 40 x 20 size
    // that Images::Find reports.
    void BeforeOpen() override {
        images_.emplace("render");
        images_->Write("Test/Duo", 40, 20, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; });
    }
    // The base teardown runs first, so the image folder object is still there while the engine and
    // window shut down.
    void TearDown() override {
        SdlTest::TearDown();
        images_.reset();
    }
    // A camera 10 units high over 540 pixels: 54 pixels a unit, the origin at the frame's centre.
    Camera* MakeCamera(Color background = Color::Black()) {
        return SdlScenes::MainCamera(background)->GetComponent<Camera>();
    }
    // Leaves the scale to the caller. At 100 pixels a unit the 40 x 20 image is only 0.4 x 0.2
    // units, so a scale of 10 makes it 4 x 2. Nothing shows until the next Frames call.
    SpriteRenderer* MakeSprite(const char* name, const char* image, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = at;
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = image;
        return s;
    }
    // Fractions are cut off, not rounded, and y counts upwards from the bottom of the frame.
    std::uint32_t At(float x, float y) const {
        return Frame().AtScreen(static_cast<int>(x), static_cast<int>(y));
    }
    std::optional<Testing::ImageFolder> images_;
};

TEST_F(RenderTest, ImagesAreLoadedSizedFlippedAndGreyed) {
    const auto info = Images::Find("Test/Duo");
    ASSERT_TRUE(info) << "the scan at open registers the size";
    EXPECT_EQ(info->pixelWidth, 40);
    EXPECT_EQ(info->pixelHeight, 20);

    MakeCamera();
    SpriteRenderer* s = MakeSprite("Duo", "Test/Duo", {0, 0, 0});
    s->transform().localScale = {10, 10, 1}; // 4 x 2 units: 216 x 108 pixels
    Frames(1);
    // The sprite spans x 372 to 588, so 430 falls in its left half, 530 in its right half and 630
    // past its edge.
    EXPECT_LT(Distance(At(480 - 50, 270), Rgb(255, 0, 0)), 30);
    EXPECT_LT(Distance(At(480 + 50, 270), Rgb(0, 0, 255)), 30);
    EXPECT_LT(Distance(At(480 + 150, 270), Rgb(0, 0, 0)), 30) << "nothing beyond the sprite's 2 units";

    s->flipX = true;
    Frames(1);
    EXPECT_LT(Distance(At(480 - 50, 270), Rgb(0, 0, 255)), 30);

    GameObject::Create("Flashback")->AddComponent<BlackAndWhiteEffect>()->SetWeight(1);
    Frames(1);
    // The flip is still on, so this point would be pure blue without the effect. Equal red and
    // blue channels prove the grey, and the second check rules out a pixel that is equal only
    // because it is black.
    const std::uint32_t p = At(480 - 50, 270);
    EXPECT_LT(std::abs(Channel(p, 16) - Channel(p, 0)), 8) << "fully grey: red and blue alike";
    EXPECT_GT(Channel(p, 16), 5) << "grey, not black";
}

TEST_F(RenderTest, MissingAndUnsafeImagesDrawAsLabelledCardsWithOneWarningEach) {
    MakeCamera();
    SpriteRenderer* missing = MakeSprite("Ghost", "Nowhere/Ghost", {-3, 0, 0});
    missing->transform().localScale = {2, 2, 1};
    SpriteRenderer* unsafe = MakeSprite("Sneaky", "../../etc/passwd", {3, 0, 0});
    unsafe->transform().localScale = {2, 2, 1};
    // Three frames rather than one, so that a warning repeated on each draw would be counted three
    // times below.
    Frames(3);
    EXPECT_EQ(backend->Drawer().LastStats().cards, 2);
    // The cards fill their 2 x 2 units (108 pixels) around their centres, not black.
    EXPECT_GT(PixelsDiffering({480 - 3 * 54 - 40, 270 - 40, 80, 80}, Rgb(0, 0, 0)), 80 * 80 * 3 / 4);
    // The 80 x 80 window lies well inside the 108 pixel card. Asking for three quarters of it,
    // 4800 of 6400 pixels, leaves room for dark parts such as the label.
    EXPECT_GT(PixelsDiffering({480 + 3 * 54 - 40, 270 - 40, 80, 80}, Rgb(0, 0, 0)), 80 * 80 * 3 / 4);
    int warnings = 0;
    for (auto& e : logs)
        if (e.type == LogType::Warning && e.message.find("Nowhere/Ghost") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Logged("not a safe image id", LogType::Warning));
}

TEST_F(RenderTest, TheCameraAndTheLiveVirtualCameraDecideWhatIsSeen) {
    Camera* camera = MakeCamera({0, 0.5f, 0, 1});
    // The camera sees 480 / 54, about 8.9 units, to each side. The sprite's left edge is at 18, so
    // the first frame must be plain background; green 0.5 becomes 128.
    SpriteRenderer* s = MakeSprite("Target", "Test/Duo", {20, 0, 0});
    s->transform().localScale = {10, 10, 1};
    Frames(1);
    EXPECT_EQ(PixelsDiffering({0, 0, 960, 540}, Rgb(0, 128, 0), 20), 0) << "out of view: only the background";

    // The brain joins only after the first frame has shown the camera's own view. With no blend
    // time the change to the virtual camera is a cut, so two frames are enough.
    camera->gameObject().AddComponent<CameraBrain>()->defaultBlend = 0;
    GameObject* shot = GameObject::Create("Shot");
    auto* vcam = shot->AddComponent<VirtualCamera>();
    vcam->follow = &s->gameObject();
    vcam->lens.orthographicSize = 2.5f; // twice as close: 108 pixels a unit
    Frames(2);
    // At 108 pixels a unit the 4 unit sprite is 432 pixels wide, x 264 to 696. So 380 is red, 580
    // is blue and 780 is background again.
    EXPECT_LT(Distance(At(480 - 100, 270), Rgb(255, 0, 0)), 30) << "the followed sprite is in the middle";
    EXPECT_LT(Distance(At(480 + 100, 270), Rgb(0, 0, 255)), 30);
    EXPECT_LT(Distance(At(480 + 300, 270), Rgb(0, 128, 0)), 20) << "2 units at the closer lens";
}

TEST_F(RenderTest, EachCameraClearsAndDrawsItsOwnViewport) {
    Camera* left = MakeCamera({1, 0, 0, 1});
    left->rect = {0, 0, 0.5f, 1};
    GameObject* o = GameObject::Create("Right Camera");
    o->transform().localPosition = {0, 0, -10};
    auto* right = o->AddComponent<Camera>();
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    right->backgroundColor = {0, 0, 1, 1};
    Frames(1);
    // Whichever camera draws second, clearing more than its own half would wipe out the other's
    // colour, so both halves are checked. Ten pixels of slack are allowed in each.
    EXPECT_GT(PixelsNear({0, 0, 480, 540}, Rgb(255, 0, 0), 10), 480 * 540 - 10);
    EXPECT_GT(PixelsNear({480, 0, 480, 540}, Rgb(0, 0, 255), 10), 480 * 540 - 10);
}

TEST_F(RenderTest, ParticlesBurstWhilePlayingAndHighlightsOutlineTheirObject) {
    MakeCamera();
    SpriteRenderer* s = MakeSprite("Figure", "Test/Duo", {0, 0, 0});
    s->transform().localScale = {5, 5, 1}; // 2 x 1 units: 108 x 54 pixels
    auto* highlight = s->gameObject().AddComponent<HighlightEffect>();
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleEffect>();
    sparks->gameObject().transform().localPosition = {-6, 0, 0};
    sparks->startColor = {1, 1, 0, 1};
    Frames(10);
    EXPECT_GT(backend->Drawer().LastStats().particles, 0);
    // The sparks sit at x 156, so this window ends at 216, far from the figure, which starts at
    // 426.
    EXPECT_GT(PixelsNear({480 - 6 * 54 - 60, 270 - 60, 120, 120}, Rgb(255, 255, 0), 80), 10);
    // No glow yet: just outside the sprite is black.
    const Rect rim{480 - 54 - 8, 270 - 27 - 8, 108 + 16, 6};
    // The rim is a strip 6 pixels high, from y 235 to 241, and the sprite begins at 243. Only a
    // glow reaching past the sprite's edge can light it.
    EXPECT_EQ(PixelsDiffering(rim, Rgb(0, 0, 0), 30), 0);
    highlight->glowAmount = 1;
    Frames(1);
    EXPECT_GT(PixelsDiffering(rim, Rgb(0, 0, 0), 30), 100);

    // Stopping with true must also remove the particles already alive, since the count has to be
    // zero after a single frame.
    sparks->Stop(true);
    Frames(1);
    EXPECT_EQ(backend->Drawer().LastStats().particles, 0);
}

class LetterboxTest : public RenderTest {
  protected:
    Sdl::WindowSettings Settings() const override {
        auto s = RenderTest::Settings();
        s.width = 960;
        s.height = 720; // 4:3 window, 16:9 game: bars above and below
        return s;
    }
};

TEST_F(LetterboxTest, TheFrameKeepsTheGamesAspectAndTheBarsStayBlack) {
    // A 16:9 game 960 wide is 540 high; the 180 rows left over are split into two bars of 90.
    EXPECT_EQ(backend->FramePixels(), (Sdl::PixelRect{0, 90, 960, 540}));
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::height(), 540);
    MakeCamera({1, 1, 1, 1});
    Frames(1);
    EXPECT_EQ(Frame().height, 540);
    EXPECT_GT(PixelsNear({0, 0, 960, 540}, Rgb(255, 255, 255), 5), 960 * 540 - 10);
    // The window's own pixels: read the whole output, bars included.
    std::vector<Uint32> window(960 * 720);
    // SDL reads the current viewport when it is given no rectangle, so the viewport is first reset
    // to the whole output; otherwise the bars could be left out.
    SDL_RenderSetViewport(backend->Renderer(), nullptr);
    ASSERT_EQ(
        SDL_RenderReadPixels(backend->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, window.data(), 960 * 4),
        0);
    // The game covers rows 90 to 629, so rows 10 and 700 are in the bars. The mask drops alpha,
    // which does not matter here.
    EXPECT_EQ(window[10 * 960 + 10] & 0xFFFFFF, 0u) << "top bar";
    EXPECT_EQ(window[700 * 960 + 10] & 0xFFFFFF, 0u) << "bottom bar";
}

} // namespace
