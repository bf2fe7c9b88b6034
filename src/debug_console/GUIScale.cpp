/*
 * Turns a screen's DPI into the GUI scale: a NaN, infinite or sub-150 DPI gives 1, while 300 gives
 * 2.
 */
#include "debug_console/GUIScale.h"

#include <cmath>

#include "engine/gui/ImmediateGui.h"

namespace DebugConsole {

float ScaleForDpi(float dpi) {
    constexpr float kReferenceDpi = 150;
    if (!std::isfinite(dpi) || dpi < kReferenceDpi) return 1;
    return dpi / kReferenceDpi;
}

float ConsoleUtils::GetDPI(const Engine::ImmediateGui* gui) {
    return gui ? gui->Dpi() : 0;
}

} // namespace DebugConsole
