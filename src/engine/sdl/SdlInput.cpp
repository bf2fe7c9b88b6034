/*
 * Translates SDL events into calls on the input service and sends the service's motor levels back
 * to the controllers. The free functions map SDL codes to engine values and return nothing for
 * codes the engine has no name for; Handle uses them and drops such input while still reporting
 * the event as consumed. Mouse and touch share one pointer, converted through the frame given to
 * SetFrame, which therefore has to be kept current as the window changes. Open controllers are
 * keyed by SDL instance id, and PumpRumble has to be called regularly for a long rumble to keep
 * running.
 */
#include "engine/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/input/Input.h"

namespace Engine::Sdl {
namespace {

// SDL ends a rumble after the duration it was given; a running one is sent again well before.
constexpr Uint32 kRumbleMillis = 1000;
// Half the rumble's duration, which leaves about 500 ms of slack for a late PumpRumble call before
// the motors would stop.
constexpr Uint32 kRumbleRefreshMillis = 500;

// Relies on the engine's letters, digits and function keys each being consecutive in Key, in SDL's
// order: SDLK_c is SDLK_a + 2 and so gives Key::A + 2.
Key Offset(Key first, int by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

} // namespace

// Works on keycodes, not scancodes, so the result follows the user's keyboard layout. Keypad
// digits, Enter, minus, period and divide fold into their main-keyboard keys.
std::optional<Key> KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Offset(Key::A, k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Offset(Key::Num0, k - SDLK_0);
    // SDL places keypad 0 after keypad 9, so this range starts at 1 and the zero has its own case
    // below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Offset(Key::Num1, k - SDLK_KP_1);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Offset(Key::F1, k - SDLK_F1);
    switch (k) {
    case SDLK_KP_0:
        return Key::Num0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftCtrl;
    case SDLK_RCTRL:
        return Key::RightCtrl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return Key::Minus;
    case SDLK_EQUALS:
        return Key::Equals;
    case SDLK_LEFTBRACKET:
        return Key::LeftBracket;
    case SDLK_RIGHTBRACKET:
        return Key::RightBracket;
    case SDLK_SEMICOLON:
        return Key::Semicolon;
    case SDLK_QUOTE:
        return Key::Quote;
    case SDLK_COMMA:
        return Key::Comma;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD:
        return Key::Period;
    case SDLK_SLASH:
    case SDLK_KP_DIVIDE:
        return Key::Slash;
    case SDLK_BACKSLASH:
        return Key::Backslash;
    case SDLK_BACKQUOTE:
        return Key::BackQuote;
    default:
        return std::nullopt;
    }
}

// The mapping is spelled out case by case, so the order of PadButton need not match SDL's.
std::optional<PadButton> PadButtonFromSdl(SDL_GameControllerButton b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DPadRight;
    default:
        return std::nullopt; // paddles, touchpad, misc: not in the game's pad
    }
}

// SDL reports the triggers as axes, not as buttons, so they are mapped here.
std::optional<PadAxis> PadAxisFromSdl(SDL_GameControllerAxis a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return PadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return PadAxis::TriggerRight;
    default:
        return std::nullopt;
    }
}

// Triggers report 0 to 32767 and rest at 0, so they get a range without a negative half.
float PadAxisValue(SDL_GameControllerAxis axis, Sint16 raw) {
    const float v = static_cast<float>(raw);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::clamp(v / 32767.0f, 0.0f, 1.0f);
    // Sint16 reaches one step further below zero than above, so each side has its own divisor:
    // -32768 gives exactly -1, 32767 exactly 1, and -16384 gives -0.5.
    return std::clamp(v < 0 ? v / 32768.0f : v / 32767.0f, -1.0f, 1.0f);
}

// SDL counts left, middle, right, so secondary and middle change places here. Extra side buttons
// give no value.
std::optional<int> MouseButtonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return std::nullopt;
    }
}

// The four Nintendo types share one name. The results are string literals, so callers may keep the
// pointers.
const char* ControllerTypeName(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
        return "Xbox 360";
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return "Xbox One";
    case SDL_CONTROLLER_TYPE_PS3:
        return "PS3";
    case SDL_CONTROLLER_TYPE_PS4:
        return "PS4";
    case SDL_CONTROLLER_TYPE_PS5:
        return "PS5";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return "Switch";
    case SDL_CONTROLLER_TYPE_VIRTUAL:
        return "Virtual";
    case SDL_CONTROLLER_TYPE_AMAZON_LUNA:
        return "Luna";
    case SDL_CONTROLLER_TYPE_GOOGLE_STADIA:
        return "Stadia";
    case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD:
        return "Shield";
    default:
        return "Unknown";
    }
}

// Only a reference is kept, so the input service has to outlive this object.
SdlInput::SdlInput(InputService& input) : input_(input) {}

// Has to run while SDL's controller subsystem is still up, since shutting that down closes the
// controllers itself. The input service is not told of any disconnection here.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

// Joysticks for which SDL has no controller mapping are skipped.
void SdlInput::OpenPresentControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenController(i);
}

