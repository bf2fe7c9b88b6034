// Large pictures drawn turned on the software renderer: SDL 2.26 multiplies a texel coordinate by
// the triangle's doubled fixed-point area in 32 bits, so a wide picture shown big and slightly
// turned (the match's track under a moving camera) read texels far outside the picture and
// crashed the match benchmark after thousands of frames. One frame of such a picture shows it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "ImageFolder.h"
#include "Scenes.h"
#include "SdlTest.h"

namespace {

using namespace Engine;
using Testing::SdlTest;

// images/Test/Wide.png: 2048 x 1024, red on its left half, blue on its right, a green band along
// its top quarter; at the default 100 pixels a unit it is 20.48 x 10.24 units.
class LargePictureTest : public SdlTest {
  protected:
    void BeforeOpen() override {
        images_.emplace("large-picture");
        images_->Write("Test/Wide", kWidth, kHeight, [](int x, int y) {
            return y < kHeight / 4 ? 0xFF00FF00u : (x < kWidth / 2 ? 0xFFFF0000u : 0xFF0000FFu);
        });
    }
    void TearDown() override {
        SdlTest::TearDown();
        images_.reset();
    }

    static constexpr int kWidth = 2048, kHeight = 1024;
    std::optional<Testing::ImageFolder> images_;
};

TEST_F(LargePictureTest, ATurnedPictureShowsItsOwnTexelsWhereverItCoversTheView) {
    struct Case {
        const char* what;
        float scale, degrees; // of the picture, whose centre is the view's
    };
    // The camera shows 54 pixels a unit over 960 x 540.
    const Case cases[] = {
        {"inside the view, turned a little", 0.7f, 8},
        {"inside the view, turned the other way", 0.7f, -3},
        {"past every edge of the view", 3.0f, 5},
        {"far past the view, a tenth of it seen", 12.0f, 30},
    };
    SdlScenes::MainCamera(Color::Black());
    GameObject* o = GameObject::Create("Backdrop");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = "Test/Wide";
    constexpr float kPixelsPerUnit = 54, kUnitsWide = kWidth / 100.0f, kUnitsHigh = kHeight / 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        o->transform().localScale = {c.scale, c.scale, 1};
        o->transform().localEulerAngles = {0, 0, c.degrees};
        Frames(1);
        KeepShot("large-picture-" + std::to_string(&c - cases));
        const float a = c.degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
        const float halfW = kUnitsWide * c.scale * kPixelsPerUnit / 2;
        const float halfH = kUnitsHigh * c.scale * kPixelsPerUnit / 2;
        // SDL maps each corner to a whole texel: a border may sit a texel off, which is several
        // pixels when the picture is shown large.
        const float margin = std::max(3.0f, 1.5f * c.scale * kPixelsPerUnit / 100);
        int checked = 0, wrong = 0;
        // A grid over the view; each point on the picture must show the picture's colour there
        // (off its bands' borders and its edges, where rounding may pick either side).
        for (int y = 10; y < 540; y += 20) {
            for (int x = 10; x < 960; x += 20) {
                const float dx = static_cast<float>(x - 480), dy = static_cast<float>(y - 270);
                const float px = dx * cs + dy * sn, py = -dx * sn + dy * cs; // in the picture's axes
                if (std::fabs(px) > halfW - margin || std::fabs(py) > halfH - margin) continue;
                if (std::fabs(px) < margin || std::fabs(py - halfH / 2) < margin) continue;
                const std::uint32_t want =
                    py > halfH / 2 ? Rgb(0, 255, 0) : (px < 0 ? Rgb(255, 0, 0) : Rgb(0, 0, 255));
                ++checked;
                if (Distance(Frame().AtScreen(x, y), want) > 60) ++wrong;
            }
        }
        EXPECT_GT(checked, 100);
        EXPECT_EQ(wrong, 0) << "of " << checked << " points";
    }
}

} // namespace
