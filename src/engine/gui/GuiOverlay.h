// The GUI phase: overlays (the debug console) that draw over the game once per frame through
// the back end's immediate-mode GUI. The back end calls DrawGuiOverlays after it rendered the game.
#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/gui/ImmediateGui.h"

namespace Engine {

// The back end's GUI, or null (headless without a recording GUI: overlays do not run).
void SetGuiBackend(ImmediateGui* gui);
ImmediateGui* GuiBackend();

using GuiOverlay = std::function<void(ImmediateGui&)>;
// Overlays draw in the order added. With an owner, the overlay goes when the owner is destroyed,
// so a console object that dies cannot be called back.
int AddGuiOverlay(GuiOverlay draw, Object* owner = nullptr);
void RemoveGuiOverlay(int id);

// Runs every overlay for each GUI event of the frame: Layout, one per pointer event of the
// frame (from the input service, in order), then Repaint. Each overlay call is guarded.
void DrawGuiOverlays();

// No overlays and no back end (tests).
void ResetGui();

} // namespace Engine
