// The console's GUI scale: everything it draws is sized in points of a 150 DPI screen, so it
// stays the same size to the eye on dense phone screens and is never shrunk on ordinary ones.
//
//   Scaled(28)     28 x scale          ScaledInt(28)  the same, truncated towards zero
//   ScaleForDpi    1 below 150 DPI (or when the DPI is unknown), else DPI / 150
#pragma once

namespace Engine {
class ImmediateGui;
}

namespace DebugConsole {

// The scale in force; the kit refreshes it (DebugGUI), tests may set it.
inline float guiScale = 1;

inline float Scaled(float n) {
    return n * guiScale;
}
inline int ScaledInt(float n) {
    return static_cast<int>(n * guiScale);
}

// A DPI that is not a finite positive number counts as unknown, so it can never give a NaN or
// negative scale.
float ScaleForDpi(float dpi);

struct ConsoleUtils {
    // The DPI the platform reports for the screen the GUI draws on; 0 when unknown (or no GUI).
    static float GetDPI(const Engine::ImmediateGui* gui);
};

} // namespace DebugConsole
