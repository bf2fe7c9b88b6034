// Input in the window: the key and letterbox tables, and real SDL events (keys, mouse, touch, a
// virtual game controller with hot-plug and rumble) reaching the one input service.
#include <SDL.h>

#include <atomic>

#include "Scenes.h"
#include "SdlTest.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/SdlInput.h"

namespace {

using namespace Engine;
using namespace Engine::Sdl;
using Testing::SdlTest;

// Several SDL keys may share one engine key: keypad 7 gives Num7, and both Enter keys give Return.
// A key without an engine counterpart, such as Caps Lock or F13, gives an empty optional, not a
// default key.
TEST(SdlKeyTable, MapsSdlKeysOntoTheEngineKeys) {
    const struct {
        SDL_Keycode sdl;
        std::optional<Key> key;
    } cases[] = {
        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},
        {SDLK_KP_7, Key::Num7},
        {SDLK_F1, Key::F1},
        {SDLK_F11, Key::F11},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_BACKQUOTE, Key::BackQuote},
        {SDLK_CAPSLOCK, std::nullopt},
        {SDLK_F13, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

// SDL's axis range is lopsided, -32768 to 32767, yet both ends must come out as exactly -1 and 1.
// Dividing by 32768 alone would leave the right end at 0.99997. Triggers run from 0 to 1, so a
// slightly negative reading of -5 becomes 0.
TEST(SdlPadTable, AxesScaleToTheEngineRanges) {
    EXPECT_FLOAT_EQ(PadAxisValue(SDL_CONTROLLER_AXIS_LEFTX, -32768), -1);
    EXPECT_FLOAT_EQ(PadAxisValue(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1);
    EXPECT_FLOAT_EQ(PadAxisValue(SDL_CONTROLLER_AXIS_LEFTY, 0), 0);
    EXPECT_FLOAT_EQ(PadAxisValue(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), 1);
    EXPECT_FLOAT_EQ(PadAxisValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -5), 0);
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_A), PadButton::A);
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_LEFT), PadButton::DPadLeft);
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_PADDLE1), std::nullopt);
    // SDL numbers the buttons left 1, middle 2, right 3, while the engine's right button is 1, so
    // subtracting one from SDL's number would be wrong.
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(MouseButtonFromSdl(SDL_BUTTON_X1), std::nullopt);
}

// The frame is the largest centred rectangle of the wanted aspect, in whole pixels. For 1280 x
// 1024, 1280 / (16/9) is 720 high, leaving (1024 - 720) / 2 = 152 below and above. For 1000 x 400,
// the width 711.1 is cut to 711 and the left bar 144.5 to 144. NaN needs its own case because
// every ordered comparison with it is false.
TEST(Letterbox, FitsTheGamesAspectWithBars) {
    const struct {
        int w, h;
        float aspect;
        PixelRect frame;
    } cases[] = {
        {1280, 720, 16.0f / 9, {0, 0, 1280, 720}},    // exact
        {1280, 1024, 16.0f / 9, {0, 152, 1280, 720}}, // bars above and below
        {1000, 400, 16.0f / 9, {144, 0, 711, 400}},   // bars left and right
        {800, 600, 0, {0, 0, 800, 600}},              // no aspect: fill
        {0, 0, 16.0f / 9, {0, 0, 1, 1}},              // minimised: still a pixel
        {640, 480, std::nanf(""), {0, 0, 640, 480}},  // nonsense aspect: fill
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitAspect(c.w, c.h, c.aspect), c.frame) << c.w << "x" << c.h;
}

// The window point is scaled to output pixels first, then taken relative to the frame, and y is
// turned over: 152 + 720 - 10 = 862. Points in the bars are not clamped. At density 2, y = 436
// becomes 872, the frame's bottom edge, hence 0.
TEST(Letterbox, WindowPointsBecomeBottomLeftScreenPixels) {
    const PixelRect frame{0, 152, 1280, 720};
    EXPECT_EQ(WindowToScreen(0, 152, frame, 1), (Vec3{0, 720, 0}));
    EXPECT_EQ(WindowToScreen(100, 872, frame, 1), (Vec3{100, 0, 0}));
    EXPECT_EQ(WindowToScreen(10, 10, frame, 1).y, 862); // in the top bar: above the frame
    // A high-density display: two output pixels per window coordinate.
    EXPECT_EQ(WindowToScreen(50, 436, frame, 2), (Vec3{100, 0, 0}));
}

// The helpers fill in SDL events and queue them; nothing reaches the input service until the next
// Frames call, so events pushed between two calls land in the same frame.
class SdlInputTest : public SdlTest {
  protected:
    // SDL copies the event, so passing the local one is fine. It returns 1 when queued, 0 when a
    // filter drops it and a negative number on error. The assertion leaves only this helper, not
    // the calling test.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event MouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Touch positions are fractions of the window from 0 to 1 with y running down, unlike the
    // mouse helper's whole window coordinates.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(SdlInputTest, KeysDriveActionsThroughTheBindingTable) {
    Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
    Frames(1);
    EXPECT_TRUE(TheInput().ButtonDown(InputAction::FIRE));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, 1)); // auto-repeat is not another press
    Frames(1);
    EXPECT_FALSE(TheInput().ButtonDown(InputAction::FIRE));
    EXPECT_TRUE(TheInput().Button(InputAction::FIRE));
    // A release and another key's press share one frame here, and neither may hide the other.
    Push(KeyEvent(SDL_KEYUP, SDLK_RETURN));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_a));
    Frames(1);
    EXPECT_TRUE(TheInput().ButtonUp(InputAction::FIRE));
    EXPECT_TRUE(TheInput().Button(InputAction::LEFT));
    // Losing the focus lets go of everything: the key's release will go to another window.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frames(1);
    EXPECT_FALSE(TheInput().Button(InputAction::LEFT));
}

