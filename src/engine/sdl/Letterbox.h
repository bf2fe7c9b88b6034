// Where the game's frame sits in the window: the largest rectangle of the game's aspect that fits,
// centred, with black bars on the other two sides; and the mapping of window points into the
// frame's screen pixels (origin bottom-left, y up), which is what the engine's input expects.
#pragma once

#include "engine/Math.h"

namespace Engine::Sdl {

// A rectangle in output pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The frame inside an output of `outputW` x `outputH` pixels. An aspect of 0 or below fills the
// output. Never smaller than 1 x 1, so a minimised window still has a frame to draw into.
PixelRect FitAspect(int outputW, int outputH, float aspect);

// A window point (window coordinates, y down) in the frame's screen pixels (y up). `pixelScale`
// is output pixels per window coordinate (above 1 on high-density displays). Points in the bars
// map outside the frame: the engine clamps nothing, buttons simply are not there.
Vec3 WindowToScreen(float windowX, float windowY, const PixelRect& frame, float pixelScale);

} // namespace Engine::Sdl
