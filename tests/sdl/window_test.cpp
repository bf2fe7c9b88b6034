// The game in a window: the title and the first scene drawn with the real font and renderer,
// checked by pixels (never by exact images), the screenshot file, and the same input script
// giving the same game state here and headless.
#include <SDL_image.h>

#include <filesystem>

#include "Scenes.h"
#include "SdlTest.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Screen.h"

namespace {

using namespace Engine;
using Testing::SdlTest;

class WindowTest : public SdlTest {};

TEST_F(WindowTest, TitleLabelsAreDrawnInsideTheirRectangles) {
    SdlScenes::Register();
    LoadAndWait("Title");
    KeepShot("title");
    ASSERT_EQ(Frame().width, 960);
    ASSERT_EQ(Frame().height, 540);

    // Not blank: the camera's colour fills what the panel and labels leave.
    const Rect whole{0, 0, 960, 540};
    const std::uint32_t background = Rgb(SdlScenes::kTitleBackground);
    EXPECT_GT(PixelsNear({0, 0, 30, 30}, background, 12), 800) << "the corner shows the camera's background";
    EXPECT_GT(PixelsDiffering(whole, background), 960 * 540 / 10);

    // Each label's own pixels: what changes when that label alone is switched off. They lie inside
    // its rectangle, and they are text (some of the box, not all of it).
    const std::vector<std::uint32_t> with = Frame().pixels;
    for (const char* name : SdlScenes::kTitleLabels) {
        const Rect r = ScreenRectOf(name);
        ASSERT_GT(r.width, 0) << name;
        auto* text = GameObject::Find(name)->GetComponent<UIText>();
        text->SetEnabled(false);
        Frames(1);
        int inside = 0, outside = 0;
        for (int y = 0; y < 540; ++y)
            for (int x = 0; x < 960; ++x) {
                const std::size_t i = static_cast<std::size_t>(539 - y) * 960 + static_cast<std::size_t>(x);
                if (Distance(with[i], Frame().pixels[i]) <= 24) continue;
                (r.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) ? inside
                                                                                          : outside)++;
            }
        text->SetEnabled(true);
        const float scale = r.width / UI::RectSize(*GameObject::Find(name)).x;
        const float box = text->textBounds().size.x * text->textBounds().size.y * scale * scale;
        EXPECT_GT(inside, static_cast<int>(box * 0.05f)) << name << " drew too few pixels";
        EXPECT_LT(inside, static_cast<int>(box * 0.8f)) << name << " is a block, not text";
        EXPECT_EQ(outside, 0) << name << " drew outside its rectangle";
    }
    Frames(1);
    // The title's colour reaches the screen, and the prompt's tag colour too.
    EXPECT_GT(PixelsNear(ScreenRectOf("TitleLabel"), Rgb(255, 217, 77), 60), 200);
    EXPECT_GT(PixelsNear(ScreenRectOf("PromptLabel"), Rgb(0x7F, 0xD0, 0xFF), 60), 30);
}

TEST_F(WindowTest, ScriptedPlayerReachesTheRinkAndTheScreenshotShowsIt) {
    SdlScenes::Register();
    LoadAndWait("Title");
    Engine::InputScript script;
    script.Press(Engine::ScriptTime::Frame(10), InputAction::FIRE);
    backend->LoadInputScript(script);
    Frames(9);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Title");
    for (int i = 0; i < 200 && Scenes::ActiveSceneName() != "Rink"; ++i)
        Frames(1);
    ASSERT_EQ(Scenes::ActiveSceneName(), "Rink");
    Frames(5);
    KeepShot("rink");

    // Cards stand in for the missing skater images, each with its object's label.
    EXPECT_GE(backend->Drawer().LastStats().cards, 100);
    EXPECT_GT(backend->Drawer().LastStats().glyphs, 300);
    EXPECT_GT(backend->Drawer().LastStats().particles, 0);
    EXPECT_TRUE(Logged("no file for 'Rink/Jammer'", LogType::Warning));

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("skatefable-rink-" + std::to_string(::getpid()) + ".png");
    std::string why;
    ASSERT_TRUE(backend->SaveScreenshot(file, &why)) << why;
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 960);
    EXPECT_EQ(png->h, 540);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(png);
    ASSERT_NE(argb, nullptr);
    // The file holds the frame that was drawn: compare a sparse sample of pixels.
    int same = 0, total = 0;
    for (int y = 0; y < argb->h; y += 17)
        for (int x = 0; x < argb->w; x += 13, ++total)
            if (Distance(static_cast<std::uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x],
                         Frame().pixels[static_cast<std::size_t>(y) * 960 + static_cast<std::size_t>(x)]) <=
                3)
                ++same;
    SDL_FreeSurface(argb);
    std::filesystem::remove(file);
    EXPECT_EQ(same, total);
}