TEST_F(SdlInputTest, MouseClicksReachAButtonWithTheYAxisFlipped) {
    SdlScenes::MainCamera(Color::Black());
    GameObject* canvas = SdlScenes::MakeCanvas("Canvas", 0);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // The button sits off centre so that its mirror image across the middle misses it; a centred
    // one would be hit even with y unflipped.
    GameObject* o = SdlScenes::Rectangle(canvas, "Button", {0, 300}, {400, 160}); // above the middle
    o->AddComponent<UIImage>();
    int clicks = 0;
    o->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    const Rect r = UI::ScreenRect(*o);
    const int x = static_cast<int>(r.x + r.width / 2);
    const int windowY = 540 - static_cast<int>(r.y + r.height / 2); // window y runs down
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, x, windowY));
    Frames(1);
    // The expectation is rebuilt from the whole-number windowY, so the rounding made when choosing
    // the point cannot cause a mismatch.
    EXPECT_EQ(TheInput().MousePosition(),
              (Vec3{static_cast<float>(x), static_cast<float>(540 - windowY), 0}));
    Push(MouseButton(SDL_MOUSEBUTTONUP, x, windowY));
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // The mirror point (where the y axis would land unflipped) is not the button.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, x, 540 - windowY));
    Frames(1);
    Push(MouseButton(SDL_MOUSEBUTTONUP, x, 540 - windowY));
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
    Frames(2); // the display's own pointer enters the window first; let that pass
    Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    Frames(1);
    EXPECT_TRUE(TheInput().MouseButtonDown(0));
    // 0.25 x 960 = 240 and 0.5 x 540 = 270. The half-way height reads the same from top or bottom,
    // so this step does not test the flip; the lift at the end does.
    EXPECT_EQ(TheInput().MousePosition(), (Vec3{240, 270, 0}));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Push(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    Frames(1);
    EXPECT_EQ(TheInput().MousePosition(), (Vec3{240, 270, 0}));
    Push(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    Frames(1);
    EXPECT_TRUE(TheInput().MouseButton(0)) << "another finger lifting does not release the pointer";
    // The lift carries its own position, which moves the pointer too: 0.5 x 960 = 480, and y = 0
    // is the top edge, 540 in screen pixels.
    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.0f));
    Frames(1);
    EXPECT_TRUE(TheInput().MouseButtonUp(0));
    EXPECT_EQ(TheInput().MousePosition(), (Vec3{480, 540, 0}));
}

// SDL takes a plain function pointer, so the values go to globals. The start value -1 lies outside
// Uint16's range and shows that no rumble has arrived; atomics allow the call to come from another
// thread.
std::atomic<int> rumbleLow{-1}, rumbleHigh{-1};
int Rumble(void*, Uint16 low, Uint16 high) {
    rumbleLow = low;
    rumbleHigh = high;
    return 0;
}

TEST_F(SdlInputTest, AVirtualControllerPlugsInPressesRumblesAndUnplugs) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    desc.Rumble = &Rumble;
    // The result is a device index, needed again to detach, and differs in kind from the instance
    // id used for the open stick.
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    std::vector<ControllerInfo> connected, disconnected;
    // Subscribing comes before the first frame after attaching, since that is when the back end
    // can announce the pad.
    TheInput().ControllerConnected.Subscribe([&](const ControllerInfo& c) { connected.push_back(c); });
    TheInput().ControllerDisconnected.Subscribe([&](const ControllerInfo& c) { disconnected.push_back(c); });
    Frames(2);
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].name, "Test Pad");
    EXPECT_EQ(backend->Input().OpenControllerCount(), 1);

    // SDL finds a stick by instance id only while it is open, so this relies on the back end
    // having opened the pad in the frames above.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(connected[0].id);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Frames(1);
    EXPECT_TRUE(TheInput().ButtonDown(InputAction::FIRE));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frames(1);
    EXPECT_TRUE(TheInput().Button(InputAction::LEFT));

    // Motor 0 is the low-frequency one and motor 1 the high. Setting the second must keep the
    // first: 0.5 x 65535 = 32767.5, hence the tolerance for rounding, and 1.0 gives 65535.
    TheInput().Vibrate(0, 0.5f, 2);
    TheInput().Vibrate(1, 1.0f, 2);
    Frames(1);
    EXPECT_NEAR(rumbleLow.load(), 32768, 2);
    EXPECT_EQ(rumbleHigh.load(), 65535);

    // The pad is detached with A still pressed and the stick still left, so no release event from
    // the test can account for the actions ending.
    SDL_JoystickDetachVirtual(device);
    Frames(2);
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0].id, connected[0].id);
    EXPECT_FALSE(TheInput().Button(InputAction::FIRE)) << "what the pad held is let go";
    EXPECT_EQ(backend->Input().OpenControllerCount(), 0);
}

} // namespace
