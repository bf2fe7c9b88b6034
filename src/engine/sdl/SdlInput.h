// SDL events into the engine's input service: keys, mouse, touch and game controllers, all through
// the one binding table the headless scripts use; and vibration requests out as controller rumble.
//
//   KeyFromSdl, PadButtonFromSdl, PadAxisFromSdl   the name tables (pure, testable without a window)
//   SdlInput                                       per-event feeding, controller hot-plug, rumble
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/input/InputTypes.h"
#include "engine/sdl/Letterbox.h"

namespace Engine {
class InputService;
}

namespace Engine::Sdl {

std::optional<Key> KeyFromSdl(SDL_Keycode key);
std::optional<PadButton> PadButtonFromSdl(SDL_GameControllerButton button);
std::optional<PadAxis> PadAxisFromSdl(SDL_GameControllerAxis axis);
// -1..1 for sticks, 0..1 for triggers.
float PadAxisValue(SDL_GameControllerAxis axis, Sint16 raw);
// The engine's mouse button (0 primary, 1 secondary, 2 middle) for an SDL one.
std::optional<int> MouseButtonFromSdl(Uint8 button);
// The maker's family as the game names it ("PS4", "Xbox One", ...); "Unknown" when SDL cannot tell.
const char* ControllerTypeName(SDL_GameControllerType type);

class SdlInput {
  public:
    explicit SdlInput(InputService& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Opens the controllers plugged in before the window (SDL also reports them as added events,
    // which are then ignored as already open).
    void OpenPresentControllers();
    // Where the frame is and how many output pixels a window coordinate spans, for pointers.
    void SetFrame(const PixelRect& frame, float pixelScale, int windowW, int windowH);
    // One event; false when it was not an input event.
    bool Handle(const SDL_Event& event);
    // Sends the vibration levels to every open controller when they changed (and refreshes a
    // running rumble before SDL's own timeout ends it).
    void PumpRumble();
    // Lets go of every key and button (the window lost focus: their releases will not arrive).
    void ReleaseAll();

    int OpenControllerCount() const { return static_cast<int>(pads_.size()); }

  private:
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    Vec3 ToScreen(float windowX, float windowY) const;

    InputService& input_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    PixelRect frame_{0, 0, 1, 1};
    float pixelScale_ = 1;
    int windowW_ = 1, windowH_ = 1;
    std::optional<SDL_FingerID> finger_; // the touch that drives the pointer
    Uint16 sentLow_ = 0, sentHigh_ = 0;
    Uint32 sentAt_ = 0;
};

} // namespace Engine::Sdl
