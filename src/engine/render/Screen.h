// The display the game draws on, and the render settings the player and the debug panel touch.
// Screen coordinates are pixels with the origin at the bottom-left corner and y up, like world
// space; a back end whose window reports y down flips it when it fills the pointer state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

enum class ScreenOrientation { Landscape, Portrait };

namespace Screen {

int width();
int height();
Vec2 Size();
// The part of the screen free of notches and rounded corners; the whole screen on desktop.
Rect SafeArea();
// Dots per inch, 0 when unknown.
float dpi();
bool fullScreen();
Resolution currentResolution();
ScreenOrientation orientation();

// Supported modes, smallest first (the last is the largest), as the settings screen lists them.
const std::vector<Resolution>& resolutions();

// Asks for a mode. With a mode handler installed (the windowed back end) the handler applies it
// and reports the outcome through SetSize/SetFullScreen; without one (headless) it applies at once.
// A width or height below 1 is refused with an error.
void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);
void SetFullScreen(bool fullScreen);

// ---- for back ends ----
// What the window really is now.
void SetSize(int width, int height);
void SetDpi(float dpi);
void SetResolutions(std::vector<Resolution> modes);
void ReportFullScreen(bool fullScreen);
using ModeHandler = std::function<void(const Resolution&, bool fullScreen)>;
void SetModeHandler(ModeHandler handler);

} // namespace Screen

// Quality levels and the frame pacing the settings and the debug panel read and set.
namespace RenderSettings {
// Levels from lowest to highest: "Low", "Medium", "High"; the level starts at the highest.
const std::vector<std::string>& QualityNames();
int QualityLevel();
std::string QualityName();
// Out-of-range levels are clamped. `applyExpensiveChanges` is passed on to the back end, which
// may skip costly changes (anti-aliasing) when it is false.
void SetQualityLevel(int level, bool applyExpensiveChanges = true);
bool LastChangeWasExpensive();

// Frames per second the back end aims at (-1: the platform's default) and vsync count.
int targetFrameRate();
void SetTargetFrameRate(int fps);
int vSyncCount();
void SetVSyncCount(int count);
// Development overlay showing the frame rate.
bool showFrameRate();
void SetShowFrameRate(bool show);
} // namespace RenderSettings

namespace Presentation {
void ResetScreen();
}

} // namespace Engine