// The window size is used to scale touch positions; the lower bound of 1 keeps it positive if a
// zero size is passed in.
void SdlInput::SetFrame(const PixelRect& frame, float pixelScale, int windowW, int windowH) {
    frame_ = frame;
    pixelScale_ = pixelScale;
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
}

Vec3 SdlInput::ToScreen(float windowX, float windowY) const {
    return WindowToScreen(windowX, windowY, frame_, pixelScale_);
}

// A device index shifts as controllers come and go, so the instance id, which stays fixed while a
// pad is connected, is the key. A negative id means SDL no longer knows the device.
void SdlInput::OpenController(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || pads_.contains(id)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("input: a game controller could not be opened (") + SDL_GetError() + ")");
        return;
    }
    pads_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    input_.ConnectController({name ? name : "Controller", static_cast<int>(id),
                              ControllerTypeName(SDL_GameControllerGetType(pad))});
    // If the motors are running, the zeros differ from the current levels, so the next PumpRumble
    // sends to all pads, including this one.
    sentLow_ = sentHigh_ = 0; // the new pad has not been told the current levels
}

// An id that is not in the map, such as a pad that failed to open, is ignored, so the service
// hears only of controllers it was told about.
void SdlInput::CloseController(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    input_.DisconnectController(static_cast<int>(id));
}

// Returns true for each input event type listed, even when the key, button or axis has no engine
// counterpart; false leaves the event to the caller.
bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) return true; // auto-repeat is not a new press
        if (auto key = KeyFromSdl(e.key.keysym.sym)) input_.SetKey(*key, e.type == SDL_KEYDOWN);
        return true;
    case SDL_MOUSEMOTION:
        // SDL also synthesizes mouse events from touches; handling both would apply each touch
        // twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true; // touch is handled as touch
        input_.SetPointer(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        // The pointer moves before the button changes, so a click counts at the place where it
        // happened.
        input_.SetPointer(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        if (auto b = MouseButtonFromSdl(e.button.button))
            input_.SetMouseButton(*b, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger down is the pointer until it lifts; others are ignored (no multi-touch
        // gestures in the game).
        if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
        // Also drops a finger still down after ReleaseAll: its motion and lift are ignored, and
        // only a new touch takes the pointer.
        if (!finger_ || *finger_ != e.tfinger.fingerId) return true;
        // SDL gives touch positions as fractions of the window, so 0.5 in a window 1280 wide
        // becomes 640, the same units as mouse events.
        input_.SetPointer(
            ToScreen(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_)));
        if (e.type == SDL_FINGERDOWN) input_.SetMouseButton(0, true);
        if (e.type == SDL_FINGERUP) {
            input_.SetMouseButton(0, false);
            // Cleared last, so the next finger to go down can become the pointer.
            finger_.reset();
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For an added event, which is a device index; for removed, button and axis events it is
        // the instance id.
        OpenController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto b = PadButtonFromSdl(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
            input_.SetPadButton(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        // The SDL axis is passed on to PadAxisValue as well, because triggers and sticks scale
        // differently.
        if (auto a = PadAxisFromSdl(axis))
            input_.SetPadAxis(e.caxis.which, *a, PadAxisValue(axis, e.caxis.value));
        return true;
    }
    default:
        return false;
    }
}

void SdlInput::PumpRumble() {
    (void)input_.TakePendingVibrations(); // the levels below already include them
    // Maps 0..1 onto the full 16-bit range SDL expects, so 0.5 becomes 32768; clamping first keeps
    // the cast from wrapping.
    const auto level = [](float v) {
        return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
    };
    const Uint16 low = level(input_.MotorLevel(0));
    const Uint16 high = level(input_.MotorLevel(1));
    const Uint32 now = SDL_GetTicks();
    const bool changed = low != sentLow_ || high != sentHigh_;
    // Steady levels are sent again only while a motor runs: a rumble sent at tick 2000 is repeated
    // from 2500, before it would end at 3000. The unsigned subtraction stays right when the tick
    // counter wraps. A drop to zero counts as a change, so it is sent at once and stops the
    // motors.
    const bool refresh = (low || high) && now - sentAt_ >= kRumbleRefreshMillis;
    if (!changed && !refresh) return;
    for (auto& [id, pad] : pads_)
        SDL_GameControllerRumble(pad, low, high, kRumbleMillis);
    // Recorded after the loop for all pads together, which is why OpenController resets these
    // levels when a pad joins.
    sentLow_ = low;
    sentHigh_ = high;
    sentAt_ = now;
}

// The loops run over raw enum values, so Key and PadButton need Count as their last entry for new
// names to be covered.
void SdlInput::ReleaseAll() {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        input_.SetKey(static_cast<Key>(k), false);
    for (int b = 0; b < kMouseButtonCount; ++b)
        input_.SetMouseButton(b, false);
    // The lift of this finger may never be reported, and while it is remembered no other touch
    // could move the pointer.
    finger_.reset();
    for (auto& [id, pad] : pads_)
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
            input_.SetPadButton(static_cast<int>(id), static_cast<PadButton>(b), false);
}

} // namespace Engine::Sdl