TEST_F(WindowTest, ScreenshotWithoutAFrameOrToABadPathFails) {
    std::string why;
    EXPECT_FALSE(backend->SaveScreenshot("/tmp/never.png", &why));
    EXPECT_NE(why.find("no frame"), std::string::npos) << why;
    Frames(1);
    EXPECT_FALSE(backend->SaveScreenshot("/nonexistent-folder/shot.png", &why));
    EXPECT_NE(why.find("could not be written"), std::string::npos) << why;
}

// A game state that input drives: presses counted, a position moved by held directions, button
// clicks counted (the pointer must find the button on the same screen), the scene switched.
class Tally : public Component {
  public:
    int fires = 0, clicks = 0, cancels = 0;
    float x = 0;

  protected:
    void Update() override {
        InputService& in = TheInput();
        if (in.ButtonDown(InputAction::FIRE)) ++fires;
        if (in.ButtonDown(InputAction::CANCEL)) ++cancels;
        if (in.Button(InputAction::RIGHT)) x += 1;
        if (in.Button(InputAction::LEFT)) x -= 0.5f;
    }
};

struct GameState {
    int fires, clicks, cancels;
    float x;
    std::string scene;
    int frame;
    friend bool operator==(const GameState&, const GameState&) = default;
};

Engine::InputScript ReplayScript() {
    using Engine::ScriptTime;
    Engine::InputScript s;
    s.Press(ScriptTime::Frame(5), InputAction::FIRE)
        .Hold(ScriptTime::Frame(3), InputAction::RIGHT, 0.25)
        .PressKey(ScriptTime::Frame(20), Key::Space)
        .Click(ScriptTime::Frame(25), {480, 270, 0})
        .Hold(ScriptTime::Seconds(0.6), InputAction::LEFT, 0.1)
        .PressPad(ScriptTime::Frame(50), PadButton::B, 7)
        .Press(ScriptTime::Frame(60), InputAction::CANCEL);
    return s;
}

void BuildReplayScene() {
    SdlScenes::MainCamera(Color::Black());
    GameObject* canvas = SdlScenes::MakeCanvas("Canvas", 0);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* tally = GameObject::Create("Tally")->AddComponent<Tally>();
    GameObject* button = SdlScenes::Rectangle(canvas, "Button", {0, 0}, {300, 120});
    button->AddComponent<UIImage>();
    Ref<Tally> handle = tally;
    button->AddComponent<Button>()->onClick.AddListener([handle] {
        if (Tally* t = handle.Get()) ++t->clicks;
    });
}

GameState RunReplay(Backend& backend, Engine::InputScriptPlayer& player) {
    Scenes::Register("Replay", BuildReplayScene);
    Scenes::LoadScene("Replay");
    Loop loop(backend);
    player.Load(ReplayScript());
    for (int i = 0; i < 90; ++i)
        loop.RunFrame();
    auto* t = GameObject::Find("Tally")->GetComponent<Tally>();
    return {t->fires, t->clicks, t->cancels, t->x, Scenes::ActiveSceneName(), Time::frameCount()};
}

TEST_F(WindowTest, TheSameScriptGivesTheSameStateInBothBackEnds) {
    const GameState windowed = RunReplay(*backend, backend->Script());
    const int w = Screen::width(), h = Screen::height();

    loop.reset();
    backend.reset();
    ResetEngine();
    Screen::SetSize(w, h); // the same screen, so the click lands on the same button
    Headless::HeadlessBackend headless;
    const GameState scripted = RunReplay(headless, headless.Script());

    EXPECT_EQ(windowed, scripted);
    EXPECT_EQ(scripted.fires, 2);
    EXPECT_EQ(scripted.clicks, 1);
    EXPECT_EQ(scripted.cancels, 2);
    EXPECT_GT(scripted.x, 5);
}

} // namespace
